// Files and keys from the desktop, in the core: a card file given from outside opens as
// Open does, waits while the program is busy, drops make tracks and speech files, and
// Delete on a list does what its Remove button does.
#include "cardfile/CardBytes.h"
#include "cardfile/CardFileCommands.h"
#include "content/DropHandlers.h"
#include "content/MediaFile.h"
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "form/DesktopActions.h"
#include "model/RecordKinds.h"
#include "support/TestCore.h"

#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace records;

class Desktop : public ::testing::Test {
protected:
    TestCore t;
    Project& p = t.p();
    MainForm& f = t.f();

    QString savedCard(const QString& name, const QString& title) {
        f.setup.txtCardTitle1.setText(title);
        const QString path = t.path(name);
        EXPECT_TRUE(t->cardFile->savePath(path).ok);
        return path;
    }
    void addList(const QString& name) { f.music.txtNewMuList.setText(name); t->music->buttAddMuList_Click(); }
    void addLang(const QString& name) { f.speech.txtNewLang.setText(name); t->speech->buttAddLang_Click(); }
    void addTitle(const QString& name) { f.speech.txtNewSpTitle.setText(name); t->speech->buttAddSpTitle_Click(); }
    std::vector<CardRecord> items(const QString& kind) {
        std::vector<CardRecord> out;
        for (const CardRecord& r : p.mediaItems)
            if (r.kind == kind) out.push_back(r);
        return out;
    }
};

TEST_F(Desktop, AGivenCardFileOpensAsOpenDoesWithTheUnsavedChangesQuestion) {
    const QString tour = savedCard(QStringLiteral("tour.crd3"), QStringLiteral("TOUR"));
    f.setup.txtCardTitle1.setText(QStringLiteral("unsaved"));
    p.changed = true;

    // No keeps the work.
    t.dialogs.answers.push_back(MsgAnswer::No);
    t->desktop->frmMain_HandOver({tour});
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].request.text, "You will lose any unsaved changes!  Continue? ");
    EXPECT_EQ(t.dialogs.messages[0].request.defaultButton, MsgAnswer::No);
    EXPECT_EQ(f.setup.txtCardTitle1.text(), "unsaved");

    // Yes opens it, and Save then writes to it without asking.
    t.dialogs.answers.push_back(MsgAnswer::Yes);
    t->desktop->frmMain_HandOver({tour});
    EXPECT_EQ(f.setup.txtCardTitle1.text(), "TOUR");
    EXPECT_EQ(t->cardFile->fileName(), tour);
    EXPECT_EQ(t->desktop->windowTitle(), QStringLiteral("tour.crd3[*] \u2014 ZEV300 Loadwise"));
    f.setup.txtCardTitle1.setText(QStringLiteral("CHANGED"));
    t.f().mnuFileSave.click();
    EXPECT_TRUE(t.dialogs.fileRequests.empty());
    EXPECT_FALSE(p.changed);

    // Without unsaved changes nothing is asked; a file that is not a card file is named.
    const size_t before = t.dialogs.messages.size();
    const QString other = savedCard(QStringLiteral("other.crd3"), QStringLiteral("OTHER"));
    const QString song = t.makeFile(QStringLiteral("song.mp3"), 100);
    t->desktop->frmMain_OLEDragDrop({song, other});
    ASSERT_EQ(t.dialogs.messages.size(), before + 1);
    EXPECT_EQ(t.dialogs.lastText(), DesktopActions::notCardFileMessage({song}));
    EXPECT_EQ(t->cardFile->fileName(), other);

    // Open Recent on a file that has gone: the project stays, the reason is shown.
    f.setup.txtCardTitle1.setText(QStringLiteral("KEPT"));
    t->cardFile->savePath(other);
    t->desktop->mnuFileOpenRecent_Click(t.path(QStringLiteral("gone.crd3")));
    EXPECT_EQ(f.setup.txtCardTitle1.text(), "KEPT");
    EXPECT_TRUE(t.dialogs.lastText().contains(t.path(QStringLiteral("gone.crd3"))));
}

TEST_F(Desktop, AnOlderCardFileGivenFromOutsideIsImported) {
    const QString old = t.path(QStringLiteral("OLD.crd"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CardBytes().t("lstLangs").e().e().t("EN").attrs(0, 0, 0).tag("   ").b);
    }
    p.changed = true;
    t.dialogs.answers.push_back(MsgAnswer::Yes);
    t->desktop->frmMain_HandOver({old});
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].request.text, "You will lose any unsaved changes!  Continue? ");
    EXPECT_TRUE(t.dialogs.fileRequests.empty());
    EXPECT_EQ(p.lstLangs.rows(), QStringList{"EN"});
    // Save asks where the imported project goes, so the title names no file yet.
    EXPECT_EQ(t->desktop->windowTitle(), QStringLiteral("Untitled[*] \u2014 ZEV300 Loadwise"));
}

TEST_F(Desktop, FilesArrivingWhileBusyWaitUntilIdle) {
    const QString tour = savedCard(QStringLiteral("tour.crd3"), QStringLiteral("TOUR"));
    f.setup.txtCardTitle1.setText(QStringLiteral("work"));
    t->cardFile->savePath(t.path(QStringLiteral("work.crd3")));
    int scheduled = 0;
    t->desktop->onPending = [&] { ++scheduled; };

    t->desktop->beginBusy();  // a message box is open
    t->desktop->beginBusy();  // and inside it, long work
    t->desktop->frmMain_HandOver({tour});
    addList(QStringLiteral("Rock"));
    const QString song = t.makeFile(QStringLiteral("a.mp3"), 10);
    t->drops->lstMuTrack_OLEDragDrop({song});
    t->desktop->runPending();  // too early: still busy
    EXPECT_EQ(f.setup.txtCardTitle1.text(), "work");
    EXPECT_EQ(scheduled, 0);
    t->desktop->endBusy();
    EXPECT_EQ(scheduled, 0);
    t->desktop->endBusy();
    EXPECT_EQ(scheduled, 1);
    EXPECT_EQ(f.setup.txtCardTitle1.text(), "work");

    // In the order they came: the card file opens (clearing the project), then the drop
    // finds no music list selected.
    t.dialogs.answers.push_back(MsgAnswer::Yes);
    t->desktop->runPending();
    EXPECT_FALSE(t->desktop->hasPending());
    EXPECT_EQ(f.setup.txtCardTitle1.text(), "TOUR");
    EXPECT_EQ(t.dialogs.lastText(), DropHandlers::noListMessage());
}

TEST_F(Desktop, DroppedMp3FilesBecomeTracksOfTheSelectedList) {
    const QString tagged = t.makeFile(QStringLiteral("in/01 a.mp3"), 10);
    const QString second = t.makeFile(QStringLiteral("in/02 b.mp3"), 10);
    const QString bare = t.makeFile(QStringLiteral("in/A very long file name here.MP3"), 10);
    const QString same = t.makeFile(QStringLiteral("in/03 c.mp3"), 10);
    const QString blank = t.makeFile(QStringLiteral("in/Blank.mp3"), 10);
    const QString wave = t.makeFile(QStringLiteral("in/noise.wav"), 10);
    const QString gone = t.path(QStringLiteral("in/gone.mp3"));
    t.tags.table[tagged] = Mp3Tags{{QStringLiteral("Harbour Lights"), {}, {}}, {QStringLiteral("ignored"), {}, {}}};
    t.tags.table[second] = Mp3Tags{{QStringLiteral("   "), {}, {}}, {QStringLiteral("From the second set"), {}, {}}};
    t.tags.table[same] = Mp3Tags{{QStringLiteral("Harbour Lights"), {}, {}}, {}};
    t.tags.table[blank] = Mp3Tags{{QStringLiteral("  "), {}, {}}, {QStringLiteral(" "), {}, {}}};
    t.tags.probes[wave] = {Mp3Probe::Kind::NotMpeg, {}};

    // No list selected: refused with a message, nothing added.
    t->drops->lstMuTrack_OLEDragDrop({tagged});
    EXPECT_EQ(t.dialogs.lastText(), DropHandlers::noListMessage());
    EXPECT_EQ(t.dialogs.messages.back().request.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(items(kMusic).empty());

    addList(QStringLiteral("Rock"));
    addList(QStringLiteral("Jazz"));
    p.lstMuList.setListIndex(0);
    p.changed = false;
    t.dialogs.messages.clear();
    t->drops->lstMuTrack_OLEDragDrop({tagged, wave, second, bare, gone, same, blank});

    ListBox& rock = p.lstMuTrack(p.curMuList);
    EXPECT_EQ(rock.rows(), (QStringList{"Harbour Lights", "From the second ", "A very long file", "01 Harbour Lights", "Blank"}));
    const auto music = items(kMusic);
    ASSERT_EQ(music.size(), 5u);
    const QString paths[] = {tagged, second, bare, same, blank};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(music[i].name, rock.text(int(i)));
        EXPECT_EQ(music[i].group, "Rock");
        EXPECT_EQ(music[i].value, paths[i]);
        EXPECT_EQ(music[i].cancelOnInt, -1);
        EXPECT_EQ(music[i].loudVolume, 0);
        EXPECT_EQ(music[i].endlessLoop, 0);
    }
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(rock.listIndex(), 4);
    EXPECT_EQ(f.music.txtMuFile.text(), blank);
    EXPECT_TRUE(f.sbStatusBar.caption().contains(QStringLiteral("Total number of Tracks: 5"))) << qPrintable(f.sbStatusBar.caption());
    EXPECT_TRUE(p.lstMuTrack(2).rows().isEmpty());  // Jazz got nothing
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.lastText(), mediafile::skippedFilesMessage({wave, gone}));
}

TEST_F(Desktop, OneDroppedMp3BecomesTheSpeechFileOfTheSelectedPair) {
    const QString first = t.makeFile(QStringLiteral("hello.mp3"), 2'000'000);
    const QString second = t.makeFile(QStringLiteral("hello2.mp3"), 3'460'000);
    const QString text = t.makeFile(QStringLiteral("readme.txt"), 10);
    t.tags.probes[text] = {Mp3Probe::Kind::NotMpeg, {}};
    addLang(QStringLiteral("EN"));
    addTitle(QStringLiteral("Welcome"));

    struct Case { const char* what; QStringList drop; QString message; };
    // Without a selected pair, several files, or a file that is not MPEG audio: refused.
    const Case refused[] = {
        {"no pair selected", {first}, DropHandlers::noSpeechPairMessage()},
    };
    for (const Case& c : refused) {
        t->drops->txtSpeechFile_OLEDragDrop(c.drop);
        EXPECT_EQ(t.dialogs.lastText(), c.message) << c.what;
    }
    p.lstLangs.setListIndex(0);
    p.lstSpTitles.setListIndex(0);
    const Case refusedWithPair[] = {
        {"two files", {first, second}, DropHandlers::oneSpeechFileMessage()},
        {"not MPEG audio", {text}, mediafile::skippedFilesMessage({text})},
    };
    for (const Case& c : refusedWithPair) {
        t->drops->txtSpeechFile_OLEDragDrop(c.drop);
        EXPECT_EQ(t.dialogs.lastText(), c.message) << c.what;
    }
    EXPECT_TRUE(items(kSpeech).empty());

    // As Browse would: one item, replaced by a second drop with its attributes kept.
    t->drops->txtSpeechFile_OLEDragDrop({first});
    ASSERT_EQ(items(kSpeech).size(), 1u);
    EXPECT_EQ(f.speech.txtSpeechFile.text(), first);
    for (CardRecord& r : p.mediaItems)
        if (r.kind == kSpeech) r.loudVolume = -1;
    t->drops->txtSpeechFile_OLEDragDrop({second});
    const auto speech = items(kSpeech);
    ASSERT_EQ(speech.size(), 1u);
    EXPECT_EQ(speech[0].name, "Welcome");
    EXPECT_EQ(speech[0].group, "EN");
    EXPECT_EQ(speech[0].value, second);
    EXPECT_EQ(speech[0].loudVolume, -1);
    EXPECT_EQ(f.speech.txtSpeechFile.text(), second);
    EXPECT_TRUE(f.speech.lblSpFilesize.caption().startsWith(QStringLiteral("3")));
}

TEST_F(Desktop, DeleteOnAListDoesWhatItsRemoveButtonDoesWhenEnabled) {
    addLang(QStringLiteral("EN"));
    addLang(QStringLiteral("DE"));
    addTitle(QStringLiteral("Welcome"));
    addList(QStringLiteral("Rock"));
    f.music.txtNewMuTrack.setText(QStringLiteral("Song"));
    t->music->buttAddMuTrack_Click();

    struct Case { ListBox* list; Button* remove; };
    const Case cases[] = {
        {&p.lstLangs, &f.speech.buttDelLang},
        {&p.lstSpTitles, &f.speech.buttDelSpTitle},
        {&p.lstMuList, &f.music.buttDelMuList},
        {&p.lstMuTrack(p.curMuList), &f.music.buttDelMuTrack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t->desktop->removeButtonOf(*c.list), c.remove) << qPrintable(c.list->name());
        c.list->setListIndex(0);
        // Disabled: only the beep.
        c.remove->setEnabled(false);
        const int rows = c.list->count();
        const int beeps = t.dialogs.beeps;
        t->desktop->list_KeyDown_Delete(*c.list);
        EXPECT_EQ(c.list->count(), rows) << qPrintable(c.list->name());
        EXPECT_EQ(t.dialogs.beeps, beeps + 1);
        c.remove->setEnabled(true);
        bool clicked = false;
        auto handler = c.remove->onClick;
        c.remove->onClick = [&] { clicked = true; handler(); };
        t->desktop->list_KeyDown_Delete(*c.list);
        c.remove->onClick = handler;
        EXPECT_TRUE(clicked) << qPrintable(c.list->name());
    }
    EXPECT_EQ(p.lstLangs.rows(), QStringList{"DE"});
    EXPECT_TRUE(p.lstSpTitles.rows().isEmpty());
    EXPECT_EQ(t->desktop->removeButtonOf(p.lstDefaultLangs), nullptr);
    // Every music list's track list, shown or not, has the track Remove button.
    for (int k = 0; k < p.muTrackCount(); ++k)
        EXPECT_EQ(t->desktop->removeButtonOf(p.lstMuTrack(k)), &f.music.buttDelMuTrack) << k;
}

TEST_F(Desktop, TheTitleNamesTheFileSaveWritesTo) {
    EXPECT_EQ(t->desktop->windowTitle(), QStringLiteral("Untitled[*] \u2014 ZEV300 Loadwise"));
    t.dialogs.files.push_back(t.path(QStringLiteral("sub/../my card.crd3")));
    f.mnuFileSaveAs.click();
    EXPECT_EQ(t->desktop->windowTitle(), QStringLiteral("my card.crd3[*] \u2014 ZEV300 Loadwise"));
}

}
