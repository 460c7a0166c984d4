#include "triggers/CurrentSelection.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "triggers/TriggerControls.h"

using namespace records;

bool CurrentSelection::musicMode() const { return t_.buttTrigMusic.selected(); }

QString CurrentSelection::L() const { return p_.lstTrigLeft.selectedText(); }

QString CurrentSelection::R() const { return musicMode() ? p_.lstTrigRight.selectedText() : QString(); }

bool CurrentSelection::any() const { return p_.lstTrigLeft.listIndex() >= 0; }

bool CurrentSelection::playsSelection(const QString& what, const CardRecord& r) const {
    if (musicMode()) return what == kMusic && r.group == L() && r.name == R();
    return what == kSpeech && r.name == L();
}

bool CurrentSelection::triggerBelongs(const CardRecord& trigger) const {
    return playsSelection(trigger.value.toText(), trigger);
}

bool CurrentSelection::powerUpBelongs(const CardRecord& powerUp) const {
    return playsSelection(powerUp.kind.toText(), powerUp);
}

bool CurrentSelection::gpsBelongs(const CardRecord& gps) const {
    if (gps.kind == kEmpty || gps.kind == QString()) return false;
    if (musicMode()) return gps.group == L() && gps.name == R();
    return gps.group == kSpeechGroup && gps.name == L();
}
