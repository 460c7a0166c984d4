#include "content/PlaylistImport.h"

#include "content/MusicControls.h"
#include "content/PlaylistFiles.h"
#include "content/PlaylistReader.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QFileInfo>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

PlaylistImport::PlaylistImport(MusicImportParts parts) : x_(parts) {
    x_.m.buttAddMuItunesPlaylist.onClick = [this] { buttAddMuItunesPlaylist_Click(); };
}

const QString& PlaylistImport::dialogFilter() {
    static const QString filter =
        QStringLiteral("TXT files (*.txt)|*.txt|M3U files (*.M3U)|*.m3u|M3U8 files (*.m3u8)|*.m3u8");
    return filter;
}

void PlaylistImport::buttAddMuItunesPlaylist_Click() {
    x_.p.changed = true;
    FileDialogRequest r;
    r.title = QStringLiteral("Select folder containing Exported Playlist");
    r.filter = dialogFilter();
    r.filterIndex = 1;
    r.initialDir = x_.p.startDir;
    r.folderKind = QStringLiteral("playlist");
    r.fileMustExist = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    const std::optional<QString> chosen = x_.dialogs.fileDialog(r);
    if (!chosen || chosen->isEmpty()) return;
    importFile(*chosen);
}

bool PlaylistImport::checkRecord(const QString& n, const QString& p, ImportWork& work) {
    auto skip = [&](const QString& text, const QString& title) {
        work.message(text, MsgIcon::Information, MsgButtons::Ok, title);
        return false;
    };
    if (p.isEmpty() && !n.isEmpty())
        return skip(QStringLiteral("File location missing, track not added.") + kCrLf + QStringLiteral("Track name: ") + n,
                    QStringLiteral("File location missing"));
    if (!p.isEmpty() && n.isEmpty())
        return skip(QStringLiteral("Track name missing, track not added.") + kCrLf + QStringLiteral("File name: ") + p,
                    QStringLiteral("Track name missing"));
    if (p.isEmpty())
        return skip(QStringLiteral("Both Track Name and File Location missing, track not added."),
                    QStringLiteral("Track Name and File location missing"));
    return true;
}

void PlaylistImport::stopped(const QString& path, int line, const QString& why, bool listMade) {
    const QString where = QStringLiteral("The import of the playlist %1 stopped at line %2: %3.").arg(path, QString::number(line), why);
    x_.dialogs.message(where + (listMade ? QStringLiteral("  The tracks before that line were added.")
                                         : QStringLiteral("  No music list was made.")),
                       MsgIcon::Exclamation);
}

void PlaylistImport::importFile(const QString& path) {
    const QFileInfo info(path);
    const std::optional<QString> listName = playlist::listNameOf(info.fileName());
    if (!listName) {
        x_.dialogs.message(QStringLiteral("The file %1 was not imported: a playlist's name ends in .txt, .m3u or .m3u8.")
                               .arg(path), MsgIcon::Exclamation);
        return;
    }
    QByteArray bytes;
    if (const FsStatus s = x_.fs.readFile(path, bytes, MaxBytes); !s) {
        x_.dialogs.message(QStringLiteral("The playlist %1 could not be read: %2.").arg(path, s.error), MsgIcon::Exclamation);
        return;
    }
    PlaylistFiles files(x_.fs, info.absolutePath());
    const playlist::Result read = playlist::read(bytes, info.absolutePath(), [&](const QString& written) {
        return files.find(written).kind == PlaylistFiles::Found::Kind::Here;
    });
    if (read.kind == playlist::Kind::Invalid) {
        if (read.stopped()) stopped(path, read.stopLine, read.why, false);
        else x_.dialogs.message(QStringLiteral("Invalid playlist format, cannot open"), MsgIcon::Exclamation);
        return;
    }
    ImportedList list(x_, *listName);
    {
        ImportWork work(x_.dialogs, int(read.entries.size()));
        for (const playlist::Entry& e : read.entries) {
            addEntry(e, files, list, work);
            work.fileDone();
        }
    }
    list.end(!read.stopped());  // the totals are right while a message is shown
    if (read.stopped()) stopped(path, read.stopLine, read.why, true);
    list.report();
}

void PlaylistImport::addEntry(const playlist::Entry& e, PlaylistFiles& files, ImportedList& list, ImportWork& work) {
    PlaylistFiles::Found found;
    if (!e.written.isEmpty()) found = files.find(e.written);
    const bool here = found.kind == PlaylistFiles::Found::Kind::Here;
    QString name = e.name;
    if (e.nameFromFile)
        name = list.trackName(found.path, here ? playlist::nameFromPath(found.path, false) : playlist::nameFromPath(found.path));
    if (!checkRecord(name, e.written, work)) return;
    // The type is told by the path's end, the blanks around a written path not counted.
    const QString typed = here ? found.path : e.written.trimmed();
    if (typed.right(3).toLower() != QLatin1String("mp3")) {
        list.skip(e.written);
        return;
    }
    list.addTrack(name, found.path, e.written);
}
