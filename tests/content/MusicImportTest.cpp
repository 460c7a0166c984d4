// "Add Exported Playlist..." and "Add Folder...": the lists, tracks and items they make,
// their dialogs and every message they give.
#include "content/FolderImport.h"
#include "content/PlaylistImport.h"
#include "model/RecordKinds.h"
#include "support/TestCore.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Item {
    QString name, group, path;
    bool operator==(const Item&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << "{" << i.name.toStdString() << ", " << i.group.toStdString() << ", " << i.path.toStdString() << "}";
}

struct Shown {
    QString text, title;
    MsgIcon icon;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{" << s.text.toStdString() << " | " << s.title.toStdString() << " | " << int(s.icon) << "}";
}

const QString kSkipped = QStringLiteral("These files were skipped because they are not MP3 files or cannot be found:\r\n");
const QString kElsewhere = QStringLiteral("These tracks were added, but their files are not on this computer (a path with a drive "
                                          "letter names a file of another computer):\r\n");
const QString kUnshowable =
    QStringLiteral("These names hold characters the card cannot show; the player shows \"?\" for each of them:\r\n");

struct MusicImport : ::testing::Test {
    TestCore t;
    MusicControls& m = t.f().music;
    Project& p = t.p();

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = t.makeFile(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QString mp3(const QString& name) { return t.makeFile(name, 100); }
    void importPlaylist(const QString& path) {
        t.dialogs.files.push_back(path);
        m.buttAddMuItunesPlaylist.click();
    }
    void importFolder(const QString& path) {
        t.dialogs.folders.push_back(path);
        m.buttAddMuListDir.click();
    }
    std::vector<Item> items() const {
        std::vector<Item> out;
        for (const CardRecord& r : t.core->p.mediaItems)
            if (records::isMusic(r)) {
                out.push_back({r.name.toText(), r.group.toText(), r.value.toText()});
                EXPECT_EQ(r.cancelOnInt, -1);
                EXPECT_EQ(r.endlessLoop, 0);
                EXPECT_EQ(r.loudVolume, 0);
            }
        return out;
    }
    std::vector<Shown> shown() const {
        std::vector<Shown> out;
        for (const auto& s : t.dialogs.messages) out.push_back({s.request.text, s.request.title, s.request.icon});
        return out;
    }
    QStringList tracks(int k) { return p.lstMuTrack(k).rows(); }
};

TEST_F(MusicImport, PlaylistDialogOffersTheThreeKindsAndCancelChangesNothingButTheFlag) {
    p.changed = false;
    t.dialogs.files.push_back(std::nullopt);
    m.buttAddMuItunesPlaylist.click();
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& r = t.dialogs.fileRequests[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.title, QStringLiteral("Select folder containing Exported Playlist"));
    EXPECT_EQ(r.filter, QStringLiteral("TXT files (*.txt)|*.txt|M3U files (*.M3U)|*.m3u|M3U8 files (*.m3u8)|*.m3u8"));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.initialDir, p.appDir);
    EXPECT_TRUE(r.fileMustExist && r.pathMustExist && r.hideReadOnly);
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(p.lstMuList.count(), 0);
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(m.buttAddMuItunesPlaylist.caption(), QStringLiteral("Add Exported Playlist..."));
    EXPECT_EQ(m.buttAddMuListDir.caption(), QStringLiteral("Add Folder..."));
    EXPECT_TRUE(m.buttAddMuItunesPlaylist.enabled() && m.buttAddMuListDir.enabled());
}

TEST_F(MusicImport, ExtendedPlaylistMakesTheListAndSelectsItsLastTrack) {
    const QString a = mp3(QStringLiteral("Music/Album/a.mp3"));
    const QString b = mp3(QStringLiteral("Lists/b one.MP3"));
    t.tags.table[b] = Mp3Tags{{QStringLiteral("Tagged B"), {}, {}}, {}};
    const QString list = write(QStringLiteral("Lists/A Very Long Playlist Name.m3u8"),
                               "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:10,Artist - First Song Title\r\n../Music/Album/a.mp3\r\n"
                               "#EXTVLCOPT:x\r\n\r\nfile://" + QUrl::toPercentEncoding(b, "/") + "\r\n");
    importPlaylist(list);
    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.lastText().toStdString();
    EXPECT_EQ(p.lstMuList.rows(), QStringList{"A Very Long Play"});
    EXPECT_EQ(items(), (std::vector<Item>{{"Artist - First S", "A Very Long Play", a}, {"Tagged B", "A Very Long Play", b}}));
    EXPECT_EQ(p.lstMuList.listIndex(), 0);
    EXPECT_EQ(p.lstMuTrack(p.curMuList).listIndex(), 1);
    EXPECT_EQ(m.txtMuFile.text(), b);  // the last track is shown

    // The same playlist again: a second list with a numbered name, its items under it.
    importPlaylist(list);
    EXPECT_EQ(p.lstMuList.rows(), (QStringList{"A Very Long Play", "01 A Very Long Play"}));
    EXPECT_EQ(items().back(), (Item{"Tagged B", "01 A Very Long Play", b}));
}

TEST_F(MusicImport, EachRejectedRecordHasItsMessageAndTheImportGoesOn) {
    const QString ok = mp3(QStringLiteral("ok.mp3"));
    const QString list = write(QStringLiteral("Export.txt"),
                               "Name\tArtist\tLocation\n"
                               "NoPath\tx\t\n"
                               "\tx\t" + ok.toUtf8() + "\n"
                               "\tx\t\n"
                               "Wave\tx\t/m/a.wav\n"
                               "Good\tx\t" + ok.toUtf8() + "\n");
    importPlaylist(list);
    const auto info = MsgIcon::Information;
    EXPECT_EQ(shown(), (std::vector<Shown>{
                           {"File location missing, track not added.\r\nTrack name: NoPath", "File location missing", info},
                           {"Track name missing, track not added.\r\nFile name: " + ok, "Track name missing", info},
                           {"Both Track Name and File Location missing, track not added.", "Track Name and File location missing", info},
                           {kSkipped + "/m/a.wav", "", MsgIcon::Exclamation},  // other types: at the end, in one message
                       }));
    EXPECT_EQ(items(), (std::vector<Item>{{"Good", "Export", ok}}));
}

TEST_F(MusicImport, MissingAndNonMpegFilesAreSkippedAndNamedOnceAtTheEnd) {
    const QString good = mp3(QStringLiteral("good.mp3"));
    const QString fake = mp3(QStringLiteral("fake.mp3"));
    t.tags.probes[fake] = {Mp3Probe::Kind::NotMpeg, {}};
    const QString list = write(QStringLiteral("Plain.m3u"),
                               "fake.mp3\r\ngone.mp3\r\nC:\\Users\\op\\win.mp3\r\ngood.mp3\r\n");
    importPlaylist(list);
    // Each named as the playlist wrote it.
    EXPECT_EQ(shown(), (std::vector<Shown>{{kSkipped + "fake.mp3\r\ngone.mp3\r\n\r\n" + kElsewhere + "C:\\Users\\op\\win.mp3",
                                            "", MsgIcon::Exclamation}}));
    // A path of another system is kept as written; the card checks report it.
    EXPECT_EQ(items(), (std::vector<Item>{{"win", "Plain", "C:\\Users\\op\\win.mp3"}, {"good", "Plain", good}}));
}

TEST_F(MusicImport, PlainPlaylistNamesTracksByTheirTagsElseByTheirFileNames) {
    const QString first = mp3(QStringLiteral("m/first.mp3"));
    const QString second = mp3(QStringLiteral("m/second.mp3"));
    const QString none = mp3(QStringLiteral("m/A file name longer than sixteen.mp3"));
    t.tags.table[first] = Mp3Tags{{QStringLiteral("From ID3v2"), {}, {}}, {QStringLiteral("From ID3v1"), {}, {}}};
    t.tags.table[second] = Mp3Tags{{}, {QStringLiteral("Only ID3v1 title here"), {}, {}}};
    const QString list = write(QStringLiteral("m/Tags.M3U"), "first.mp3\nsecond.mp3\nA file name longer than sixteen.mp3\n");
    importPlaylist(list);
    EXPECT_EQ(items(), (std::vector<Item>{{"From ID3v2", "Tags", first}, {"Only ID3v1 title", "Tags", second},
                                          {"A file name long", "Tags", none}}));
}

TEST_F(MusicImport, FailuresBeforeAnyListSayWhyAndMakeNone) {
    const QString noPlaylist = write(QStringLiteral("notes.pls"), "a.mp3\n");
    const QString invalid = write(QStringLiteral("words.txt"), "hello\nworld\n");
    const QString unreadable = t.path(QStringLiteral("files.m3u"));
    QDir().mkpath(unreadable);
    const QString broken = write(QStringLiteral("odd.txt"), QByteArray("\xFF\xFEN\0a", 5));  // UTF-16 cut inside a character
    for (const QString& path : {noPlaylist, invalid, unreadable, broken}) importPlaylist(path);
    EXPECT_EQ(shown(), (std::vector<Shown>{
                           {"The file " + noPlaylist + " was not imported: a playlist's name ends in .txt, .m3u or .m3u8.", "", MsgIcon::Exclamation},
                           {"Invalid playlist format, cannot open", "", MsgIcon::Exclamation},
                           {"The playlist " + unreadable + " could not be read: Is a directory.", "", MsgIcon::Exclamation},
                           {"The import of the playlist " + broken + " stopped at line 1: the UTF-16 text ends in the middle "
                            "of a character.  No music list was made.", "", MsgIcon::Exclamation},
                       }));
    EXPECT_EQ(p.lstMuList.count(), 0);
}

TEST_F(MusicImport, AnImportThatStopsKeepsWhatItAddedAndSaysWhere) {
    const QString a = mp3(QStringLiteral("a.mp3"));
    const QString list = write(QStringLiteral("Cut %2.txt"), "Album\t2\t3\t4\t5\t6\t7\t8\t9\r\n"
                                                         "1\t2\t3\t4\t5\tFirst\t7\t8\ta.mp3\r\n"
                                                         "1\t2\t3\t4\t5\tShort\r\n"
                                                         "1\t2\t3\t4\t5\tNever\t7\t8\ta.mp3\r\n");
    importPlaylist(list);
    EXPECT_EQ(shown(), (std::vector<Shown>{{"The import of the playlist " + list +
                                                " stopped at line 3: the line has fewer than 9 TAB-separated fields.  "
                                                "The tracks before that line were added.", "", MsgIcon::Exclamation}}));
    EXPECT_EQ(p.lstMuList.rows(), QStringList{"Cut %2"});
    EXPECT_EQ(items(), (std::vector<Item>{{"First", "Cut %2", a}}));
    EXPECT_EQ(p.lstMuTrack(p.curMuList).listIndex(), -1);  // no final selection
    // The totals count what was added all the same.
    EXPECT_EQ(p.trackCount.toInt(), 1);
    EXPECT_EQ(p.totalBytes.toText(), "100");
    EXPECT_TRUE(t.f().sbStatusBar.caption().contains(QLatin1String("Total number of Tracks: 1 "))) << t.f().sbStatusBar.caption().toStdString();
}

TEST_F(MusicImport, ANameGivenMoreThan99TimesIsImportedWhole) {
    // Names cut to 16 characters repeat in classical playlists and audiobooks.
    const QString a = mp3(QStringLiteral("a.mp3"));
    QByteArray bytes = "#EXTM3U\n";
    for (int i = 0; i < 150; ++i) bytes += "#EXTINF:1,Wolfgang Amadeus Mozart - Symphony\na.mp3\n";
    importPlaylist(write(QStringLiteral("Mozart.m3u"), bytes));
    EXPECT_TRUE(shown().empty()) << shown().front().text.toStdString();
    const std::vector<Item> added = items();
    ASSERT_EQ(added.size(), 150u);
    EXPECT_EQ(added[0].name, QStringLiteral("Wolfgang Amadeus"));
    EXPECT_EQ(added[98].name, QStringLiteral("98 Wolfgang Amadeus"));
    QStringList names;
    for (const Item& i : added) names << i.name;
    EXPECT_EQ(tracks(p.curMuList), names);
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 150);
}

TEST_F(MusicImport, PlaylistWithEveryRecordRejectedLeavesAnEmptyList) {
    importPlaylist(write(QStringLiteral("Empty.m3u"), "#EXTM3U\n#EXTINF:1,Lost\n"));
    EXPECT_EQ(p.lstMuList.rows(), QStringList{"Empty"});
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(MusicImport, FolderTracksComeInNaturalOrderWithUniqueNames) {
    QDir().mkpath(t.path(QStringLiteral("Road Trip/sub.mp3")));  // a folder is no file
    const QString ten = mp3(QStringLiteral("Road Trip/10 ten.mp3"));
    const QString two = mp3(QStringLiteral("Road Trip/2 two.MP3"));
    const QString b = mp3(QStringLiteral("Road Trip/b.Mp3"));
    const QString a = mp3(QStringLiteral("Road Trip/A.mp3"));
    mp3(QStringLiteral("Road Trip/cover.jpg"));
    const QString fake = mp3(QStringLiteral("Road Trip/fake.mp3"));
    t.tags.probes[fake] = {Mp3Probe::Kind::NotMpeg, {}};
    t.tags.table[a] = Mp3Tags{{QStringLiteral("Same"), {}, {}}, {}};
    t.tags.table[b] = Mp3Tags{{}, {QStringLiteral("Same"), {}, {}}};
    p.changed = false;
    importFolder(t.path(QStringLiteral("Road Trip/")));
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(t.dialogs.folderCaptions, QStringList{"Select folder containing MP3 files"});
    EXPECT_EQ(p.lastMusicFolder.toText(), t.path(QStringLiteral("Road Trip")));
    const QString L = QStringLiteral("Road Trip");
    EXPECT_EQ(items(), (std::vector<Item>{{"2 two", L, two}, {"10 ten", L, ten}, {"Same", L, a}, {"01 Same", L, b}}));
    EXPECT_EQ(tracks(p.curMuList), (QStringList{"2 two", "10 ten", "Same", "01 Same"}));
    EXPECT_EQ(shown(), (std::vector<Shown>{{kSkipped + fake, "", MsgIcon::Exclamation}}));
    EXPECT_EQ(m.txtMuFile.text(), b);
}

TEST_F(MusicImport, AFolderNameWithABackslashIsOneNameOnThisSystem) {
    // "\\" is no separator in a folder path here: the list keeps the whole name, and a
    // trailing one is part of the name, not an end to take away.
    for (const QString& folder : {QStringLiteral("AC\\DC"), QStringLiteral("Back\\")}) {
        SCOPED_TRACE(folder.toStdString());
        const QString song = mp3(folder + QStringLiteral("/song.mp3"));
        t.dialogs.messages.clear();
        importFolder(t.path(folder));
        EXPECT_TRUE(shown().empty()) << shown().front().text.toStdString();
        EXPECT_EQ(p.lstMuList.selectedText(), folder);
        EXPECT_EQ(items().back(), (Item{"song", folder, song}));
    }
}

TEST_F(MusicImport, FolderWithoutMp3FilesMakesNoList) {
    mp3(QStringLiteral("Pics/a.jpg"));
    importFolder(t.path(QStringLiteral("Pics")));
    importFolder(t.path(QStringLiteral("Nowhere")));
    t.dialogs.folders.push_back(std::nullopt);
    m.buttAddMuListDir.click();
    EXPECT_EQ(shown(), (std::vector<Shown>{
                           {"Folder contains no MP3 files", "", MsgIcon::Exclamation},
                           {"The folder " + t.path(QStringLiteral("Nowhere")) + " could not be read: No such file or directory.", "",
                            MsgIcon::Exclamation},
                       }));
    EXPECT_EQ(p.lstMuList.count(), 0);
}

TEST(FolderOrder, NaturalOrderComparesDigitsByValueAndLettersWithoutCase) {
    EXPECT_EQ(FolderImport::mp3Names({"track10.mp3", "Track9.MP3", "b.mp3", "track1.mp3", "a.wav", "B.mp3", "x.mp3.bak", "A.mp3"}),
              (QStringList{"A.mp3", "B.mp3", "b.mp3", "track1.mp3", "Track9.MP3", "track10.mp3"}));
}

}

// Dialogs that keep the course of the long work: the busy pointer, the progress and the
// repaints, and any message shown under the busy pointer.
struct WorkLog : ScriptedDialogs {
    bool isBusy = false;
    QStringList turns;  // "busy" and "idle", in order
    std::pair<int, int> lastProgress{-1, -1};
    int repaints = 0;
    QStringList underBusy;  // messages shown while busy

    void setBusy(bool b) override {
        EXPECT_NE(b, isBusy) << "busy turned on or off twice";
        isBusy = b;
        turns << (b ? QStringLiteral("busy") : QStringLiteral("idle"));
    }
    void processEvents() override {
        EXPECT_TRUE(isBusy) << "a repaint without the busy pointer lets input through";
        ++repaints;
    }
    void progress(int done, int total) override {
        EXPECT_TRUE(isBusy);
        EXPECT_LE(done, total);
        EXPECT_GE(done, lastProgress.first) << "progress went back";
        lastProgress = {done, total};
    }
    MsgAnswer messageBox(const MessageRequest& r) override {
        if (isBusy) underBusy << r.text;
        return ScriptedDialogs::messageBox(r);
    }
};

TEST_F(MusicImport, LongImportsAreBusyUntilTheyEndOrStopAndShowNoMessageUnderTheBusyPointer) {
    // 30 files, one not MPEG audio (named at the end), or 101 with one title; playlists with
    // rejected records (a message each, mid-way), one of them cut by a short line.
    auto folder = [&](const QString& name, int files, bool sameTitle) {
        for (int i = 0; i < files; ++i) {
            const QString f = mp3(name + QStringLiteral("/%1.mp3").arg(i));
            if (sameTitle) t.tags.table[f] = Mp3Tags{{QStringLiteral("Same"), {}, {}}, {}};
            if (!sameTitle && i == 7) t.tags.probes[f] = {Mp3Probe::Kind::NotMpeg, {}};
        }
        return t.path(name);
    };
    auto rejecting = [&](const QString& name, bool stops) {
        const QByteArray ok = mp3(name + QStringLiteral("/ok.mp3")).toUtf8();
        QByteArray bytes = "Name\tArtist\tLocation\n";
        for (int i = 0; i < 20; ++i) bytes += "Song\tx\t" + ok + "\nNoPath\tx\t\n";
        if (stops) {
            for (int i = 0; i < 90; ++i) bytes += "Song\tx\t" + ok + "\n";
            bytes += "Short\tx\n";
            for (int i = 0; i < 10; ++i) bytes += "Never\tx\t" + ok + "\n";
        }
        return write(name + QStringLiteral("/Export.txt"), bytes);
    };
    struct Case {
        const char* what;
        std::function<void(FolderImport&, PlaylistImport&)> run;
        int total;
        int messages;
        int tracks;
    };
    const Case cases[] = {
        {"folder", [&](FolderImport& f, PlaylistImport&) { f.importFolder(folder(QStringLiteral("Many"), 30, false)); },
         30, 1, 29},
        {"folder of one title",
         [&](FolderImport& f, PlaylistImport&) { f.importFolder(folder(QStringLiteral("Same"), 101, true)); },
         101, 0, 101},
        {"playlist with rejected records",
         [&](FolderImport&, PlaylistImport& l) { l.importFile(rejecting(QStringLiteral("Rejects"), false)); },
         40, 20, 20},
        {"playlist that stops",
         [&](FolderImport&, PlaylistImport& l) { l.importFile(rejecting(QStringLiteral("Stops"), true)); },
         130, 21, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = items().size();
        WorkLog log;
        MusicImportParts parts{p, m, *t->music, log, t.fs, t.tags, *t->mp3};
        FolderImport folderImport(parts);
        PlaylistImport playlistImport(parts);
        c.run(folderImport, playlistImport);
        EXPECT_FALSE(log.isBusy);
        ASSERT_FALSE(log.turns.isEmpty());
        EXPECT_EQ(log.turns.front(), "busy");
        EXPECT_TRUE(log.underBusy.isEmpty()) << log.underBusy.front().toStdString();
        EXPECT_EQ(int(log.messages.size()), c.messages) << log.lastText().toStdString();
        EXPECT_EQ(log.lastProgress, std::make_pair(c.total, c.total));
        EXPECT_GE(log.repaints, log.lastProgress.first / ImportWork::RepaintEvery);  // every few files
        EXPECT_EQ(items().size() - before, size_t(c.tracks));
        EXPECT_EQ(p.trackCount.toInt(), int(items().size()));  // counted at the end, stopped or not
    }
}
