#pragma once
#include <QString>
#include <functional>

class Dialogs;
class FileSystem;
class Project;
class SingleInstance;
class SystemTextDialog;
class TriggerPage;
struct MainForm;

// What start-up and the page switch work on.
struct StartUpParts {
    Project& project;
    MainForm& form;
    Dialogs& dialogs;
    FileSystem& fs;
    // The single-instance check, read at each start-up; null: no check.
    SingleInstance* const& instance;
    const QString& programDir;  // the executable's folder
    TriggerPage& triggers;
    SystemTextDialog& systemText;
};

// What start-up and the page switch run elsewhere.
struct StartUpHooks {
    std::function<void()> refreshCardChecks;  // entering the Create Card page
    std::function<void()> quit;               // another copy is running
};

// Start-up of the main window and the page switch.
class StartUp {
public:
    StartUp(StartUpParts parts, StartUpHooks hooks);

    // The main window's initialisation; also run again by New. False when the program
    // must end (another copy is running).
    bool Form_Load();
    // The page switch, for the tab selected in Tabs.
    void Tabs_Click();
    void mnuHelpAbout_Click();
    // The About box's OK button: closes the box.
    void cmdOK_Click();
    // Rebuilds lstDefaultLangs from lstLangs on entering the Setup page.
    void rebuildDefaultLangs();

private:
    void fillGpsLists();
    void findFolders();
    void readFirmwareVersion();
    // Where the vendor's files go, for the message that finds none.
    QString vendorFilesDetail() const;
    Project& project_;
    MainForm& form_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    SingleInstance* const& instance_;
    const QString& programDir_;
    TriggerPage& triggers_;
    SystemTextDialog& systemText_;
    StartUpHooks hooks_;
};
