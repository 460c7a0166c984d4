#include "platform/ScriptedDialogs.h"

MsgAnswer ScriptedDialogs::messageBox(const MessageRequest& r) {
    MsgAnswer a = r.defaultButton;
    if (!answers.empty()) { a = answers.front(); answers.pop_front(); }
    if (r.buttons == MsgButtons::Ok) a = MsgAnswer::Ok;
    messages.push_back({r, a});
    return a;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    prompts.push_back({prompt, title, proposed});
    if (inputs.empty()) return QString();
    QString s = inputs.front();
    inputs.pop_front();
    return s;
}

std::optional<QString> ScriptedDialogs::fileDialog(const FileDialogRequest& r) {
    fileRequests.push_back(r);
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<QString> ScriptedDialogs::pickFolder(const QString& caption, const QString&) {
    folderCaptions << caption;
    if (folders.empty()) return std::nullopt;
    auto f = folders.front();
    folders.pop_front();
    return f;
}

std::optional<QString> ScriptedDialogs::pickDrive(const QString& prompt) {
    drivePrompts << prompt;
    if (drives.empty()) return std::nullopt;
    auto d = drives.front();
    drives.pop_front();
    return d;
}
