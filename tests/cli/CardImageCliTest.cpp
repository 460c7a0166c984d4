// loadwise-cli image and inspect, run as the real executable.
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"
#include "form/Core.h"
#include "support/CliRun.h"
#include "support/TestCore.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A small card: two languages, a speech title, a music list with two tracks, a trigger,
// power-up and a GPS trigger.
void makeCard(TestCore& t) {
    Project& p = t.p();
    p.lstLangs.addItem(QStringLiteral("English"));
    p.lstLangs.addItem(QStringLiteral("Deutsch"));
    p.lstSpTitles.addItem(QStringLiteral("Welcome"));
    t.addMusicList(QStringLiteral("Rock"), {QStringLiteral("Song A"), QStringLiteral("Song B")});
    const struct { const char *kind, *name, *group; } items[] = {
        {"speech", "Welcome", "English"}, {"music", "Song A", "Rock"}, {"speech", "Welcome", "Deutsch"},
        {"music", "Song B", "Rock"}};
    for (const auto& i : items) {
        CardRecord r;
        r.kind = CardValue(i.kind);
        r.name = CardValue(i.name);
        r.group = CardValue(i.group);
        r.value = CardValue(t.makeFile(QStringLiteral("mp3/%1-%2.mp3").arg(QLatin1String(i.name), QLatin1String(i.group)), 10));
        p.mediaItems.push_back(r);
    }
    p.mediaItems[3].loudVolume = -1;
    p.mediaItems[4].endlessLoop = -1;
    CardRecord d;
    d.kind = CardValue("lstDefaultLangs");
    d.group = CardValue("Deutsch");
    p.defaultLangs.push_back(d);
    p.triggers[2].value = CardValue("music");
    p.triggers[2].group = CardValue("Rock");
    p.triggers[2].name = CardValue("Song B");
    p.powerUp.kind = CardValue("speech");
    p.powerUp.name = CardValue("Welcome");
    CardRecord& g = t.addGpsTrigger(QStringLiteral("!speech!"), QStringLiteral("Welcome"),
                                    QStringLiteral("05230.00000000.000"), QStringLiteral("004"));
    g.endlessLoop = -1;
    g.loudVolume = -1;
    t.f().setup.txtCardTitle1.setText(QStringLiteral("Harbour Tour"));
}

QString builtHex(TestCore& t) {
    CardImageBuilder b = t->imageBuilder();
    b.buildCardImage();
    return b.hexPath();
}

TEST(CardImageCli, InspectDecodesABuiltImage) {
    TestCore t;
    makeCard(t);
    const CliRun r = cli({QStringLiteral("inspect"), builtHex(t)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    for (const char* s : {"Card title line 1: \"Harbour Tour\"", "Card title line 2: (empty)",
                          "Default languages: 0x0002 = 2 \"Deutsch\"", "external chime",
                          "Music list 1 \"Rock\": 4 entries, 2 tracks",
                          "track 1 \"Song A\": 0x0002 = file 0002.mp3, resume if interrupted, normal volume",
                          "track 2 \"Song B\": 0x1004 = file 0004.mp3, endless loop, resume if interrupted, normal volume",
                          "speech title 1 \"Welcome\": 0xA003 = file 0003.mp3, speech, resume if interrupted, loud volume",
                          "Trigger 3: 0x0203 = track 2 \"Song B\" of music list 1 \"Rock\"",
                          "Power-up: 0xFE01 = speech title 1 \"Welcome\"",
                          "latitude \"-0.91630\" (about 52 deg 30.0 min S)", "within 4 half nm (2 nm), trigger every time",
                          "17 \"(Please Wait...)\""})
        EXPECT_TRUE(r.out.contains(QLatin1String(s))) << s << "\n" << r.out.toStdString();
}

TEST(CardImageCli, InspectReportsABrokenChecksum) {
    TestCore t;
    makeCard(t);
    QByteArray hex = fileBytes(builtHex(t));
    const int third = hex.indexOf("\r\n", hex.indexOf("\r\n", hex.indexOf("\r\n") + 2) + 2);
    hex[third - 1] = hex[third - 1] == '0' ? '1' : '0';
    const QString damaged = t.path(QStringLiteral("0002.xd3"));
    writeFile(damaged, hex);
    const CliRun r = cli({QStringLiteral("inspect"), damaged});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("Line 3 (address 0010): the checksum is"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(CardImageCli, InspectReadsARawImageAndFindsAShortOne) {
    TestCore t;
    makeCard(t);
    CardImageBuilder b = t->imageBuilder();
    b.buildCardImage();
    EXPECT_EQ(cli({QStringLiteral("inspect"), b.binPath()}).code, 0);
    const QString cut = t.path(QStringLiteral("cut.bin"));
    writeFile(cut, fileBytes(b.binPath()).chopped(20));
    const CliRun r = cli({QStringLiteral("inspect"), cut});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("The GPS trigger table ends at"))) << r.err.toStdString();
}

TEST(CardImageCli, ImageOfACardFileMatchesTheBuildInTheProgram) {
    TestCore t;
    makeCard(t);
    const QString crd = t.path(QStringLiteral("tour.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(crd).ok);
    // The program opens the file and builds from what it read (the file's item order).
    TestCore opened;
    ASSERT_TRUE(opened->cardFile->openPath(crd).ok);
    CardImageBuilder b = opened->imageBuilder();
    b.buildCardImage();
    const QByteArray inProgram = fileBytes(b.binPath());

    const QString hexOut = t.path(QStringLiteral("out.hex")), binOut = t.path(QStringLiteral("out.bin"));
    const CliRun r = cli({QStringLiteral("image"), crd, hexOut, QStringLiteral("--bin"), binOut});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray bin = fileBytes(binOut);
    ASSERT_EQ(bin.size(), inProgram.size());
    for (int i = 2; i < bin.size(); ++i)
        EXPECT_EQ(int(uint8_t(bin[i])), int(uint8_t(inProgram[i]))) << "offset " << i;
    const QByteArray hex = fileBytes(hexOut);
    EXPECT_TRUE(hex.startsWith("S" + bin.left(2).toHex().toUpper()));
    EXPECT_TRUE(hex.endsWith(":00000001FF\r\n"));
    EXPECT_EQ(cli({QStringLiteral("inspect"), hexOut}).code, 0);
}

TEST(CardImageCli, ImageRefusalIsReportedAsTheWindowShowsIt) {
    TestCore t;
    makeCard(t);
    t.p().gpsTriggers.back().setTag(QStringLiteral("300"));
    const QString crd = t.path(QStringLiteral("far.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(crd).ok);
    const QString hexOut = t.path(QStringLiteral("out.hex"));
    const CliRun r = cli({QStringLiteral("image"), crd, hexOut});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("Loadwise Error 214\nError # 525 was generated by ZEV300 Loadwise\n"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(hexOut));
}

TEST(CardImageCli, InspectReadsOnlyRegularFilesOfASettingsFilesSize) {
    TestCore t;
    const QString big = t.makeFile(QStringLiteral("big.bin"), 2 << 20);
    const struct { QString path; const char* says; } cases[] = {
        {t.dir.path(), "Is a directory"},
        {QStringLiteral("/dev/zero"), "Is a device, not a file"},
        {big, "is more than any settings file"},
        {t.path(QStringLiteral("missing.xd3")), "No such file"},
    };
    for (const auto& k : cases) {
        const CliRun r = cli({QStringLiteral("inspect"), k.path});
        EXPECT_EQ(r.code, 1) << k.path.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(k.says))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << k.path.toStdString();
    }
}

}  // namespace
