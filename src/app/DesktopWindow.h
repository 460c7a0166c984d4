#pragma once
// The main window on a desktop: the title names the card file, the standard shortcuts,
// keys for lists, arrow buttons and clickable captions, File > Open Recent, drops of MP3
// and card files, files handed over by a later copy, and progress on the task bar.
#include <QObject>
#include <QStringList>
#include <map>

class Button;
class Core;
class FileDropTarget;
class MainWindow;
class QMenu;
class QTabWidget;
class RememberingDialogs;
class TaskbarProgress;

class DesktopWindow : public QObject {
public:
    // dialogs may be null (tests with scripted dialogs): then nothing waits for modal boxes.
    DesktopWindow(Core& core, MainWindow& window, RememberingDialogs* dialogs = nullptr);
    ~DesktopWindow() override;

    // The title and its unsaved mark, from the file Save writes to and `changed`.
    void refreshTitle();
    // Files given by a later copy (or the command line): the window comes to the front and
    // the first card file opens once the program is idle.
    void handOver(const QStringList& paths);
    void bringToFront();
    void refreshRecentMenu();
    QMenu* recentMenu() const { return recent_; }
    TaskbarProgress* taskbar() const { return taskbar_; }

    // Local files named in dropped data.
    static QStringList localFiles(const class QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void installShortcuts();
    void installPageKeys();
    void installListKeys();
    void installKeyboardClicks();
    void installDrops();
    void installRecentMenu();
    void installIdleWork(RememberingDialogs* dialogs);
    bool dropEvent(QObject* watched, QEvent* e);
    void stepPage(int step);

    Core& core_;
    MainWindow& window_;
    QMenu* recent_ = nullptr;
    TaskbarProgress* taskbar_ = nullptr;
    std::map<QObject*, const FileDropTarget*> drops_;  // the watched object of each drop target
    std::map<QObject*, Button*> removeButtons_;  // the Remove button of each list the Delete key works
};
