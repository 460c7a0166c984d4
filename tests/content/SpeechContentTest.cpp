#include "cardfile/CardFileCommands.h"
#include "content/SpeechContent.h"
#include "support/TestCore.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Speech : public ::testing::Test {
protected:
    TestCore t;
    SpeechControls& s = t.f().speech;
    Project& p = t.p();

    void addLang(const QString& name) { s.txtNewLang.setText(name); s.buttAddLang.click(); }
    void addTitle(const QString& name) { s.txtNewSpTitle.setText(name); s.buttAddSpTitle.click(); }
    CardRecord& item(const QString& kind, const QString& name, const QString& group, const QString& value = {}) {
        CardRecord r;
        r.kind = CardValue(kind); r.name = CardValue(name); r.group = CardValue(group); r.value = CardValue(value);
        p.mediaItems.push_back(r);
        return p.mediaItems.back();
    }
    // Selects the pair and assigns the file through "Browse...".
    void assign(int title, int lang, const QString& path) {
        p.lstSpTitles.setListIndex(title);
        p.lstLangs.setListIndex(lang);
        t.dialogs.files.push_back(path);
        s.buttAddSpFile.click();
    }
};

TEST_F(Speech, AddNumbersRepeatedNamesAndEmptiesTheBox) {
    for (int i = 0; i < 3; ++i) addLang(QStringLiteral("English"));
    EXPECT_EQ(p.lstLangs.rows(), (QStringList{"English", "01 English", "02 English"}));
    EXPECT_EQ(s.txtNewLang.text(), "");
    EXPECT_FALSE(s.buttAddLang.enabled());
    EXPECT_FALSE(s.buttAddLang.isDefault());
    EXPECT_EQ(p.lstLangs.listIndex(), -1);
    EXPECT_TRUE(p.changed);

    addTitle(QStringLiteral("Welcome"));
    addTitle(QStringLiteral("Welcome"));
    EXPECT_EQ(p.lstSpTitles.rows(), (QStringList{"Welcome", "01 Welcome"}));
    EXPECT_FALSE(s.buttAddSpTitle.enabled());
}

TEST_F(Speech, TypingEnablesAddAndTheDefaultRoleUntilSixteenLanguages) {
    for (int i = 0; i < 15; ++i) addLang(QStringLiteral("L%1").arg(i));
    s.txtNewLang.setText(QStringLiteral("x"));
    EXPECT_TRUE(s.buttAddLang.enabled());
    EXPECT_TRUE(s.buttAddLang.isDefault());
    EXPECT_EQ(t.f().defaultRole.holder, &s.buttAddLang);
    s.txtNewLang.setText(QString());
    EXPECT_FALSE(s.buttAddLang.enabled());
    EXPECT_EQ(t.f().defaultRole.holder, nullptr);

    addLang(QStringLiteral("L15"));
    ASSERT_EQ(p.lstLangs.count(), 16);
    s.txtNewLang.setText(QStringLiteral("y"));
    EXPECT_FALSE(s.buttAddLang.enabled());
    // Even pressed, a seventeenth language is refused.
    s.buttAddLang.click();
    EXPECT_EQ(p.lstLangs.count(), 16);
}

TEST_F(Speech, TypingATitleClearsTheTitleSelection) {
    addTitle(QStringLiteral("A"));
    p.lstSpTitles.setListIndex(0);
    EXPECT_TRUE(s.buttEditSpTitle.enabled());
    s.txtNewSpTitle.setText(QStringLiteral("B"));
    EXPECT_EQ(p.lstSpTitles.listIndex(), -1);
    EXPECT_FALSE(s.buttEditSpTitle.enabled());
    EXPECT_FALSE(s.buttDelSpTitle.enabled());
    EXPECT_TRUE(s.buttAddSpTitle.isDefault());
}

TEST_F(Speech, KeyRulesCountTheCharactersOfTheBox) {
    struct Rule { TextBox* box; int limit; };
    for (const Rule& r : {Rule{&s.txtNewLang, 8}, Rule{&s.txtNewSpTitle, 16}}) {
        SCOPED_TRACE(r.box->name().toStdString());
        r.box->setText(QString(r.limit - 1, QLatin1Char('a')));
        const int beeps = t.dialogs.beeps;
        r.box->type(QStringLiteral("bc"));  // the last allowed character, then one too many
        EXPECT_EQ(r.box->text(), QString(r.limit - 1, QLatin1Char('a')) + QLatin1Char('b'));
        EXPECT_EQ(t.dialogs.beeps, beeps + 1);
        EXPECT_TRUE(r.box->keyPress(TextBox::Backspace));  // Backspace always passes
        r.box->type(QString(QChar(TextBox::Backspace)));
        EXPECT_EQ(r.box->text().size(), r.limit - 1);
        EXPECT_EQ(t.dialogs.beeps, beeps + 1);
        // Text set as a whole (paste) is not limited, and typing at the limit beeps.
        r.box->setText(QString(r.limit + 5, QLatin1Char('z')));
        EXPECT_FALSE(r.box->keyPress('q'));
        EXPECT_EQ(t.dialogs.beeps, beeps + 2);
        EXPECT_TRUE(r.box->keyPress(TextBox::Backspace));
    }
}

TEST_F(Speech, RenamingALanguageCarriesIntoItsSpeechItems) {
    addLang(QStringLiteral("English"));
    addLang(QStringLiteral("German"));
    item("speech", "Hello", "English", "/a.mp3");
    item("speech", "Bye", "English", "/b.mp3");
    item("speech", "Hello", "German", "/c.mp3");
    item("music", "English", "English", "/d.mp3");  // not a speech item

    p.lstLangs.setListIndex(0);
    t.dialogs.inputs.push_back(QStringLiteral("Englisch, much longer than eight"));
    p.changed = false;
    s.buttEditLang.click();
    ASSERT_EQ(t.dialogs.prompts.size(), 1u);
    EXPECT_EQ(t.dialogs.prompts[0].prompt, "Enter new text for language:");
    EXPECT_EQ(t.dialogs.prompts[0].title, "");
    EXPECT_EQ(t.dialogs.prompts[0].proposed, "English");
    EXPECT_EQ(p.lstLangs.rows(), (QStringList{"Englisch, much longer than eight", "German"}));
    EXPECT_EQ(p.lstLangs.listIndex(), -1);
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(p.mediaItems[1].group, "Englisch, much longer than eight");
    EXPECT_EQ(p.mediaItems[2].group, "Englisch, much longer than eight");
    EXPECT_EQ(p.mediaItems[3].group, "German");
    EXPECT_EQ(p.mediaItems[4].group, "English");

    // Confirming the unchanged name numbers it.
    p.lstLangs.setListIndex(1);
    t.dialogs.inputs.push_back(QStringLiteral("German"));
    s.buttEditLang.click();
    EXPECT_EQ(p.lstLangs.text(1), "01 German");
    EXPECT_EQ(p.mediaItems[3].group, "01 German");

    // A cancelled prompt changes nothing but the changed flag.
    p.lstLangs.setListIndex(1);
    p.changed = false;
    t.dialogs.inputs.push_back(QString());
    s.buttEditLang.click();
    EXPECT_EQ(p.lstLangs.text(1), "01 German");
    EXPECT_TRUE(p.changed);
}

TEST_F(Speech, EditOrRemoveWithoutASelectedRowChangesNoRecord) {
    addLang(QStringLiteral("English"));
    addTitle(QStringLiteral("Hello"));
    item("speech", "Hello", "English", "/a.mp3");
    p.triggers[0].value = CardValue("speech");
    p.triggers[0].name = CardValue("Hello");
    const auto before = p.mediaItems;
    t.dialogs.inputs.push_back(QStringLiteral("New"));
    t.dialogs.inputs.push_back(QStringLiteral("New"));
    s.buttEditLang.click();
    s.buttEditSpTitle.click();
    s.buttDelLang.click();
    s.buttDelSpTitle.click();
    EXPECT_TRUE(t.dialogs.prompts.empty());
    EXPECT_EQ(p.lstLangs.rows(), QStringList{"English"});
    EXPECT_EQ(p.lstSpTitles.rows(), QStringList{"Hello"});
    ASSERT_EQ(p.mediaItems.size(), before.size());
    EXPECT_EQ(p.mediaItems[1].kind, "speech");
    EXPECT_EQ(p.triggers[0].value, "speech");
}

// Edit and Remove of each list are usable exactly while a row of their own list is selected,
// through every change of the page, New and Open included.
TEST_F(Speech, EditAndRemoveAreUsableOnlyWithARowOfTheirListSelected) {
    const QString saved = t.path(QStringLiteral("saved.crd3"));
    auto selectBoth = [&] { p.lstLangs.setListIndex(0); p.lstSpTitles.setListIndex(0); };
    struct Step { const char* what; std::function<void()> act; bool lang, title; };
    const Step steps[] = {
        {"at start", [] {}, false, false},
        {"rows added", [&] { addLang("English"); addLang("German"); addTitle("Hello"); addTitle("Bye"); }, false, false},
        {"a language selected", [&] { p.lstLangs.setListIndex(1); }, true, false},
        {"a title selected", [&] { p.lstSpTitles.setListIndex(0); }, true, true},
        {"a language added beside the selected one", [&] { addLang("French"); }, true, true},
        {"a title typed", [&] { s.txtNewSpTitle.setText("x"); }, true, false},
        {"the typed title added", [&] { s.buttAddSpTitle.click(); }, true, false},
        {"a title moved", [&] { p.lstSpTitles.setListIndex(2); s.imgSpUp.click(); }, true, true},
        {"the language renamed", [&] { t.dialogs.inputs.push_back("Deutsch"); s.buttEditLang.click(); }, false, true},
        {"the title renamed", [&] { t.dialogs.inputs.push_back("Hi"); s.buttEditSpTitle.click(); }, false, false},
        {"a language removed: the next row is selected", [&] { p.lstLangs.setListIndex(0); s.buttDelLang.click(); }, true, false},
        {"a title removed: the next row is selected", [&] { p.lstSpTitles.setListIndex(2); s.buttDelSpTitle.click(); }, true, true},
        {"every language removed", [&] { while (p.lstLangs.count() > 0) s.buttDelLang.click(); }, false, true},
        {"every title removed", [&] { while (p.lstSpTitles.count() > 0) s.buttDelSpTitle.click(); }, false, false},
        {"New", [&] {
             addLang("English"); addTitle("Hello");
             ASSERT_TRUE(t->cardFile->savePath(saved).ok);
             selectBoth();
             t.dialogs.answers = {MsgAnswer::Yes};
             t.f().mnuFileNew.click();
         }, false, false},
        {"Open", [&] {
             addLang("English"); addTitle("Hello");
             selectBoth();
             ASSERT_TRUE(t->cardFile->openPath(saved).ok);
             ASSERT_EQ(p.lstLangs.rows(), QStringList{"English"});
         }, false, false},
        {"rows of the opened file selected", selectBoth, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(s.buttEditLang.enabled(), step.lang);
        EXPECT_EQ(s.buttDelLang.enabled(), step.lang);
        EXPECT_EQ(s.buttEditSpTitle.enabled(), step.title);
        EXPECT_EQ(s.buttDelSpTitle.enabled(), step.title);
        EXPECT_EQ(p.lstLangs.listIndex() >= 0, step.lang);
        EXPECT_EQ(p.lstSpTitles.listIndex() >= 0, step.title);
    }
}

// Title assignments of every kind, to check rename and removal against.
class SpeechRefs : public Speech {
protected:
    void SetUp() override {
        addTitle(QStringLiteral("Hello"));
        addTitle(QStringLiteral("Bye"));
        addLang(QStringLiteral("English"));
        addLang(QStringLiteral("German"));
        item("speech", "Hello", "English", "/a.mp3");
        item("speech", "Hello", "German", "/b.mp3");
        item("speech", "Bye", "English", "/c.mp3");
        item("music", "Hello", "Rock", "/d.mp3");
        setTrigger(0, "speech", "Hello", "");
        setTrigger(1, "speech", "Bye", "");
        setTrigger(2, "music", "Hello", "Rock");
        gps("gtrigs", "Hello", "!speech!");
        gps("gtrigs", "Hello", "Rock");
        gps("gtrigs", "Bye", "!speech!");
        p.powerUp.kind = CardValue("speech");
        p.powerUp.name = CardValue("Hello");
        p.powerUp.group = CardValue("");
    }
    void setTrigger(int i, const char* value, const char* name, const char* group) {
        p.triggers[size_t(i)].value = CardValue(value);
        p.triggers[size_t(i)].name = CardValue(name);
        p.triggers[size_t(i)].group = CardValue(group);
    }
    void gps(const char* kind, const char* name, const char* group) {
        CardRecord g;
        g.kind = CardValue(kind); g.name = CardValue(name); g.group = CardValue(group);
        p.gpsTriggers.push_back(g);
    }
};

TEST_F(SpeechRefs, RenamingATitleCarriesIntoEveryRecordThatNamesIt) {
    p.lstSpTitles.setListIndex(0);
    t.dialogs.inputs.push_back(QStringLiteral("Hi"));
    s.buttEditSpTitle.click();
    EXPECT_EQ(t.dialogs.prompts.at(0).prompt, "Enter new text for speech title:");
    EXPECT_EQ(p.lstSpTitles.rows(), (QStringList{"Hi", "Bye"}));
    EXPECT_EQ(p.lstSpTitles.listIndex(), -1);
    EXPECT_EQ(p.mediaItems[1].name, "Hi");
    EXPECT_EQ(p.mediaItems[2].name, "Hi");
    EXPECT_EQ(p.mediaItems[3].name, "Bye");
    EXPECT_EQ(p.mediaItems[4].name, "Hello");  // a music track of the same name
    EXPECT_EQ(p.triggers[0].name, "Hi");
    EXPECT_EQ(p.triggers[1].name, "Bye");
    EXPECT_EQ(p.triggers[2].name, "Hello");
    EXPECT_EQ(p.gpsTriggers[1].name, "Hi");
    EXPECT_EQ(p.gpsTriggers[2].name, "Hello");
    EXPECT_EQ(p.gpsTriggers[3].name, "Bye");
    EXPECT_EQ(p.powerUp.name, "Hi");
}

TEST_F(SpeechRefs, RemovingATitleEmptiesEveryAssignmentOfIt) {
    p.lstSpTitles.setListIndex(0);
    s.buttDelSpTitle.click();
    EXPECT_EQ(p.lstSpTitles.rows(), QStringList{"Bye"});
    EXPECT_EQ(p.lstSpTitles.listIndex(), 0);  // the row that took its place
    EXPECT_EQ(p.mediaItems.size(), 5u);       // items stay, marked empty
    EXPECT_EQ(p.mediaItems[1].kind, "empty");
    EXPECT_EQ(p.mediaItems[2].kind, "empty");
    EXPECT_EQ(p.mediaItems[3].kind, "speech");
    EXPECT_EQ(p.mediaItems[4].kind, "music");
    EXPECT_EQ(p.triggers[0].value, "empty");
    EXPECT_EQ(p.triggers[0].name, "Hello");   // the name stays
    EXPECT_EQ(p.triggers[1].value, "speech");
    EXPECT_EQ(p.triggers[2].value, "music");
    EXPECT_EQ(p.gpsTriggers[1].kind, "empty");
    EXPECT_EQ(p.gpsTriggers[2].kind, "gtrigs");
    EXPECT_EQ(p.gpsTriggers[3].kind, "gtrigs");
    EXPECT_EQ(p.powerUp.kind, "empty");
    EXPECT_EQ(p.powerUp.name, "Hello");
}

TEST_F(SpeechRefs, RemovingALanguageEmptiesOnlyItsSpeechItems) {
    p.lstLangs.setListIndex(1);
    s.buttDelLang.click();
    EXPECT_EQ(p.lstLangs.rows(), QStringList{"English"});
    EXPECT_EQ(p.lstLangs.listIndex(), 0);  // the new last row
    EXPECT_EQ(p.mediaItems[1].kind, "speech");
    EXPECT_EQ(p.mediaItems[2].kind, "empty");
    EXPECT_EQ(p.triggers[0].value, "speech");
    EXPECT_EQ(p.powerUp.kind, "speech");
}

TEST_F(Speech, RemovingTheOnlyRowEmptiesTheFileBox) {
    addTitle(QStringLiteral("Hello"));
    addLang(QStringLiteral("English"));
    assign(0, 0, t.makeFile(QStringLiteral("a.mp3"), 1000));
    ASSERT_FALSE(s.txtSpeechFile.text().isEmpty());
    ASSERT_TRUE(s.buttAddSpFile.enabled());
    s.buttDelLang.click();
    EXPECT_EQ(p.lstLangs.count(), 0);
    EXPECT_EQ(s.txtSpeechFile.text(), "");
    EXPECT_FALSE(s.buttAddSpFile.enabled());
    EXPECT_EQ(p.trackCount.toInt(), 0);
}

TEST_F(Speech, MovesExchangeRowsAndBeepAtTheEnds) {
    for (const char* l : {"A", "B", "C"}) addLang(QString::fromLatin1(l));
    struct Move { int selected; Button* button; QStringList rows; int after; bool beep; };
    const Move moves[] = {
        {-1, &s.imgLangsUp, {"A", "B", "C"}, -1, true},
        {-1, &s.imgLangsDn, {"A", "B", "C"}, -1, true},
        {0, &s.imgLangsUp, {"A", "B", "C"}, 0, true},
        {2, &s.imgLangsDn, {"A", "B", "C"}, 2, true},
        {1, &s.imgLangsUp, {"B", "A", "C"}, 0, false},
        {0, &s.imgLangsDn, {"A", "B", "C"}, 1, false},
        {1, &s.imgLangsDn, {"A", "C", "B"}, 2, false},
    };
    for (const Move& m : moves) {
        p.lstLangs.setListIndex(m.selected);
        p.changed = false;
        const int beeps = t.dialogs.beeps;
        m.button->click();
        EXPECT_EQ(p.lstLangs.rows(), m.rows);
        EXPECT_EQ(p.lstLangs.listIndex(), m.after);
        EXPECT_EQ(t.dialogs.beeps, beeps + (m.beep ? 1 : 0));
        EXPECT_EQ(p.changed, !m.beep);  // the order is the player's: a move is a change
    }
    addTitle(QStringLiteral("X"));
    addTitle(QStringLiteral("Y"));
    p.lstSpTitles.setListIndex(1);
    s.imgSpUp.click();
    EXPECT_EQ(p.lstSpTitles.rows(), (QStringList{"Y", "X"}));
    EXPECT_EQ(p.lstSpTitles.listIndex(), 0);
    const int beeps = t.dialogs.beeps;
    s.imgSpUp.click();
    EXPECT_EQ(t.dialogs.beeps, beeps + 1);
    s.imgSpDn.click();
    EXPECT_EQ(p.lstSpTitles.rows(), (QStringList{"X", "Y"}));
}

TEST_F(Speech, AssigningTwiceKeepsOneItemWithTheSecondPath) {
    addTitle(QStringLiteral("Hello"));
    addLang(QStringLiteral("English"));
    const QString first = t.makeFile(QStringLiteral("one.mp3"), 3460000);
    const QString second = t.makeFile(QStringLiteral("two.mp3"), 1200000);
    assign(0, 0, first);
    const FileDialogRequest& r = t.dialogs.fileRequests.at(0);
    EXPECT_EQ(r.filter, "MP3 files (*.mp3)|*.mp3");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_TRUE(r.fileMustExist);
    EXPECT_TRUE(r.pathMustExist);
    EXPECT_TRUE(r.hideReadOnly);
    EXPECT_FALSE(r.save);
    EXPECT_EQ(s.txtSpeechFile.text(), first);
    EXPECT_EQ(s.lblSpFilesize.caption(), "3.5 MB");

    t.dialogs.files.push_back(second);
    s.buttAddSpFile.click();
    ASSERT_EQ(p.mediaItems.size(), 2u);
    const CardRecord& it = p.mediaItems[1];
    EXPECT_EQ(it.kind, "speech");
    EXPECT_EQ(it.name, "Hello");
    EXPECT_EQ(it.group, "English");
    EXPECT_EQ(it.value, second);
    EXPECT_EQ(it.endlessLoop, 0);
    EXPECT_EQ(it.cancelOnInt, -1);
    EXPECT_EQ(it.loudVolume, 0);
    EXPECT_EQ(s.lblSpFilesize.caption(), "1.2 MB");
    EXPECT_EQ(p.trackCount.toInt(), 1);
    EXPECT_EQ(p.totalBytes.toText(), "1200000");
}

TEST_F(Speech, APairWithoutAFileShowsAnEmptyBoxAndKeepsTheSize) {
    addTitle(QStringLiteral("Hello"));
    addTitle(QStringLiteral("Bye"));
    addLang(QStringLiteral("English"));
    assign(0, 0, t.makeFile(QStringLiteral("one.mp3"), 2500000));
    ASSERT_EQ(s.lblSpFilesize.caption(), "2.5 MB");
    p.changed = false;
    p.lstSpTitles.setListIndex(1);
    EXPECT_EQ(s.txtSpeechFile.text(), "");
    EXPECT_EQ(s.lblSpFilesize.caption(), "2.5 MB");
    EXPECT_FALSE(p.changed);  // showing another pair is no edit
    EXPECT_TRUE(s.buttAddSpFile.enabled());
}

TEST_F(Speech, CancelledOrUnselectedBrowseStoresNothing) {
    addTitle(QStringLiteral("Hello"));
    addLang(QStringLiteral("English"));
    p.lstSpTitles.setListIndex(0);
    p.lstLangs.setListIndex(0);
    t.dialogs.files.push_back(std::nullopt);
    p.changed = false;
    s.buttAddSpFile.click();
    EXPECT_EQ(p.mediaItems.size(), 1u);
    EXPECT_TRUE(p.changed);
    // Right after the title was renamed no title is selected; nothing may be stored.
    t.dialogs.inputs.push_back(QStringLiteral("Hi"));
    s.buttEditSpTitle.click();
    t.dialogs.files.push_back(t.makeFile(QStringLiteral("x.mp3"), 10));
    s.buttAddSpFile.click();
    EXPECT_EQ(p.mediaItems.size(), 1u);
}

TEST_F(Speech, ADeletedFileShowsTheSystemMessageWithItsPath) {
    addTitle(QStringLiteral("Hello"));
    addTitle(QStringLiteral("Bye"));
    addLang(QStringLiteral("English"));
    const QString path = t.makeFile(QStringLiteral("gone.mp3"), 700000);
    assign(0, 0, path);
    assign(1, 0, t.makeFile(QStringLiteral("kept.mp3"), 2000000));
    ASSERT_EQ(s.lblSpFilesize.caption(), "2.0 MB");
    ASSERT_TRUE(QFile::remove(path));
    const QString statusBefore = t.f().sbStatusBar.caption();

    p.lstSpTitles.setListIndex(0);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const MessageRequest& m = t.dialogs.messages[0].request;
    EXPECT_EQ(m.text, QStringLiteral("No such file or directory\r\n") + path);
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(s.txtSpeechFile.text(), path);
    EXPECT_EQ(s.lblSpFilesize.caption(), "2.0 MB");
    EXPECT_EQ(t.f().sbStatusBar.caption(), statusBefore);  // no recount after the failure
    EXPECT_EQ(p.mediaItems[1].value, path);
}

}
