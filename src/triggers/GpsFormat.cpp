#include "triggers/GpsFormat.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace gpsformat {

namespace {
const QRegularExpression& numberPattern() {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d*)(?:\\.(\\d*))?\\s*$"));
    return re;
}

// Adds one to a text of decimal digits.
QString incremented(QString digits) {
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}
}  // namespace

bool isNumber(const QString& text) {
    const auto m = numberPattern().match(text);
    return m.hasMatch() && (!m.captured(1).isEmpty() || !m.captured(2).isEmpty());
}

std::optional<QString> fixed(const QString& text, int intDigits, int decimals) {
    if (text.isEmpty()) return QString();
    if (!isNumber(text)) return std::nullopt;
    const auto m = numberPattern().match(text);
    const QString whole = m.captured(1);
    const QString fraction = m.captured(2).leftJustified(decimals + 1, QLatin1Char('0'));
    // Rounded on the decimal digits themselves, so 2.0005 gives 2.001 as written.
    QString digits = whole + fraction.left(decimals);
    if (fraction[decimals] >= QLatin1Char('5')) digits = incremented(digits);
    QString before = digits.left(digits.size() - decimals);
    while (before.size() > 1 && before[0] == QLatin1Char('0')) before.remove(0, 1);
    before = before.rightJustified(intDigits, QLatin1Char('0'));
    if (decimals == 0) return before;
    return before + QLatin1Char('.') + digits.right(decimals);
}

std::optional<QString> field(const QString& text, const Field& f) {
    if (text.isEmpty()) return std::nullopt;
    auto out = fixed(text, f.intDigits, f.decimals);
    if (out && out->size() > f.width) return std::nullopt;
    return out;
}

bool inPattern(const QString& text, const Field& f) {
    if (text.size() != f.width) return false;
    for (int i = 0; i < f.width; ++i) {
        const bool point = f.decimals > 0 && i == f.intDigits;
        if (point ? text[i] != QLatin1Char('.') : (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))) return false;
    }
    return true;
}

bool isPosition(const QString& position) {
    if (position.size() != kPositionLength) return false;
    const auto parts = splitPosition(position);
    for (size_t i = 0; i < kFields.size(); ++i)
        if (!inPattern(parts[i], kFields[i])) return false;
    return true;
}

std::array<QString, 4> splitPosition(const QString& position) {
    std::array<QString, 4> parts;
    for (size_t i = 0; i < kFields.size(); ++i) parts[i] = position.mid(kFields[i].from, kFields[i].width);
    return parts;
}

std::optional<QString> distanceTag(const QString& text) {
    if (!isNumber(text)) return std::nullopt;
    bool ok = false;
    const float miles = text.trimmed().toFloat(&ok);
    if (!ok) return std::nullopt;
    const float doubled = miles * 2.0f;
    const float radius = std::floor(doubled + 0.5f);
    if (radius < 1.0f || doubled > float(kMaxRadius)) return std::nullopt;
    return QString::number(int(radius)).rightJustified(3, QLatin1Char('0'));
}

QString shownDistance(const QString& tag) {
    // The leading number of the tag, as the tag is read everywhere else.
    static const QRegularExpression lead(QStringLiteral("^\\s*(\\d{1,9})"));
    const auto m = lead.match(tag);
    const float half = m.hasMatch() ? float(m.captured(1).toLongLong()) / 2.0f : 0.0f;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, half, std::chars_format::fixed);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

}  // namespace gpsformat
