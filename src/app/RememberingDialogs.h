#pragma once
// The window's dialogs with what a desktop user expects on top: each kind of file dialog
// (card files, MP3 files, the chime, playlists) starts in the folder last used for that
// kind, kept across runs; until then where the program proposes (the documents or the home
// folder, the chimes folder), or the documents or home folder where that is not there.
// Every modal box and every stretch of long work is reported through onBusy, so that files
// handed over or dropped meanwhile wait until the program is idle.
#include "app/QtDialogs.h"
#include <functional>

class RememberingDialogs : public QtDialogs {
public:
    using QtDialogs::QtDialogs;

    // true when a modal box opens or long work starts, false when it ends.
    std::function<void(bool)> onBusy;
    // Long work shown elsewhere too (the task bar): true at the start, false at the end.
    std::function<void(bool)> onLongWork;
    // How far the long work has come: done of total.
    std::function<void(int, int)> onProgress;

    MsgAnswer messageBox(const MessageRequest& r) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    std::optional<QString> fileDialog(const FileDialogRequest& r) override;
    std::optional<QString> pickFolder(const QString& caption, const QString& start) override;
    std::optional<QString> pickDrive(const QString& prompt, const std::vector<VolumeChoice>& volumes) override;
    std::optional<QStringList> pickDrives(const QString& prompt, const std::vector<VolumeChoice>& volumes) override;
    std::optional<QString> pickItem(const QString& prompt, const QString& title, const QStringList& rows) override;
    void showForm(const QString& form, bool modal) override;
    void setBusy(bool busy) override;
    void progress(int done, int total) override;
    bool busy() const override { return longWork_; }

    // The request as shown: its start folder filled in from what was remembered.
    static FileDialogRequest withStartFolder(FileDialogRequest r);
    static void rememberChoice(const FileDialogRequest& r, const QString& chosen);

private:
    template <class F> auto modal(F&& f);
    bool longWork_ = false;
};
