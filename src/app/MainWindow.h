#pragma once
#include <QMainWindow>
#include <QPointer>
#include <map>
class Core;
class MenuItem;
class QAction;
class QMenu;
class QTabWidget;

// The main window: menus, the five pages, the status bar, all bound to the core.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(Core& core);
    ~MainWindow() override;
    QTabWidget* tabs() const { return tabs_; }
    QMenu* fileMenu() const { return fileMenu_; }
    // The menu action that shows the menu item; null for an item the menus do not hold.
    QAction* action(const MenuItem& item) const;
    // The size the window opens at where the screen has room; else it fits the screen.
    static constexpr int PreferredWidth = 900, PreferredHeight = 640;
    // Closing by the program itself (Exit) does not ask again.
    void closeByProgram();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildMenus();
    void fitToScreen();
    Core& core_;
    QTabWidget* tabs_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    std::map<const MenuItem*, QAction*> actions_;
    bool closingByProgram_ = false;
};
