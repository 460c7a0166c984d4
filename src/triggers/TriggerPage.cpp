#include "triggers/TriggerPage.h"
#include "model/Core.h"

TriggerPage::TriggerPage(Core& core) : c(core) {}

void TriggerPage::setAttributePanelsEnabled(bool) {}
void TriggerPage::selectSpeechMode() {}
void TriggerPage::selectMusicMode() {}
void TriggerPage::refreshJogMode() {}
