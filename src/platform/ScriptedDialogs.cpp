#include "platform/ScriptedDialogs.h"

// GCC 12 reports a moved std::optional<QString> as maybe uninitialized; it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {
// The next scripted answer, or the fallback when none is queued.
template <class T>
T takeFront(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T next = std::move(queue.front());
    queue.pop_front();
    return next;
}
}

MsgAnswer ScriptedDialogs::messageBox(const MessageRequest& r) {
    MsgAnswer a = takeFront(answers, r.defaultButton);
    if (r.buttons == MsgButtons::Ok) a = MsgAnswer::Ok;
    // A question without a Save button cannot be answered Save: it stays unanswered (No).
    if (a == MsgAnswer::Save && r.saveText.isEmpty()) a = MsgAnswer::No;
    messages.push_back({r, a});
    return a;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    prompts.push_back({prompt, title, proposed});
    return takeFront(inputs, QString());
}

std::optional<QString> ScriptedDialogs::fileDialog(const FileDialogRequest& r) {
    fileRequests.push_back(r);
    return takeFront(files, std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::pickFolder(const QString& caption, const QString&) {
    folderCaptions << caption;
    return takeFront(folders, std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::pickDrive(const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    drivePrompts << prompt;
    driveRows.push_back(volumes);
    return takeFront(drives, std::optional<QString>());
}

std::optional<QStringList> ScriptedDialogs::pickDrives(const QString& prompt, const std::vector<VolumeChoice>& volumes) {
    if (driveSets.empty()) return Dialogs::pickDrives(prompt, volumes);
    drivePrompts << prompt;
    driveRows.push_back(volumes);
    return takeFront(driveSets, std::optional<QStringList>());
}

std::optional<QString> ScriptedDialogs::pickItem(const QString& prompt, const QString& title, const QStringList& rows) {
    itemPrompts.push_back({prompt, title, QString()});
    itemRows.push_back(rows);
    return takeFront(items, std::optional<QString>());
}
