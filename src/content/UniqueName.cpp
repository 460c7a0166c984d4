#include "content/UniqueName.h"

#include <QSet>

namespace {

QString nextCandidate(const QString& candidate, int n) {
    if (n == 1) return QStringLiteral("01 ") + candidate;
    QString number = QString::number(n);
    if (n < 10) number.prepend(QLatin1Char('0'));
    number.append(QStringView(candidate).mid(2));
    return number;
}

}

QString makeUniqueName(const QString& candidate, const QStringList& rows,
                       const std::function<void(const QString&)>& onChange) {
    // The scan restarts from the first row after every change, so the result is the
    // first name of the sequence candidate, "01 candidate", "02 candidate", ... that no
    // row holds. A plain scan answers the usual case (no clash). Every numbered name
    // ends with a blank and the candidate, so only such rows are kept for the lookups.
    if (!rows.contains(candidate)) return candidate;
    const QString tail = QLatin1Char(' ') + candidate;
    QSet<QString> taken;
    for (const QString& row : rows)
        if (row.size() >= tail.size() + 2 && row.endsWith(tail)) taken.insert(row);
    QString name = nextCandidate(candidate, 1);
    if (onChange) onChange(name);
    for (int n = 2; taken.contains(name); ++n) {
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
