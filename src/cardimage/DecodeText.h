#pragma once
// Helpers of the settings-file readers: hex digits, lines shown in messages, and a problem
// list that stops growing after a few entries.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace imagedecode {

inline bool isHexDigit(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}
inline int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return ch - 'a' + 10;
}
inline QString hex2(unsigned v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }
inline QString hex4(unsigned v) { return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper(); }
inline QString ref4(unsigned v) { return QStringLiteral("0x") + hex4(v); }

class Problems {
public:
    static constexpr int Shown = 20;
    explicit Problems(QStringList& out) : out_(out) {}
    void add(const QString& p) {
        ++count_;
        if (count_ <= Shown) out_ << p;
    }
    void finish() {
        if (count_ > Shown) out_ << QStringLiteral("... and %1 more problems").arg(count_ - Shown);
    }

private:
    QStringList& out_;
    int count_ = 0;
};

}  // namespace imagedecode
