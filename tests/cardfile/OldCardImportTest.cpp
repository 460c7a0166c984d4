// "Import...": older card files converted, their music files found on the old card and
// copied once a folder is chosen, and every way the reading can end.
#include "CardBytes.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"
#include "cardfile/OldCardImport.h"
#include "cardfile/OldCardReader.h"
#include "model/RecordKinds.h"
#include "support/TestCore.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kLose = QStringLiteral("You will lose any unsaved changes!  Continue? ");
const QString kCaption = QStringLiteral("MP3 files on card do not exist on this computer.  Select folder to receive them.");
const QString kPartly = QStringLiteral("  Saving it now would store only the part that was read.");

// An older record: four values, three numbers, a tag of three characters.
CardBytes& music(CardBytes& b, const char* track, const char* list, const QByteArray& path, const char* tag) {
    return b.t("music").t(track).t(list).t(path).attrs(0, 0, 0).tag(tag);
}

struct OldCardImportTest : ::testing::Test {
    TestCore t;
    Project& p = t.p();
    QString card = t.path(QStringLiteral("card"));
    QString dest = t.path(QStringLiteral("dest"));
    QString old = t.path(QStringLiteral("card/OLD.crd"));

    OldCardImportTest() {
        t.makeFile(QStringLiteral("card/001.mp3"), 11);
        t.makeFile(QStringLiteral("card/002.MP3"), 22);
        QDir().mkpath(dest);
    }
    void write(const QByteArray& bytes) {
        QFile f(old);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    void import() {
        t.dialogs.files.push_back(old);
        t.f().mnuFileImport.click();
    }
    static QByteArray lang() { return CardBytes().t("lstLangs").e().e().t("EN").attrs(0, 0, 0).tag("   ").b; }
    QStringList musicValues() const {
        QStringList out;
        for (const CardRecord& r : t.core->p.mediaItems)
            if (records::isMusic(r)) out << r.value.toText();
        return out;
    }
};

TEST_F(OldCardImportTest, ConvertsTheRecordsAndCopiesMissingMusicIntoOneChosenFolder) {
    const QString here = t.makeFile(QStringLiteral("local/here.mp3"), 5);
    CardBytes b;
    b.b = lang();
    b.t("speech").t("Hello").t("EN").t("C:\\Speech\\hello.mp3").attrs(-1, 0, -1).tag("003");
    b.t("music").t("Blue").t("Jazz").t("C:\\Music\\Jazz\\blue.mp3").attrs(-1, 0, -1).tag("001");
    music(b, "Red", "Rock", "D:\\deep\\er\\Rock\\red.mp3", "002");
    music(b, "Here", "Rock", here.toUtf8(), "009");
    b.t("powerup").t("Blue").t("Jazz").e().attrs(0, 0, 0).tag("mus");
    b.t("dtrig").t("Red").t("Rock").t("music").attrs(0, 0, 0).tag("4  ");
    b.t("setup").e().t("title1").t("OLD CARD").attrs(0, 0, 0).tag("   ");
    write(b.b);
    t.dialogs.folders = {dest, t.path(QStringLiteral("never asked"))};
    t.f().frontFrame = 5;  // the checks of the Create Card page are refreshed
    import();

    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.lastText().toStdString();
    EXPECT_EQ(t.dialogs.folderCaptions, QStringList{kCaption});  // asked once
    EXPECT_EQ(p.lstLangs.rows(), QStringList{"EN"});
    EXPECT_EQ(p.lstMuList.rows(), (QStringList{"Jazz", "Rock"}));
    const QString blue = dest + QStringLiteral("/Jazz/blue.mp3"), red = dest + QStringLiteral("/Rock/red.mp3");
    EXPECT_EQ(musicValues(), (QStringList{blue, red, here}));
    EXPECT_EQ(QFileInfo(blue).size(), 11);
    EXPECT_EQ(QFileInfo(red).size(), 22);
    for (const CardRecord& r : p.mediaItems) {
        if (!records::isItem(r)) continue;
        EXPECT_EQ(r.cancelOnInt, -1) << r.name.toText().toStdString();
        EXPECT_EQ(r.tag.size(), 4);
        EXPECT_TRUE(r.tag.startsWith(QLatin1Char(' ')));
    }
    const CardRecord& speech = p.mediaItems[1];
    EXPECT_EQ(speech.value.toText(), QStringLiteral("C:\\Speech\\hello.mp3"));  // speech files are not looked for
    EXPECT_EQ(speech.endlessLoop, -1);
    EXPECT_EQ(speech.loudVolume, -1);
    EXPECT_EQ(speech.tag, QStringLiteral(" 003"));
    EXPECT_EQ(p.powerUp.kind, records::kMusic);
    EXPECT_EQ(p.powerUp.tag, records::kOldPowerUpMusicTag);
    EXPECT_EQ(p.triggers[4].value, records::kMusic);
    EXPECT_EQ(t.f().setup.txtCardTitle1.text(), QStringLiteral("OLD CARD"));

    // The first Save asks where, proposing the imported name with "3" beside the old file.
    EXPECT_TRUE(t->cardFile->fileName().isEmpty());
    t.dialogs.files.push_back(std::nullopt);
    t.f().mnuFileSave.click();
    const FileDialogRequest& save = t.dialogs.fileRequests.back();
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.fileName, card + QStringLiteral("/OLD.crd3"));
    EXPECT_EQ(save.initialDir, card);
}

TEST_F(OldCardImportTest, AsksAboutUnsavedChangesFirstAndClearsOnlyWhenTheFileReads) {
    write(lang());
    p.lstSpTitles.addItem(QStringLiteral("Kept"));
    p.changed = true;
    t.dialogs.answers = {MsgAnswer::No};
    t.f().mnuFileImport.click();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].request.text, kLose);
    EXPECT_EQ(t.dialogs.messages[0].request.defaultButton, MsgAnswer::No);
    EXPECT_TRUE(t.dialogs.fileRequests.empty());

    // Yes, then a cancelled dialog: nothing changes.
    t.dialogs.answers = {MsgAnswer::Yes};
    t.dialogs.files.push_back(std::nullopt);
    t.f().mnuFileImport.click();
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& r = t.dialogs.fileRequests[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.filter, QStringLiteral("ZEV-100 Card files (*.crd)|*.crd"));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.initialDir, p.startDir);  // the old program's folder is not there
    EXPECT_TRUE(r.pathMustExist && r.hideReadOnly);
    EXPECT_EQ(p.lstSpTitles.rows(), QStringList{"Kept"});

    // Files whose first record does not read leave the project as it was.
    t.dialogs.messages.clear();
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x08\x00\x05", 3), lang().left(lang().size() - 1)}) {
        write(bytes);
        t.dialogs.answers = {MsgAnswer::Yes};
        import();
    }
    t.dialogs.answers = {MsgAnswer::Yes};
    t.dialogs.files.push_back(t.path(QStringLiteral("missing.crd")));
    t.f().mnuFileImport.click();
    ASSERT_EQ(t.dialogs.messages.size(), 8u);  // four questions, four warnings
    EXPECT_TRUE(t.dialogs.messages[1].request.text.contains(QLatin1String("holds no records")));
    EXPECT_TRUE(t.dialogs.messages[3].request.text.contains(QLatin1String("is damaged")));
    EXPECT_TRUE(t.dialogs.messages[5].request.text.contains(QLatin1String("the record ends inside its tag")));
    EXPECT_TRUE(t.dialogs.messages[7].request.text.contains(QLatin1String("could not be opened: No such file")));
    for (size_t i : {1u, 3u, 5u, 7u}) EXPECT_FALSE(t.dialogs.messages[i].request.text.contains(kPartly)) << i;  // nothing was read
    EXPECT_EQ(p.lstSpTitles.rows(), QStringList{"Kept"});
}

TEST_F(OldCardImportTest, ReadingThatEndsEarlyKeepsWhatWasReadAndWarns) {
    struct Case {
        const char* what;
        QByteArray tail;          // after one language record
        std::optional<QString> folder;
        const char* says;
    };
    CardBytes onCard, truncated, badText;
    music(onCard, "Blue", "L", "C:\\Music\\A\\blue.mp3", "001");
    truncated.b = lang().left(20);
    badText.t("stext").i(30).t("x").e().attrs(0, 0, 0).tag("   ");
    const Case cases[] = {
        {"the folder question cancelled", onCard.b, std::nullopt, "no folder was chosen"},
        {"a truncated record", truncated.b, dest, "is damaged"},
        {"a display text index out of range", badText.b, dest, "a display text has the index \"30\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.dialogs.messages.clear();
        p.changed = false;  // the import before marked the project; no question this time
        t.dialogs.folders = {c.folder};
        const bool truncatedLast = c.tail == truncated.b;
        write(lang() + c.tail + (truncatedLast ? QByteArray() : lang()));
        import();
        EXPECT_EQ(p.lstLangs.rows(), QStringList{"EN"});  // the record before stays, none after
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        const MessageRequest& m = t.dialogs.messages[0].request;
        EXPECT_TRUE(m.text.contains(QLatin1String(c.says))) << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith(kPartly));
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_TRUE(musicValues().isEmpty());
    }
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A track whose MP3 cannot be taken from the card (not there, or a path that could lead out
// of the chosen folder) is left out and named; every record after it is still read.
TEST_F(OldCardImportTest, ATrackWhoseFileCannotBeTakenIsLeftOutAndTheReadingGoesOn) {
    CardBytes traversal, emptyName, missingOnCard, nulTag;
    music(traversal, "Evil", "L", "C:\\Music\\..\\evil.mp3", "001");
    music(emptyName, "Evil", "L", "C:\\Music\\Album\\", "001");
    music(missingOnCard, "Gone", "L", "C:\\Music\\A\\gone.mp3", "007");
    music(nulTag, "Nul", "L", "C:\\Music\\A\\nul.mp3", "");
    nulTag.b.append(QByteArray(3, '\0'));
    const struct { const char* what; QByteArray record; const char* says; } cases[] = {
        {"a path that climbs out of the folder", traversal.b,
         "\"Evil\" of the music list \"L\": its path \"C:\\Music\\..\\evil.mp3\" does not end in a plain folder and file name"},
        {"a path without a file name", emptyName.b, "\"Evil\" of the music list \"L\": its path"},
        {"a file that is not on the card", missingOnCard.b, "\"Gone\" of the music list \"L\": the MP3 file 007.mp3 is not in "},
        {"a tag of NULs, shown in the message", nulTag.b, "\"Nul\" of the music list \"L\": the MP3 file \\0\\0\\0.mp3 is not in"},
    };
    const QByteArray german = CardBytes().t("lstLangs").e().e().t("DE").attrs(0, 0, 0).tag("   ").b;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.changed = false;  // each import marks the project; the next one starts from a saved one
        t.dialogs.messages.clear();
        t.dialogs.folderCaptions.clear();
        t.dialogs.folders = {dest};
        write(lang() + c.record + german);
        import();
        EXPECT_EQ(p.lstLangs.rows(), (QStringList{"EN", "DE"}));
        EXPECT_TRUE(musicValues().isEmpty());
        EXPECT_TRUE(p.lstMuList.rows().isEmpty());  // no list made for a track that is not there
        EXPECT_TRUE(t.dialogs.folderCaptions.isEmpty());  // nothing to receive
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        const MessageRequest& m = t.dialogs.messages[0].request;
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("These tracks of the card file %1 were left out, because their MP3 "
                                                     "files could not be taken from the card:\r\n").arg(old)))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QLatin1String(c.says))) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains(kPartly));
        EXPECT_FALSE(m.text.contains(QChar(u'\0')));
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    }
    EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("evil.mp3"))));
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Everything below root as it stands, links not followed: each entry's kind and bytes (a
// file), target (a link) or nothing (a folder), by its path below root. Paths starting with
// one of skip are left out.
std::map<std::string, std::string> tree(const QString& root, const QStringList& skip = {}) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    const fs::path base = root.toStdString();
    for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(base).string();
        bool skipped = false;
        for (const QString& s : skip) skipped = skipped || QString::fromStdString(rel).startsWith(s);
        if (skipped) continue;
        if (it->is_symlink()) {
            out[rel] = "link " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            out[rel] = "folder";
        } else {
            std::ifstream f(it->path(), std::ios::binary);
            out[rel] = "file " + std::string(std::istreambuf_iterator<char>(f), {});
        }
    }
    return out;
}

void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Where the tracks of an older card land in the chosen folder: every track its own file,
// nothing there replaced or written through, nothing outside it touched; and an import into
// the same folder again takes the files it wrote, as they hold the same bytes.
TEST_F(OldCardImportTest, EveryTrackGetsItsOwnFileAndNothingIsReplacedOrWrittenThrough) {
    const char* cardBytes[] = {"one", "two", "three", "four", "five", "six", "seven"};
    for (int i = 0; i < 7; ++i) put(card + QStringLiteral("/10%1.mp3").arg(i + 1), cardBytes[i]);
    const QString outside = t.path(QStringLiteral("outside"));
    put(outside + QStringLiteral("/secret.mp3"), "the operator's secret");
    // The chosen folder as the operator left it.
    put(dest + QStringLiteral("/Live/song.mp3"), "the operator's own song");
    put(dest + QStringLiteral("/Same/s.mp3"), "four");
    QDir().mkpath(dest + QStringLiteral("/Link"));
    QDir().mkpath(dest + QStringLiteral("/Dangling"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.mp3"), dest + QStringLiteral("/Link/l.mp3")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/new.mp3"), dest + QStringLiteral("/Dangling/d.mp3")));
    ASSERT_TRUE(QFile::link(outside, dest + QStringLiteral("/Out")));
    put(dest + QStringLiteral("/Plain"), "a file where a folder would be");

    const struct { const char* track; const char* path; const char* tag; const char* lands; } cases[] = {
        {"A", "C:\\Artist A\\Best Of\\01.mp3", "101", "Best Of/01.mp3"},
        {"B", "D:\\Artist B\\Best Of\\01.mp3", "102", "Best Of/01 (2).mp3"},   // equal tail paths
        {"C", "C:\\X\\Live\\song.mp3", "103", "Live/song (2).mp3"},            // a file with other bytes
        {"D", "C:\\X\\Same\\s.mp3", "104", "Same/s.mp3"},                      // the same bytes: taken
        {"E", "C:\\X\\Link\\l.mp3", "105", "Link/l (2).mp3"},                  // a link to a file outside
        {"F", "C:\\X\\Dangling\\d.mp3", "106", "Dangling/d (2).mp3"},          // a link to no file yet
        {"G", "C:\\X\\Out\\o.mp3", "107", "Out (2)/o.mp3"},                    // a folder that is a link
        {"H", "C:\\X\\Plain\\p.mp3", "101", "Plain (2)/p.mp3"},                // a file in the folder's place
        {"I", "C:\\Best Of\\01.mp3", "103", "Best Of/01 (3).mp3"},
        {"J", "C:\\01.mp3", "102", "01.mp3"},                                   // one separator
        {"K", "E:\\Best Of\\01.mp3", "101", "Best Of/01 (4).mp3"},              // the same card file again
    };
    CardBytes b;
    b.b = lang();
    for (const auto& c : cases) music(b, c.track, "L", c.path, c.tag);
    write(b.b);
    const QStringList skip = {QStringLiteral("dest")};
    const auto before = tree(t.path(QString()), skip);
    auto expected = tree(dest);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first import" : "the same import again");
        t.dialogs.messages.clear();
        t.dialogs.folders = {dest};
        p.changed = false;
        import();
        EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.lastText().toStdString();
        QStringList want;
        for (const auto& c : cases) {
            want << dest + QLatin1Char('/') + QLatin1String(c.lands);
            const QString cardFile = card + QStringLiteral("/%1.mp3").arg(QLatin1String(c.tag));
            QFile f(cardFile);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            expected[c.lands] = "file " + f.readAll().toStdString();
            for (QString folder = QFileInfo(QLatin1String(c.lands)).path(); folder != QLatin1String(".");
                 folder = QFileInfo(folder).path())
                expected.emplace(folder.toStdString(), "folder");
        }
        EXPECT_EQ(musicValues(), want);
        EXPECT_EQ(tree(dest), expected);                          // every file's bytes, the links kept
        EXPECT_EQ(tree(t.path(QString()), skip), before);         // nothing outside the chosen folder
    }
}

// One track's file missing on the card, first, in the middle or last: that track is left out
// and named, the others are copied, and the GPS trigger and display text after them are read.
TEST_F(OldCardImportTest, AMissingCardFileAnywhereLosesOnlyItsTrack) {
    put(card + QStringLiteral("/101.mp3"), "first");
    put(card + QStringLiteral("/102.mp3"), "second");
    put(card + QStringLiteral("/103.mp3"), "third");
    const char* names[3] = {"T1", "T2", "T3"};
    for (int missing = 0; missing < 3; ++missing) {
        SCOPED_TRACE(missing);
        const QString folder = dest + QString::number(missing);
        CardBytes b;
        b.b = lang();
        b.t("lstSpTitles").e().e().t("Hello").attrs(0, 0, 0).tag("   ");
        for (int i = 0; i < 3; ++i)
            music(b, names[i], "L", QByteArray("C:\\Music\\Album\\t") + QByteArray::number(i + 1) + ".mp3",
                  i == missing ? "109" : QByteArray::number(101 + i).constData());
        b.t("gtrigs").t("Hello").t("!speech!").t("04530.50000907.250").attrs(0, 0, -1).tag("002");
        b.t("stext").i(2).t("Old text").e().attrs(0, 0, 0).tag("   ");
        write(b.b);
        t.dialogs.messages.clear();
        t.dialogs.folders = {folder};
        p.changed = false;
        import();

        QStringList tracks, values;
        for (int i = 0; i < 3; ++i) {
            if (i == missing) continue;
            tracks << QLatin1String(names[i]);
            values << folder + QStringLiteral("/Album/t%1.mp3").arg(i + 1);
        }
        EXPECT_EQ(p.lstMuList.rows(), QStringList{"L"});
        EXPECT_EQ(p.lstMuTrack(0).rows(), tracks);
        EXPECT_EQ(musicValues(), values);
        ASSERT_EQ(p.gpsTriggers.size(), 2u);
        EXPECT_EQ(p.gpsTriggers[1].value, "04530.50000907.250");
        EXPECT_EQ(t.f().systemText.txtSystemText[2].text(), "Old text");
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        const QString text = t.dialogs.messages[0].request.text;
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\"%1\" of the music list \"L\": the MP3 file 109.mp3 is not in %2")
                                      .arg(QLatin1String(names[missing]), card)))
            << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), 1);
        const char* want[3] = {"first", "second", "third"};
        for (int i = 0; i < 3; ++i) {
            const QString file = folder + QStringLiteral("/Album/t%1.mp3").arg(i + 1);
            if (i == missing) {
                EXPECT_FALSE(QFileInfo::exists(file));
                continue;
            }
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray(want[i]));
        }
    }
}

// A card file that is there but cannot be read loses only its track, as a missing one does;
// the tracks after it are still copied.
TEST_F(OldCardImportTest, ACardFileThatCannotBeReadLosesOnlyItsTrack) {
    put(card + QStringLiteral("/101.mp3"), "first");
    ASSERT_EQ(mkfifo(QFile::encodeName(card + QStringLiteral("/102.mp3")).constData(), 0644), 0);
    put(card + QStringLiteral("/103.mp3"), "third");
    CardBytes b;
    b.b = lang();
    for (int i = 1; i <= 3; ++i)
        music(b, QByteArray("T" + QByteArray::number(i)).constData(), "L",
              "C:\\Music\\Album\\t" + QByteArray::number(i) + ".mp3", QByteArray::number(100 + i).constData());
    b.t("stext").i(2).t("Old text").e().attrs(0, 0, 0).tag("   ");
    write(b.b);
    t.dialogs.folders = {dest};
    import();
    EXPECT_EQ(p.lstMuTrack(0).rows(), (QStringList{"T1", "T3"}));
    EXPECT_EQ(musicValues(), (QStringList{dest + QStringLiteral("/Album/t1.mp3"), dest + QStringLiteral("/Album/t3.mp3")}));
    EXPECT_EQ(t.f().systemText.txtSystemText[2].text(), "Old text");
    EXPECT_EQ(tree(dest), (std::map<std::string, std::string>{
                              {"Album", "folder"}, {"Album/t1.mp3", "file first"}, {"Album/t3.mp3", "file third"}}));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const QString text = t.dialogs.messages[0].request.text;
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\"T2\" of the music list \"L\": the MP3 file %1/102.mp3 could not be read: ").arg(card)))
        << text.toStdString();
    EXPECT_FALSE(text.contains(kPartly));
}

// The second attribute of an older GPS trigger is its East flag: a western trigger stays
// western through the import, a Save and Open, and the card image.
TEST_F(OldCardImportTest, GpsTriggersKeepTheirHemisphere) {
    CardBytes b;
    b.b = lang();
    b.t("lstSpTitles").e().e().t("Hello").attrs(0, 0, 0).tag("   ");
    b.t("speech").t("Hello").t("EN").t("C:\\Speech\\hello.mp3").attrs(0, 0, 0).tag("003");
    b.t("gtrigs").t("Hello").t("!speech!").t("00900.00000900.000").attrs(0, 0, -1).tag("002");   // 9 deg W
    b.t("gtrigs").t("Hello").t("!speech!").t("04530.50000907.250").attrs(-1, -1, 0).tag("004");  // S, E
    write(b.b);
    import();
    ASSERT_EQ(p.gpsTriggers.size(), 3u);
    EXPECT_EQ(p.gpsTriggers[1].cancelOnInt, 0);
    EXPECT_EQ(p.gpsTriggers[2].cancelOnInt, -1);
    EXPECT_EQ(p.gpsTriggers[2].endlessLoop, -1);
    EXPECT_EQ(p.mediaItems[1].cancelOnInt, -1);  // an item cancels whatever the old file held

    const QString file = t.path(QStringLiteral("imported.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(file).ok);
    ASSERT_TRUE(t->cardFile->openPath(file).ok);
    ASSERT_EQ(p.gpsTriggers.size(), 3u);
    CardImageBuilder builder = t->imageBuilder();
    builder.numberFiles();
    const QByteArray img = builder.layoutImage(1);
    const int table = (uint8_t(img[126]) << 8) | uint8_t(img[127]);
    ASSERT_EQ(img.size(), table + 40);
    EXPECT_EQ(img.mid(table, 16), QByteArray("00.1570800.15708"));   // north, west
    EXPECT_EQ(img.mid(table + 20, 16), QByteArray("-0.79427-0.15919"));  // south, east
    EXPECT_EQ(uint8_t(img[table + 18]), 2);
    EXPECT_EQ(uint8_t(img[table + 19]), 0x80);
}

// A card folder that cannot be listed says so, rather than that each file is missing.
TEST_F(OldCardImportTest, ACardFolderThatCannotBeListedSaysWhy) {
    CardBytes b;
    music(b, "Blue", "Jazz", "C:\\Music\\Jazz\\blue.mp3", "001");
    write(lang() + b.b);
    t.fs.listFailures[QFileInfo(old).absolutePath()] = EACCES;
    t.dialogs.folders = {dest};
    import();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const QString text = t.dialogs.messages[0].request.text;
    EXPECT_TRUE(text.contains(QStringLiteral("could not be read: Permission denied"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("is not in"))) << text.toStdString();
    EXPECT_TRUE(musicValues().isEmpty());
}

TEST(OldCardPaths, OnlyTheTracksFolderAndFileNameAreKeptAndEachMustBePlain) {
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"C:\\Music\\Album\\song.mp3", QStringLiteral("Album/song.mp3")},
        {"/home/op/Album/song.mp3", QStringLiteral("Album/song.mp3")},
        {"C:\\song.mp3", QStringLiteral("song.mp3")},  // one separator: the file name only
        {"song.mp3", QStringLiteral("song.mp3")},
        {"C:\\Music\\..\\song.mp3", std::nullopt},
        {"C:\\Music\\Album\\..", std::nullopt},
        {"C:\\Music\\.\\song.mp3", std::nullopt},
        {"C:\\Music\\\\song.mp3", std::nullopt},
        {"C:\\Music\\Album/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [value, want] : cases) EXPECT_EQ(OldCardReader::keptPath(QString::fromUtf8(value)), want) << value;
    EXPECT_EQ(OldCardReader::keptPath(QStringLiteral("C:\\M\\..") + QChar(0) + QStringLiteral("x\\a.mp3")), std::nullopt);
}

}
