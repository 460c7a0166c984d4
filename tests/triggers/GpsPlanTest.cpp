// The plan of the GPS triggers: great-circle distances on known points, the overlaps, the
// flat map around the centre, and the picture file measured against the triggers.
#include "model/RecordKinds.h"
#include "support/TestCore.h"
#include "triggers/GpsPlan.h"
#include "triggers/GpsPlanSvg.h"

#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace gpsplan;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A GPS trigger record as Apply stores it: degrees and minutes without sign, the
// hemispheres as flags, the distance in half miles.
CardRecord gps(const QString& title, const char* position, bool south, bool east, const char* tag) {
    CardRecord r;
    r.kind = CardValue(records::kGpsTrigger);
    r.name = CardValue(title);
    r.group = CardValue(records::kSpeechGroup);
    r.value = CardValue(QString::fromLatin1(position));
    r.endlessLoop = south ? -1 : 0;
    r.cancelOnInt = east ? -1 : 0;
    r.setTag(QString::fromLatin1(tag));
    return r;
}

LatLon at(double latDeg, double latMin, double lonDeg, double lonMin) {
    return {latDeg + latMin / 60.0, lonDeg + lonMin / 60.0};
}

TEST(GpsPlan, GreatCircleDistancesOfKnownPoints) {
    const struct { const char* what; LatLon a, b; double nm; } cases[] = {
        {"one minute of latitude", at(0, 0, 0, 0), at(0, 1, 0, 0), 1.0},
        {"one minute of latitude far north", at(45, 30, 9, 7.25), at(45, 31, 9, 7.25), 1.0},
        {"one minute of longitude on the equator", at(0, 0, 10, 0), at(0, 0, 10, 1), 1.0},
        {"one minute of longitude at 60 degrees is half a mile", at(60, 0, 5, 0), at(60, 0, 5, 1), 0.5},
        {"pole to equator", at(90, 0, 0, 0), at(0, 0, 0, 0), 5400.0},
        {"half the equator", at(0, 0, 0, 0), at(0, 0, 180, 0), 10800.0},
        {"across the 180th meridian", at(0, 0, 179, 59.5), at(0, 0, -179, -59.5), 1.0},
        {"south of the equator to north of it", at(0, -0.5, 0, 0), at(0, 1.5, 0, 0), 2.0},
        {"one degree of latitude south of the equator", at(-33, -51, 151, 12), at(-32, -51, 151, 12), 60.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(distanceNm(c.a, c.b), c.nm, c.nm * 1e-4) << c.what;
        EXPECT_NEAR(distanceNm(c.b, c.a), c.nm, c.nm * 1e-4) << c.what << " (reversed)";
    }
}

TEST(GpsPlan, PositionsAreReadWithTheirHemispheresAndRefusedWhereTheCardCannotHoldThem) {
    const struct { const char* position; bool south, east; const char* tag; std::optional<LatLon> where; std::optional<double> radius; } cases[] = {
        {"04530.50000907.250", false, true, "005 ", at(45, 30.5, 9, 7.25), 2.5},
        {"04530.50000907.250", true, false, "001 ", LatLon{-(45 + 30.5 / 60), -(9 + 7.25 / 60)}, 0.5},
        {"09000.00018000.000", false, false, "255 ", LatLon{90, -180}, 127.5},
        {"04575.00000000.000", false, false, "002 ", at(46, 15, 0, 0), 1.0},  // minutes past 60 count on
        {"09000.00118000.000", false, false, "002 ", std::nullopt, 1.0},      // beyond the pole
        {"04500.00018000.001", false, false, "002 ", std::nullopt, 1.0},      // beyond 180 degrees
        {"04530.5000907.250", false, false, "002 ", std::nullopt, 1.0},       // a field short
        {"045", false, false, "256 ", std::nullopt, std::nullopt},            // and no distance the card holds
        {"04500.00000000.000", false, false, "abc ", LatLon{45, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const CardRecord r = gps(QStringLiteral("T"), c.position, c.south, c.east, c.tag);
        const auto where = positionOf(r);
        ASSERT_EQ(where.has_value(), c.where.has_value()) << c.position;
        if (where) {
            EXPECT_NEAR(where->lat, c.where->lat, 1e-9) << c.position;
            EXPECT_NEAR(where->lon, c.where->lon, 1e-9) << c.position;
        }
        EXPECT_EQ(radiusOf(r), c.radius) << c.position << " " << c.tag;
    }
}

TEST(GpsPlan, OverlapsAreThePairsCloserThanTheirDistancesTogether) {
    // Pairs of triggers: positions (with hemispheres), tags, and whether they overlap.
    const struct {
        const char* what;
        const char *a, *b;
        bool southA, eastA, southB, eastB;
        const char *tagA, *tagB;
        bool overlap;
    } cases[] = {
        {"1 nm apart, 0.5 + 1 nm", "04500.00000900.000", "04501.00000900.000", false, true, false, true, "001", "002", true},
        {"1.5 nm apart, 0.5 + 0.5 nm", "04500.00000900.000", "04501.50000900.000", false, true, false, true, "001", "001", false},
        // Minutes of longitude shrink northwards: 1.5' at 60 degrees is 0.75 nm.
        {"1.5' of longitude at 60 N", "06000.00000500.000", "06000.00000501.500", false, false, false, false, "001", "001", true},
        {"1.5' of longitude on the equator", "00000.00000500.000", "00000.00000501.500", false, false, false, false, "001", "001", false},
        // 179 59.5 E and 179 59.5 W are one nautical mile apart, not 359 degrees.
        {"across the 180th meridian", "00000.00017959.500", "00000.00017959.500", false, true, false, false, "001", "002", true},
        // 0.5' S and 1.5' N are two miles apart; read without the flag they would be one.
        {"south of the equator", "00000.50001000.000", "00001.50001000.000", true, false, false, false, "001", "002", false},
        {"the same place", "05130.00000007.000", "05130.00000007.000", false, false, false, false, "001", "001", true},
        {"far apart, large circles", "04500.00000900.000", "04700.00000900.000", false, true, false, true, "200", "039", false},
        {"far apart, larger circles", "04500.00000900.000", "04700.00000900.000", false, true, false, true, "200", "041", true},
    };
    for (const auto& c : cases) {
        std::vector<CardRecord> triggers(1);
        triggers[0].kind = CardValue(records::kEmpty);
        triggers.push_back(gps(QStringLiteral("A"), c.a, c.southA, c.eastA, c.tagA));
        triggers.push_back(gps(QStringLiteral("B"), c.b, c.southB, c.eastB, c.tagB));
        const GpsPlan plan = GpsPlan::of(triggers);
        ASSERT_EQ(plan.circles.size(), 2u) << c.what;
        EXPECT_EQ(plan.circles[0].slot, 1) << c.what;
        EXPECT_EQ(plan.overlaps.size(), c.overlap ? 1u : 0u) << c.what;
        EXPECT_EQ(plan.circles[0].overlapping, c.overlap) << c.what;
        EXPECT_EQ(plan.circles[1].overlapping, c.overlap) << c.what;
        // The flat map agrees with the sphere at these distances.
        const Circle &a = plan.circles[0], &b = plan.circles[1];
        const double sphere = distanceNm(a.position, b.position);
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), sphere, 1e-3 + sphere * 1e-3) << c.what;
    }
}

TEST(GpsPlan, TheMapIsNorthUpAroundTheCentreAndListsWhatItCannotDraw) {
    std::vector<CardRecord> t(1);
    t[0].kind = CardValue(records::kEmpty);
    t.push_back(gps(QStringLiteral("Harbour"), "05400.00001000.000", false, true, "002"));
    t.push_back(gps(QStringLiteral("North"), "05410.00001000.000", false, true, "004"));
    t.push_back(gps(QStringLiteral("East"), "05400.00001020.000", false, true, "001"));
    CardRecord cleared = gps(QStringLiteral("Gone"), "05400.00001000.000", false, true, "002");
    cleared.kind = CardValue(records::kEmpty);
    t.push_back(cleared);
    t.push_back(gps(QStringLiteral("Broken"), "054", false, true, "002"));
    CardRecord music = gps(QStringLiteral("R1"), "05405.00001010.000", false, true, "001");
    music.group = CardValue(QStringLiteral("Rock"));
    t.push_back(music);
    CardRecord mix = gps(QString(), "05405.00001015.000", false, true, "001");
    mix.group = CardValue(records::kContinuousMix);
    t.push_back(mix);

    const GpsPlan plan = GpsPlan::of(t);
    ASSERT_EQ(plan.circles.size(), 5u);
    QStringList labels;
    for (const Circle& c : plan.circles) labels << c.label;
    EXPECT_EQ(labels, (QStringList{"Harbour", "North", "East", "Rock/R1", "<Continuous Mix>"}));
    EXPECT_EQ(plan.circleOfSlot(6), 3);
    EXPECT_EQ(plan.circleOfSlot(4), -1);  // cleared
    ASSERT_EQ(plan.unplaced.size(), 1u);
    EXPECT_EQ(plan.unplaced[0].slot, 5);
    EXPECT_EQ(plan.unplacedLines(), QStringList{"Broken: its position is not one the player can use"});

    // The centre is the middle of the positions: 54 05' N, 10 10' E.
    EXPECT_NEAR(plan.centre.lat, 54 + 5 / 60.0, 1e-9);
    EXPECT_NEAR(plan.centre.lon, 10 + 10 / 60.0, 1e-9);
    EXPECT_EQ(plan.centreText(), QStringLiteral("54\u00B005.000'N 10\u00B010.000'E"));
    const Circle &harbour = plan.circles[0], &north = plan.circles[1], &east = plan.circles[2];
    EXPECT_NEAR(north.y - harbour.y, 10.0, 1e-6);  // ten minutes of latitude
    EXPECT_NEAR(north.x, harbour.x, 1e-9);
    EXPECT_NEAR(east.y, harbour.y, 1e-9);
    EXPECT_NEAR(east.x - harbour.x, 20.0 * std::cos((54 + 5 / 60.0) * kPi / 180), 1e-6);
    // East-west distances are true at the centre's latitude only.
    const double cosCentre = std::cos((54 + 5 / 60.0) * kPi / 180);
    EXPECT_NEAR(plan.scaleError,
                std::max(std::cos(54 * kPi / 180) / cosCentre - 1, 1 - std::cos((54 + 10 / 60.0) * kPi / 180) / cosCentre), 1e-12);
    EXPECT_LT(plan.scaleError, 0.003);
    // The area covers every circle.
    EXPECT_NEAR(plan.maxY, north.y + 2.0, 1e-9);
    EXPECT_NEAR(plan.minY, harbour.y - 1.0, 1e-9);

    // A group across the 180th meridian keeps its centre there.
    std::vector<CardRecord> dateLine{gps(QStringLiteral("W"), "01000.00017950.000", true, false, "002"),
                                     gps(QStringLiteral("E"), "01000.00017950.000", true, true, "002")};
    const GpsPlan across = GpsPlan::of(dateLine);
    EXPECT_NEAR(std::fabs(across.centre.lon), 180.0, 1e-9);
    EXPECT_NEAR(across.circles[0].x - across.circles[1].x, 20.0 * std::cos(10 * kPi / 180), 1e-6);
}

TEST(GpsPlan, ScaleBarsAreRoundLengths) {
    const struct { double max, bar; } cases[] = {{0.7, 0.5}, {1, 1}, {1.9, 1}, {3, 2}, {7.5, 5}, {12, 10}, {480, 200}, {0, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(scaleBarNm(c.max), c.bar) << c.max;
}

// ---- The picture file ----

struct SvgCircle {
    double cx, cy, r, strokeWidth;
    QString cls;
};

struct Svg {
    std::map<int, SvgCircle> circles;  // by slot
    double barPx = 0, barNm = 0;
    QStringList labels, overlapLines;
    bool wellFormed = false;
};

Svg parse(const QByteArray& bytes) {
    Svg out;
    QXmlStreamReader x(bytes);
    QString group;
    while (!x.atEnd()) {
        if (!x.readNext()) break;
        if (x.isEndElement() && x.name() == QLatin1String("g")) group.clear();
        if (!x.isStartElement()) continue;
        const auto a = x.attributes();
        const auto num = [&](const char* n) { return a.value(QLatin1String(n)).toDouble(); };
        if (x.name() == QLatin1String("g")) group = a.value(QLatin1String("id")).toString();
        if (x.name() == QLatin1String("circle") && group == QLatin1String("circles")) {
            const QString id = a.value(QLatin1String("id")).toString();
            EXPECT_TRUE(id.startsWith(QLatin1String("gps-"))) << id.toStdString();
            out.circles[id.mid(4).toInt()] = {num("cx"), num("cy"), num("r"), num("stroke-width"),
                                              a.value(QLatin1String("class")).toString()};
        }
        if (x.name() == QLatin1String("line") && a.value(QLatin1String("id")) == QLatin1String("scale-line"))
            out.barPx = num("x2") - num("x1");
        if (x.name() == QLatin1String("text")) {
            const QString text = x.readElementText();
            if (group == QLatin1String("labels")) out.labels << text;
            if (group == QLatin1String("overlaps")) out.overlapLines << text;
            if (group == QLatin1String("scale-bar")) out.barNm = text.section(QLatin1Char(' '), 0, 0).toDouble();
        }
    }
    out.wellFormed = !x.hasError();
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return out;
}

TEST(GpsPlanSvg, TheCirclesStandWhereTheTriggersAreToScale) {
    std::vector<CardRecord> t(1);
    t[0].kind = CardValue(records::kEmpty);
    // Around 47 N 8 E: a harbour, a bay 3.4 miles north-east, two points 0.6 miles apart
    // and a lighthouse 12.4 miles west whose wide circle reaches the harbour's.
    t.push_back(gps(QStringLiteral("Harbour"), "04700.00000800.000", false, true, "004"));   // 2 nm
    t.push_back(gps(QStringLiteral("Bay"), "04702.00000804.000", false, true, "002"));       // 1 nm
    t.push_back(gps(QStringLiteral("Pier"), "04705.00000805.000", false, true, "001"));      // 0.5 nm
    t.push_back(gps(QStringLiteral("Pier end"), "04705.60000805.000", false, true, "001"));  // 0.5 nm
    t.push_back(gps(QStringLiteral("Light"), "04703.00000742.400", false, true, "024"));     // 12 nm
    const GpsPlan plan = GpsPlan::of(t);
    const Svg svg = parse(planSvg(plan, 2));
    ASSERT_TRUE(svg.wellFormed);
    ASSERT_EQ(svg.circles.size(), 5u);
    ASSERT_GT(svg.barPx, 0);
    ASSERT_GT(svg.barNm, 0);
    const double pxPerNm = svg.barPx / svg.barNm;

    // Radii to the scale of the scale bar.
    for (int slot = 1; slot <= 5; ++slot) {
        ASSERT_TRUE(svg.circles.count(slot)) << slot;
        EXPECT_NEAR(svg.circles.at(slot).r / pxPerNm, *radiusOf(t[size_t(slot)]), 0.01) << slot;
    }
    // Every distance between two centres as on the sphere, within the flat map's error.
    for (int a = 1; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b) {
            const SvgCircle &ca = svg.circles.at(a), &cb = svg.circles.at(b);
            const double drawn = std::hypot(ca.cx - cb.cx, ca.cy - cb.cy) / pxPerNm;
            const double sphere = distanceNm(*positionOf(t[size_t(a)]), *positionOf(t[size_t(b)]));
            EXPECT_NEAR(drawn, sphere, 0.02 + sphere * 0.003) << a << "-" << b;
        }
    // North up, east to the right.
    EXPECT_LT(svg.circles.at(2).cy, svg.circles.at(1).cy);  // the bay lies north of the harbour
    EXPECT_GT(svg.circles.at(2).cx, svg.circles.at(1).cx);  // and east of it
    EXPECT_LT(svg.circles.at(5).cx, svg.circles.at(1).cx);  // the lighthouse west

    // The overlapping ones in the warning class and listed below; the selected one wider.
    for (int slot = 1; slot <= 5; ++slot) {
        const bool overlap = slot == 3 || slot == 4 || slot == 1 || slot == 5;  // pier pair; harbour and light
        EXPECT_EQ(svg.circles.at(slot).cls, overlap ? "overlap" : "trigger") << slot;
    }
    EXPECT_DOUBLE_EQ(svg.circles.at(2).strokeWidth, 3);
    EXPECT_DOUBLE_EQ(svg.circles.at(1).strokeWidth, 1.5);
    EXPECT_EQ(svg.labels, (QStringList{"Harbour", "Bay", "Pier", "Pier end", "Light"}));
    ASSERT_EQ(plan.overlaps.size(), 2u);
    ASSERT_EQ(svg.overlapLines.size(), 3);
    EXPECT_EQ(svg.overlapLines.mid(1), plan.overlapLines());
    EXPECT_TRUE(svg.overlapLines[2].startsWith(QLatin1String("Pier - Pier end: 0.60 nm apart"))) << svg.overlapLines[2].toStdString();
}

TEST(GpsPlanSvg, APlanWithoutTriggersSaysSo) {
    const Svg svg = parse(planSvg(GpsPlan::of({})));
    EXPECT_TRUE(svg.circles.empty());
    const QByteArray bytes = planSvg(GpsPlan::of({}));
    EXPECT_TRUE(bytes.contains("There are no GPS triggers to draw."));
    EXPECT_EQ(svg.overlapLines, QStringList{"No two GPS trigger circles overlap."});
}

}  // namespace

namespace {
TEST(GpsPlanSvg, NamesWithCharactersXmlCannotHoldStillGiveAWellFormedFile) {
    // A card file keeps any text as a name: control characters, a lone surrogate, markup.
    const QString names[] = {QStringLiteral("Tab\there"), QString(QChar(1)) + QStringLiteral("Bell"),
                             QStringLiteral("<b>&amp;\"quoted\"</b>"), QString(QChar(0xD800)) + QStringLiteral("lone"),
                             QString(QChar(0xFFFE))};
    std::vector<CardRecord> t;
    for (const QString& n : names) t.push_back(gps(n, "05130.00000007.000", false, false, "002"));
    const Svg svg = parse(planSvg(GpsPlan::of(t)));
    EXPECT_TRUE(svg.wellFormed);
    EXPECT_EQ(svg.labels.size(), 5);
    EXPECT_EQ(svg.labels.value(2), QStringLiteral("<b>&amp;\"quoted\"</b>"));
    EXPECT_EQ(svg.labels.value(0), QStringLiteral("Tab\there"));
    EXPECT_EQ(svg.labels.value(1), QStringLiteral("\uFFFDBell"));
    EXPECT_EQ(svg.labels.value(3), QStringLiteral("\uFFFDlone"));
}
}  // namespace
