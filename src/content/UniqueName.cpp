#include "content/UniqueName.h"

#include <QSet>

namespace {

QString nextCandidate(const QString& candidate, int n) {
    if (n == 1) return QStringLiteral("01 ") + candidate;
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + candidate.mid(2);
}

}

QString makeUniqueName(const QString& candidate, const QStringList& rows,
                       const std::function<void(const QString&)>& onChange) {
    // The scan restarts from the first row after every change, so the result is the
    // first candidate of the sequence that no row holds. A plain scan answers the
    // usual case (no clash); a set keeps long runs of clashes linear.
    if (!rows.contains(candidate)) return candidate;
    const QSet<QString> taken(rows.begin(), rows.end());
    QString name = candidate;
    for (int n = 1; taken.contains(name); ++n) {
        name = nextCandidate(name, n);
        if (onChange) onChange(name);
    }
    return name;
}

QString megabytesText(int64_t bytes, const QLocale& locale) {
    // Tenths of a megabyte, rounded half away from zero.
    const bool negative = bytes < 0;
    const uint64_t magnitude = negative ? uint64_t(-(bytes + 1)) + 1 : uint64_t(bytes);
    const uint64_t tenths = (magnitude + 50000) / 100000;
    QString s = QString::number(tenths / 10) + locale.decimalPoint() + QString::number(tenths % 10);
    if (negative && tenths != 0) s.prepend(locale.negativeSign());
    return s;
}

QString sizeText(int64_t bytes, const QLocale& locale) {
    return megabytesText(bytes, locale) + QStringLiteral(" MB");
}
