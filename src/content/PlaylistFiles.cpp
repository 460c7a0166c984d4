#include "content/PlaylistFiles.h"

#include "content/PlaylistReader.h"

namespace {

QString composed(const QString& name) { return name.normalized(QString::NormalizationForm_C); }
QString folded(const QString& name) { return composed(name).toCaseFolded(); }

}

PlaylistFiles::Found PlaylistFiles::find(const QString& written) {
    if (const auto known = found_.constFind(written); known != found_.constEnd()) return *known;
    Found f;
    const QString resolved = playlist::resolvePath(written, folder_);
    const QString trimmed = playlist::resolvePath(written.trimmed(), folder_);
    if (playlist::hasDriveLetter(resolved) || playlist::hasDriveLetter(trimmed)) {
        f.kind = Found::Kind::OtherSystem;
        f.path = playlist::hasDriveLetter(resolved) ? resolved : trimmed;
        return found_[written] = f;
    }
    f.path = resolved;
    const QStringList candidates = playlist::candidatePaths(written, folder_);
    for (const QString& c : candidates)
        if (fs_.fileExists(c)) {
            f.kind = Found::Kind::Here;
            f.path = c;
            return found_[written] = f;
        }
    for (const QString& c : candidates)
        for (const bool ignoringLetterCase : {false, true})
            if (const QString match = oneMatch(c, ignoringLetterCase); !match.isEmpty()) {
                f.kind = Found::Kind::Here;
                f.path = match;
                return found_[written] = f;
            }
    return found_[written] = f;
}

QString PlaylistFiles::oneMatch(const QString& path, bool ignoringLetterCase) {
    // From the deepest folder of the path that exists as written, every way down through
    // entries that match the rest in any Unicode form (and letter case, when asked).
    QStringList rest = path.split(u'/', Qt::SkipEmptyParts);
    QStringList taken;
    QString base = path;
    while (!rest.isEmpty()) {
        taken.prepend(rest.takeLast());
        base = QLatin1Char('/') + rest.join(u'/');
        if (fs_.folderExists(base)) break;
    }
    if (taken.isEmpty()) return {};
    QStringList ways{base};
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const bool last = i + 1 == taken.size();
        const QString want = composed(taken[i]);
        QStringList next;
        for (const QString& way : ways)
            for (const QString& name : entries(way).values(want.toCaseFolded())) {
                if (!ignoringLetterCase && composed(name) != want) continue;
                const QString p = joinPath(way, name);
                if (last ? fs_.fileExists(p) : fs_.folderExists(p)) next << p;
            }
        if (next.isEmpty() || next.size() > MaxCaseMatches) return {};
        ways = next;
    }
    return ways.size() == 1 ? ways.first() : QString();
}

const QMultiHash<QString, QString>& PlaylistFiles::entries(const QString& folder) {
    if (const auto known = entries_.constFind(folder); known != entries_.constEnd()) return *known;
    QMultiHash<QString, QString>& e = entries_[folder];
    const FsListing l = fs_.listFolder(folder);
    if (l.ok)
        for (const QStringList* names : {&l.files, &l.folders})
            for (const QString& n : *names) e.insert(folded(n), n);
    return e;
}
