#include "triggers/TriggerAssignment.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "triggers/CurrentSelection.h"
#include "triggers/TriggerControls.h"

using namespace records;

TriggerAssignment::TriggerAssignment(Project& project, TriggerControls& controls, const CurrentSelection& selection,
                                     std::function<void()> onNothingSelected)
    : p(project), t(controls), sel(selection), nothingSelected(std::move(onNothingSelected)) {
    for (int i = 0; i < Project::TriggerCount; ++i) {
        t.buttTrig[size_t(i)].onClick = [this, i] { buttTrig_Click(i); };
        t.buttViewTrig[size_t(i)].onClick = [this, i] { buttViewTrig_Click(i); };
    }
    t.chkPowerUp.onClick = [this] { chkPowerUp_Click(); };
    t.buttViewPowerUp.onClick = [this] { buttViewPowerUp_Click(); };
}

void TriggerAssignment::buttTrig_Click(int i) {
    // A tick by the page's own refresh shows an assignment; it is no edit.
    if (p.refreshingChecks) return;
    p.changed = true;
    if (!sel.any()) {
        nothingSelected();
        return;
    }
    CardRecord& trig = p.triggers.at(size_t(i));
    if (!t.buttTrig[size_t(i)].checked()) {
        trig.value = CardValue(kEmpty);
        return;
    }
    trig.kind = CardValue(kTrigger);
    if (sel.musicMode()) {
        trig.name = CardValue(sel.R());
        trig.group = CardValue(sel.L());
        trig.value = CardValue(kMusic);
    } else {
        // What a speech trigger plays is its value and name; its group stays as it was.
        trig.name = CardValue(sel.L());
        trig.value = CardValue(kSpeech);
    }
}

void TriggerAssignment::chkPowerUp_Click() {
    if (p.refreshingChecks) return;
    if (!sel.any()) {
        nothingSelected();
        return;
    }
    CardRecord& up = p.powerUp;
    const bool music = sel.musicMode();
    if (t.chkPowerUp.checked()) {
        up.kind = CardValue(music ? kMusic : kSpeech);
        up.group = CardValue(music ? sel.L() : QString());
        up.name = CardValue(music ? sel.R() : sel.L());
        p.changed = true;
        return;
    }
    // Only the selection's own assignment is freed; the other fields stay.
    const bool own = music ? (up.kind == kMusic && up.group == sel.L() && up.name == sel.R())
                           : (up.kind == kSpeech && up.group == QString() && up.name == sel.L());
    if (!own) return;
    up.kind = CardValue(kEmpty);
    p.changed = true;
}

void TriggerAssignment::tickQuietly(CheckBox& box) {
    p.refreshingChecks = true;
    box.setChecked(true);
    p.refreshingChecks = false;
}

void TriggerAssignment::refreshTriggerRows(bool e) {
    for (size_t i = 0; i < p.triggers.size(); ++i) {
        if (p.triggers[i].value == kEmpty) {
            t.buttTrig[i].setEnabled(e);
            t.lblTrig[i].setEnabled(e);
            t.buttViewTrig[i].setEnabled(false);
            t.buttTrig[i].setChecked(false);
        } else {
            t.buttTrig[i].setEnabled(false);
            t.lblTrig[i].setEnabled(false);
            t.buttViewTrig[i].setEnabled(true);
            tickQuietly(t.buttTrig[i]);
        }
    }
    for (size_t i = 0; i < p.triggers.size(); ++i) {
        if (!sel.triggerBelongs(p.triggers[i])) continue;
        tickQuietly(t.buttTrig[i]);
        t.buttTrig[i].setEnabled(true);
        t.lblTrig[i].setEnabled(true);
        t.buttViewTrig[i].setEnabled(false);
    }
}

void TriggerAssignment::refreshPowerUpPanel(bool e) {
    if (p.powerUp.kind != kEmpty) {
        t.chkPowerUp.setEnabled(false);
        t.lblPowerUp.setEnabled(false);
        t.buttViewPowerUp.setEnabled(true);
        tickQuietly(t.chkPowerUp);
    } else {
        t.lblPowerUp.setEnabled(e);
        t.buttViewPowerUp.setEnabled(false);
        t.chkPowerUp.setChecked(false);
        // Without a selection there is nothing to play at power-up.
        t.chkPowerUp.setEnabled(e);
    }
    if (sel.powerUpBelongs(p.powerUp)) {
        tickQuietly(t.chkPowerUp);
        t.chkPowerUp.setEnabled(true);
        t.lblPowerUp.setEnabled(true);
        t.buttViewPowerUp.setEnabled(false);
    }
}

namespace {
// Chooses every row holding text in turn, so the last of them stays chosen.
void chooseRows(ListBox& list, const QString& text) {
    for (int i = 0; i < list.count(); ++i)
        if (list.text(i) == text) list.setListIndex(i);
}
}  // namespace

// Showing the item an assignment plays is no edit: the mark stays as it was.
void TriggerAssignment::view(const QString& what, CardRecord a) {
    if (what == kSpeech) {
        t.buttTrigSpeech.setSelected(true);
        chooseRows(p.lstTrigLeft, a.name.toText());
    } else if (what == kMusic) {
        t.buttTrigMusic.setSelected(true);
        chooseRows(p.lstTrigLeft, a.group.toText());
        chooseRows(p.lstTrigRight, a.name.toText());
    }
}

void TriggerAssignment::buttViewTrig_Click(int i) {
    const CardRecord& trig = p.triggers.at(size_t(i));
    view(trig.value.toText(), trig);
}

void TriggerAssignment::buttViewPowerUp_Click() { view(p.powerUp.kind.toText(), p.powerUp); }
