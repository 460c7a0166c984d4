#pragma once
// Modal dialogs, message boxes, the text prompt, the beep and the program's own windows.
#include "platform/CardVolume.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, YesNo };
// Save: the third button of a question that offers to save first (MessageRequest::saveText).
enum class MsgAnswer { Ok, Yes, No, Save };

struct MessageRequest {
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString title;  // empty: the window shows the program's name
    MsgAnswer defaultButton = MsgAnswer::Ok;  // for Yes/No: Yes unless told otherwise
    // A Yes/No question may name its buttons by what they do ("Exit without saving",
    // "Cancel"); empty keeps Yes and No. With saveText it has a third button, answered Save.
    QString yesText, noText, saveText;
    // What the message is about or what to do (a file name, a folder), shown below its text.
    QString detail;
};

struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;          // "Description|pattern|Description|pattern"
    int filterIndex = 1;     // 1-based
    QString initialDir;
    // The kind of file, for a window that remembers per kind the folder used last:
    // "cardFile", "mp3", "chime", "playlist"; empty for none.
    QString folderKind;
    QString defaultExt;      // without the dot, e.g. "crd3"
    QString fileName;        // the name proposed (and remembered by the caller)
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
    bool hideReadOnly = false;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgAnswer messageBox(const MessageRequest& request) = 0;
    // Returns "" when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& proposed) = 0;
    virtual void beep() = 0;
    // The chosen full path; nullopt when cancelled.
    virtual std::optional<QString> fileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> pickFolder(const QString& caption, const QString& startFolder) = 0;
    // The drive picker over the rows the caller judged, in their order: the volumes that
    // may be a card first (the removable ones at once, the others after a confirmation),
    // then the refused ones greyed with their reason. The chosen mount point (a script may
    // name any folder); nullopt when cancelled.
    virtual std::optional<QString> pickDrive(const QString& prompt, const std::vector<VolumeChoice>& volumes) = 0;
    // The same picker taking several volumes at once (check boxes): the chosen mount points
    // in the picker's order; nullopt when cancelled. A picker of one volume gives it alone.
    virtual std::optional<QStringList> pickDrives(const QString& prompt, const std::vector<VolumeChoice>& volumes) {
        const std::optional<QString> one = pickDrive(prompt, volumes);
        if (!one) return std::nullopt;
        return QStringList{*one};
    }
    // One of rows, chosen in a list below the prompt; nullopt when cancelled.
    virtual std::optional<QString> pickItem(const QString& prompt, const QString& title, const QStringList& rows) = 0;
    // The program's own windows by name ("frmAbout", "frmSystemText").
    virtual void showForm(const QString& form, bool modal) = 0;
    virtual void hideForm(const QString& form) = 0;
    // Long work (card creation, imports): busy pointer and a chance for the window to repaint.
    virtual void setBusy(bool) {}
    virtual void processEvents() {}
    // How far long work has come (done of total), for the desktop's task bar.
    virtual void progress(int /*done*/, int /*total*/) {}
    // True between setBusy(true) and setBusy(false), where the front end keeps count.
    virtual bool busy() const { return false; }

    // Shorthand for a message box.
    MsgAnswer message(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                      const QString& title = {}, MsgAnswer defaultButton = MsgAnswer::Yes) {
        MessageRequest r;
        r.text = text; r.icon = icon; r.buttons = buttons; r.title = title;
        r.defaultButton = buttons == MsgButtons::Ok ? MsgAnswer::Ok : defaultButton;
        return messageBox(r);
    }
};
