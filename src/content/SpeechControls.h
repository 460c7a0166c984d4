#pragma once
#include "controls/ControlMacros.h"
#include "controls/Controls.h"

// Controls of the Speech page (the lists lstLangs and lstSpTitles belong to the project).
struct SpeechControls {
    SpeechControls();
    LW_CONTROL(Label, lblSpStep1);
    LW_CONTROL(Label, lblSpStep2);
    LW_CONTROL(Label, lblSpStep3);
    LW_CONTROL(TextBox, txtNewLang);
    LW_CONTROL(Button, buttAddLang);
    LW_CONTROL(Button, buttEditLang);
    LW_CONTROL(Button, buttDelLang);
    LW_CONTROL(Button, imgLangsUp);
    LW_CONTROL(Button, imgLangsDn);
    LW_CONTROL(TextBox, txtNewSpTitle);
    LW_CONTROL(Button, buttAddSpTitle);
    LW_CONTROL(Button, buttEditSpTitle);
    LW_CONTROL(Button, buttDelSpTitle);
    LW_CONTROL(Button, imgSpUp);
    LW_CONTROL(Button, imgSpDn);
    LW_CONTROL(TextBox, txtSpeechFile);
    LW_CONTROL(Button, buttAddSpFile);
    LW_CONTROL(Label, lblSpFileSizeCaption);
    LW_CONTROL(Label, lblSpFilesize);
    LW_CONTROL(Label, lblSpPlayTimeCaption);
    LW_CONTROL(Label, lblSpPlayTime);
};
