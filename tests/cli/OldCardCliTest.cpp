// loadwise-cli import-old, run as the real executable.
#include "cardfile/CardBytes.h"
#include "support/CliRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ImportOldCli : ::testing::Test {
    QTemporaryDir dir;
    QString old = dir.filePath(QStringLiteral("card/OLD.crd"));
    QString out = dir.filePath(QStringLiteral("NEW.crd3"));
    QString mp3 = dir.filePath(QStringLiteral("mp3"));
    QByteArray lang = CardBytes().t("lstLangs").e().e().t("EN").attrs(0, 0, 0).tag("   ").b;
    QByteArray track = CardBytes().t("music").t("Blue").t("Jazz").t("C:\\Music\\Jazz\\blue.mp3").attrs(0, 0, -1).tag("001").b;

    ImportOldCli() {
        QDir().mkpath(dir.filePath(QStringLiteral("card")));
        writeFile(dir.filePath(QStringLiteral("card/001.Mp3")), QByteArray(7, 'x'));
    }
};

TEST_F(ImportOldCli, WritesTheCardFileOnlyWhenTheWholeFileWasRead) {
    writeFile(old, lang + track);

    // Without a folder for the music files that are not on this computer: nothing written.
    CliRun r = cli({QStringLiteral("import-old"), old, out});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("--mp3-dir"))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1);
    EXPECT_FALSE(QFile::exists(out));

    r = cli({QStringLiteral("import-old"), old, out, QStringLiteral("--mp3-dir"), mp3});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    EXPECT_EQ(QFileInfo(mp3 + QStringLiteral("/Jazz/blue.mp3")).size(), 7);
    const QByteArray saved = fileBytes(out);
    EXPECT_TRUE(saved.contains((mp3 + QStringLiteral("/Jazz/blue.mp3")).toUtf8()));
    // The music item as the current format has it: cancel if interrupted, loud, 4-byte tag.
    const QByteArray item = CardBytes().t("music").t("Blue").t("Jazz").t((mp3 + QStringLiteral("/Jazz/blue.mp3")).toUtf8())
                                .attrs(0, -1, -1).tag(" 001").b;
    EXPECT_TRUE(saved.contains(item));

    // Damaged: exit 1 and nothing written.
    QFile::remove(out);
    writeFile(old, lang + track.left(track.size() - 2));
    r = cli({QStringLiteral("import-old"), old, out, QStringLiteral("--mp3-dir"), mp3});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("is damaged"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// A card cut short after its MP3 files were copied: no card file, and the copies named.
// A track whose MP3 is not on the card is named, and the card file is written without it.
TEST_F(ImportOldCli, NamesTheCopiedFilesOfACutCardAndTheTracksLeftOut) {
    const QByteArray gone = CardBytes().t("music").t("Gone").t("Jazz").t("C:\\Music\\Jazz\\gone.mp3").attrs(0, 0, 0).tag("008").b;
    writeFile(old, lang + track + gone + lang.left(lang.size() - 3));
    CliRun r = cli({QStringLiteral("import-old"), old, out, QStringLiteral("--mp3-dir"), mp3});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFile::exists(out));
    const QString copied = mp3 + QStringLiteral("/Jazz/blue.mp3");
    EXPECT_EQ(QFileInfo(copied).size(), 7);
    EXPECT_FALSE(r.err.contains(QLatin1String("Nothing was written"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("is damaged"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("%1 was not written, but these MP3 files were copied before the reading ended:\n  %2\n")
                                   .arg(out, copied)))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("\n  \"Gone\" of the music list \"Jazz\": the MP3 file 008.mp3 is not in ")))
        << r.err.toStdString();

    writeFile(old, lang + gone + track);
    r = cli({QStringLiteral("import-old"), old, out, QStringLiteral("--mp3-dir"), mp3});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("loadwise-cli: These tracks of %1 were left out, because their MP3 files "
                                                "could not be taken from the card:\n  \"Gone\" of the music list \"Jazz\"")
                                     .arg(old)))
        << r.err.toStdString();
    const QByteArray saved = fileBytes(out);
    EXPECT_TRUE(saved.contains(copied.toUtf8()));  // the same bytes as before: the copy is taken again
    EXPECT_FALSE(saved.contains("Gone"));
    EXPECT_FALSE(QFile::exists(mp3 + QStringLiteral("/Jazz/blue (2).mp3")));
}

// A list split into two runs (another program wrote it so): the second run is a list of its
// own that the file has no place for, and the command says so as Save does in the window.
TEST_F(ImportOldCli, SaysWhichMusicListsTheCardFileCannotKeep) {
    const QByteArray rock = CardBytes().t("music").t("Red").t("Rock").t("C:\\Music\\Rock\\red.mp3").attrs(0, 0, 0).tag("001").b;
    writeFile(old, lang + track + rock + track);
    const CliRun r = cli({QStringLiteral("import-old"), old, out, QStringLiteral("--mp3-dir"), mp3});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("loadwise-cli: The music list \"01 Jazz\" has no track with an MP3 file, so the card "
                                    "file has no place for it: it will be missing when the file is opened again.  "
                                    "Add a track with an MP3 file to keep it.\n"));
    EXPECT_TRUE(fileBytes(out).contains((mp3 + QStringLiteral("/Jazz/blue.mp3")).toUtf8()));
}

TEST_F(ImportOldCli, FoldersGivenRelativeToTheWorkingFolderAreStoredAsFullPaths) {
    writeFile(old, lang + track);
    const CliRun r = cli({QStringLiteral("import-old"), QStringLiteral("card/OLD.crd"), QStringLiteral("NEW.crd3"),
                          QStringLiteral("--mp3-dir"), QStringLiteral("mp3")},
                         dir.path());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray saved = fileBytes(out);
    EXPECT_TRUE(saved.contains(CardBytes().t((mp3 + QStringLiteral("/Jazz/blue.mp3")).toUtf8()).b)) << saved.toStdString();
    EXPECT_EQ(QFileInfo(mp3 + QStringLiteral("/Jazz/blue.mp3")).size(), 7);
}

TEST_F(ImportOldCli, WrongArgumentsAreUsageErrors) {
    for (const QStringList& args : {QStringList{QStringLiteral("import-old"), old},
                                    QStringList{QStringLiteral("import-old"), old, out, QStringLiteral("--mp3-dir")},
                                    QStringList{QStringLiteral("import-old"), old, out, out}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 2) << args.join(u' ').toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1);
    }
    const CliRun missing = cli({QStringLiteral("import-old"), dir.filePath(QStringLiteral("none.crd")), out});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QLatin1String("could not be opened")));
}

}
