#pragma once
#include <QString>
#include <cstdint>

// A tagged value: empty, a 16-bit signed integer, a text or a boolean.
// It keeps its type, so a value read from a card file is written back the same way.
class CardValue {
public:
    enum class Type : uint16_t { Empty = 0, Integer = 2, Text = 8, Boolean = 11 };

    CardValue() = default;
    CardValue(const QString& text) : type_(Type::Text), text_(text) {}
    CardValue(const char* text) : type_(Type::Text), text_(QString::fromUtf8(text)) {}
    static CardValue integer(int16_t v) { CardValue c; c.type_ = Type::Integer; c.int_ = v; return c; }
    static CardValue boolean(bool b) { CardValue c; c.type_ = Type::Boolean; c.int_ = b ? -1 : 0; return c; }
    static CardValue empty() { return CardValue(); }

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isText() const { return type_ == Type::Text; }

    // Conversions: an empty value is ""; a boolean is "True"/"False"; a number its decimal text.
    QString toText() const;
    // A number is true when not 0; a text is true when it reads as a non-zero number or "True".
    bool toBool() const;
    // Text of digits (blanks around them ignored); a boolean is -1 or 0; anything else 0.
    // ok tells whether the value could be read as a number.
    int toInt(bool* ok = nullptr) const;
    int16_t rawInt() const { return int_; }

    // Text comparison, exact and case-sensitive; an empty value equals "".
    bool operator==(const QString& s) const { return type_ == Type::Text ? text_ == s : toText() == s; }
    bool operator==(const char* s) const { return toText() == QString::fromUtf8(s); }
    bool operator!=(const QString& s) const { return !(*this == s); }
    bool operator!=(const char* s) const { return !(*this == s); }
    // Two values compare by their text.
    bool operator==(const CardValue& o) const { return toText() == o.toText(); }
    bool operator!=(const CardValue& o) const { return !(*this == o); }
    // Same type and same payload (used to check that a file round trip keeps types).
    bool identical(const CardValue& o) const;

private:
    Type type_ = Type::Empty;
    int16_t int_ = 0;
    QString text_;
};
