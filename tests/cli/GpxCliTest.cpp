// loadwise-cli import-gpx and export-gpx, run as the real executable on a card file with
// the titles Welcome and Harbour, the lists Rock (Song A, Song B) and Jazz (Blue), and GPS
// triggers for Harbour and Rock/Song A.
#include "cardfile/CardFileData.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "platform/TagReader.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kCard = QStringLiteral(LW_FUZZ_CORPUS "/CardFile/whole-project.crd3");
const QByteArray kHead = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

// "group/name value flags tag" of each GPS trigger of a card file.
QStringList gpsTriggers(const QString& path) {
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    CardFileData data;
    const auto opened = data.open(fs, tags, path);
    EXPECT_TRUE(opened.ok && !opened.damaged) << path.toStdString();
    QStringList out;
    for (size_t j = 1; j < data.project.gpsTriggers.size(); ++j) {
        const CardRecord& g = data.project.gpsTriggers[j];
        out << QStringLiteral("%1/%2 %3 %4%5%6 %7")
                   .arg(g.group.toText(), g.name.toText(), g.value.toText())
                   .arg(g.endlessLoop).arg(g.cancelOnInt).arg(g.loudVolume)
                   .arg(g.tag);
    }
    return out;
}

struct GpxCli : ::testing::Test {
    QTemporaryDir dir;
    QString gpx = dir.filePath(QStringLiteral("tour.gpx"));
    QString out = dir.filePath(QStringLiteral("out.crd3"));
    CliRun import(const QByteArray& body, QStringList more = {}) {
        writeFile(gpx, kHead + body + "</gpx>\n");
        return cli(QStringList{QStringLiteral("import-gpx"), kCard, gpx, out} + more);
    }
};

const QStringList kBefore = {"!speech!/Harbour 05230.00000000.000 -10-1 004 ", "Rock/Song A 04530.50000907.250 0-10 200 "};

TEST_F(GpxCli, ImportAddsWhatItCanAndTellsTheRestWithItsStatus) {
    const QByteArray body = "<wpt lat=\"1.5\" lon=\"-2.25\"><name>Welcome</name></wpt>\n"                         // line 3
                            "<wpt lat=\"3\" lon=\"4\"><name>Harbour</name></wpt>\n"                                  // 4: taken
                            "<wpt lat=\"5\" lon=\"6\"><name>Jazz/Blue</name><desc>Within 1 nm; Trigger first time only</desc></wpt>\n"
                            "<wpt lat=\"91\" lon=\"6\"><name>Rock/Song B</name></wpt>\n";                            // 6: refused
    CliRun r = import(body, {QStringLiteral("--distance"), QStringLiteral("1.5")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, QStringLiteral("GPS triggers imported from %1: 2 added, 0 replaced.\n").arg(gpx));
    EXPECT_EQ(r.err.toStdString(),
              QStringLiteral("loadwise-cli: %1: not added: \"Harbour\" (line 4): its selection already has a GPS trigger.\n"
                             "loadwise-cli: %1: not added: \"Rock/Song B\" (line 6): its latitude is outside -90 to 90.\n")
                  .arg(gpx).toStdString());
    EXPECT_EQ(gpsTriggers(out), kBefore + QStringList({"!speech!/Welcome 00130.00000215.000 00-1 003 ",
                                                       "Jazz/Blue 00500.00000600.000 0-10 002 "}));

    // --replace: Harbour takes its new place; every waypoint in, status 0.
    r = import(body.left(body.lastIndexOf("<wpt")), {QStringLiteral("--replace")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("GPS triggers imported from %1: 2 added, 1 replaced.\n").arg(gpx));
    EXPECT_EQ(gpsTriggers(out), QStringList({"!speech!/Harbour 00300.00000400.000 0-1-1 001 ", kBefore[1],
                                             "!speech!/Welcome 00130.00000215.000 00-1 001 ",
                                             "Jazz/Blue 00500.00000600.000 0-10 002 "}));
}

TEST_F(GpxCli, WhatCannotBeReadWritesNothing) {
    const struct { const char* what; QStringList args; int code; const char* err; } cases[] = {
        {"two files", {"import-gpx", kCard, "tour.gpx"}, 2,
         "import-gpx needs three arguments: IN.crd3 WAYPOINTS.gpx OUT.crd3 [--distance NM] [--replace]"},
        {"bad distance", {"import-gpx", kCard, "tour.gpx", "out.crd3", "--distance", "200"}, 2,
         "--distance must be a number of nautical miles from 0.25 to 127.5: 200"},
        {"no distance", {"import-gpx", kCard, "tour.gpx", "out.crd3", "--distance"}, 2,
         "--distance needs one number of nautical miles"},
        {"export one file", {"export-gpx", kCard}, 2, "export-gpx needs two arguments: IN.crd3 OUT.gpx"},
        {"no gpx file", {"import-gpx", kCard, "missing.gpx", "out.crd3"}, 1,
         "The GPX file missing.gpx could not be read: No such file or directory.  Nothing was written."},
        {"not gpx", {"import-gpx", kCard, "kml.gpx", "out.crd3"}, 1,
         "The file kml.gpx is not a GPX file: its outermost element is <kml>, not <gpx>.  Nothing was written."},
    };
    writeFile(dir.filePath(QStringLiteral("kml.gpx")), "<kml><Placemark/></kml>");
    for (const auto& c : cases) {
        const CliRun r = cli(c.args, dir.path());
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.err.toStdString(), std::string("loadwise-cli: ") + c.err + "\n") << c.what;
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.crd3")))) << c.what;
    }
    // A card file that does not open.
    writeFile(dir.filePath(QStringLiteral("bad.crd3")), "not a card file");
    const CliRun r = cli({"export-gpx", "bad.crd3", "out.gpx"}, dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.gpx"))));
}

TEST_F(GpxCli, ExportThenImportGivesTheSameGpsTriggers) {
    const CliRun exported = cli({QStringLiteral("export-gpx"), kCard, gpx});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, QStringLiteral("GPS triggers exported to %1: 2.\n").arg(gpx));
    QFile f(gpx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"ZEV300 Loadwise\">\n"
              "    <wpt lat=\"-52.500000000\" lon=\"-0.000000000\">\n"
              "        <name>Harbour</name>\n"
              "        <desc>Within 2 nm; Trigger every time</desc>\n"
              "    </wpt>\n"
              "    <wpt lat=\"45.508333333\" lon=\"9.120833333\">\n"
              "        <name>Rock/Song A</name>\n"
              "        <desc>Within 100 nm; Trigger first time only</desc>\n"
              "    </wpt>\n"
              "</gpx>\n");
    // Into the same card file with its GPS triggers replaced by the file's: the same again.
    const CliRun imported = cli({QStringLiteral("import-gpx"), kCard, gpx, out, QStringLiteral("--replace")});
    EXPECT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_EQ(gpsTriggers(out), kBefore);
}

}  // namespace
