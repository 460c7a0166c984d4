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
        writeBytes(dir.filePath(QStringLiteral("card/001.Mp3")), QByteArray(7, 'x'));
    }
};

TEST_F(ImportOldCli, WritesTheCardFileOnlyWhenTheWholeFileWasRead) {
    writeBytes(old, lang + track);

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
    writeBytes(old, lang + track.left(track.size() - 2));
    r = cli({QStringLiteral("import-old"), old, out, QStringLiteral("--mp3-dir"), mp3});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("is damaged"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ImportOldCli, FoldersGivenRelativeToTheWorkingFolderAreStoredAsFullPaths) {
    writeBytes(old, lang + track);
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
