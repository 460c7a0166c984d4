#include "cardfile/OldCardReader.h"

#include "model/RecordKinds.h"

#include <QRegularExpression>

CardFileReader::Status OldCardReader::next(CardRecord& r) {
    CardRecord old;
    const CardFileReader::Status s = reader_.next(old);
    if (s == CardFileReader::Status::Record) r = convert(old);
    return s;
}

CardRecord OldCardReader::convert(const CardRecord& old) {
    CardRecord r = old;  // kind, name, group, value, endlessLoop and loudVolume as they are
    // The second attribute of a GPS trigger is its hemisphere (East); every item cancels.
    if (r.kind != records::kGpsTrigger) r.cancelOnInt = -1;
    r.tag = QLatin1Char(' ') + old.tag;
    return r;
}

std::optional<QString> OldCardReader::keptPath(const QString& value) {
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = value.split(separators);
    const QStringList kept = parts.size() >= 3 ? parts.mid(parts.size() - 2) : parts.mid(parts.size() - 1);
    for (const QString& part : kept)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") || part.contains(QChar(u'\0')))
            return std::nullopt;
    return kept.join(u'/');
}
