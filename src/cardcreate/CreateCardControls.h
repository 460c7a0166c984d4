#pragma once
#include "controls/ControlMacros.h"
#include "controls/Controls.h"

#include <array>

// Controls of the "Create Card" page.
struct CreateCardControls {
    CreateCardControls();
    LW_CONTROL(Frame, fraCC1);
    LW_CONTROL(Indicator, crcMuListCheck);
    LW_CONTROL(Label, lblMuListCheck);
    LW_CONTROL(ComboBox, lstBadMuLists);
    LW_CONTROL(Frame, fraCC2);
    LW_CONTROL(Indicator, crcLangCheck);
    LW_CONTROL(Label, lblLangCheck);
    LW_CONTROL(ComboBox, lstBadLangs);
    LW_CONTROL(Frame, fraCC3);
    LW_CONTROL(Indicator, crcSpTitleCheck);
    LW_CONTROL(Label, lblSpTitleCheck);
    LW_CONTROL(ComboBox, lstBadSpTitles);
    LW_CONTROL(Frame, fraCC4);
    LW_CONTROL(Indicator, crcSelectCF);
    LW_CONTROL(Label, lblSelectCF);
    LW_CONTROL(Button, buttSelectCF);
    LW_CONTROL(Frame, fraCC5);
    LW_CONTROL(Indicator, crcCFCardPresent);
    LW_CONTROL(Label, lblCFCardPresent);
    LW_CONTROL(Indicator, crcCFCardBigEnough);
    LW_CONTROL(Label, lblCFCardBigEnough);
    LW_CONTROL(Button, buttCFCheckAgain);
    LW_CONTROL(Frame, fraCC6);
    LW_CONTROL(Indicator, crcCheckTrackCount);
    LW_CONTROL(Label, lblCheckTrackCount);
    LW_CONTROL(Frame, fraCC7);
    LW_CONTROL(Indicator, crcCharacterCheck);
    LW_CONTROL(Label, lblCharacterCheck);
    LW_CONTROL(ComboBox, lstBadCharacters);
    LW_CONTROL(Frame, fraCC8);
    LW_CONTROL(Indicator, crcGpsCheck);
    LW_CONTROL(Label, lblGpsCheck);
    LW_CONTROL(ComboBox, lstGpsOverlaps);
    LW_CONTROL(Frame, fraCCnone);
    LW_CONTROL(Label, lblEmpty);
    LW_CONTROL(Button, buttCreateCard);
    LW_CONTROL(Button, buttCreateXD3);
    LW_CONTROL(Button, buttUpdateFirmware);
    LW_CONTROL(Button, buttEject);
    LW_CONTROL(Button, buttVerifyCard);
    LW_CONTROL(ProgressBar, Bar1);
    LW_CONTROL(Label, lblCopyProgress);
    // Several cards written at once: the cards that cannot be written, and a progress bar
    // with its label for each card written (barCard(0) to barCard(7)).
    LW_CONTROL(ComboBox, lstBadCards);
    static constexpr int MaxCards = 8;
    std::array<ProgressBar, MaxCards> barCard;
    std::array<Label, MaxCards> lblCardProgress;
    LW_CONTROL(Label, lblCardPlayTimeCaption);
    LW_CONTROL(Label, lblCardPlayTime);
};
