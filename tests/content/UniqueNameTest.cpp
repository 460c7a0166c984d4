#include "content/UniqueName.h"
#include "content/MusicContent.h"
#include "support/TestCore.h"

#include <functional>
#include <memory>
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

// The namer against the rule: every add of a sequence gets the name makeUniqueName gives
// against the rows as they stand, whatever was added, removed or renamed before.
struct AddRun {
    const char* what;
    QStringList before;                     // rows already in the list
    std::function<QString(int i)> name;     // the candidate of the i-th add
    int adds;
    std::function<void(ListBox&, int i)> between = {};  // done to the list before the i-th add
};

TEST(UniqueNamer, GivesTheNamesOfTheRuleAddAfterAdd) {
    const QString wolfgang = QStringLiteral("Wolfgang Amadeus");
    const AddRun runs[] = {
        {"one name of 16 characters 300 times", {}, [&](int) { return wolfgang; }, 300},
        {"a one-character name", {}, [](int) { return QStringLiteral("X"); }, 150},
        {"the empty name", {}, [](int) { return QString(); }, 120},
        {"a name ending in a number", {}, [](int) { return QStringLiteral("Track 01"); }, 130},
        {"a name that starts like a numbered one", {}, [](int) { return QStringLiteral("01 Intro"); }, 130},
        {"numbered rows there before",
         {"Song", "01 Song", "03 Song", "100 Song", "1010 Song", "05 Song"}, [](int) { return QStringLiteral("Song"); }, 140},
        {"numbered rows of a longer name there before",
         {"The Hobbit - Cha", "02 The Hobbit - Cha", "99 e Hobbit - Cha"}, [](int) { return QStringLiteral("The Hobbit - Cha"); }, 120},
        {"names that are each other's numbers, in turns",
         {}, [](int i) { return QStringList{"Disc", "01 Disc", "Disc", "02 Disc", "1"}[i % 5]; }, 300},
        {"a few names repeated in turns", {}, [](int i) { return QStringLiteral("Part %1").arg(i % 3); }, 300},
        {"a numbered row removed on the way", {}, [](int) { return QStringLiteral("Aria"); }, 200,
         [](ListBox& l, int i) { if (i == 120) l.removeItem(7); if (i == 150) l.removeItem(l.indexOf(QStringLiteral("Aria"))); }},
        {"a numbered row renamed on the way", {}, [](int) { return QStringLiteral("Aria"); }, 200,
         [](ListBox& l, int i) { if (i == 110) l.setItemText(30, QStringLiteral("Other")); }},
        {"the list emptied on the way", {}, [](int) { return QStringLiteral("Aria"); }, 200,
         [](ListBox& l, int i) { if (i == 105) l.clear(); }},
        {"rows exchanged on the way (a move)", {}, [](int) { return QStringLiteral("Aria"); }, 130,
         [](ListBox& l, int i) {
             if (i != 101) return;
             const QString a = l.text(3), b = l.text(4);
             l.setItemText(3, b);
             l.setItemText(4, a);
         }},
    };
    for (const AddRun& run : runs) {
        SCOPED_TRACE(run.what);
        ListBox list;
        for (const QString& r : run.before) list.addItem(r);
        UniqueNamer namer;
        for (int i = 0; i < run.adds; ++i) {
            if (run.between) run.between(list, i);
            const QString candidate = run.name(i);
            const QString expected = makeUniqueName(candidate, list.rows());
            QStringList handedBack;
            const QString got = namer.unique(candidate, list, [&](const QString& s) { handedBack << s; });
            ASSERT_EQ(got, expected) << "add " << i;
            EXPECT_EQ(handedBack, got == candidate ? QStringList() : QStringList{got}) << "add " << i;
            list.addItem(got);
        }
    }
}

TEST(UniqueNamer, StartsAfreshOnAnotherList) {
    ListBox first, second;
    UniqueNamer namer;
    for (int i = 0; i < 5; ++i) first.addItem(namer.unique(QStringLiteral("T"), first));
    second.addItem(QStringLiteral("T"));
    EXPECT_EQ(namer.unique(QStringLiteral("T"), second), QStringLiteral("01 T"));
    {
        auto gone = std::make_unique<ListBox>();
        gone->addItem(QStringLiteral("T"));
        gone->addItem(namer.unique(QStringLiteral("T"), *gone));
    }
    ListBox fresh;
    fresh.addItem(QStringLiteral("T"));
    EXPECT_EQ(namer.unique(QStringLiteral("T"), fresh), QStringLiteral("01 T"));
}

// The Music page numbers its adds and renames as the rule does, while lists are switched,
// tracks removed and renamed between the adds.
TEST(UniqueNamer, TheMusicPageNumbersAsTheRule) {
    TestCore t;
    MusicControls& m = t.f().music;
    Project& p = t.p();
    auto addList = [&](const QString& name) {
        const QString expected = makeUniqueName(name, p.lstMuList.rows());
        m.txtNewMuList.setText(name);
        t->music->buttAddMuList_Click();
        EXPECT_EQ(p.lstMuList.rows().last(), expected);
        EXPECT_EQ(m.txtNewMuList.text(), QString());
    };
    auto addTracks = [&](const QString& name, int times) {
        for (int i = 0; i < times; ++i) {
            const QString expected = makeUniqueName(name, t->music->shownTracks().rows());
            m.txtNewMuTrack.setText(name);
            t->music->buttAddMuTrack_Click();
            ASSERT_EQ(t->music->shownTracks().rows().last(), expected);
            EXPECT_EQ(p.lastTrackName.toText(), expected);
        }
    };
    for (int i = 0; i < 3; ++i) addList(QStringLiteral("Mozart"));
    addTracks(QStringLiteral("Wolfgang Amadeus"), 120);
    p.lstMuList.setListIndex(0);
    addTracks(QStringLiteral("Wolfgang Amadeus"), 5);
    p.lstMuList.setListIndex(2);
    // Remove the 50th track, rename the 60th, and go on adding.
    t->music->shownTracks().setListIndex(49);
    t->music->buttDelMuTrack_Click();
    addTracks(QStringLiteral("Wolfgang Amadeus"), 3);
    t->music->shownTracks().setListIndex(59);
    t.dialogs.inputs = {QStringLiteral("Wolfgang Amadeus")};
    const QString renamed = makeUniqueName(QStringLiteral("Wolfgang Amadeus"), t->music->shownTracks().rows());
    t->music->buttEditMuTrack_Click();
    EXPECT_EQ(t->music->shownTracks().text(59), renamed);
    addTracks(QStringLiteral("Wolfgang Amadeus"), 3);
    // The same for the lists.
    p.lstMuList.setListIndex(1);
    t->music->buttDelMuList_Click();
    addList(QStringLiteral("Mozart"));
    addList(QStringLiteral("Mozart"));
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
