// Reading an image back: fields that break the layout's patterns and counts that the image
// cannot hold are problems, never numbers made up from them.
#include "cardimage/CardImageBuilder.h"
#include "cardimage/ImageDecoder.h"
#include "cardimage/ImageLayout.h"
#include "form/Core.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

namespace {

namespace L = imagelayout;

// An image of one speech title played by one GPS trigger at 52 deg 30 min S, 0 deg W.
QByteArray imageWithOneGpsTrigger() {
    TestCore t;
    Project& p = t.p();
    p.lstLangs.addItem(QStringLiteral("EN"));
    p.lstSpTitles.addItem(QStringLiteral("Harbour"));
    t.addGpsTrigger(QStringLiteral("!speech!"), QStringLiteral("Harbour"), QStringLiteral("05230.00000000.000"),
                    QStringLiteral("004"))
        .endlessLoop = -1;
    CardImageBuilder b = t->imageBuilder();
    b.numberFiles();
    return b.layoutImage(0x1234);
}

int gpsTableOf(const QByteArray& img) { return uint8_t(img[L::GpsTableAt]) << 8 | uint8_t(img[L::GpsTableAt + 1]); }

TEST(ImageDecoder, PositionFieldsMustFollowTheirPattern) {
    const QByteArray good = imageWithOneGpsTrigger();
    const auto d = imagedecode::describeImage(good);
    ASSERT_TRUE(d.problems.isEmpty()) << d.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(d.text.contains(QLatin1String("latitude \"-0.91630\" (about 52 deg 30.0 min S)"))) << d.text.toStdString();

    const struct { const char* field; bool longitude; const char* problem; } cases[] = {
        {"01e+300 ", false, "is not a sign"},   // an exponent
        {"0inf    ", false, "is not a sign"},   // infinity
        {"0-1.5   ", false, "is not a sign"},   // a second sign
        {"0nan    ", true, "is not a sign"},
        {"+0.91630", false, "is not a sign"},   // only "-" and "0" are signs
        {"00.9163 ", false, "is not a sign"},   // four decimals
        {"00,91630", true, "is not a sign"},    // a comma
        {"01.60000", false, "beyond 90 deg"},  // past the pole
        {"03.20000", true, "beyond 180 deg"},
    };
    for (const auto& k : cases) {
        QByteArray img = good;
        img.replace(gpsTableOf(img) + (k.longitude ? L::GpsLongitude : L::GpsLatitude), L::GpsPositionWidth, k.field);
        const auto bad = imagedecode::describeImage(img);
        EXPECT_TRUE(bad.problems.join(QLatin1Char('\n')).contains(QLatin1String(k.problem))) << k.field;
        EXPECT_FALSE(bad.text.contains(QLatin1String("-2147483648"))) << k.field;
    }
}

// The minutes are rounded before the degrees are split off: no position shows 60.0 minutes.
TEST(ImageDecoder, PositionsShowWholeDegreesRatherThanSixtyMinutes) {
    const struct { const char* position; const char* latitude; const char* longitude; } cases[] = {
        {"00000.00001000.000", "about 0 deg 0.0 min N", "about 10 deg 0.0 min W"},
        {"05230.00000000.000", "about 52 deg 30.0 min N", "about 0 deg 0.0 min W"},
        {"08959.99917959.990", "about 90 deg 0.0 min N", "about 180 deg 0.0 min W"},
        {"04530.50000907.250", "about 45 deg 30.5 min N", "about 9 deg 7.3 min W"},
        {"00159.50000000.000", "about 1 deg 59.5 min N", "about 0 deg 0.0 min W"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.position);
        TestCore t;
        t.p().lstSpTitles.addItem(QStringLiteral("T"));
        t.addGpsTrigger(QStringLiteral("!speech!"), QStringLiteral("T"), QString::fromLatin1(k.position), QStringLiteral("001"));
        CardImageBuilder b = t->imageBuilder();
        b.numberFiles();
        const auto d = imagedecode::describeImage(b.layoutImage(1));
        EXPECT_TRUE(d.problems.isEmpty()) << d.problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(d.text.contains(QLatin1String(k.latitude))) << d.text.toStdString();
        EXPECT_TRUE(d.text.contains(QLatin1String(k.longitude))) << d.text.toStdString();
        EXPECT_FALSE(d.text.contains(QLatin1String("60.0 min")));
    }
}

TEST(ImageDecoder, CountsBeyondTheImageShowNoTable) {
    QByteArray img = imageWithOneGpsTrigger().left(L::HeaderSize);
    img[L::LanguageCount] = char(16);
    img[L::TitleCount] = char(0xFF);
    img[L::TitleCount + 1] = char(0xFF);
    const auto d = imagedecode::describeImage(img);
    ASSERT_EQ(d.problems.size(), 1) << d.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(d.problems[0].contains(QLatin1String("its tables are not shown"))) << d.problems[0].toStdString();
    EXPECT_FALSE(d.text.contains(QLatin1String("Speech titles:")));
    EXPECT_LT(d.text.count(QLatin1Char('\n')), 10);

    // One GPS trigger more than the image holds.
    QByteArray whole = imageWithOneGpsTrigger();
    whole[L::GpsCount] = char(2);
    const auto more = imagedecode::describeImage(whole);
    EXPECT_TRUE(more.problems.join(QLatin1Char('\n')).contains(QLatin1String("its tables are not shown")));
}

}  // namespace
