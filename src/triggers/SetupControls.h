#pragma once
#include "controls/ControlMacros.h"
#include "controls/Controls.h"
#include "model/CardSettings.h"

// The card settings as the program starts: no card titles, the external chime before each
// language, jog mode off, the display texts as the player's originals. The Setup page's
// option buttons and a project read without the window start from it.
CardSettings startUpCardSettings();

// Controls of the "Setup Items" page (lstDefaultLangs belongs to the project).
struct SetupControls {
    SetupControls();
    OptionGroup chimeSource;  // Frame11
    OptionGroup chimeRepeat;  // Frame10

    LW_CONTROL(Frame, fraChimeSettings);
    LW_CONTROL(Frame, Frame11);
    LW_CONTROL(Frame, Frame10);
    LW_CONTROL(OptionButton, buttDisableChime);
    LW_CONTROL(Label, Label9);
    LW_CONTROL(OptionButton, buttPlayExtChime);
    LW_CONTROL(Label, Label20);  // clicking the caption runs the external-chime behaviour
    LW_CONTROL(OptionButton, buttPlayIntChime);
    LW_CONTROL(Label, Label22);
    LW_CONTROL(TextBox, txtChimeFileName);
    LW_CONTROL(Label, Label24);
    LW_CONTROL(Button, buttGetChimeFile);
    LW_CONTROL(OptionButton, buttChimeAlways);
    LW_CONTROL(Label, Label17);
    LW_CONTROL(OptionButton, buttChimeOnce);
    LW_CONTROL(Label, Label19);
    LW_CONTROL(Frame, fraCardTitle);
    LW_CONTROL(TextBox, txtCardTitle1);
    LW_CONTROL(Label, Label12);
    LW_CONTROL(TextBox, txtCardTitle2);
    LW_CONTROL(Label, Label15);
    LW_CONTROL(Frame, fraDefaultLangs);
    LW_CONTROL(Button, buttAdvancedSettings);
};
