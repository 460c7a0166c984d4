#pragma once
// Every control of the program's windows by the name the window gives it: the members of
// the main window's page structs, menus, tabs and status bar, the project's model list
// boxes, and the controls of the About box and the display-text window. A control added
// as a member of one of these structs is found without being listed anywhere; the frame it
// sits in is declared in form/ControlTree.cpp.
#include "platform/Outcome.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Control;
struct MainForm;
class Project;

struct ControlEntry {
    Control* control = nullptr;
    QString window;  // "frmMain", "frmAbout", "frmSystemText", "frmSplash"
    int page = 0;    // 1 to 5 for a control on a page of the main window, else 0
};

class ControlRegistry {
public:
    ControlRegistry(MainForm& f, Project& p);

    static const QString& mainWindow();  // "frmMain"

    // A control by name: "buttAddLang", "buttTrig(3)", "lstMuTrack" (the track list shown
    // for the current music list), "lstMuTrack(2)", "frmAbout.Label1", "frmMain.Tabs".
    // A bare window name ("frmAbout") is that window's own control.
    std::optional<ControlEntry> find(const QString& name) const;
    // Every named control of a window, in declaration order.
    std::vector<ControlEntry> controls(const QString& window) const;
    // Names that stand twice in one window ("frmMain.Label1"); none in a sound build.
    QStringList duplicateNames() const;

    // The program's own windows the operator sees besides the main window.
    struct Windows {
        QStringList shown;  // "frmAbout", "frmSystemText"
        QString modal;      // the modal window shown, which blocks all others; "" for none
    };
    // Whether the operator could reach the control at this moment, and why not: disabled
    // or hidden itself, inside a disabled or hidden frame, on a page that is not in front,
    // or in a window not shown or behind a modal one.
    Outcome reachable(const ControlEntry& e, const Windows& windows) const;

private:
    struct Section {
        const void* begin;
        const void* end;
        QString window;
        int page;
    };
    template <class T>
    void addSection(const T& part, const QString& window, int page) {
        sections_.push_back({&part, &part + 1, window, page});
    }
    std::optional<ControlEntry> findIn(const QString& window, const QString& name) const;
    std::vector<ControlEntry> all() const;

    MainForm& f_;
    Project& p_;
    std::vector<Section> sections_;  // most specific first
};
