#include "content/FolderImport.h"

#include "content/MusicControls.h"
#include "content/PlaylistReader.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QCollator>
#include <algorithm>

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
    QStringList files;
    for (const QString& f : mp3Names(listing.files))
        if (x_.fs.fileExists(joinPath(d, f))) files << f;  // ordinary files only
    if (files.isEmpty()) {
        x_.dialogs.message(QStringLiteral("Folder contains no MP3 files"), MsgIcon::Exclamation);
        ImportedList::selectLastRows(x_);
        return;
    }
    ImportedList list(x_, listName);
    ImportWork work(x_.dialogs, int(files.size()));
    for (const QString& f : files) {
        const QString p = joinPath(d, f);
        QString n = list.tagTitle(p);
        if (n.isEmpty()) n = f.left(f.toLower().indexOf(QLatin1String(".mp3")));
        QString why;
        if (!list.addTrack(playlist::cutName(n), p, &why)) {
            work.end();
            x_.dialogs.message(QStringLiteral("The import of the folder %1 stopped at the file %2: %3.  "
                                              "The tracks before it were added.").arg(d, f, why),
                               MsgIcon::Exclamation);
            list.reportSkipped();
            return;
        }
        work.fileDone();
    }
    work.end();
    list.selectLast();
    list.reportSkipped();
}
