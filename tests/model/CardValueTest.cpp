#include "model/CardRecord.h"
#include "model/CardValue.h"
#include <gtest/gtest.h>

namespace {

struct Conversion {
    const char* what;
    CardValue value;
    QString text;
    bool asBool;
    int asInt;
    bool intOk;
};

TEST(CardValue, ConversionsFollowTheTypeOfTheValue) {
    const Conversion cases[] = {
        {"empty", CardValue(), "", false, 0, true},
        {"integer", CardValue::integer(-7), "-7", true, -7, true},
        {"zero", CardValue::integer(0), "0", false, 0, true},
        {"text digits with blanks", CardValue(" 12 "), " 12 ", true, 12, true},
        {"trigger tag", CardValue("3   "), "3   ", true, 3, true},
        {"text zero", CardValue("0"), "0", false, 0, true},
        {"empty text", CardValue(""), "", false, 0, false},
        {"text letters", CardValue("abc"), "abc", false, 0, false},
        {"true", CardValue::boolean(true), "True", true, -1, true},
        {"false", CardValue::boolean(false), "False", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.toText(), c.text);
        EXPECT_EQ(c.value.toBool(), c.asBool);
        bool ok = false;
        EXPECT_EQ(c.value.toInt(&ok), c.asInt);
        EXPECT_EQ(ok, c.intOk);
    }
}

TEST(CardValue, ComparesTextExactlyAndEmptyEqualsEmptyText) {
    EXPECT_TRUE(CardValue() == "");
    EXPECT_TRUE(CardValue("") == CardValue());
    EXPECT_TRUE(CardValue("English") == "English");
    EXPECT_FALSE(CardValue("English") == "english");
    EXPECT_FALSE(CardValue("English ") == "English");
    EXPECT_TRUE(CardValue::integer(5) == "5");
    // Equal texts of different types are not identical: a file round trip must keep the type.
    EXPECT_FALSE(CardValue().identical(CardValue("")));
    EXPECT_TRUE(CardValue::integer(1).identical(CardValue::integer(1)));
    EXPECT_FALSE(CardValue::integer(1).identical(CardValue::boolean(true)));
}

TEST(CardRecord, TagIsFourNulsUntilAssignedThenBlankPadded) {
    CardRecord r;
    EXPECT_EQ(r.tag, QString(4, QChar(0)));
    r.setTag("0");
    EXPECT_EQ(r.tag, "0   ");
    r.setTag("00012");
    EXPECT_EQ(r.tag, "0001");
    EXPECT_TRUE(r.kind.isEmpty());
    EXPECT_EQ(r.endlessLoop, 0);
}

}
