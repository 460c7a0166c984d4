#pragma once
#include "controls/ControlMacros.h"
#include "controls/Controls.h"
#include <QStringList>
#include <array>

// The display-text dialog "Change System Text": 18 original texts and their replacements.
struct SystemTextForm {
    SystemTextForm();
    static const QStringList& originalTexts();
    // The player's display texts; the card file and the card image hold as many.
    static constexpr int TextCount = 18;

    LW_CONTROL(Control, frmSystemText);  // caption of the window
    LW_CONTROL(Frame, Frame1);
    LW_CONTROL(Label, Label1);
    LW_CONTROL(Label, Label2);
    std::array<Label, TextCount> lblSystemText;
    std::array<TextBox, TextCount> txtSystemText;
    LW_CONTROL(Button, buttSystemTextRestore);
    LW_CONTROL(Button, buttSystemTextSave);
    LW_CONTROL(Button, buttSystemTextCancel);
};
