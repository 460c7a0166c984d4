#include "content/MediaFile.h"
#include "platform/Dialogs.h"

namespace mediafile {

std::optional<QString> choose(Dialogs& dialogs) {
    FileDialogRequest r;
    r.filter = QStringLiteral("MP3 files (*.mp3)|*.mp3");
    r.filterIndex = 1;
    r.fileMustExist = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    return dialogs.fileDialog(r);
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
