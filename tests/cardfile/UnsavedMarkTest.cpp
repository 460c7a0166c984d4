// The unsaved mark after each action that makes, opens, saves, clears, imports or writes
// a project, and whether Exit and closing the window then ask before the work is let go.
#include "CardBytes.h"
#include "PageActions.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/TmpfsCard.h"
#include "cardfile/CardFileCommands.h"
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "form/DesktopActions.h"
#include "support/TestCore.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kReallyExit = QStringLiteral("Changes will be lost unless the card file was saved.  Really exit?");

// The card files every row starts from, made once through the pages.
struct Files {
    Desk maker;  // keeps the MP3 files of the projects
    QString whole, speechOnly, damaged, older;

    Files() {
        Desk& d = maker;
        whole = d.t.path(QStringLiteral("tour.crd3"));
        d.addLang(QStringLiteral("EN"));
        d.addLang(QStringLiteral("DE"));
        d.addTitle(QStringLiteral("Hello"));
        d.addTitle(QStringLiteral("Bye"));
        d.speechFile(QStringLiteral("Hello"), QStringLiteral("EN"), d.t.makeFile(QStringLiteral("media/hello-en.mp3"), 1000));
        d.speechFile(QStringLiteral("Hello"), QStringLiteral("DE"), d.t.makeFile(QStringLiteral("media/hello-de.mp3"), 1000));
        d.speechFile(QStringLiteral("Bye"), QStringLiteral("EN"), d.t.makeFile(QStringLiteral("media/bye-en.mp3"), 1000));
        d.addList(QStringLiteral("Rock"));
        d.addTrack(QStringLiteral("One"));
        d.addTrack(QStringLiteral("Two"));
        d.trackFile(QStringLiteral("One"), d.t.makeFile(QStringLiteral("media/one.mp3"), 1000));
        d.trackFile(QStringLiteral("Two"), d.t.makeFile(QStringLiteral("media/two.mp3"), 1000));
        d.addList(QStringLiteral("Jazz"));
        d.addTrack(QStringLiteral("Blue"));
        d.trackFile(QStringLiteral("Blue"), d.t.makeFile(QStringLiteral("media/blue.mp3"), 1000));
        // Attributes that are not those the trigger page shows at start-up.
        d.triggerPageSpeech(QStringLiteral("Bye"));
        d.tc.buttPlayLoudVolume.click();
        d.tc.buttResumeOnInt.click();
        // Trigger 3 plays Bye; Two has a GPS trigger.
        d.tc.buttTrig[2].click();
        d.triggerPageTrack(QStringLiteral("Rock"), QStringLiteral("Two"));
        d.tc.txtGPSLatDeg.setText(QStringLiteral("47"));
        d.tc.txtGPSLatMin.setText(QStringLiteral("22.5"));
        d.tc.txtGPSLonDeg.setText(QStringLiteral("9"));
        d.tc.txtGPSLonMin.setText(QStringLiteral("0"));
        d.tc.buttGPSapply.click();
        d.t.f().Tabs.select(1);
        // Setup items other than those of start-up, a default language among them.
        SetupControls& setup = d.t.f().setup;
        setup.buttDisableChime.click();
        setup.buttChimeOnce.click();
        setup.txtCardTitle1.setText(QStringLiteral("TOUR"));
        d.t.f().Tabs.select(4);
        d.p.lstDefaultLangs.setSelected(1, true);  // DE
        d.t.f().Tabs.select(1);
        d.t.dialogs.files.push_back(whole);
        d.t.f().mnuFileSaveAs.click();
        EXPECT_FALSE(d.p.changed);

        QByteArray bytes = fileBytes(whole);
        damaged = d.t.path(QStringLiteral("cut.crd3"));
        writeFile(damaged, bytes.left(bytes.size() - 5));

        // Speech only, with the chime options of the file above.
        speechOnly = d.t.path(QStringLiteral("speech.crd3"));
        d.t->cardFile->clearProject();
        d.addLang(QStringLiteral("EN"));
        d.addTitle(QStringLiteral("Hello"));
        d.speechFile(QStringLiteral("Hello"), QStringLiteral("EN"), d.t.path(QStringLiteral("media/hello-en.mp3")));
        EXPECT_TRUE(d.t->cardFile->savePath(speechOnly).ok);

        // An older model's card: a language and a speech item.
        older = d.t.path(QStringLiteral("OLD.crd"));
        writeFile(older, CardBytes().t("lstLangs").e().e().t("EN").attrs(0, 0, 0).tag("   ")
                             .t("speech").t("Hello").t("EN").t("C:\\Speech\\hello.mp3").attrs(0, -1, 0).tag("001").b);
    }
};

struct Row {
    const char* action;
    std::function<void(Desk&, const Files&)> run;
    bool marked;  // after the action; Exit and closing the window then ask
};

// Runs each row on a program of its own, then Exit answered No, then closing answered No.
void runRows(const Files& files, const std::vector<Row>& rows, const std::function<void(Desk&)>& prepare = {}) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        Desk d;
        if (prepare) prepare(d);
        row.run(d, files);
        EXPECT_EQ(d.p.changed, row.marked);
        d.t.dialogs.messages.clear();
        d.t.dialogs.answers = {MsgAnswer::No};
        d.t.f().mnuFileExit.click();
        const bool asked = !d.t.dialogs.messages.empty() && d.t.dialogs.messages.back().request.text == kReallyExit;
        EXPECT_EQ(asked, row.marked);
        EXPECT_EQ(d.t->ended, !row.marked);
        d.t.dialogs.answers = {MsgAnswer::No};
        EXPECT_EQ(d.t->cardFile->Form_QueryUnload(), !row.marked);
    }
}

// The edits below are each the last one after a Save: Exit must ask.
void savedThen(Desk& d, const Files& f, const std::function<void(Desk&)>& before, const std::function<void(Desk&)>& edit) {
    d.open(f.whole);
    if (before) before(d);
    d.save();
    ASSERT_FALSE(d.p.changed);
    edit(d);
}

TEST(UnsavedMark, EachActionThenExit) {
    const Files f;
    const std::vector<Row> rows = {
        // Opening, in every way a card file reaches the program.
        {"Open of a whole file with music", [](Desk& d, const Files& f) { d.open(f.whole); }, false},
        {"Open of a whole file while the Triggers page is in front",
         [](Desk& d, const Files& f) { d.t.f().Tabs.select(3); d.open(f.whole); }, false},
        {"Open of a whole file while the Setup page is in front",
         [](Desk& d, const Files& f) {
             d.t.f().Tabs.select(4);
             d.open(f.whole);
             EXPECT_TRUE(d.p.lstDefaultLangs.isSelected(1));  // DE shown as a default
         }, false},
        {"Open of a whole file after an edit, the question answered Yes",
         [](Desk& d, const Files& f) { d.editTitleLine(); d.open(f.whole); }, false},
        {"Open of a speech-only file whose chime options are not those of start-up",
         [](Desk& d, const Files& f) {
             d.open(f.speechOnly);
             EXPECT_TRUE(d.t.f().setup.buttDisableChime.selected());
         }, false},
        {"Open of a damaged file: its lists were made while reading",
         [](Desk& d, const Files& f) {
             d.open(f.damaged);
             EXPECT_TRUE(d.t.dialogs.lastText().contains(QLatin1String("read only in part")));
         }, true},
        {"Open Recent", [](Desk& d, const Files& f) { d.t->desktop->mnuFileOpenRecent_Click(f.whole); }, false},
        {"the file on the command line", [](Desk& d, const Files& f) { d.t->desktop->frmMain_HandOver({f.whole}); }, false},
        {"the file handed over by a later copy, after an edit",
         [](Desk& d, const Files& f) {
             d.editTitleLine();
             d.t.dialogs.answers = {MsgAnswer::Yes};
             d.t->desktop->frmMain_HandOver({f.whole});
             EXPECT_EQ(d.p.lstMuList.rows(), QStringList({"Rock", "Jazz"}));
         }, false},
        {"a card file dropped on the window", [](Desk& d, const Files& f) { d.t->desktop->frmMain_OLEDragDrop({f.whole}); }, false},
        // Looking at what was opened is no edit.
        {"showing a speech file and a track after Open",
         [](Desk& d, const Files& f) {
             d.open(f.whole);
             d.p.lstSpTitles.setListIndex(0);
             d.p.lstLangs.setListIndex(0);
             d.p.lstLangs.setListIndex(1);
             EXPECT_TRUE(d.s.txtSpeechFile.text().endsWith(QLatin1String("hello-de.mp3")));
             d.p.lstSpTitles.setListIndex(1);
             d.p.lstLangs.setListIndex(0);
             EXPECT_TRUE(d.s.txtSpeechFile.text().endsWith(QLatin1String("bye-en.mp3")));
             d.selectList(QStringLiteral("Rock"));
             d.selectTrack(QStringLiteral("One"));
             d.selectTrack(QStringLiteral("Two"));  // its item comes after the first one's
             EXPECT_TRUE(d.m.txtMuFile.text().endsWith(QLatin1String("two.mp3")));
             d.selectList(QStringLiteral("Jazz"));
             d.selectTrack(QStringLiteral("Blue"));
         }, false},
        {"showing titles and tracks with their attributes on the Triggers page after Open",
         [](Desk& d, const Files& f) {
             d.open(f.whole);
             d.triggerPageSpeech(QStringLiteral("Bye"));
             EXPECT_TRUE(d.tc.buttPlayLoudVolume.selected());
             EXPECT_TRUE(d.tc.buttResumeOnInt.selected());
             d.triggerPageSpeech(QStringLiteral("Hello"));
             EXPECT_TRUE(d.tc.buttPlayNormVolume.selected());
             d.triggerPageTrack(QStringLiteral("Rock"), QStringLiteral("One"));
             d.triggerPageSpeech(QStringLiteral("Bye"));
         }, false},
        {"showing assigned triggers, a GPS trigger and the item a trigger plays after Open",
         [](Desk& d, const Files& f) {
             d.open(f.whole);
             d.triggerPageTrack(QStringLiteral("Rock"), QStringLiteral("Two"));
             EXPECT_EQ(d.tc.txtGPSLatDeg.text(), QStringLiteral("047"));
             EXPECT_TRUE(d.tc.buttTrig[2].checked());
             d.triggerPageTrack(QStringLiteral("Rock"), QStringLiteral("One"));
             EXPECT_EQ(d.tc.txtGPSLatDeg.text(), QString());
             d.tc.buttViewTrig[2].click();
             EXPECT_EQ(d.p.lstTrigLeft.selectedText(), QStringLiteral("Bye"));
         }, false},
        {"showing the display texts and cancelling after Open",
         [](Desk& d, const Files& f) {
             d.open(f.whole);
             d.t.f().setup.buttAdvancedSettings.click();
             d.t.f().systemText.txtSystemText[3].setText(QStringLiteral("not kept"));
             d.t.f().systemText.buttSystemTextCancel.click();
         }, false},
        {"restoring the original display texts after Save of an own one",
         [](Desk& d, const Files& f) {
             savedThen(d, f,
                       [](Desk& d) {
                           d.t.f().systemText.txtSystemText[3].setText(QStringLiteral("Mix"));
                           d.t.f().systemText.buttSystemTextSave.click();
                       },
                       [](Desk& d) { d.t.f().systemText.buttSystemTextRestore.click(); });
             EXPECT_EQ(d.p.systemTexts[3].group, QStringLiteral("Continuous Mix"));
         }, true},
        {"choosing a speech file after Save",
         [](Desk& d, const Files& f) {
             savedThen(d, f, {}, [&](Desk& d) {
                 d.speechFile(QStringLiteral("Bye"), QStringLiteral("DE"), d.t.makeFile(QStringLiteral("media/bye-de.mp3"), 1000));
             });
         }, true},
        {"choosing another volume for a speech title after Save",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.triggerPageSpeech(QStringLiteral("Hello")); },
                       [](Desk& d) { d.tc.buttPlayLoudVolume.click(); });
         }, true},
        {"Import of an older model's card file: not saved as a card file yet",
         [](Desk& d, const Files& f) {
             d.t.dialogs.files.push_back(f.older);
             d.t.f().mnuFileImport.click();
             EXPECT_EQ(d.p.lstLangs.rows(), QStringList({"EN"}));
         }, true},
        // Saving and clearing.
        {"Save after an edit", [](Desk& d, const Files& f) { d.open(f.whole); d.editTitleLine(); d.save(); }, false},
        {"Save As after an edit",
         [](Desk& d, const Files& f) {
             d.open(f.whole);
             d.editTitleLine();
             d.t.dialogs.files.push_back(d.t.path(QStringLiteral("copy.crd3")));
             d.t.f().mnuFileSaveAs.click();
         }, false},
        {"New after an edit",
         [](Desk& d, const Files& f) {
             d.open(f.whole);
             d.editTitleLine();
             d.t.dialogs.answers = {MsgAnswer::Yes};
             d.t.f().mnuFileNew.click();
         }, false},
        // Edits that change what Save writes, each the last one.
        {"ticking the power-up box",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.triggerPageSpeech(QStringLiteral("Bye")); },
                       [](Desk& d) { d.tc.chkPowerUp.click(); });
             EXPECT_EQ(d.p.powerUp.kind, QStringLiteral("speech"));
         }, true},
        {"unticking the power-up box",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.triggerPageSpeech(QStringLiteral("Bye")); d.tc.chkPowerUp.click(); },
                       [](Desk& d) { d.tc.chkPowerUp.click(); });
             EXPECT_EQ(d.p.powerUp.kind, QStringLiteral("empty"));
         }, true},
        {"ticking the endless-loop box",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.triggerPageTrack(QStringLiteral("Rock"), QStringLiteral("Two")); },
                       [](Desk& d) { d.tc.chkEndlessLoop.click(); });
             EXPECT_TRUE(d.tc.chkEndlessLoop.checked());
         }, true},
        {"ticking jog mode", [](Desk& d, const Files& f) { savedThen(d, f, {}, [](Desk& d) { d.tc.chkJogMode.click(); }); }, true},
        {"selecting a default language",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.t.f().Tabs.select(4); },
                       [](Desk& d) { d.p.lstDefaultLangs.setSelected(0, true); });
         }, true},
        {"deselecting a default language",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.t.f().Tabs.select(4); },
                       [](Desk& d) { d.p.lstDefaultLangs.setSelected(1, false); });
         }, true},
        {"moving a speech title up",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.p.lstSpTitles.setListIndex(1); }, [](Desk& d) { d.s.imgSpUp.click(); });
             EXPECT_EQ(d.p.lstSpTitles.rows(), QStringList({"Bye", "Hello"}));
         }, true},
        {"moving a language down",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.p.lstLangs.setListIndex(0); }, [](Desk& d) { d.s.imgLangsDn.click(); });
             EXPECT_EQ(d.p.lstLangs.rows(), QStringList({"DE", "EN"}));
         }, true},
        {"moving a music list up",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.selectList(QStringLiteral("Jazz")); }, [](Desk& d) { d.m.imgMuListUp.click(); });
             EXPECT_EQ(d.p.lstMuList.rows(), QStringList({"Jazz", "Rock"}));
         }, true},
        {"moving a track down",
         [](Desk& d, const Files& f) {
             savedThen(d, f,
                       [](Desk& d) { d.selectList(QStringLiteral("Rock")); d.selectTrack(QStringLiteral("One")); },
                       [](Desk& d) { d.m.imgMuTrackDn.click(); });
             EXPECT_EQ(d.t->music->shownTracks().rows(), QStringList({"Two", "One"}));
         }, true},
        // A move that cannot be made only beeps.
        {"moving the first speech title up",
         [](Desk& d, const Files& f) {
             savedThen(d, f, [](Desk& d) { d.p.lstSpTitles.setListIndex(0); }, [](Desk& d) { d.s.imgSpUp.click(); });
             EXPECT_EQ(d.t.dialogs.beeps, 1);
         }, false},
    };
    runRows(f, rows);
}

// Writing a card, or its settings, is no save of the operator's file.
TEST(UnsavedMark, CardWritingLeavesTheMarkAsItWas) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    ASSERT_TRUE(card.ok()) << card.error().toStdString();
    const Files f;
    const QString cardFile = card.path(QStringLiteral("0000.crd3"));
    auto created = [](Desk& d) { EXPECT_EQ(d.t.dialogs.lastText(), QStringLiteral("Card successfully created!")); };
    auto onCard = [&](Desk& d, const QString& file = {}) {
        d.open(file.isEmpty() ? f.whole : file);
        d.p.cfDrive = CardValue(card.root());
        d.t.dialogs.answers = {MsgAnswer::Yes};
    };
    const std::vector<Row> rows = {
        {"Create Card after Open",
         [&](Desk& d, const Files&) { onCard(d); d.t->creator->buttCreateCard_Click(); created(d); }, false},
        {"Create Card after an edit of the card title: the edit is still unsaved",
         [&](Desk& d, const Files&) {
             onCard(d);
             d.editTitleLine();
             d.t->creator->buttCreateCard_Click();
             created(d);
             EXPECT_TRUE(fileBytes(cardFile).contains("EDITED"));
             EXPECT_FALSE(fileBytes(f.whole).contains("EDITED"));
         }, true},
        {"Update Settings only after Open",
         [&](Desk& d, const Files&) { onCard(d); d.t->creator->buttCreateXD3_Click(); created(d); }, false},
        {"Update Settings only after an edit",
         [&](Desk& d, const Files&) { onCard(d); d.editTitleLine(); d.t->creator->buttCreateXD3_Click(); created(d); }, true},
        {"Create Card that fails after Open (no calibration file)",
         [&](Desk& d, const Files&) {
             onCard(d);
             QFile::remove(d.t.path(QStringLiteral("files/9998.mp3")));
             d.t->creator->buttCreateCard_Click();
             EXPECT_EQ(d.t.dialogs.lastText(), QStringLiteral("Card has NOT been created"));
         }, false},
        {"Create Card declined after Open",
         [&](Desk& d, const Files&) {
             onCard(d);
             d.t.dialogs.answers = {MsgAnswer::No};
             d.t->creator->buttCreateCard_Click();
             EXPECT_TRUE(d.t.dialogs.lastText().startsWith(QLatin1String("This will erase")));
         }, false},
        {"Check Again after Open", [&](Desk& d, const Files&) { onCard(d); d.t.f().create.buttCFCheckAgain.click(); }, false},
        {"Create Card of a file kept on the card: the erase removes it",
         [&](Desk& d, const Files&) {
             const QString onTheCard = card.path(QStringLiteral("tour.crd3"));
             writeFile(onTheCard, fileBytes(f.whole));
             onCard(d, onTheCard);
             d.t->creator->buttCreateCard_Click();
             created(d);
             EXPECT_FALSE(QFile::exists(onTheCard));
         }, true},
        {"Create Card of the card's own card file: written again whole",
         [&](Desk& d, const Files&) {
             writeFile(cardFile, fileBytes(f.whole));
             onCard(d, cardFile);
             d.t->creator->buttCreateCard_Click();
             created(d);
             EXPECT_TRUE(QFile::exists(cardFile));
         }, false},
    };
    runRows(f, rows, [](Desk& d) { d.programFiles(); });
}

}  // namespace
