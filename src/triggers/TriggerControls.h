#pragma once
#include "model/Project.h"
#include "controls/ControlMacros.h"
#include "controls/Controls.h"
#include <array>

// Controls of the "Triggers && Attributes" page, the GPS trigger frame included
// (lstTrigLeft and lstTrigRight belong to the project).
struct TriggerControls {
    TriggerControls();
    OptionGroup modeGroup, volumeGroup, interruptGroup, gpsRepeatGroup;

    LW_CONTROL(OptionButton, buttTrigSpeech);
    LW_CONTROL(OptionButton, buttTrigMusic);
    // The captions "Speech" and "Music" can be clicked like their options.
    LW_CONTROL(Label, Label1);
    LW_CONTROL(Label, Label3);
    LW_CONTROL(Label, lblTrigSpTitles);
    LW_CONTROL(Label, lblTrigMuTitles);
    std::array<CheckBox, Project::TriggerCount> buttTrig;
    std::array<Label, Project::TriggerCount> lblTrig;
    std::array<Button, Project::TriggerCount> buttViewTrig;
    LW_CONTROL(CheckBox, chkPowerUp);
    LW_CONTROL(Label, lblPowerUp);
    LW_CONTROL(Button, buttViewPowerUp);
    LW_CONTROL(Frame, fraVolumeAttrib);
    LW_CONTROL(OptionButton, buttPlayNormVolume);
    LW_CONTROL(OptionButton, buttPlayLoudVolume);
    LW_CONTROL(Label, Label5);
    LW_CONTROL(Label, Label6);
    LW_CONTROL(Frame, fraResumeAttrib);
    LW_CONTROL(OptionButton, buttResumeOnInt);
    LW_CONTROL(OptionButton, buttCancelOnInt);
    LW_CONTROL(Label, Label7);
    LW_CONTROL(Label, Label8);
    LW_CONTROL(CheckBox, chkEndlessLoop);
    LW_CONTROL(Label, lblEndlessLoop);
    LW_CONTROL(CheckBox, chkJogMode);
    LW_CONTROL(Label, lblJogMode);

    // GPS trigger frame.
    LW_CONTROL(Frame, Frame2);
    LW_CONTROL(Label, lblGPSDist1);
    LW_CONTROL(ComboBox, cmbGPSDist);
    LW_CONTROL(Label, lblGPSDist2);
    LW_CONTROL(Label, lblGPSLat);
    LW_CONTROL(TextBox, txtGPSLatDeg);
    LW_CONTROL(TextBox, txtGPSLatMin);
    LW_CONTROL(ComboBox, cmbLatNS);
    LW_CONTROL(Label, lblGPSLon);
    LW_CONTROL(TextBox, txtGPSLonDeg);
    LW_CONTROL(TextBox, txtGPSLonMin);
    LW_CONTROL(ComboBox, cmbLonEW);
    LW_CONTROL(Label, lblGPSDeg);
    LW_CONTROL(Label, lblGPSMin);
    LW_CONTROL(Frame, Frame14);
    LW_CONTROL(OptionButton, optGPSPlayOnce);
    LW_CONTROL(Label, lblGPSPlayAlways);
    LW_CONTROL(OptionButton, optGPSPlayAlways);
    LW_CONTROL(Label, lblGPSPlayOnce);
    LW_CONTROL(Button, buttGPSapply);
    LW_CONTROL(Button, buttGPSclear);
    // Beside the frame: GPS triggers from and to a GPX file.
    LW_CONTROL(Button, buttGPSimport);
    LW_CONTROL(Button, buttGPSexport);
    // The plan of every GPS trigger: a row per circle; clicking one chooses its trigger.
    LW_CONTROL(ListBox, lstGPSPlan);
};
