#pragma once
// The "Setup Items" page: chime, card title lines, default languages.
#include "triggers/ChimeSettings.h"
#include <functional>

class Dialogs;
class Project;
class TagReader;
class TextBox;
struct SetupControls;

class SetupPage {
public:
    // readingFile tells whether a card file is being read into the project (its title
    // lines are then set by the reader, which is no edit).
    SetupPage(Project& p, SetupControls& s, Dialogs& dialogs, TagReader& tags, std::function<void()> refreshTotals,
              std::function<bool()> readingFile);

    static constexpr int maxTitleKeys = 16;  // typing stops at this many characters

    // Key filter of the title lines: a key beyond the 16th character is refused with a
    // beep; either way the project counts as changed.
    bool txtCardTitle_KeyPress(TextBox& box, int code);
    // The selection of lstDefaultLangs changed: rebuild defaultLangs in row order. A change
    // of the default languages is a change of the project.
    void lstDefaultLangs_Click();

    ChimeSettings& chime() { return chime_; }

private:
    Project& p;
    Dialogs& dialogs;
    ChimeSettings chime_;
    std::function<bool()> readingFile_;
};
