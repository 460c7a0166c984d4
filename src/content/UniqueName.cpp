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

// The scan of the rows starts again from the first row after every change, so the
// result is the first name of the sequence candidate, "01 candidate", "02 candidate", ...
// that no row holds: a lookup per name of the sequence gives the same result.
QString uniqueName(const QString& candidate, const std::function<bool(const QString&)>& taken,
                   const std::function<void(const QString&)>& onChange) {
    QString name = candidate;
    for (int n = 1; taken(name); ++n) {
        name = nextCandidate(name, n);
        if (onChange) onChange(name);
    }
    return name;
}

}

QString makeUniqueName(const QString& candidate, const QStringList& rows,
                       const std::function<void(const QString&)>& onChange) {
    const QSet<QString> taken(rows.begin(), rows.end());
    return uniqueName(candidate, [&](const QString& s) { return taken.contains(s); }, onChange);
}

QString makeUniqueName(const QString& candidate, const ListBox& list,
                       const std::function<void(const QString&)>& onChange) {
    return uniqueName(candidate, [&](const QString& s) { return list.contains(s); }, onChange);
}

void UniqueNamer::forget() { reached_.clear(); }

void UniqueNamer::watch(ListBox& list) {
    if (list_ == &list && watch_.active()) return;
    forget();
    list_ = &list;
    // A row that goes, or takes another text, may free a name counted as taken.
    watch_ = list.listen([this](ControlEvent e, int) {
        if (e == ControlEvent::RowRemoved || e == ControlEvent::RowChanged || e == ControlEvent::RowsReset) forget();
    });
}

QString UniqueNamer::unique(const QString& candidate, ListBox& list, const std::function<void(const QString&)>& onChange) {
    watch(list);
    if (!list.contains(candidate)) return candidate;
    auto it = reached_.find(candidate);
    Reached r = it != reached_.end() ? *it : Reached{0, candidate};
    while (list.contains(r.name)) {
        ++r.n;
        r.name = nextCandidate(r.name, r.n);
    }
    reached_.insert(candidate, r);
    if (onChange) onChange(r.name);
    return r.name;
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
