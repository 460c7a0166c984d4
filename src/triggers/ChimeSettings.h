#pragma once
// The chime settings of the Setup page: where the chime comes from (none, the external
// chime, or an MP3 file played by the player), its file, and how often it sounds.
#include <functional>

class Dialogs;
class Project;
class TagReader;
struct SetupControls;

class ChimeSettings {
public:
    // refreshTotals rewrites the card totals of the status bar.
    ChimeSettings(Project& p, SetupControls& s, Dialogs& dialogs, TagReader& tags, std::function<void()> refreshTotals);

    void buttDisableChime_Click();
    void buttPlayExtChime_Click();
    void buttPlayIntChime_Click();
    // The caption "Play external chime": its option's behaviour, without selecting it.
    void Label20_Click();
    void buttChimeAlways_Click();
    void buttChimeOnce_Click();
    void buttGetChimeFile_Click();
    void txtChimeFileName_Change();

private:
    // Each chime source enables the file controls and the repetition choice it uses; the
    // file name and the choice stay as they are while disabled.
    void chimeSource(bool fileControls, bool repeatControls);
    Project& p;
    SetupControls& s;
    Dialogs& dialogs;
    TagReader& tags;
    std::function<void()> refreshTotals;
};
