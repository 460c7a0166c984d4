#include "content/UniqueName.h"

#include <gtest/gtest.h>

namespace {

// Sizes are checked with the '.' decimal sign, whatever the locale of the machine.
class CLocale : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};
[[maybe_unused]] ::testing::Environment* const cLocale = ::testing::AddGlobalTestEnvironment(new CLocale);

QStringList numbered(const QString& base, int upTo) {
    QStringList rows{base};
    for (int n = 1; n <= upTo; ++n) rows << QStringLiteral("%1 ").arg(n, 2, 10, QLatin1Char('0')) + base;
    return rows;
}

struct NameCase {
    const char* candidate;
    QStringList rows;
    const char* expected;
    QStringList steps;  // each candidate handed back on the way
};

TEST(MakeUniqueName, ReturnsTheFirstFreeCandidate) {
    const NameCase cases[] = {
        {"English", {}, "English", {}},
        {"English", {"German", "French"}, "English", {}},
        {"English", {"English"}, "01 English", {"01 English"}},
        {"English", {"English", "01 English"}, "02 English", {"01 English", "02 English"}},
        // The scan starts again from the first row after each change.
        {"English", {"01 English", "English"}, "02 English", {"01 English", "02 English"}},
        {"English", {"02 English", "English", "01 English"}, "03 English", {"01 English", "02 English", "03 English"}},
        // Later numbers replace the first two characters of the candidate.
        {"01 English", {"01 English"}, "01 01 English", {"01 01 English"}},
        {"ab", {"ab", "01 ab"}, "02 ab", {"01 ab", "02 ab"}},
        // Exact, case-sensitive comparison of whole texts.
        {"Rock", {"rock", "Rock ", " Rock"}, "Rock", {}},
        {"", {"a", ""}, "01 ", {"01 "}},
    };
    for (const NameCase& nc : cases) {
        SCOPED_TRACE(nc.candidate);
        SCOPED_TRACE(nc.rows.join(QLatin1Char('|')).toStdString());
        QStringList steps;
        const QString got = makeUniqueName(QString::fromUtf8(nc.candidate), nc.rows,
                                           [&](const QString& s) { steps << s; });
        EXPECT_EQ(got, QString::fromUtf8(nc.expected));
        EXPECT_EQ(steps, nc.steps);
    }
}

TEST(MakeUniqueNameLong, NumbersPastNinetyNineStillReplaceTwoCharacters) {
    EXPECT_EQ(makeUniqueName(QStringLiteral("X"), numbered(QStringLiteral("X"), 99)), QStringLiteral("100 X"));
    QStringList steps;
    const QString got = makeUniqueName(QStringLiteral("X"), numbered(QStringLiteral("X"), 100),
                                       [&](const QString& s) { steps << s; });
    // "99 X" -> "100 X" (taken) -> "101" + "0 X".
    EXPECT_EQ(got, QStringLiteral("1010 X"));
    EXPECT_EQ(steps.size(), 101);
}

struct SizeCase { int64_t bytes; const char* text; };

TEST(SizeText, RoundsToTenthsOfDecimalMegabytes) {
    const SizeCase cases[] = {
        {0, "0.0 MB"}, {40000, "0.0 MB"}, {49999, "0.0 MB"}, {50000, "0.1 MB"},
        {1500000, "1.5 MB"}, {3460000, "3.5 MB"}, {3449999, "3.4 MB"}, {999950000, "1000.0 MB"},
        {12345678901LL, "12345.7 MB"},
    };
    for (const SizeCase& sc : cases)
        EXPECT_EQ(sizeText(sc.bytes, QLocale::c()), QString::fromUtf8(sc.text)) << sc.bytes;
}

TEST(SizeText, UsesTheDecimalSignOfTheLocale) {
    EXPECT_EQ(sizeText(3460000, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("3,5 MB"));
    EXPECT_EQ(megabytesText(1234567890, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1234,6"));
}

}
