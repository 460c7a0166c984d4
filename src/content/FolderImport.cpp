#include "content/FolderImport.h"

#include "content/MediaFile.h"
#include "content/MusicControls.h"
#include "content/PlaylistReader.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QCollator>
#include <QSet>
#include <algorithm>
#include <vector>

namespace {

// Natural order needs a real collation; the C locale compares code points only.
QCollator naturalCollator() {
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

}

FolderImport::FolderImport(MusicImportParts parts) : x_(parts) {
    x_.m.buttAddMuListDir.onClick = [this] { buttAddMuListDir_Click(); };
}

QStringList FolderImport::mp3Names(const QStringList& names) {
    QStringList mp3;
    for (const QString& n : names)
        if (n.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) mp3 << n;
    const QCollator collator = naturalCollator();
    std::sort(mp3.begin(), mp3.end(), [&](const QString& a, const QString& b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;  // names equal to the collation keep one fixed order
    });
    return mp3;
}

void FolderImport::buttAddMuListDir_Click() {
    x_.p.changed = true;
    const std::optional<QString> chosen =
        x_.dialogs.pickFolder(QStringLiteral("Select folder containing MP3 files"), x_.p.lastMusicFolder.toText());
    if (!chosen || chosen->isEmpty()) return;
    importFolder(*chosen);
}

void FolderImport::importFolder(const QString& chosen) {
    // The folder picker gives paths of this system: "/" separates, "\\" is part of a name.
    QString d = chosen;
    while (d.size() > 1 && d.endsWith(u'/')) d.chop(1);
    x_.p.lastMusicFolder = CardValue(d);
    const QString listName = d.mid(d.lastIndexOf(u'/') + 1);

    const FsListing listing = x_.fs.listFolder(d);
    if (!listing.ok) {
        x_.dialogs.message(QStringLiteral("The folder %1 could not be read: %2.").arg(d, listing.error), MsgIcon::Exclamation);
        return;
    }
    // Ordinary files only; a name of another kind (a dangling link, a named pipe, a name
    // that is not valid UTF-8 and so cannot be opened by its text) is named as skipped.
    // A name the listing saw is a regular file is not looked at again here: the tag reader
    // refuses it when it opens it, should it have become something else since.
    const QStringList names = mp3Names(listing.files + listing.undecodable);
    const QSet<QString> regular(listing.regular.begin(), listing.regular.end());
    std::vector<bool> ordinary;
    QStringList others;
    for (const QString& f : names) {
        ordinary.push_back(regular.contains(f) || x_.fs.fileExists(joinPath(d, f)));
        if (!ordinary.back()) others << joinPath(d, f);
    }
    const int files = int(names.size() - others.size());
    if (files == 0) {
        x_.dialogs.message(QStringLiteral("Folder contains no MP3 files"), MsgIcon::Exclamation);
        ImportedList::selectLastRows(x_);
        if (!others.isEmpty()) x_.dialogs.message(mediafile::skippedFilesMessage(others), MsgIcon::Exclamation);
        return;
    }
    ImportedList list(x_, listName);
    {
        ImportWork work(x_.dialogs, files);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& f = names[i];
            const QString p = joinPath(d, f);
            if (!ordinary[size_t(i)]) {
                list.skip(p);
                continue;
            }
            list.addFile(p, f.left(f.toLower().indexOf(QLatin1String(".mp3"))));
            work.fileDone();
        }
    }
    list.finish(true);
}
