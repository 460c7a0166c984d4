#include "triggers/GpxPosition.h"
#include "triggers/GpsFormat.h"

#include <QRegularExpression>

namespace gpxposition {

namespace {

// The digits times 60, exactly, as digits (two more than given).
QString times60(const QString& digits) {
    QString out(digits.size() + 2, QLatin1Char('0'));
    int carry = 0;
    for (int i = int(digits.size()) - 1, o = int(out.size()) - 1; o >= 0; --i, --o) {
        const int d = i >= 0 ? digits[i].unicode() - '0' : 0;
        const int v = d * 60 + carry;
        out[o] = QChar(char16_t('0' + v % 10));
        carry = v / 10;
    }
    return out;
}

constexpr int kMilliPerDegree = 60000;  // thousandths of a minute

}  // namespace

Angle fromDecimal(const QString& text, int maxDegrees) {
    static const QRegularExpression decimal(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    Angle a;
    const auto m = decimal.match(text);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0)) return a;
    a.negative = m.captured(1) == QLatin1String("-");
    QString whole = m.captured(2);
    while (whole.size() > 1 && whole[0] == QLatin1Char('0')) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    const QString fraction = m.captured(3);
    const bool fractionZero = !fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const int limitDigits = int(QString::number(maxDegrees).size());
    if (whole.size() > limitDigits || whole.toInt() > maxDegrees || (whole.toInt() == maxDegrees && !fractionZero)) {
        a.status = Angle::Status::OutOfRange;
        return a;
    }
    int degrees = whole.toInt();
    // The fraction of a degree in minutes, with as many decimals as the fraction has.
    QString minutes = QStringLiteral("0");
    if (!fraction.isEmpty()) {
        const QString product = times60(fraction);
        minutes = product.left(product.size() - fraction.size()) + QLatin1Char('.') + product.right(fraction.size());
    }
    QString rounded = *gpsformat::fixed(minutes, gpsformat::kLatMinutes.intDigits, gpsformat::kLatMinutes.decimals);
    if (rounded == QLatin1String("60.000")) {
        ++degrees;
        rounded = QStringLiteral("00.000");
    }
    a.degrees = QString::number(degrees).rightJustified(gpsformat::kLatDegrees.width, QLatin1Char('0'));
    a.minutes = rounded;
    a.status = Angle::Status::Ok;
    return a;
}

std::optional<QString> toDecimal(const QString& degrees, const QString& minutes, bool negative, int maxDegrees) {
    if (!gpsformat::inPattern(degrees, gpsformat::kLatDegrees) || !gpsformat::inPattern(minutes, gpsformat::kLatMinutes))
        return std::nullopt;
    const qint64 milli = degrees.toLongLong() * kMilliPerDegree + minutes.left(2).toLongLong() * 1000 + minutes.mid(3).toLongLong();
    if (milli > qint64(maxDegrees) * kMilliPerDegree) return std::nullopt;
    constexpr qint64 kScale = 1000000000;  // nine decimals
    const qint64 scaled = (milli * kScale * 2 + kMilliPerDegree) / (2 * kMilliPerDegree);  // halves upward
    return (negative ? QStringLiteral("-") : QString()) + QString::number(scaled / kScale) + QLatin1Char('.') +
           QString::number(scaled % kScale).rightJustified(9, QLatin1Char('0'));
}

}  // namespace gpxposition
