#pragma once
// Dialogs of an operator script: every message, prompt, dialog, beep and window of the
// program is printed as one line, in order; questions take the answers the script queued
// and stop the run when none of their kind is queued (no guessed answers).
#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <stdexcept>

// Thrown out of a handler when the run cannot go on; exit status and why.
struct ScriptStop {
    int status;
    QString why;
};

class ScriptDialogs : public Dialogs {
public:
    enum class PickKind { File, Folder, Drive, Item, Cancel, Drives };
    struct Pick { PickKind kind; QString path; QStringList paths = {}; };  // paths: Drives

    explicit ScriptDialogs(std::function<void(const QString&)> print) : print_(std::move(print)) {}

    void queueAnswer(MsgAnswer a) { answers_.push_back(a); }
    void queueText(const QString& t) { texts_.push_back(t); }
    void queuePick(PickKind kind, const QString& path = {}) { picks_.push_back({kind, path}); }
    // Several drives checked at once in the drive picker.
    void queueDrives(const QStringList& paths) { picks_.push_back({PickKind::Drives, {}, paths}); }
    // The answers no dialog took, one script line each ("answer yes").
    QStringList unusedAnswers() const;

    // The program's own windows shown now, and the modal one among them.
    const QStringList& shownForms() const { return shown_; }
    const QString& modalForm() const { return modal_; }

    MsgAnswer messageBox(const MessageRequest& r) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    void beep() override;
    std::optional<QString> fileDialog(const FileDialogRequest& r) override;
    std::optional<QString> pickFolder(const QString& caption, const QString& startFolder) override;
    std::optional<QString> pickDrive(const QString& prompt, const std::vector<VolumeChoice>& volumes) override;
    std::optional<QStringList> pickDrives(const QString& prompt, const std::vector<VolumeChoice>& volumes) override;
    std::optional<QString> pickItem(const QString& prompt, const QString& title, const QStringList& rows) override;
    void showForm(const QString& form, bool modal) override;
    void hideForm(const QString& form) override;

private:
    void printDriveRows(const std::vector<VolumeChoice>& volumes);
    // The next queued pick for a dialog of this kind (or a cancel); stops the run when none.
    // adjust turns a picked path into what the dialog gives back.
    std::optional<QString> take(PickKind kind, const QString& shown,
                                const std::function<QString(const QString&)>& adjust = {});

    std::function<void(const QString&)> print_;
    std::deque<MsgAnswer> answers_;
    std::deque<QString> texts_;
    std::deque<Pick> picks_;
    QStringList shown_;
    QString modal_;
};
