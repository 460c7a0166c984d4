#pragma once
// Dialogs answered from a script: answers go in, every message comes out with its
// exact text, icon and title. Used by the tests and by the command line.
#include "platform/Dialogs.h"
#include <QStringList>
#include <deque>
#include <vector>

class ScriptedDialogs : public Dialogs {
public:
    struct Shown { MessageRequest request; MsgAnswer answer; };
    struct Prompt { QString prompt, title, proposed; };

    // Queued answers. A message box without a queued answer gets its default button.
    std::deque<MsgAnswer> answers;
    std::deque<QString> inputs;                       // text prompt answers ("" = cancel)
    std::deque<std::optional<QString>> files;         // file dialog results
    std::deque<std::optional<QString>> folders;
    std::deque<std::optional<QString>> drives;
    // Several drives picked at once; while none is queued, a picker takes one of drives.
    std::deque<std::optional<QStringList>> driveSets;
    std::deque<std::optional<QString>> items;         // list choices (nullopt = cancel)

    std::vector<Shown> messages;
    std::vector<Prompt> prompts;
    std::vector<FileDialogRequest> fileRequests;
    QStringList folderCaptions, drivePrompts;
    std::vector<std::vector<VolumeChoice>> driveRows;  // the rows of each drive picker shown
    std::vector<Prompt> itemPrompts;                  // of each list choice (proposed unused)
    std::vector<QStringList> itemRows;                // the rows of each list choice shown
    QStringList formsShown, formsHidden;
    int beeps = 0;

    MsgAnswer messageBox(const MessageRequest& r) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    void beep() override { ++beeps; }
    std::optional<QString> fileDialog(const FileDialogRequest& r) override;
    std::optional<QString> pickFolder(const QString& caption, const QString& start) override;
    std::optional<QString> pickDrive(const QString& prompt, const std::vector<VolumeChoice>& volumes) override;
    std::optional<QStringList> pickDrives(const QString& prompt, const std::vector<VolumeChoice>& volumes) override;
    std::optional<QString> pickItem(const QString& prompt, const QString& title, const QStringList& rows) override;
    void showForm(const QString& form, bool) override { formsShown << form; }
    void hideForm(const QString& form) override { formsHidden << form; }

    QString lastText() const { return messages.empty() ? QString() : messages.back().request.text; }
};
