// "Add Exported Playlist..." and "Add Folder...": the lists, tracks and items they make,
// their dialogs and every message they give.
#include "cardimage/CardImageBuilder.h"
#include "content/FolderImport.h"
#include "content/PlaylistImport.h"
#include "Mp3Fixture.h"
#include "model/Cp1252.h"
#include "model/RecordKinds.h"
#include "support/TestCore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QUrl>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_EQ(r.initialDir, p.startDir);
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

// With the real tag reader, each file is opened once for its title and its MPEG check: a
// tagged MP3 file is named by its tags (the ID3v2 title, else the ID3v1 title), and a file
// whose tags read but that holds Layer II audio is skipped and named.
TEST(FolderImportOfRealFiles, TitlesAndTheMpegCheckComeFromTheFilesThemselves) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Real"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const TagSet v2{"Front Title", "Front Artist", "Album"};
    const TagSet v1{"Back Title", "Back Artist", "Old Album"};
    const QString both = folder + QStringLiteral("/1 both.mp3");
    const QString back = folder + QStringLiteral("/2 back.mp3");
    const QString layer2 = folder + QStringLiteral("/3 layer two.mp3");
    writeMp3(both, &v2, &v1);
    writeMp3(back, nullptr, &v1);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CONTENT_FIXTURES "/layer2-id3.mp3"), layer2));
    ScriptedDialogs dialogs;
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    Core core{Platform{dialogs, fs, tags, nullptr, dir.path()}};
    core.p.resetToStartup();
    core.folderImport->importFolder(folder);

    EXPECT_EQ(core.p.lstMuTrack(core.p.curMuList).rows(), (QStringList{"Front Title", "Back Title"}));
    std::vector<Item> items;
    for (const CardRecord& r : core.p.mediaItems)
        if (records::isMusic(r)) items.push_back({r.name.toText(), r.group.toText(), r.value.toText()});
    EXPECT_EQ(items, (std::vector<Item>{{"Front Title", "Real", both}, {"Back Title", "Real", back}}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.lastText(), kSkipped + layer2);
    // The last track is shown with its tags.
    const MusicControls& m = core.f.music;
    EXPECT_EQ(m.txtMuFile.text(), back);
    EXPECT_EQ(m.lblMP3tagTitle.caption(), QStringLiteral("Back Title"));
    EXPECT_EQ(m.lblMP3tagArtist.caption(), QStringLiteral("Back Artist"));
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

namespace {

// The paths players write, against the files on this computer: one playlist line each.
TEST_F(MusicImport, PlaylistPathsFindTheirFilesAsPlayersWriteThem) {
    const QString waterloo = mp3(QStringLiteral("pl/music/Abba/waterloo.mp3"));
    mp3(QStringLiteral("pl/dup/Song.mp3"));
    mp3(QStringLiteral("pl/dup/SONG.mp3"));
    const QString lead = mp3(QStringLiteral("pl/ lead.mp3"));
    const QString trim = mp3(QStringLiteral("pl/trim.mp3"));
    const QString acdc = mp3(QStringLiteral("pl/AC\\DC Back.mp3"));
    mp3(QStringLiteral("pl/AC/DC Back.mp3"));  // the name as written comes first
    const QString intro = mp3(QStringLiteral("pl/X: Intro.mp3"));
    const QString hit = mp3(QStringLiteral("pl/#1 Hit Song.mp3"));
    const QString cafe = mp3(QStringLiteral("pl/Caf\u00e9.mp3"));
    const QString deep = mp3(QStringLiteral("Other/Deep/x.mp3"));
    // Decomposed on the disk, as macOS copies write names; an iTunes-style export writes
    // the absolute paths composed.
    const QString amelie = mp3(QStringLiteral("pl/Ame\u0301lie/E\u0301te\u0301.mp3"));
    const QString amelieUpper = mp3(QStringLiteral("pl/Ame\u0301lie/E\u0301TE\u0301.mp3"));
    auto absolute = [&](const char* tail) { return (t.path(QString::fromUtf8(tail)) + QStringLiteral("\n")).toUtf8(); };
    const struct {
        const char* what;
        QByteArray text;
        QString found;       // the item's path; "" when the line is skipped
        QString name = {};   // when not the file's name
    } cases[] = {
        {"a Windows path in other letter case", "Music\\ABBA\\Waterloo.mp3\r\n", waterloo},
        {"the same in a URL-less extended M3U", "#EXTM3U\n#EXTINF:1,W\nMUSIC/abba/WATERLOO.MP3\n", waterloo, "W"},
        {"case that two files match", "dup/song.mp3\n", ""},
        {"a path above the playlist's folder", "..\\other\\DEEP\\X.MP3\n", deep},
        {"blanks that belong to the name", " lead.mp3\n", lead},
        {"blanks around the path", "  trim.mp3  \n", trim},
        {"a backslash in a name", "AC\\DC Back.mp3\n", acdc, "AC\\DC Back"},
        {"a name with a colon", "X: Intro.mp3\n", intro},
        {"a name with a leading #", "#1 Hit Song.mp3\n", hit},
        {"the same after #EXTINF", "#EXTM3U\n#EXTINF:3,Hit\n#1 Hit Song.mp3\n", hit, "Hit"},
        {"a decomposed name for a composed one", QStringLiteral("Cafe\u0301.mp3\n").toUtf8(), cafe, QStringLiteral("Caf\u00e9")},
        {"a file that is not there", "nothere.mp3\n", ""},
        {"an absolute composed path to a decomposed file", absolute("pl/Am\u00e9lie/\u00c9t\u00e9.mp3"), amelie},
        {"the same as a file URL", QUrl::fromLocalFile(t.path(QStringLiteral("pl/Am\u00e9lie/\u00c9T\u00c9.mp3"))).toEncoded() + "\n",
         amelieUpper},
        {"an absolute path in other letter case", absolute("pl/MUSIC/abba/Waterloo.mp3"), waterloo},
        {"an absolute path in the letter case of neither", absolute("pl/Am\u00e9lie/\u00e9T\u00e9.mp3"), ""},
        {"an absolute path whose case two files match", absolute("pl/dup/song.mp3"), ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.dialogs.messages.clear();
        const size_t before = items().size();
        importPlaylist(write(QStringLiteral("pl/%1.m3u").arg(++n), c.text));
        const QString line = QString::fromUtf8(c.text).split(u'\n', Qt::SkipEmptyParts).last().remove(u'\r');
        if (c.found.isEmpty()) {
            EXPECT_EQ(items().size(), before);
            EXPECT_EQ(shown(), (std::vector<Shown>{{kSkipped + line, "", MsgIcon::Exclamation}}));  // as written
            continue;
        }
        EXPECT_TRUE(shown().empty()) << shown().front().text.toStdString();
        ASSERT_EQ(items().size(), before + 1);
        EXPECT_EQ(items().back().path, c.found);
        if (!c.name.isEmpty()) {
            EXPECT_EQ(items().back().name, c.name);
        }
    }
}

TEST_F(MusicImport, TracksOfAnotherComputerAreKeptAndNamedAtTheEnd) {
    const QString here = mp3(QStringLiteral("here.mp3"));
    const QString list = write(QStringLiteral("Win.m3u"), "C:\\Music\\far.mp3\r\nD:/x/near.mp3\r\nhere.mp3\r\n");
    importPlaylist(list);
    EXPECT_EQ(items(), (std::vector<Item>{{"far", "Win", "C:\\Music\\far.mp3"}, {"near", "Win", "D:/x/near.mp3"},
                                          {"here", "Win", here}}));
    EXPECT_EQ(shown(), (std::vector<Shown>{{kElsewhere + "C:\\Music\\far.mp3\r\nD:/x/near.mp3", "", MsgIcon::Exclamation}}));
}

TEST_F(MusicImport, ThousandsOfOtherFileTypesGiveOneMessage) {
    mp3(QStringLiteral("ok.mp3"));
    QByteArray bytes = "#EXTM3U\n";
    QStringList flac;
    for (int i = 0; i < 2000; ++i) {
        flac << QStringLiteral("track %1.flac").arg(i);
        bytes += "#EXTINF:1,Track\n" + flac.last().toUtf8() + "\n";
    }
    importPlaylist(write(QStringLiteral("Lossless.m3u"), bytes + "ok.mp3\n"));
    EXPECT_EQ(shown(), (std::vector<Shown>{{kSkipped + flac.join(QStringLiteral("\r\n")), "", MsgIcon::Exclamation}}));
    EXPECT_EQ(items().size(), 1u);
}

// Where a name comes from when the playlist gives none: the tags, a title of blanks only
// counting as none, then the file's name.
TEST_F(MusicImport, MissingOrBlankTitlesFallBackToTheTagsThenTheFileName) {
    const struct {
        const char* what;
        const char* line;  // before the path line
        Mp3Tags tags;
        QString want;
    } cases[] = {
        {"#EXTINF:-1, and a tag title", "#EXTINF:-1,", {{QStringLiteral("Tagged"), {}, {}}, {}}, "Tagged"},
        {"#EXTINF:215, and no tags", "#EXTINF:215,", {}, "file name"},
        {"#EXTINF of blanks, ID3v1 title", "#EXTINF:215,  ", {{}, {QStringLiteral("From v1"), {}, {}}}, "From v1"},
        {"plain line, ID3v2 title of blanks", "", {{QStringLiteral("   "), {}, {}}, {}}, "file name"},
        {"plain line, both titles blank", "", {{QStringLiteral(" "), {}, {}}, {QStringLiteral("  "), {}, {}}}, "file name"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.dialogs.messages.clear();
        const QString folder = QStringLiteral("t%1").arg(++n);
        t.tags.table[mp3(folder + QStringLiteral("/file name.mp3"))] = c.tags;
        importPlaylist(write(folder + QStringLiteral("/L.m3u"),
                             QByteArray("#EXTM3U\n") + c.line + (*c.line ? "\n" : "") + "file name.mp3\n"));
        EXPECT_TRUE(shown().empty()) << shown().front().text.toStdString();
        EXPECT_EQ(items().back().name, c.want);
    }
}

// Names as they reach the project and the image: composed, whatever form the file system,
// the tags or the playlist gave them; names the card cannot show are told.
TEST_F(MusicImport, ImportedNamesAreComposedAndThoseTheCardCannotShowAreNamed) {
    const QString nfd = QStringLiteral("E\u0301toile");
    const QString nfc = QStringLiteral("\u00c9toile");
    const QString onDisk = mp3(QStringLiteral("Disque/") + nfd + QStringLiteral(".mp3"));
    const QString tagged = mp3(QStringLiteral("Disque/b.mp3"));
    const QString composedTag = mp3(QStringLiteral("Disque/c.mp3"));
    const QString wide = mp3(QStringLiteral("Disque/d.mp3"));
    const QString tab = mp3(QStringLiteral("Disque/a.mp3"));
    t.tags.table[tab] = Mp3Tags{{QStringLiteral("Intro\tLive"), {}, {}}, {}};
    t.tags.table[tagged] = Mp3Tags{{QStringLiteral("Cafe\u0301"), {}, {}}, {}};
    t.tags.table[composedTag] = Mp3Tags{{QStringLiteral("Caf\u00e9"), {}, {}}, {}};
    t.tags.table[wide] = Mp3Tags{{QStringLiteral("\u591c\u306e\u66f2"), {}, {}}, {}};
    importFolder(t.path(QStringLiteral("Disque")));
    const QString L = QStringLiteral("Disque");
    // The path stays as the disk has it; one "Café" is numbered, as equal names are.
    EXPECT_EQ(items(), (std::vector<Item>{{"Intro\tLive", L, tab}, {"Caf\u00e9", L, tagged}, {"01 Caf\u00e9", L, composedTag},
                                          {"\u591c\u306e\u66f2", L, wide}, {nfc, L, onDisk}}));
    EXPECT_EQ(shown(), (std::vector<Shown>{{kUnshowable + "Intro\tLive\r\n\u591c\u306e\u66f2", "", MsgIcon::Exclamation}}));

    // The same from a playlist: a decomposed list name and #EXTINF title.
    t.dialogs.messages.clear();
    importPlaylist(write(nfd + QStringLiteral("/") + nfd + QStringLiteral(".m3u"),
                         "#EXTM3U\n#EXTINF:1," + nfd.toUtf8() + "\n../Disque/b.mp3\n"));
    EXPECT_EQ(p.lstMuList.selectedText(), nfc);
    EXPECT_EQ(items().back(), (Item{nfc, nfc, tagged}));
    EXPECT_TRUE(shown().empty()) << shown().front().text.toStdString();

    // The image holds the composed names in the card's code page.
    CardImageBuilder b = t->imageBuilder();
    b.numberFiles();
    const QByteArray image = b.layoutImage(1);
    EXPECT_TRUE(image.contains("\xC9toile")) << image.toHex().constData();
    EXPECT_TRUE(image.contains("01 Caf\xE9"));
    EXPECT_FALSE(image.contains("E?toile"));
    // A control character is kept in the project (and so in the card file) but never reaches the display.
    EXPECT_TRUE(image.contains("Intro?Live"));
    EXPECT_FALSE(image.contains("Intro\tLive"));
}

TEST_F(MusicImport, FolderNamesTheFilesItCannotTake) {
    const QString dir = t.path(QStringLiteral("Odd"));
    const QString good = mp3(QStringLiteral("Odd/good.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + QStringLiteral("/pipe.mp3")).constData(), 0644), 0);
    ASSERT_EQ(::symlink("gone.mp3", QFile::encodeName(dir + QStringLiteral("/dangling.mp3")).constData()), 0);
    const QByteArray bad = QFile::encodeName(dir) + "/bad\xFF name.mp3";  // not valid UTF-8
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    importFolder(dir);
    EXPECT_EQ(items(), (std::vector<Item>{{"good", "Odd", good}}));
    ASSERT_EQ(shown().size(), 1u);
    const QString text = shown()[0].text;
    EXPECT_TRUE(text.startsWith(kSkipped)) << text.toStdString();
    const QStringList named = text.mid(kSkipped.size()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(named.size(), 3) << text.toStdString();
    EXPECT_TRUE(named.contains(dir + QStringLiteral("/pipe.mp3")));
    EXPECT_TRUE(named.contains(dir + QStringLiteral("/dangling.mp3")));
    EXPECT_TRUE(named.contains(dir + QStringLiteral("/bad\uFFFD name.mp3"))) << text.toStdString();
    ::unlink(bad.constData());

    // A folder of such files only: no list, and still named.
    const QString only = t.path(QStringLiteral("OnlyPipe"));
    QDir().mkpath(only);
    ASSERT_EQ(::mkfifo(QFile::encodeName(only + QStringLiteral("/p.mp3")).constData(), 0644), 0);
    t.dialogs.messages.clear();
    const int lists = p.lstMuList.count();
    importFolder(only);
    EXPECT_EQ(p.lstMuList.count(), lists);
    EXPECT_EQ(shown(), (std::vector<Shown>{{"Folder contains no MP3 files", "", MsgIcon::Exclamation},
                                           {kSkipped + only + "/p.mp3", "", MsgIcon::Exclamation}}));
}

}
