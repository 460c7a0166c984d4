#pragma once
class Dialogs;
class FileSystem;
class ListBox;
class Mp3Info;
class Project;
class TagReader;
class TextBox;
struct SpeechControls;

// Languages, speech titles and the speech file of each title in each language.
class SpeechContent {
public:
    // Wires the handlers to the page's controls and the project's lists; mp3 recounts the
    // totals.
    SpeechContent(Project& project, SpeechControls& controls, Dialogs& dialogs, FileSystem& fs, TagReader& tags,
                  Mp3Info& mp3);

    static constexpr int maxLanguages = 16;
    static constexpr int maxLanguageKeys = 8;  // typing stops at this many characters
    static constexpr int maxTitleKeys = 16;

    void buttAddLang_Click();
    void buttAddSpTitle_Click();
    void buttEditLang_Click();
    void buttEditSpTitle_Click();
    void buttDelLang_Click();
    void buttDelSpTitle_Click();
    void imgLangsUp_Click();
    void imgLangsDn_Click();
    void imgSpUp_Click();
    void imgSpDn_Click();
    void lstLangs_Click();
    void lstSpTitles_Click();
    void txtNewLang_Change();
    void txtNewSpTitle_Change();
    bool txtNewLang_KeyPress(int code);
    bool txtNewSpTitle_KeyPress(int code);

    void buttAddSpFile_Click();
    void showSpeechFile();
    void txtSpeechFile_Change();

    // A cleared or reopened project shows no file of the one before: empty file box,
    // "0 MB", "Browse...", Edit and Remove disabled. Leaves changed as it was.
    void clearShownFile();

private:
    // "Browse..." is usable only with a title and a language selected.
    void syncBrowse();
    // Edit and Remove of each list are usable only with a row of that list selected.
    void syncRowButtons();
    void moveRow(ListBox& list, int step);
    bool keyAllowed(TextBox& box, int limit, int code);
    Project& project_;
    SpeechControls& controls_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    TagReader& tags_;
    Mp3Info& mp3_;
};
