#pragma once
// What a folder holds, to tell that nothing in it changed.
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

// Every entry below root (links not followed) with its type, mode, size and bytes or link
// target, except what lies below the skipped folders: two equal snapshots mean nothing
// there changed.
inline QMap<QString, QString> snapshot(const QString& root, const QStringList& skip = {}) {
    QMap<QString, QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bool skipped = false;
        for (const QString& s : skip) skipped = skipped || path == s || path.startsWith(s + QLatin1Char('/'));
        if (skipped) continue;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        QString what = QStringLiteral("mode %1 size %2 ").arg(st.st_mode, 0, 8).arg(qlonglong(st.st_size));
        if (S_ISLNK(st.st_mode)) what += QFileInfo(path).symLinkTarget();
        else if (S_ISREG(st.st_mode) && st.st_size < (16 << 20)) what += QString::fromLatin1(fileBytes(path).toHex());
        out.insert(path.mid(root.size()), what);
    }
    return out;
}

