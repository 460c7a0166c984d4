// The Setup page: chime options and file, title lines, default languages.
#include "cardfile/CardFileCommands.h"
#include "content/MediaFile.h"
#include "model/RecordKinds.h"
#include "support/TestCore.h"
#include "triggers/SetupPage.h"

#include <gtest/gtest.h>

namespace {

struct SetupTest : ::testing::Test {
    TestCore t;
    Project& p = t.p();
    SetupControls& s = t.f().setup;
    QStringList enabled() const {
        QStringList on;
        for (const Control* c : std::initializer_list<const Control*>{&s.Label24, &s.txtChimeFileName, &s.buttGetChimeFile,
                                                                     &s.buttChimeAlways, &s.buttChimeOnce, &s.Label17, &s.Label19})
            if (c->enabled()) on << c->name();
        return on;
    }
    const QStringList file{"Label24", "txtChimeFileName", "buttGetChimeFile"};
    const QStringList repeat{"buttChimeAlways", "buttChimeOnce", "Label17", "Label19"};
};

TEST_F(SetupTest, ChimeSourcesEnableTheirControlsAndKeepTheFileAndRepetition) {
    EXPECT_TRUE(s.buttPlayExtChime.selected());
    EXPECT_TRUE(s.buttChimeAlways.selected());
    EXPECT_EQ(enabled(), repeat);

    s.txtChimeFileName.setText(t.path("Chimes/ding.mp3"));
    s.buttChimeOnce.click();
    const struct { OptionButton* option; QStringList on; } table[] = {
        {&s.buttPlayIntChime, file + repeat},
        {&s.buttDisableChime, {}},
        {&s.buttPlayExtChime, repeat},
        {&s.buttDisableChime, {}},
        {&s.buttPlayIntChime, file + repeat},
    };
    for (const auto& row : table) {
        p.changed = false;
        t.f().sbStatusBar.setCaption("stale");
        row.option->click();
        EXPECT_EQ(enabled(), row.on) << row.option->name().toStdString();
        EXPECT_TRUE(p.changed);
        EXPECT_NE(t.f().sbStatusBar.caption(), "stale");  // the totals were refreshed
    }
    EXPECT_EQ(s.txtChimeFileName.text(), t.path("Chimes/ding.mp3"));
    EXPECT_TRUE(s.buttChimeOnce.selected());

    p.changed = false;
    s.buttChimeAlways.click();
    EXPECT_TRUE(p.changed);

    // The caption "Play external chime" enables as its option does, without selecting it.
    s.buttDisableChime.click();
    p.changed = false;
    s.Label20.click();
    EXPECT_EQ(enabled(), repeat);
    EXPECT_TRUE(s.buttDisableChime.selected());
    EXPECT_FALSE(s.buttPlayExtChime.selected());
    EXPECT_TRUE(p.changed);
}

TEST_F(SetupTest, BrowseStartsInTheChimesFolderAndTakesOnlyMp3Files) {
    s.buttPlayIntChime.click();
    const QString good = t.makeFile("Chimes/bell.mp3", 100);
    const QString text = t.makeFile("Chimes/notes.mp3", 10);
    t.tags.probes[text] = {Mp3Probe::Kind::NotMpeg, {}};

    t.dialogs.files.push_back(std::nullopt);
    p.changed = false;
    s.buttGetChimeFile.click();
    EXPECT_TRUE(p.changed);
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& r = t.dialogs.fileRequests[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.filter, "MP3 files (*.mp3)|*.mp3");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.initialDir, p.chimesDir);
    EXPECT_EQ(r.initialDir, t.path("Chimes"));
    EXPECT_TRUE(r.fileMustExist && r.pathMustExist && r.hideReadOnly);
    EXPECT_EQ(s.txtChimeFileName.text(), "");

    t.dialogs.files.push_back(good);
    s.buttGetChimeFile.click();
    EXPECT_EQ(s.txtChimeFileName.text(), good);

    t.dialogs.files.push_back(text);
    s.buttGetChimeFile.click();
    EXPECT_EQ(s.txtChimeFileName.text(), good);
    EXPECT_EQ(t.dialogs.lastText(), mediafile::notMp3Message(text));
    EXPECT_EQ(t.dialogs.messages.back().request.icon, MsgIcon::Exclamation);

    p.changed = false;
    s.txtChimeFileName.type("x");
    EXPECT_TRUE(p.changed);
}

TEST_F(SetupTest, TitleLinesTakeSixteenKeysAndEveryKeyIsAChange) {
    for (TextBox* box : {&s.txtCardTitle1, &s.txtCardTitle2}) {
        const int beeps = t.dialogs.beeps;
        box->type("ABCDEFGHIJKLMNOP");
        p.changed = false;
        box->type("Q");
        EXPECT_EQ(box->text(), "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(t.dialogs.beeps - beeps, 1);
        EXPECT_TRUE(p.changed);  // even the refused key
        box->type(QString(QChar(TextBox::Backspace)) + "Z");
        EXPECT_EQ(box->text(), "ABCDEFGHIJKLMNOZ");
        EXPECT_EQ(t.dialogs.beeps - beeps, 1);
        // Pasted text is not limited by the key filter, and is a change.
        p.changed = false;
        box->setText(QString(20, QLatin1Char('p')));
        EXPECT_TRUE(p.changed);
    }
}

TEST_F(SetupTest, TitlesReadFromACardFileAreNoChange) {
    const QString file = t.path("titles.crd3");
    s.txtCardTitle1.type("Harbour tour");
    s.txtCardTitle2.setText("Line two");
    ASSERT_TRUE(t->cardFile->savePath(file).ok);
    s.txtCardTitle1.type("X");
    s.txtCardTitle2.setText(QString());
    p.changed = false;
    ASSERT_TRUE(t->cardFile->openPath(file).ok);
    EXPECT_EQ(s.txtCardTitle1.text(), "Harbour tour");
    EXPECT_EQ(s.txtCardTitle2.text(), "Line two");
    EXPECT_FALSE(p.changed);  // a file of speech only: Open keeps changed as it was
    s.txtCardTitle2.setText("pasted");
    EXPECT_TRUE(p.changed);
}

TEST_F(SetupTest, DefaultLanguagesFollowTheRowOrderAndSurviveTheRebuild) {
    for (const char* l : {"EN", "DE", "FR"}) {
        t.f().speech.txtNewLang.setText(l);
        t.f().speech.buttAddLang.click();
    }
    t.f().Tabs.select(4);
    ListBox& rows = p.lstDefaultLangs;
    ASSERT_EQ(rows.rows(), QStringList({"EN", "DE", "FR"}));
    auto groups = [&] {
        QStringList g;
        for (const CardRecord& r : p.defaultLangs) g << r.group.toText();
        return g;
    };
    p.changed = false;
    rows.setSelected(2, true);
    rows.setSelected(0, true);
    EXPECT_EQ(groups(), QStringList({"", "EN", "FR"}));
    EXPECT_EQ(p.defaultLangs[1].kind, records::kDefaultLanguage);
    EXPECT_TRUE(p.defaultLangs[0].kind.isEmpty());
    EXPECT_TRUE(p.changed);  // the default languages are saved and reach the card
    rows.setSelected(0, false);
    rows.setSelected(2, false);
    EXPECT_EQ(groups(), QStringList({""}));

    // The rebuild on entering the page selects what is still there, in the list's order.
    rows.setSelected(2, true);
    rows.setSelected(1, true);
    t.f().Tabs.select(1);
    p.lstLangs.setListIndex(1);
    t.f().speech.buttDelLang.click();  // DE
    t.f().Tabs.select(4);
    EXPECT_EQ(rows.rows(), QStringList({"EN", "FR"}));
    EXPECT_FALSE(rows.isSelected(0));
    EXPECT_TRUE(rows.isSelected(1));
    EXPECT_EQ(groups(), QStringList({"", "FR"}));
    // A lost only default language stays in the records.
    t.f().Tabs.select(1);
    p.lstLangs.setListIndex(1);
    t.f().speech.buttDelLang.click();  // FR
    t.f().Tabs.select(4);
    EXPECT_EQ(groups(), QStringList({"", "FR"}));
}

}  // namespace
