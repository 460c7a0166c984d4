#include "triggers/TriggerPage.h"
#include "model/Core.h"

TriggerPage::TriggerPage(Core& core) : c(core) {
    c.f.trig.chkJogMode.onClick = [this] { refreshJogMode(); };
}

void TriggerPage::setAttributePanelsEnabled(bool) {}
void TriggerPage::selectSpeechMode() {}
void TriggerPage::selectMusicMode() {}
// Jog mode turns Trigger 6 and 7 into the knob; Trigger 1, 2, 6 and 7 are then not
// offered. Their assignments stay.
void TriggerPage::refreshJogMode() {
    auto& t = c.f.trig;
    const bool show = !t.chkJogMode.checked();
    for (size_t i : {0u, 1u, 5u, 6u}) {
        t.buttTrig[i].setVisible(show);
        t.lblTrig[i].setVisible(show);
        t.buttViewTrig[i].setVisible(show);
    }
}
