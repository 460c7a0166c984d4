#pragma once
class Dialogs;
class Project;
struct SetupControls;
struct SystemTextForm;

// The display-text dialog "Change System Text".
class SystemTextDialog {
public:
    // The dialog opens from the Setup page's "System Text..." button.
    SystemTextDialog(Project& project, SystemTextForm& form, SetupControls& setup, Dialogs& dialogs);
    // Loads the dialog once (hidden); its loading restores the original texts.
    void load();
    bool loaded() const { return loaded_; }

    // "System Text..." on the Setup page: shows the dialog without blocking the main window.
    void buttAdvancedSettings_Click();
    void buttSystemTextRestore_Click();
    void buttSystemTextSave_Click();
    void buttSystemTextCancel_Click();
    // Key filter of txtSystemText(i): false discards the key.
    bool txtSystemText_KeyPress(int i, int keyCode);

    static constexpr int MaxTyped = 16;

private:
    void hide();
    // The boxes' texts become the project's display-text records.
    void storeTexts();
    Project& project_;
    SystemTextForm& form_;
    Dialogs& dialogs_;
    bool loaded_ = false;
};
