#pragma once
class Core;

// The display-text dialog "Change System Text".
class SystemTextDialog {
public:
    explicit SystemTextDialog(Core& core);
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
    Core& core_;
    bool loaded_ = false;
};
