#include "app/RememberingDialogs.h"
#include "app/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString settingsKey(const QString& kind) { return QStringLiteral("folders/") + kind; }
}

template <class F> auto RememberingDialogs::modal(F&& f) {
    struct Guard {
        RememberingDialogs* d;
        explicit Guard(RememberingDialogs* self) : d(self) { if (d->onBusy) d->onBusy(true); }
        ~Guard() { if (d->onBusy) d->onBusy(false); }
    } guard(this);
    return f();
}

MsgAnswer RememberingDialogs::messageBox(const MessageRequest& r) {
    return modal([&] { return QtDialogs::messageBox(r); });
}

QString RememberingDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    return modal([&] { return QtDialogs::inputBox(prompt, title, proposed); });
}

std::optional<QString> RememberingDialogs::pickFolder(const QString& caption, const QString& start) {
    return modal([&] { return QtDialogs::pickFolder(caption, start); });
}

std::optional<QString> RememberingDialogs::pickItem(const QString& prompt, const QString& title, const QStringList& rows) {
    return modal([&] { return QtDialogs::pickItem(prompt, title, rows); });
}

std::optional<QString> RememberingDialogs::pickDrive(const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    return modal([&] { return QtDialogs::pickDrive(prompt, volumes); });
}

std::optional<QStringList> RememberingDialogs::pickDrives(const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    return modal([&] { return QtDialogs::pickDrives(prompt, volumes); });
}

void RememberingDialogs::showForm(const QString& form, bool isModal) {
    if (!isModal) {
        QtDialogs::showForm(form, false);
        return;
    }
    modal([&] { QtDialogs::showForm(form, true); return 0; });
}

void RememberingDialogs::setBusy(bool busy) {
    if (busy == longWork_) return;  // pairs only
    longWork_ = busy;
    QtDialogs::setBusy(busy);
    if (onBusy) onBusy(busy);
    if (onLongWork) onLongWork(busy);
}

void RememberingDialogs::progress(int done, int total) {
    if (longWork_ && onProgress && total > 0) onProgress(done, total);
}

FileDialogRequest RememberingDialogs::withStartFolder(FileDialogRequest r) {
    const QString& kind = r.folderKind;
    if (kind.isEmpty()) return r;
    if (QFileInfo(r.fileName).isAbsolute()) return r;  // the dialog opens at the file last used
    const QString remembered = desktop::settings()->value(settingsKey(kind)).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) {
        r.initialDir = remembered;
    } else if (r.initialDir.isEmpty() || !QFileInfo(r.initialDir).isDir()) {
        // A folder proposed that is not there (no chimes installed, a removed documents
        // folder): the documents folder, else the home folder.
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        r.initialDir = !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
    }
    return r;
}

void RememberingDialogs::rememberChoice(const FileDialogRequest& r, const QString& chosen) {
    const QString& kind = r.folderKind;
    if (kind.isEmpty() || chosen.isEmpty()) return;
    auto s = desktop::settings();
    s->setValue(settingsKey(kind), QFileInfo(chosen).absolutePath());
    s->sync();
}

std::optional<QString> RememberingDialogs::fileDialog(const FileDialogRequest& r) {
    const FileDialogRequest shown = withStartFolder(r);
    auto chosen = modal([&] { return QtDialogs::fileDialog(shown); });
    if (chosen) rememberChoice(r, *chosen);
    return chosen;
}
