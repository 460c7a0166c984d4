// The GPS trigger frame: stored texts, the refresh, Apply and Clear, refusals, keys.
#include "TriggerFixture.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"
#include "triggers/GpsFormat.h"

#include <gtest/gtest.h>

using namespace records;

namespace {

TEST(GpsFormat, PatternsRoundHalvesUpOnTheDigitsAsWritten) {
    const struct { const char* text; int intDigits, decimals; std::optional<QString> out; } cases[] = {
        {"45", 3, 0, QString("045")},        {"9", 3, 0, QString("009")},
        {"4.5", 3, 0, QString("005")},       {"", 3, 0, QString("")},
        {"30.5", 2, 3, QString("30.500")},   {"7.25", 2, 3, QString("07.250")},
        {"59.9996", 2, 3, QString("60.000")}, {"59.9994", 2, 3, QString("59.999")},
        {"2.0005", 2, 3, QString("02.001")}, {".5", 2, 3, QString("00.500")},
        {"5.", 2, 3, QString("05.000")},     {" 12 ", 2, 3, QString("12.000")},
        {"99.9996", 2, 3, QString("100.000")},
        {".", 2, 3, std::nullopt},           {"1.2.3", 2, 3, std::nullopt},
        {"-5", 3, 0, std::nullopt},          {"4a", 3, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gpsformat::fixed(QString::fromLatin1(c.text), c.intDigits, c.decimals), c.out) << c.text;
}

struct GpsTest : ::testing::Test, TriggerFixture {
    void SetUp() override {
        standardProject();
        enterPage();
    }
    void position(const char* latDeg, const char* latMin, const char* lonDeg, const char* lonMin) {
        tc.txtGPSLatDeg.setText(QString::fromLatin1(latDeg));
        tc.txtGPSLatMin.setText(QString::fromLatin1(latMin));
        tc.txtGPSLonDeg.setText(QString::fromLatin1(lonDeg));
        tc.txtGPSLonMin.setText(QString::fromLatin1(lonMin));
    }
    QStringList boxes() const {
        return {tc.txtGPSLatDeg.text(), tc.txtGPSLatMin.text(), tc.txtGPSLonDeg.text(), tc.txtGPSLonMin.text()};
    }
    CardRecord& slot(size_t j) { return p.gpsTriggers.at(j); }
};

TEST_F(GpsTest, ApplyStoresThePositionHemispheresAndRepeatThenShowsThemBack) {
    EXPECT_FALSE(tc.buttGPSapply.enabled());
    p.changed = false;
    position("45", "30.5", "9", "7.25");
    EXPECT_TRUE(p.changed);
    EXPECT_TRUE(tc.buttGPSapply.enabled());
    tc.cmbGPSDist.setListIndex(tc.cmbGPSDist.indexOf("2.5"));
    tc.cmbLonEW.setListIndex(1);
    tc.optGPSPlayOnce.click();  // beside "Trigger every time"
    tc.buttGPSapply.click();

    ASSERT_EQ(p.gpsTriggers.size(), 2u);
    const CardRecord& g = slot(1);
    EXPECT_EQ(g.kind, kGpsTrigger);
    EXPECT_EQ(g.name, "Hello");
    EXPECT_EQ(g.group, kSpeechGroup);
    EXPECT_EQ(g.value, "04530.50000907.250");
    EXPECT_EQ(g.endlessLoop, 0);   // north
    EXPECT_EQ(g.cancelOnInt, -1);  // east
    EXPECT_EQ(g.loudVolume, -1);
    EXPECT_EQ(g.tag, "005 ");
    EXPECT_EQ(boxes(), QStringList({"045", "30.500", "009", "07.250"}));
    EXPECT_EQ(tc.cmbGPSDist.text(), "2.5");
    EXPECT_FALSE(tc.buttGPSapply.enabled());

    // Another title shows an empty frame; coming back loads the record.
    left("Bye");
    EXPECT_EQ(boxes(), QStringList({"", "", "", ""}));
    EXPECT_EQ(tc.cmbGPSDist.text(), "");
    EXPECT_FALSE(p.gpsSelected);
    tc.cmbLatNS.setListIndex(1);
    tc.cmbLonEW.setListIndex(0);
    tc.optGPSPlayAlways.click();
    left("Hello");
    EXPECT_TRUE(p.gpsSelected);
    EXPECT_EQ(p.gpsIndex, 1);
    EXPECT_EQ(tc.cmbLatNS.listIndex(), 0);
    EXPECT_EQ(tc.cmbLonEW.listIndex(), 1);
    EXPECT_TRUE(tc.optGPSPlayOnce.selected());
    EXPECT_FALSE(tc.buttGPSapply.enabled());

    // South and "Trigger first time only".
    tc.cmbLatNS.setListIndex(1);
    tc.optGPSPlayAlways.click();
    EXPECT_TRUE(tc.buttGPSapply.enabled());
    tc.buttGPSapply.click();
    EXPECT_EQ(slot(1).endlessLoop, -1);
    EXPECT_EQ(slot(1).loudVolume, 0);
    EXPECT_EQ(p.gpsTriggers.size(), 2u);
}

TEST_F(GpsTest, DistancesAreStoredDoubledAndShownAsTheShortestHalf) {
    const struct { const char* typed; const char* tag; const char* shown; } cases[] = {
        {"0.5", "001 ", "0.5"}, {"0.3", "001 ", "0.5"}, {"1.0", "002 ", "1"}, {"1.5", "003 ", "1.5"},
        {"100", "200 ", "100"}, {"", "001 ", "0.5"},   {"0.25", "001 ", "0.5"}, {"127.5", "255 ", "127.5"},
        {"1.25", "003 ", "1.5"},
    };
    position("52", "30", "0", "0");
    for (const auto& c : cases) {
        tc.cmbGPSDist.setText(QString::fromLatin1(c.typed));
        tc.buttGPSapply.click();
        EXPECT_EQ(slot(1).tag, QString::fromLatin1(c.tag)) << c.typed;
        EXPECT_EQ(tc.cmbGPSDist.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    EXPECT_EQ(p.gpsTriggers.size(), 2u);
    EXPECT_TRUE(t.dialogs.messages.empty());
}

// An empty box would shorten the position text, and every field after it would be read at
// the wrong place: 5 minutes north and 9 deg 7.25 min west would reach the card as
// 5 deg 9 min and 7 deg 250 min. Apply refuses it and the applied position stays.
TEST_F(GpsTest, ApplyRefusesAnEmptyBoxAndTheImageKeepsTheAppliedPosition) {
    const auto gpsEntry = [this] {
        CardImageBuilder b = t->imageBuilder();
        b.numberFiles();
        return b.layoutImage(1).right(20);
    };
    position("0", "5", "9", "7.25");
    tc.buttGPSapply.click();
    ASSERT_EQ(p.gpsTriggers.size(), 2u);
    EXPECT_EQ(slot(1).value, "00005.00000907.250");
    // 5 min = 0.00145 rad, 9 deg 7.25 min = 0.15919 rad.
    const QByteArray applied = gpsEntry();
    EXPECT_EQ(applied.left(16), QByteArray("00.0014500.15919"));

    const QString tail = QStringLiteral("  The GPS trigger was not applied.");
    const struct { const char* boxes[4]; QString message; } cases[] = {
        {{"", "5", "9", "7.25"}, "The degrees of latitude must be a number from 0 to 999." + tail},
        {{"0", "", "9", "7.25"}, "The minutes of latitude must be a number from 0 to 99.999." + tail},
        {{"0", "5", "", "7.25"}, "The degrees of longitude must be a number from 0 to 999." + tail},
        {{"0", "5", "9", ""}, "The minutes of longitude must be a number from 0 to 99.999." + tail},
        {{"", "", "", ""}, "The degrees of latitude must be a number from 0 to 999." + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        position(c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3]);
        t.dialogs.messages.clear();
        tc.buttGPSapply.click();
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_EQ(t.dialogs.lastText(), c.message);
        EXPECT_EQ(t.dialogs.messages[0].request.icon, MsgIcon::Exclamation);
        EXPECT_EQ(p.gpsTriggers.size(), 2u);
        EXPECT_EQ(slot(1).value, "00005.00000907.250");
        // The boxes keep what was typed, so that the operator can complete it.
        EXPECT_EQ(boxes(), QStringList({c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3]}));
        EXPECT_EQ(gpsEntry(), applied);
    }
}

TEST_F(GpsTest, ApplyClearApplyUseOneSlotAndClearAloneOnlyEmpties) {
    position("10", "1", "20", "2");
    tc.buttGPSapply.click();
    ASSERT_EQ(p.gpsTriggers.size(), 2u);
    p.changed = false;
    tc.buttGPSclear.click();
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(slot(1).kind, kEmpty);
    EXPECT_EQ(slot(1).value, "01001.00002002.000");  // the other fields stay
    EXPECT_EQ(boxes(), QStringList({"", "", "", ""}));
    EXPECT_FALSE(tc.buttGPSapply.enabled());
    position("11", "0", "0", "0");
    tc.buttGPSapply.click();
    ASSERT_EQ(p.gpsTriggers.size(), 2u);
    EXPECT_EQ(slot(1).kind, kGpsTrigger);
    EXPECT_EQ(slot(1).value, "01100.00000000.000");

    // Clear on a title without a GPS trigger only empties the boxes.
    left("Bye");
    position("1", "2", "3", "4");
    tc.buttGPSclear.click();
    EXPECT_EQ(boxes(), QStringList({"", "", "", ""}));
    EXPECT_EQ(slot(1).kind, kGpsTrigger);
    // The next Apply for Bye takes a slot of its own.
    position("5", "0", "0", "0");
    tc.buttGPSapply.click();
    ASSERT_EQ(p.gpsTriggers.size(), 3u);
    EXPECT_EQ(slot(2).name, "Bye");
}

TEST_F(GpsTest, MusicSelectionsGetTheirOwnSlots) {
    musicMode();
    position("1", "0", "0", "0");
    tc.buttGPSapply.click();
    left("Rock");
    EXPECT_FALSE(tc.Frame2.enabled());  // no track chosen
    right(kPlayFullList);
    position("2", "0", "0", "0");
    tc.buttGPSapply.click();
    right("R1");
    position("3", "0", "0", "0");
    tc.buttGPSapply.click();
    ASSERT_EQ(p.gpsTriggers.size(), 4u);
    const struct { const char* group; const char* name; const char* value; } want[] = {
        {"<Continuous Mix>", "", "00100.00000000.000"},
        {"Rock", "<Play Full List>", "00200.00000000.000"},
        {"Rock", "R1", "00300.00000000.000"}};
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(slot(j + 1).group, want[j].group) << j;
        EXPECT_EQ(slot(j + 1).name, want[j].name) << j;
        EXPECT_EQ(slot(j + 1).value, want[j].value) << j;
    }
    // Selecting another item after a GPS trigger was shown refills the boxes: no change.
    p.changed = false;
    right(kPlayFullList);
    EXPECT_EQ(tc.txtGPSLatDeg.text(), "002");
    EXPECT_FALSE(p.changed);
}

TEST_F(GpsTest, ApplyRefusesTextsThatCannotBeStoredAndNamesTheBox) {
    const QString tail = QStringLiteral("  The GPS trigger was not applied.");
    const QString distance = QStringLiteral("The distance must be a number of nautical miles from 0.25 to 127.5.") + tail;
    const struct { TextBox* box; const char* dist; const char* text; QString message; } cases[] = {
        {nullptr, "abc", "", distance},
        {nullptr, "0.2", "", distance},
        {nullptr, "127.6", "", distance},
        {nullptr, "500", "", distance},
        {&tc.txtGPSLatDeg, "1", "4x", "The degrees of latitude must be a number from 0 to 999." + tail},
        {&tc.txtGPSLatMin, "1", "100", "The minutes of latitude must be a number from 0 to 99.999." + tail},
        {&tc.txtGPSLatMin, "1", ".", "The minutes of latitude must be a number from 0 to 99.999." + tail},
        {&tc.txtGPSLonDeg, "1", "1000", "The degrees of longitude must be a number from 0 to 999." + tail},
        {&tc.txtGPSLonMin, "1", "99.9996", "The minutes of longitude must be a number from 0 to 99.999." + tail},
        {&tc.txtGPSLonMin, "1", " ", "The minutes of longitude must be a number from 0 to 99.999." + tail},
    };
    for (const auto& c : cases) {
        position("10", "20", "30", "40");
        tc.cmbGPSDist.setText(QString::fromLatin1(c.dist));
        if (c.box) c.box->setText(QString::fromLatin1(c.text));
        t.dialogs.messages.clear();
        p.changed = false;
        tc.buttGPSapply.click();
        EXPECT_TRUE(p.changed) << c.text;
        ASSERT_EQ(t.dialogs.messages.size(), 1u) << c.dist << c.text;
        EXPECT_EQ(t.dialogs.lastText(), c.message);
        EXPECT_EQ(t.dialogs.messages[0].request.icon, MsgIcon::Exclamation);
        EXPECT_EQ(p.gpsTriggers.size(), 1u) << c.dist << c.text;
        EXPECT_EQ(tc.cmbGPSDist.text(), QString::fromLatin1(c.dist));
    }
    // Minutes from 60 to below 100 are stored; leaving the box only warns.
    position("10", "75", "30", "60");
    tc.cmbGPSDist.setText("1");
    t.dialogs.messages.clear();
    tc.buttGPSapply.click();
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(slot(1).value, "01075.00003060.000");
}

TEST_F(GpsTest, LeavingAMinutesBoxWarnsAtSixtyAndMore) {
    const struct { TextBox* box; const char* text; const char* warning; } cases[] = {
        {&tc.txtGPSLatMin, "60", "Minutes of latitude are usually a number less than 60.  Verify your input."},
        {&tc.txtGPSLatMin, "59.999", nullptr},
        {&tc.txtGPSLatMin, "", nullptr},
        {&tc.txtGPSLatMin, "6.0.1", nullptr},
        {&tc.txtGPSLonMin, "75.5", "Minutes of longitude are usually a number less than 60.  Verify your input."},
        {&tc.txtGPSLonMin, "150", "Minutes of longitude are usually a number less than 60.  Verify your input."},
    };
    for (const auto& c : cases) {
        t.dialogs.messages.clear();
        c.box->setText(QString::fromLatin1(c.text));
        c.box->lostFocus();
        if (!c.warning) {
            EXPECT_TRUE(t.dialogs.messages.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(t.dialogs.messages.size(), 1u) << c.text;
        EXPECT_EQ(t.dialogs.lastText(), QString::fromLatin1(c.warning));
        EXPECT_EQ(t.dialogs.messages[0].request.icon, MsgIcon::Exclamation);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.text));  // kept as typed
    }
}

TEST_F(GpsTest, KeyFiltersLetDigitsThroughAndBeepAtTheRest) {
    const int bs = TextBox::Backspace;
    const struct { TextBox* box; const char* before; int key; bool kept; } cases[] = {
        {&tc.txtGPSLatDeg, "4", '5', true},   {&tc.txtGPSLatDeg, "45", '6', false},
        {&tc.txtGPSLatDeg, "45", bs, true},   {&tc.txtGPSLatDeg, "", '.', false},
        {&tc.txtGPSLatDeg, "", 'a', false},   {&tc.txtGPSLatDeg, "", '-', false},
        {&tc.txtGPSLonDeg, "12", '3', true},  {&tc.txtGPSLonDeg, "123", '4', false},
        {&tc.txtGPSLonDeg, "123", bs, true},
        {&tc.txtGPSLatMin, "1234567", '8', true}, {&tc.txtGPSLatMin, "12", '.', true},
        {&tc.txtGPSLatMin, "", ':', false},   {&tc.txtGPSLatMin, "", '-', false},
        {&tc.txtGPSLonMin, "1", bs, true},    {&tc.txtGPSLonMin, "", 'e', false},
    };
    for (const auto& c : cases) {
        c.box->setText(QString::fromLatin1(c.before));
        const int beeps = t.dialogs.beeps;
        EXPECT_EQ(c.box->keyPress(c.key), c.kept) << c.box->name().toStdString() << " " << c.before << " " << c.key;
        EXPECT_EQ(t.dialogs.beeps - beeps, c.kept ? 0 : 1) << c.key;
    }
}

TEST_F(GpsTest, ChoicesOfferApplyWithoutMarkingChanged) {
    p.changed = false;
    tc.cmbGPSDist.setListIndex(0);
    EXPECT_TRUE(tc.buttGPSapply.enabled());
    EXPECT_EQ(tc.cmbGPSDist.text(), "0.5");
    tc.buttGPSclear.click();
    p.changed = false;
    for (auto offer : std::initializer_list<std::function<void()>>{
             [&] { tc.cmbLatNS.setListIndex(1); }, [&] { tc.cmbLonEW.setListIndex(1); },
             [&] { tc.cmbGPSDist.setText("7"); }, [&] { tc.optGPSPlayAlways.click(); }}) {
        tc.buttGPSapply.setEnabled(false);
        offer();
        EXPECT_TRUE(tc.buttGPSapply.enabled());
    }
    EXPECT_FALSE(p.changed);
}

TEST_F(GpsTest, HemispheresAreChoiceListsThatTakeOnlyTheirRows) {
    for (ComboBox* side : {&tc.cmbLatNS, &tc.cmbLonEW}) {
        EXPECT_FALSE(side->editable);
        const QString first = side->text(0), second = side->text(1);
        side->setText(first + second);
        side->setText("x");
        EXPECT_EQ(side->text(), first);
        EXPECT_EQ(side->listIndex(), 0);
        tc.buttGPSapply.setEnabled(false);
        side->setText(second);
        EXPECT_EQ(side->listIndex(), 1);
        EXPECT_TRUE(tc.buttGPSapply.enabled());
    }
    EXPECT_TRUE(tc.cmbGPSDist.editable);
    position("1", "0", "0", "0");
    tc.buttGPSapply.click();
    EXPECT_EQ(slot(1).endlessLoop, -1);
    EXPECT_EQ(slot(1).cancelOnInt, -1);
}

TEST_F(GpsTest, AppliedTriggersReachTheCardImageAndComeBackFromTheCardFile) {
    position("52", "30", "0", "0");
    tc.cmbLatNS.setListIndex(1);  // south
    tc.cmbGPSDist.setText("2.5");
    tc.optGPSPlayOnce.click();
    tc.buttGPSapply.click();
    musicMode();
    left("Rock");
    right("R2");
    position("10", "", "", "");  // not applied: its boxes are not all filled
    tc.buttGPSclear.click();
    position("1", "0.5", "2", "1");
    tc.cmbLonEW.setListIndex(1);
    tc.optGPSPlayAlways.click();
    tc.buttGPSapply.click();
    ASSERT_EQ(p.gpsTriggers.size(), 3u);

    CardImageBuilder b = t->imageBuilder();
    b.numberFiles();
    const QByteArray image = b.layoutImage(1);
    const int table = (uint8_t(image[126]) << 8) | uint8_t(image[127]);
    ASSERT_EQ(uint8_t(image[128]), 2);
    ASSERT_EQ(image.size(), table + 40);
    const QByteArray first = image.mid(table, 20), second = image.mid(table + 20, 20);
    EXPECT_EQ(first.left(16), QByteArray("-0.9163000.00000"));
    EXPECT_EQ((uint8_t(first[16]) << 8) | uint8_t(first[17]), 0xFE01);  // Hello
    EXPECT_EQ(uint8_t(first[18]), 5);
    EXPECT_EQ(uint8_t(first[19]), 0x80);
    EXPECT_EQ((uint8_t(second[16]) << 8) | uint8_t(second[17]), 0x0203);  // R2 of Rock, the first list
    EXPECT_EQ(second.mid(8, 1), QByteArray("-"));                       // east
    EXPECT_EQ(uint8_t(second[19]), 0x00);

    // The card file keeps the two live triggers; opening it shows them again.
    const QString file = t.path("gps.crd3");
    ASSERT_TRUE(t->cardFile->savePath(file).ok);
    ASSERT_TRUE(t->cardFile->openPath(file).ok);
    enterPage();
    speechMode();
    EXPECT_EQ(tc.txtGPSLatDeg.text(), "052");
    EXPECT_EQ(tc.cmbLatNS.listIndex(), 1);
    EXPECT_EQ(tc.cmbGPSDist.text(), "2.5");
    musicMode();
    left("Rock");
    right("R2");
    EXPECT_EQ(boxes(), QStringList({"001", "00.500", "002", "01.000"}));
    EXPECT_TRUE(tc.optGPSPlayAlways.selected());
    EXPECT_EQ(tc.cmbLonEW.listIndex(), 1);
}

}  // namespace
