#pragma once
class Core;

// Start-up of the main window and the page switch.
class StartUp {
public:
    explicit StartUp(Core& core);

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
    Core& core_;
};
