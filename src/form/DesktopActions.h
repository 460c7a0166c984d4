#pragma once
// What the desktop hands the program from outside: files given on the command line or by a
// later copy, recent files, the Delete key on a list, and the window title. Files that
// arrive while a message box is open or long work runs wait until the program is idle.
#include "controls/Controls.h"
#include <QStringList>
#include <deque>
#include <functional>

class CardFileCommands;
class Dialogs;
class OldCardImport;
class Project;
struct MusicControls;
struct SpeechControls;

// What the desktop's files and keys work on.
struct DesktopActionsParts {
    Project& project;
    SpeechControls& speech;  // the Remove buttons of the lists
    MusicControls& music;
    Dialogs& dialogs;
    CardFileCommands& cardFile;
    OldCardImport& oldCardImport;
};

class DesktopActions {
public:
    explicit DesktopActions(DesktopActionsParts parts);

    // ---- Waiting until idle ---------------------------------------------------------
    // The front end counts every modal box and every stretch of long work.
    void beginBusy();
    void endBusy();
    bool idle() const { return busy_ == 0; }
    // Runs action now when idle, else keeps it for runPending.
    void whenIdle(std::function<void()> action);
    // Runs the actions kept, in order, while the program stays idle.
    void runPending();
    bool hasPending() const { return !pending_.empty(); }
    // Set by the front end: call runPending soon, once the running handler has returned.
    std::function<void()> onPending;

    // ---- Handlers -------------------------------------------------------------------
    // Files from the command line or handed over by a later copy of the program: a card
    // file opens as Open does (the unsaved-changes question included), an older model's
    // card file is imported as Import does.
    void frmMain_HandOver(const QStringList& paths);
    // Files dropped on the window outside the drop boxes of the pages.
    void frmMain_OLEDragDrop(const QStringList& paths);
    // A row of File > Open Recent.
    void mnuFileOpenRecent_Click(const QString& path);
    // The Delete key on a list row: what the list's Remove button does, when it is enabled.
    void list_KeyDown_Delete(const ListBox& list);
    void deleteKey(Button& remove);
    // The Remove button of a list, or null when the list has none.
    Button* removeButtonOf(const ListBox& list);

    // "tour.crd3[*] — ZEV300 Loadwise" for the file Save writes to ([*] marks unsaved
    // changes); "Untitled[*] — ZEV300 Loadwise" while Save has no file yet.
    QString windowTitle() const;

    static bool isCardFile(const QString& path);       // *.crd3, any case
    static bool isOlderCardFile(const QString& path);  // *.crd, any case: imported
    static QString notCardFileMessage(const QStringList& paths);

    MenuItem mnuFileOpenRecent{QStringLiteral("mnuFileOpenRecent"), QStringLiteral("Open Recent")};

private:
    void openCardFiles(const QStringList& paths);
    Project& project_;
    SpeechControls& speech_;
    MusicControls& music_;
    Dialogs& dialogs_;
    CardFileCommands& cardFile_;
    OldCardImport& oldCardImport_;
    int busy_ = 0;
    std::deque<std::function<void()>> pending_;
};
