// "Import...": older card files converted, their music files found on the old card and
// copied once a folder is chosen, and every way the reading can end.
#include "CardBytes.h"
#include "cardfile/CardFileCommands.h"
#include "cardfile/OldCardImport.h"
#include "cardfile/OldCardReader.h"
#include "model/RecordKinds.h"
#include "support/TestCore.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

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
    EXPECT_EQ(r.initialDir, QDir::homePath());  // the old program's folder is not there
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
    CardBytes traversal, emptyName, missingOnCard, nulTag, truncated, badText;
    music(traversal, "Evil", "L", "C:\\Music\\..\\evil.mp3", "001");
    music(emptyName, "Evil", "L", "C:\\Music\\Album\\", "001");
    music(missingOnCard, "Gone", "L", "C:\\Music\\A\\gone.mp3", "007");
    music(nulTag, "Nul", "L", "C:\\Music\\A\\nul.mp3", "");
    nulTag.b.append(QByteArray(3, '\0'));
    truncated.b = lang().left(20);
    badText.t("stext").i(30).t("x").e().attrs(0, 0, 0).tag("   ");
    const Case cases[] = {
        {"a path that climbs out of the folder", traversal.b, dest, "does not end in a plain folder and file name"},
        {"a path without a file name", emptyName.b, dest, "does not end in a plain folder and file name"},
        {"a file that is not on the card", missingOnCard.b, dest, "007.mp3 of the track \"Gone\" is not in"},
        {"the folder question cancelled", missingOnCard.b, std::nullopt, "no folder was chosen"},
        {"a tag of NULs, shown in the message", nulTag.b, dest, "the MP3 file \\0\\0\\0.mp3 of the track \"Nul\""},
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
        EXPECT_FALSE(m.text.contains(QChar(u'\0')));
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_TRUE(musicValues().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("evil.mp3"))));
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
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
