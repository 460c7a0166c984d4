#include "content/MediaFile.h"
#include "platform/Dialogs.h"
#include "platform/TagReader.h"

namespace mediafile {

std::optional<QString> choose(Dialogs& dialogs, const QString& startDir) {
    FileDialogRequest r;
    r.initialDir = startDir;
    r.folderKind = QStringLiteral("mp3");
    r.filter = QStringLiteral("MP3 files (*.mp3)|*.mp3");
    r.filterIndex = 1;
    r.fileMustExist = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    return dialogs.fileDialog(r);
}

QString notMp3Message(const QString& path) {
    return QStringLiteral("The file %1 is not an MP3 file.  The player can play only MP3 files (MPEG audio Layer III).").arg(path);
}

QString skippedFilesMessage(const QStringList& paths) {
    return QStringLiteral("These files were skipped because they are not MP3 files or cannot be found:\r\n") +
           paths.join(QStringLiteral("\r\n"));
}

bool acceptMp3(Dialogs& dialogs, TagReader& tags, const QString& path) {
    // A pipe or a device is no file the player could play, and card creation could never
    // finish copying it.
    const Mp3Probe::Kind kind = tags.probe(path).kind;
    if (kind != Mp3Probe::Kind::NotMpeg && kind != Mp3Probe::Kind::NotAFile) return true;
    dialogs.message(notMp3Message(path), MsgIcon::Exclamation);
    return false;
}

void assign(std::vector<CardRecord>& items, bool fileShown, const QString& kind,
            const QString& name, const QString& group, const QString& path) {
    const CardValue value(path);
    if (fileShown) {
        for (CardRecord& item : items)
            if (item.kind == kind && item.name == name && item.group == group) item.value = value;
        return;
    }
    CardRecord item;
    item.kind = CardValue(kind);
    item.name = CardValue(name);
    item.group = CardValue(group);
    item.value = value;
    item.endlessLoop = 0;
    item.cancelOnInt = -1;
    item.loudVolume = 0;
    items.push_back(item);
}

}
