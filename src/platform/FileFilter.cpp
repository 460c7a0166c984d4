#include "platform/FileFilter.h"
#include <QRegularExpression>

namespace filefilter {

std::vector<std::pair<QString, QString>> parse(const QString& filter) {
    std::vector<std::pair<QString, QString>> out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], parts[i + 1]);
    return out;
}

QStringList dialogFilters(const QString& filter) {
    static const QRegularExpression trailingParens(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList out;
    for (const auto& [desc, patterns] : parse(filter)) {
        QStringList pats;
        for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty()) pats << p.trimmed();
        const QString shown = QStringLiteral("(%1)").arg(pats.join(QLatin1Char(' ')));
        if (desc.trimmed().endsWith(shown)) out << desc.trimmed();
        else out << QStringLiteral("%1 %2").arg(QString(desc).remove(trailingParens).trimmed(), shown).trimmed();
    }
    return out;
}

bool matches(const QString& fileName, const QString& patterns) {
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch()) return true;
    }
    return false;
}

}
