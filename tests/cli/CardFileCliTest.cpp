// loadwise-cli convert and show, run as the real executable.
#include "cardfile/CardBytes.h"
#include "support/CliRun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void expectOneErrorLine(const CliRun& r) {
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.endsWith(QLatin1Char('\n'))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
}

struct CardFileCli : ::testing::Test {
    QTemporaryDir dir;
    QString in = dir.filePath(QStringLiteral("in.crd3"));
    QString out = dir.filePath(QStringLiteral("out.crd3"));
    // A file as another copy of the program might have made it.
    QByteArray input = CardBytes()
                           .t("lstLangs").e().e().t("EN").attrs(0, 0, 0).noTag()
                           .t("setup").e().t("title1").t("CARD").attrs(0, 0, 0).noTag()
                           .t("music").t("Blue").t("Jazz").t("/m/blue.mp3").attrs(0, -1, -1).tag("0001")
                           .t("dtrig").t("Blue").t("Jazz").t("music").attrs(0, 0, 0).tag("4   ")
                           .b;
};

TEST_F(CardFileCli, HelpListsTheCommands) {
    const CliRun r = cli({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(QLatin1String("convert IN.crd3 OUT.crd3")));
    EXPECT_TRUE(r.out.contains(QLatin1String("show FILE.crd3")));
}

TEST_F(CardFileCli, ConvertOpensAsOpenDoesAndWritesAsSaveAsDoes) {
    writeFile(in, input);
    const CliRun r = cli({QStringLiteral("convert"), in, out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    CardBytes b;
    b.filler();
    b.t("lstLangs").e().e().t("EN").attrs(0, 0, 0).noTag();
    b.filler();
    originalTexts(b);
    setupRecords(b, "CARD", false, true);  // Open cleared the drive to the empty text
    b.t("music").t("Blue").t("Jazz").t("/m/blue.mp3").attrs(0, -1, -1).tag("0001");
    for (int i = 0; i < 7; ++i) {
        if (i == 4) b.t("dtrig").t("Blue").t("Jazz").t("music").attrs(0, 0, 0).tag("4   ");
        else b.t("dtrig").e().e().t("empty").attrs(0, 0, 0).tag(QByteArray::number(i) + "   ");
    }
    b.filler();  // the GPS slot that Open left with an empty kind
    EXPECT_EQ(fileBytes(out).toHex(' '), b.b.toHex(' '));
}

// Lists the file has no place for are told as Save tells them in the window, before the
// file is written: here the second runs of two lists that another program split.
TEST_F(CardFileCli, ConvertSaysWhichMusicListsTheFileCannotKeep) {
    CardBytes split;
    for (const char* list : {"Jazz", "Rock", "Jazz", "Rock"})
        split.t("music").t("Song").t(list).t("/m/song.mp3").attrs(0, -1, -1).tag("0001");
    writeFile(in, split.b);
    const CliRun r = cli({QStringLiteral("convert"), in, out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("loadwise-cli: These music lists have no track with an MP3 file, so the card file has no "
                                    "place for them: they will be missing when the file is opened again.  Add a track with "
                                    "an MP3 file to each list to keep it.\n\n\"01 Jazz\"\n\"01 Rock\"\n"));
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(CardFileCli, ShowPrintsEachRecordReadably) {
    writeFile(in, input + CardBytes().t("gtrigs").bo(true).i(-3).e().attrs(-1, 0, 1).tag(QByteArray("a\0\"\\", 4)).b);
    const CliRun r = cli({QStringLiteral("show"), in});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("kind=text:\"lstLangs\"")));
    EXPECT_TRUE(lines[0].contains(QLatin1String("name=empty")));
    EXPECT_TRUE(lines[0].contains(QLatin1String("value=text:\"EN\"")));
    EXPECT_TRUE(lines[0].contains(QLatin1String("tag=\"\\0\\0\\0\\0\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].contains(QLatin1String("endlessLoop=0 cancelOnInt=-1 loudVolume=-1")));
    EXPECT_TRUE(lines[2].contains(QLatin1String("tag=\"0001\"")));
    EXPECT_TRUE(lines[4].contains(QLatin1String("kind=text:\"gtrigs\"")));
    EXPECT_TRUE(lines[4].contains(QLatin1String("name=bool:true  group=int:-3  value=empty")));
    EXPECT_TRUE(lines[4].contains(QLatin1String("tag=\"a\\0\\\"\\\\\""))) << lines[4].toStdString();
}

TEST_F(CardFileCli, ErrorsGiveOneLineAndAFailingExit) {
    // Damaged input: nothing is written.
    writeFile(in, input.left(input.size() - 3));
    CliRun r = cli({QStringLiteral("convert"), in, out});
    expectOneErrorLine(r);
    EXPECT_TRUE(r.err.contains(QLatin1String("damaged")));
    EXPECT_FALSE(QFile::exists(out));
    r = cli({QStringLiteral("show"), in});
    expectOneErrorLine(r);
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), 3);  // the whole records before the damage

    const QString missing = dir.filePath(QStringLiteral("missing.crd3"));
    for (const QStringList& args : {QStringList{"convert", missing, out}, QStringList{"show", missing}}) {
        r = cli(args);
        expectOneErrorLine(r);
        EXPECT_TRUE(r.err.contains(missing));
        EXPECT_TRUE(r.err.contains(QLatin1String("No such file or directory"))) << r.err.toStdString();
    }
    writeFile(in, input);
    r = cli({QStringLiteral("convert"), in, dir.filePath(QStringLiteral("no/folder/out.crd3"))});
    expectOneErrorLine(r);
    EXPECT_TRUE(r.err.contains(QLatin1String("could not be saved")));
    r = cli({QStringLiteral("convert"), in});
    expectOneErrorLine(r);

    // Something that is no card file at all (an MP3's first bytes, an empty file) is called so.
    for (const QByteArray& bytes : {QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00rest", 14), QByteArray()}) {
        writeFile(in, bytes);
        r = cli({QStringLiteral("show"), in});
        expectOneErrorLine(r);
        EXPECT_TRUE(r.err.contains(QLatin1String("is not a ZEV-300 card file"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

}
