#include "model/Cp1252.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "form/StartUp.h"
#include "Mp3Fixture.h"
#include "support/TestCore.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// ---- Totals and the status line ----

class Totals : public ::testing::Test {
protected:
    TestCore t;
    Project& p = t.p();
    void item(const char* kind, const QString& path) {
        CardRecord r;
        r.kind = CardValue(kind);
        r.value = CardValue(path);
        p.mediaItems.push_back(r);
    }
};

TEST_F(Totals, StatusLineForAKnownTotal) {
    p.firmwareVersion = QStringLiteral("3.04");
    item("speech", t.makeFile(QStringLiteral("a.mp3"), 1000000));
    item("music", t.makeFile(QStringLiteral("b.mp3"), 500000));
    t->mp3->refreshCardTotals();
    EXPECT_EQ(t.f().sbStatusBar.caption(),
              "Total card size: 1.5 MB        Total number of Tracks: 2                 ZEV300 firmware version: 3.04");
    EXPECT_EQ(p.totalBytes.toText(), "1500000");
    EXPECT_EQ(p.trackCount.toInt(), 2);
    EXPECT_FALSE(p.missingFile);
}

TEST_F(Totals, CountsEveryItemAndLeavesOutUnreadableFiles) {
    const QString shared = t.makeFile(QStringLiteral("shared.mp3"), 2000000);
    const QString gone = t.makeFile(QStringLiteral("gone.mp3"), 4000000);
    item("speech", shared);
    item("music", shared);  // the same file twice counts twice
    item("music", gone);
    item("empty", t.makeFile(QStringLiteral("removed.mp3"), 9000000));
    item("music", QString());  // no path at all
    ASSERT_TRUE(QFile::remove(gone));
    t->mp3->refreshCardTotals();
    EXPECT_EQ(p.totalBytes.toText(), "4000000");
    EXPECT_EQ(p.trackCount.toText(), "4");
    EXPECT_TRUE(p.missingFile);
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_TRUE(t.f().sbStatusBar.caption().startsWith("Total card size: 4.0 MB        Total number of Tracks: 4 "));

    // Counts above 16 bits keep their value.
    EXPECT_EQ(Mp3Info::statusLine(123456789012LL, 70000, QStringLiteral("v")),
              "Total card size: 123456.8 MB        Total number of Tracks: 70000                 ZEV300 firmware version: v");
}

TEST(PickTag, TheFirstSetWinsUnlessEmptyOrBlank) {
    EXPECT_EQ(Mp3Info::pickTag("One", "Two"), "One");
    EXPECT_EQ(Mp3Info::pickTag("", "Two"), "Two");
    EXPECT_EQ(Mp3Info::pickTag("   ", "Two"), "Two");
    EXPECT_EQ(Mp3Info::pickTag(" One ", "Two"), " One ");
    EXPECT_EQ(Mp3Info::pickTag("", ""), "");
}

// ---- showMusicTrack on real MP3 files, read with TagLib ----

class ShowTrack : public ::testing::Test {
protected:
    TestCore t;
    TagLibReader tagLib{cp1252::decode};
    // A core of its own that reads the real tags.
    Core core{Platform{t.dialogs, t.fs, tagLib, nullptr, t.dir.path()}};
    MusicControls& m = core.f.music;

    void SetUp() override {
        core.p.workDir = t.path(QStringLiteral("work"));
        ASSERT_TRUE(core.startUp->Form_Load());
        m.txtNewMuList.setText(QStringLiteral("Rock"));
        core.music->buttAddMuList_Click();
    }
    // Adds a track, selects it and assigns the file.
    void track(const QString& name, const QString& file) {
        m.txtNewMuTrack.setText(name);
        core.music->buttAddMuTrack_Click();
        ListBox& l = core.p.lstMuTrack(core.p.curMuList);
        l.setListIndex(l.indexOf(name));
        if (file.isEmpty()) return;
        t.dialogs.files.push_back(file);
        m.buttAddMuFile.click();
    }
    QStringList shownTags() const {
        return {m.lblMP3tagTitle.caption(), m.lblMP3tagArtist.caption(), m.lblMP3tagAlbum.caption()};
    }
};

TEST_F(ShowTrack, ShowsPathSizeAndTagsByPrecedence) {
    const TagSet v2{"Title 2", "Artist 2", "Album 2"};
    const TagSet v1{"Title 1", "Artist 1", "Album 1"};
    const TagSet blankV2{"   ", "", "Album 2"};
    const TagSet utf8{"M\xC3\xBCller", "K\xC3\xB6nig", "Caf\xC3\xA9"};
    struct Case { const char* file; const TagSet* v2; const TagSet* v1; bool latin1Utf8; QStringList expected; };
    const Case cases[] = {
        {"v2.mp3", &v2, nullptr, false, {"Title 2", "Artist 2", "Album 2"}},
        {"v1.mp3", nullptr, &v1, false, {"Title 1", "Artist 1", "Album 1"}},
        {"both.mp3", &v2, &v1, false, {"Title 2", "Artist 2", "Album 2"}},
        {"blank.mp3", &blankV2, &v1, false, {"Title 1", "Artist 1", "Album 2"}},
        {"none.mp3", nullptr, nullptr, false, {"", "", ""}},
        {"utf8.mp3", &utf8, nullptr, true, {QString::fromUtf8("M\xC3\xBCller"), QString::fromUtf8("K\xC3\xB6nig"), QString::fromUtf8("Caf\xC3\xA9")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = t.path(QString::fromLatin1(c.file));
        writeMp3(path, c.v2, c.v1, c.latin1Utf8);
        track(QString::fromLatin1(c.file), path);
        EXPECT_EQ(m.txtMuFile.text(), path);
        EXPECT_EQ(shownTags(), c.expected);
        EXPECT_EQ(m.lblMuFileSize.caption(), "0.0 MB");  // a few kilobytes
    }
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(core.p.trackCount.toInt(), int(std::size(cases)));
    EXPECT_TRUE(core.f.sbStatusBar.caption().startsWith("Total card size: 0.0 MB        Total number of Tracks: 6 "));
}

TEST_F(ShowTrack, ATrackWithoutAFileKeepsThePreviousTags) {
    const TagSet v2{"Kept", "Artist", "Album"};
    const QString path = t.path(QStringLiteral("big.mp3"));
    writeMp3(path, &v2, nullptr);
    ASSERT_TRUE(QFile::resize(path, 1500000));  // the tags stay at the front
    track(QStringLiteral("With"), path);
    ASSERT_EQ(m.lblMuFileSize.caption(), "1.5 MB");
    track(QStringLiteral("Without"), QString());
    EXPECT_EQ(m.txtMuFile.text(), "");
    EXPECT_EQ(m.lblMuFileSize.caption(), "0.0 MB");
    EXPECT_EQ(shownTags(), (QStringList{"Kept", "Artist", "Album"}));
}

TEST_F(ShowTrack, ADeletedFileShowsTheSystemMessageWithItsPath) {
    const TagSet v2{"Old", "Artist", "Album"};
    const QString gone = t.path(QStringLiteral("gone.mp3"));
    const QString kept = t.path(QStringLiteral("kept.mp3"));
    writeMp3(gone, &v2, nullptr);
    writeMp3(kept, &v2, nullptr);
    track(QStringLiteral("Gone"), gone);
    track(QStringLiteral("Kept"), kept);
    ASSERT_TRUE(QFile::resize(kept, 2500000));
    ASSERT_TRUE(QFile::remove(gone));
    ListBox& l = core.p.lstMuTrack(core.p.curMuList);
    l.setListIndex(l.indexOf("Kept"));
    ASSERT_EQ(m.lblMuFileSize.caption(), "2.5 MB");

    l.setListIndex(l.indexOf("Gone"));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const MessageRequest& msg = t.dialogs.messages[0].request;
    EXPECT_EQ(msg.text, QStringLiteral("No such file or directory\r\n") + gone);
    EXPECT_EQ(msg.icon, MsgIcon::Exclamation);
    EXPECT_EQ(msg.buttons, MsgButtons::Ok);
    EXPECT_EQ(msg.title, "");
    EXPECT_EQ(m.txtMuFile.text(), gone);
    EXPECT_EQ(m.lblMuFileSize.caption(), "0.0 MB");  // as the scan left it
    EXPECT_EQ(shownTags(), (QStringList{"Old", "Artist", "Album"}));
    // The totals are still recounted.
    EXPECT_TRUE(core.p.missingFile);
    EXPECT_EQ(core.p.trackCount.toInt(), 2);
    EXPECT_EQ(core.p.totalBytes.toText(), "2500000");
}

}
