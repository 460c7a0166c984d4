#pragma once
class Core;

// The display-text dialog "Change System Text".
class SystemTextDialog {
public:
    explicit SystemTextDialog(Core& core);
    // Loads the dialog once (hidden); its loading restores the original texts.
    void load();
    bool loaded() const { return loaded_; }
    void buttSystemTextRestore_Click();

private:
    Core& c;
    bool loaded_ = false;
};
