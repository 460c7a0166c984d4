// GPS triggers from GPX files and back: what each waypoint becomes, what the import asks
// and says, the conversion of decimal degrees, and the export read back by the import.
#include "TriggerFixture.h"
#include "triggers/GpxCommands.h"
#include "triggers/GpxPosition.h"
#include "triggers/GpxReader.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace records;

namespace {

const QString kHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n");
const QString kCrLf = QStringLiteral("\r\n");

// A waypoint on one line of its own.
QString wpt(const char* lat, const char* lon, const char* name, const char* desc = nullptr) {
    QString s = QStringLiteral("<wpt lat=\"%1\" lon=\"%2\">").arg(QLatin1String(lat), QLatin1String(lon));
    if (name) s += QStringLiteral("<name>%1</name>").arg(QString::fromUtf8(name));
    if (desc) s += QStringLiteral("<desc>%1</desc>").arg(QString::fromUtf8(desc));
    return s + QStringLiteral("</wpt>\n");
}

// The fields a GPS trigger record holds, for comparing whole records.
struct Gps {
    QString group, name, value;
    int16_t south, east, everyTime;
    QString tag;
    bool operator==(const Gps&) const = default;
};
void PrintTo(const Gps& g, std::ostream* os) {
    *os << "{" << g.group.toStdString() << ", " << g.name.toStdString() << ", " << g.value.toStdString() << ", "
        << g.south << ", " << g.east << ", " << g.everyTime << ", \"" << g.tag.toStdString() << "\"}";
}

struct GpxTest : ::testing::Test, TriggerFixture {
    void SetUp() override {
        standardProject();
        enterPage();
    }
    QString file(const QString& name, const QString& text) {
        const QString path = t.path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }
    // The import of a GPX file of these waypoints through the page's button.
    QString importGpx(const QString& body, const QString& name = QStringLiteral("tour.gpx")) {
        const QString path = file(name, kHead + body + QStringLiteral("</gpx>\n"));
        t.dialogs.files.push_back(path);
        tc.buttGPSimport.click();
        return path;
    }
    std::vector<Gps> triggers() const {
        std::vector<Gps> out;
        for (size_t j = 1; j < p.gpsTriggers.size(); ++j) {
            const CardRecord& g = p.gpsTriggers[j];
            if (g.kind == kEmpty) continue;
            EXPECT_EQ(g.kind, kGpsTrigger);
            out.push_back({g.group.toText(), g.name.toText(), g.value.toText(), g.endlessLoop, g.cancelOnInt, g.loudVolume, g.tag});
        }
        return out;
    }
    const MessageRequest& lastMessage() const { return t.dialogs.messages.back().request; }
};

const QString kSp = kSpeechGroup;

TEST(GpxPosition, DecimalDegreesBecomeDegreesAndMinutesRoundedAsApplyRounds) {
    using gpxposition::Angle;
    const struct { const char* text; int max; Angle::Status status; const char* deg; const char* min; bool negative; } cases[] = {
        {"45.508333", 90, Angle::Status::Ok, "045", "30.500", false},
        {"-33.8568", 90, Angle::Status::Ok, "033", "51.408", true},
        {"+9.1208333", 180, Angle::Status::Ok, "009", "07.250", false},
        {"7", 180, Angle::Status::Ok, "007", "00.000", false},
        {".5", 90, Angle::Status::Ok, "000", "30.000", false},
        {"-0", 90, Angle::Status::Ok, "000", "00.000", true},          // the hemisphere as written
        {"10.0000083333", 90, Angle::Status::Ok, "010", "00.000", false},
        {"10.00000833334", 90, Angle::Status::Ok, "010", "00.001", false},  // 0.0005000004 minutes: up
        {"10.0000083333333", 90, Angle::Status::Ok, "010", "00.000", false},
        {"10.000008333333333333333333333334", 90, Angle::Status::Ok, "010", "00.001", false},
        {"44.99999999", 90, Angle::Status::Ok, "045", "00.000", false},  // 59.9999994 minutes: one degree more
        {"90", 90, Angle::Status::Ok, "090", "00.000", false},
        {"-90.000", 90, Angle::Status::Ok, "090", "00.000", true},
        {"-180", 180, Angle::Status::Ok, "180", "00.000", true},
        {"0090.5", 90, Angle::Status::OutOfRange, "", "", false},
        {"90.0000001", 90, Angle::Status::OutOfRange, "", "", false},
        {"-180.5", 180, Angle::Status::OutOfRange, "", "", true},
        {"1000", 180, Angle::Status::OutOfRange, "", "", false},
        {"abc", 90, Angle::Status::NotANumber, "", "", false},
        {"", 90, Angle::Status::NotANumber, "", "", false},
        {"-", 90, Angle::Status::NotANumber, "", "", false},
        {"1e5", 90, Angle::Status::NotANumber, "", "", false},
        {"1.2.3", 90, Angle::Status::NotANumber, "", "", false},
    };
    for (const auto& c : cases) {
        const Angle a = gpxposition::fromDecimal(QString::fromLatin1(c.text), c.max);
        EXPECT_EQ(a.status, c.status) << c.text;
        if (c.status != Angle::Status::Ok) continue;
        EXPECT_EQ(a.degrees, QLatin1String(c.deg)) << c.text;
        EXPECT_EQ(a.minutes, QLatin1String(c.min)) << c.text;
        EXPECT_EQ(a.negative, c.negative) << c.text;
    }
    EXPECT_EQ(gpxposition::toDecimal("045", "30.500", false, 90), "45.508333333");
    EXPECT_EQ(gpxposition::toDecimal("000", "00.000", true, 90), "-0.000000000");
    EXPECT_EQ(gpxposition::toDecimal("090", "00.001", false, 90), std::nullopt);
    EXPECT_EQ(gpxposition::toDecimal("180", "00.000", true, 180), "-180.000000000");
    EXPECT_EQ(gpxposition::toDecimal("45", "30.500", false, 90), std::nullopt);
}

TEST_F(GpxTest, EachWaypointBecomesTheGpsTriggerOfWhatItsNameNames) {
    const QString path = importGpx(wpt("45.508333", "9.120833", "Hello") +
                                   wpt("-33.8568", "-151.2153", "Rock/R1", "Within 2.5 nm; Trigger first time only") +
                                   wpt("0", "0", "Rock/&lt;Play Full List&gt;", "A nice view") +
                                   wpt("-0", "-0.5", "&lt;Continuous Mix&gt;", "Within 127.5 nm; Trigger every time"));
    const std::vector<Gps> want = {
        {kSp, "Hello", "04530.50000907.250", 0, -1, -1, "001 "},
        {"Rock", "R1", "03351.40815112.918", -1, 0, 0, "005 "},
        {"Rock", "<Play Full List>", "00000.00000000.000", 0, -1, -1, "001 "},
        {kContinuousMix, "", "00000.00000030.000", -1, 0, -1, "255 "},
    };
    EXPECT_EQ(triggers(), want);
    EXPECT_EQ(lastMessage().text, QStringLiteral("GPS triggers imported from %1: 4 added, 0 replaced.").arg(path));
    EXPECT_EQ(lastMessage().icon, MsgIcon::Information);
    EXPECT_EQ(lastMessage().title, "Import GPX");
    EXPECT_TRUE(p.changed);
    const FileDialogRequest& asked = t.dialogs.fileRequests.back();
    EXPECT_EQ(asked.title, "Import GPX");
    EXPECT_FALSE(asked.save);
    // The frame shows the selection's new GPS trigger.
    EXPECT_EQ(tc.txtGPSLatDeg.text(), "045");
    EXPECT_EQ(tc.txtGPSLonMin.text(), "07.250");
    EXPECT_FALSE(tc.buttGPSapply.enabled());
}

// The distance box and the repeat option stand for the waypoints without a description
// in the export's form; a refused waypoint is named with its line and why.
TEST_F(GpxTest, RefusedAndUnknownWaypointsAreNamedAndLeftOut) {
    tc.cmbGPSDist.setText("3");
    tc.optGPSPlayAlways.click();  // "Trigger first time only"
    const QString path = importGpx(wpt("90", "-180", "Hello", "Within 1 nm") +                    // line 3
                                   wpt("90.5", "0", "Bye") +                                      // 4
                                   wpt("0", "180.001", "Bye") +                                   // 5
                                   wpt("north", "0", "Bye") +                                     // 6
                                   QStringLiteral("<wpt lat=\"1\"><name>Bye</name></wpt>\n") +   // 7
                                   wpt("1", "1", "Bye", "Within 300 nm; Trigger every time") +    // 8
                                   wpt("1", "1", "Bye", "Within 0.2 nm; Trigger every time") +    // 9
                                   wpt("1", "1", "Nowhere") +                                     // 10
                                   wpt("1", "1", nullptr) +                                       // 11
                                   wpt("1", "1", "Jazz/&lt;Play Full List&gt;") +                 // 12: no tracks
                                   wpt("1", "1", "hello"));                                       // 13
    const std::vector<Gps> want = {{kSp, "Hello", "09000.00018000.000", 0, 0, 0, "006 "}};
    EXPECT_EQ(triggers(), want);
    // Nothing to choose from the list: the project has something to play, so it is asked.
    ASSERT_EQ(t.dialogs.itemRows.size(), 1u);
    EXPECT_EQ(t.dialogs.itemPrompts[0].prompt,
              "4 of the waypoints name no speech title or music track of this project.  Choose what they play, or cancel "
              "to leave them out:");
    EXPECT_EQ(t.dialogs.itemRows[0],
              QStringList({"Hello", "Bye", "<Continuous Mix>", "Rock/<Play Full List>", "Rock/R1", "Rock/R2"}));
    const QStringList left = {
        "\"Bye\" (line 4): its latitude is outside -90 to 90",
        "\"Bye\" (line 5): its longitude is outside -180 to 180",
        "\"Bye\" (line 6): its latitude \"north\" is not a number",
        "\"Bye\" (line 7): it has no longitude",
        "\"Bye\" (line 8): its distance must be a number of nautical miles from 0.25 to 127.5",
        "\"Bye\" (line 9): its distance must be a number of nautical miles from 0.25 to 127.5",
        "\"Nowhere\" (line 10): no speech title or music track has this name",
        "the waypoint at line 11: no speech title or music track has this name",
        "\"Jazz/<Play Full List>\" (line 12): no speech title or music track has this name",
        "\"hello\" (line 13): no speech title or music track has this name",
    };
    EXPECT_EQ(lastMessage().text.toStdString(),
              (QStringLiteral("GPS triggers imported from %1: 1 added, 0 replaced.").arg(path) + kCrLf + kCrLf +
               QStringLiteral("Not added:") + kCrLf + left.join(kCrLf)).toStdString());
    EXPECT_EQ(lastMessage().icon, MsgIcon::Exclamation);
}

TEST_F(GpxTest, UnknownWaypointsPlayTheOneChoiceAndOneGpsTriggerPerSelectionHolds) {
    addGpsTrigger(p, kSp, "Hello", "01000.00002000.000", "004");
    const QString body = wpt("1", "2", "Somewhere") +                                     // line 3
                         wpt("3", "4", "Elsewhere") +                                     // 4
                         wpt("5", "6", "Hello", "Within 1.5 nm; Trigger every time") +    // 5: Hello has one
                         wpt("7", "8", "Rock/R2");                                        // 6
    const QString question =
        "2 of the waypoints are for a selection that already has a GPS trigger, and each selection has one.  Replace "
        "those GPS triggers?";
    struct Case {
        const char* what;
        MsgAnswer replace;
        std::vector<Gps> want;
        QString end;
    };
    const Case cases[] = {
        {"kept", MsgAnswer::No,
         {{kSp, "Hello", "01000.00002000.000", 0, 0, 0, "004 "},
          {kSp, "Bye", "00100.00000200.000", 0, -1, -1, "001 "},
          {"Rock", "R2", "00700.00000800.000", 0, -1, -1, "001 "}},
         ": 2 added, 0 replaced.\r\n\r\nNot added:\r\n"
         "\"Elsewhere\" (line 4): its selection already has a GPS trigger\r\n"
         "\"Hello\" (line 5): its selection already has a GPS trigger"},
        {"replaced", MsgAnswer::Yes,
         {{kSp, "Hello", "00500.00000600.000", 0, -1, -1, "003 "},
          {kSp, "Bye", "00300.00000400.000", 0, -1, -1, "001 "},
          {"Rock", "R2", "00700.00000800.000", 0, -1, -1, "001 "}},
         ": 2 added, 2 replaced."},
    };
    const std::vector<CardRecord> before = p.gpsTriggers;
    for (const Case& c : cases) {
        p.gpsTriggers = before;
        // The frame showed the selection's GPS trigger since: back to what it holds at start-up.
        tc.cmbGPSDist.setText(QString());
        tc.optGPSPlayOnce.click();
        t.dialogs.items.push_back(QStringLiteral("Bye"));
        t.dialogs.answers.push_back(c.replace);
        const size_t shown = t.dialogs.messages.size();
        const QString path = importGpx(body);
        EXPECT_EQ(triggers(), c.want) << c.what;
        ASSERT_EQ(t.dialogs.messages.size(), shown + 2) << c.what;
        const MessageRequest& asked = t.dialogs.messages[shown].request;
        EXPECT_EQ(asked.text, question) << c.what;
        EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
        EXPECT_EQ(asked.defaultButton, MsgAnswer::No);
        EXPECT_EQ(lastMessage().text.toStdString(), (QStringLiteral("GPS triggers imported from ") + path + c.end).toStdString())
            << c.what;
    }
    // Cancelling the choice leaves the unknown waypoints out; nothing is taken, nothing asked.
    p.gpsTriggers = Project::oneSlot();
    tc.cmbGPSDist.setText(QString());
    tc.optGPSPlayOnce.click();
    const size_t shown = t.dialogs.messages.size();
    const QString path = importGpx(wpt("1", "2", "Somewhere") + wpt("3", "4", "Bye"));
    EXPECT_EQ(triggers(), (std::vector<Gps>{{kSp, "Bye", "00300.00000400.000", 0, -1, -1, "001 "}}));
    ASSERT_EQ(t.dialogs.messages.size(), shown + 1);
    EXPECT_EQ(lastMessage().text, QStringLiteral("GPS triggers imported from %1: 1 added, 0 replaced.\r\n\r\nNot added:\r\n"
                                                 "\"Somewhere\" (line 3): no speech title or music track has this name")
                                      .arg(path));
}

TEST_F(GpxTest, RoutePointsCountOnlyInAFileWithoutWaypoints) {
    const QString route = QStringLiteral("<rte><name>R</name>\n<rtept lat=\"1\" lon=\"2\"><name>Hello</name></rtept>\n"
                                         "<rtept lat=\"3\" lon=\"4\"><name>Bye</name></rtept></rte>\n");
    importGpx(route);
    EXPECT_EQ(triggers(), (std::vector<Gps>{{kSp, "Hello", "00100.00000200.000", 0, -1, -1, "001 "},
                                            {kSp, "Bye", "00300.00000400.000", 0, -1, -1, "001 "}}));
    p.gpsTriggers = Project::oneSlot();
    importGpx(route + wpt("5", "6", "Rock/R1"));
    EXPECT_EQ(triggers(), (std::vector<Gps>{{"Rock", "R1", "00500.00000600.000", 0, -1, -1, "001 "}}));
}

// What gpsbabel writes from a table of waypoints: GPX 1.0 with its time and bounds, a cmt,
// and the name in desc when there is no description of the export's form.
TEST_F(GpxTest, FilesGpsbabelWroteAreRead) {
    tc.cmbGPSDist.setText("1");
    const struct { const char* name; int line; } files[] = {{"gpsbabel-waypoints-1.0.gpx", 15}, {"gpsbabel-route-1.1.gpx", 18}};
    for (const auto& [name, line] : files) {
        p.gpsTriggers = Project::oneSlot();
        const QString path = QStringLiteral(GPX_FIXTURES "/") + QLatin1String(name);
        t.dialogs.files.push_back(path);
        tc.buttGPSimport.click();
        EXPECT_EQ(triggers(), (std::vector<Gps>{{kSp, "Hello", "04530.50000907.250", 0, -1, -1, "002 "},
                                                {"Rock", "R1", "03351.40815112.918", -1, 0, 0, "005 "}}))
            << name;
        EXPECT_EQ(lastMessage().text,
                  QStringLiteral("GPS triggers imported from %1: 2 added, 0 replaced.\r\n\r\nNot added:\r\n\"Lighthouse\" "
                                 "(line %2): no speech title or music track has this name").arg(path).arg(line));
    }
}

TEST_F(GpxTest, WhatIsNoGpxIsRefusedWhole) {
    const struct { const char* what; QByteArray bytes; QString why; } cases[] = {
        {"kml", "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark/></kml>",
         "is not a GPX file: its outermost element is <kml>, not <gpx>."},
        {"other namespace", "<gpx xmlns=\"http://example.com/gpx\"><wpt lat=\"1\" lon=\"2\"><name>Hello</name></wpt></gpx>",
         "is not a GPX file: its <gpx> element belongs to the namespace http://example.com/gpx, not to GPX 1.1."},
        {"empty", "", "is not a GPX file: it is no well-formed XML ("},
        {"text", "Hello,45.5,9.1\n", "is not a GPX file: it is no well-formed XML ("},
        {"cut short", (kHead + wpt("1", "2", "Hello") + QStringLiteral("<wpt lat=\"3\" lon=\"4\"><name>By")).toUtf8(),
         "is not a GPX file: it is no well-formed XML ("},
        {"no points", (kHead + QStringLiteral("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>")).toUtf8(),
         "holds no waypoint and no route."},
    };
    for (const auto& c : cases) {
        const QString path = file(QStringLiteral("bad.gpx"), QString::fromUtf8(c.bytes));
        t.dialogs.files.push_back(path);
        tc.buttGPSimport.click();
        EXPECT_EQ(triggers(), std::vector<Gps>{}) << c.what;
        const QString text = lastMessage().text;
        const QString head = (c.why.startsWith("holds") ? QStringLiteral("The GPX file ") : QStringLiteral("The file ")) + path + " " + c.why;
        EXPECT_TRUE(text.startsWith(head)) << c.what << ": " << text.toStdString();
        EXPECT_TRUE(text.endsWith(".  No GPS trigger was imported.")) << c.what << ": " << text.toStdString();
        EXPECT_EQ(lastMessage().icon, MsgIcon::Exclamation);
    }
    // A distance box the Apply would refuse: nothing is asked, nothing imported.
    tc.cmbGPSDist.setText("200");
    const size_t asked = t.dialogs.fileRequests.size();
    tc.buttGPSimport.click();
    EXPECT_EQ(t.dialogs.fileRequests.size(), asked);
    EXPECT_EQ(lastMessage().text,
              "The distance must be a number of nautical miles from 0.25 to 127.5.  No GPS trigger was imported.");
}

TEST_F(GpxTest, TheEndMessageNamesTwoHundredWaypointsAndCountsTheRest) {
    QString body;
    for (int i = 0; i < 203; ++i) body += wpt("1", "1", "Nowhere");
    importGpx(body);
    const QStringList lines = lastMessage().text.split(kCrLf);
    ASSERT_EQ(lines.size(), 1 + 1 + 1 + 200 + 1);
    EXPECT_EQ(lines[202], "\"Nowhere\" (line 202): no speech title or music track has this name");
    EXPECT_EQ(lines.back(), "and 3 more waypoints");
}

TEST_F(GpxTest, TheImportStopsAt255GpsTriggers) {
    for (int i = 0; i < 253; ++i) addGpsTrigger(p, kSp, QStringLiteral("T%1").arg(i), "00100.00000100.000", "001");
    addGpsTrigger(p, kSp, "cleared", "00100.00000100.000", "001").kind = CardValue(kEmpty);  // not counted
    addGpsTrigger(p, kSp, "Hello", "00100.00000100.000", "001");
    t.dialogs.answers.push_back(MsgAnswer::Yes);
    const QString path = importGpx(wpt("2", "2", "Bye") + wpt("3", "3", "Hello") + wpt("4", "4", "Rock/R1") +
                                   wpt("5", "5", "Rock/R2"));
    const std::vector<Gps> got = triggers();
    ASSERT_EQ(got.size(), 255u);
    EXPECT_EQ(got[253], (Gps{kSp, "Hello", "00300.00000300.000", 0, -1, -1, "001 "}));  // replaced in its place
    EXPECT_EQ(got[254], (Gps{kSp, "Bye", "00200.00000200.000", 0, -1, -1, "001 "}));
    EXPECT_EQ(lastMessage().text,
              QStringLiteral("GPS triggers imported from %1: 1 added, 1 replaced.\r\n\r\nThe import stopped at \"Rock/R1\" "
                             "(line 5), the first waypoint not added: a card holds at most 255 GPS triggers.").arg(path));
    EXPECT_EQ(lastMessage().icon, MsgIcon::Exclamation);
}

// Every kind of assignment, both hemispheres each way, the distances at both ends and both
// repeat options: exported, then imported into the project without them, they come back.
TEST_F(GpxTest, ExportThenImportGivesTheSameGpsTriggers) {
    struct Applied { bool music; const char* left; const char* right; const char* pos[4]; int ns, ew; const char* dist; bool every; };
    const Applied applied[] = {
        {false, "Hello", "", {"45", "30.5", "9", "7.25"}, 0, 1, "2.5", true},
        {false, "Bye", "", {"0", "0", "0", "0"}, 1, 0, "0.5", false},
        {true, "Rock", "R1", {"90", "0", "180", "0"}, 1, 1, "127.5", true},
        {true, "Rock", "<Play Full List>", {"12", "59.9994", "1", "0.001"}, 0, 0, "100", false},
        {true, "<Continuous Mix>", "", {"89", "59.999", "179", "59.999"}, 0, 1, "1", true},
    };
    for (const Applied& a : applied) {
        a.music ? musicMode() : speechMode();
        left(a.left);
        if (a.music && *a.right) right(a.right);
        tc.cmbGPSDist.setText(a.dist);
        TextBox* boxes[] = {&tc.txtGPSLatDeg, &tc.txtGPSLatMin, &tc.txtGPSLonDeg, &tc.txtGPSLonMin};
        for (int i = 0; i < 4; ++i) boxes[i]->setText(a.pos[i]);
        tc.cmbLatNS.setListIndex(a.ns);
        tc.cmbLonEW.setListIndex(a.ew);
        (a.every ? tc.optGPSPlayOnce : tc.optGPSPlayAlways).click();
        tc.buttGPSapply.click();
    }
    // A cleared one is not exported; one typed beyond the poles cannot be.
    addGpsTrigger(p, kSp, "gone", "00100.00000100.000", "001").kind = CardValue(kEmpty);
    const std::vector<Gps> made = triggers();
    ASSERT_EQ(made.size(), 5u);
    addGpsTrigger(p, "Rock", "R2", "09500.00000100.000", "001");

    const QString path = t.path("tour.gpx");
    t.dialogs.files.push_back(path);
    tc.buttGPSexport.click();
    const FileDialogRequest& asked = t.dialogs.fileRequests.back();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Export GPX");
    EXPECT_EQ(asked.defaultExt, "gpx");
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_EQ(lastMessage().text, QStringLiteral("GPS triggers exported to %1: 5.\r\n\r\nNot exported:\r\n"
                                                 "\"Rock/R2\": its position 09500.00000100.000 is no latitude and longitude")
                                      .arg(path));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const GpxRead read = gpxreader::read(f.readAll());
    ASSERT_TRUE(read.gpx);
    ASSERT_EQ(read.points.size(), 5u);
    EXPECT_EQ(read.points[0].name, "Hello");
    EXPECT_EQ(read.points[0].lat, "45.508333333");
    EXPECT_EQ(read.points[0].lon, "9.120833333");
    EXPECT_EQ(read.points[0].desc, "Within 2.5 nm; Trigger every time");
    EXPECT_EQ(read.points[1].lat, "-0.000000000");
    EXPECT_EQ(read.points[3].name, "Rock/<Play Full List>");
    EXPECT_EQ(read.points[4].name, "<Continuous Mix>");

    p.gpsTriggers = Project::oneSlot();
    tc.cmbGPSDist.setText("50");  // the descriptions win
    tc.optGPSPlayAlways.click();
    t.dialogs.files.push_back(path);
    tc.buttGPSimport.click();
    EXPECT_EQ(triggers(), made);
    EXPECT_EQ(lastMessage().icon, MsgIcon::Information);
}

}  // namespace
