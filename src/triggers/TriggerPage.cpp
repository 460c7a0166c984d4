#include "triggers/TriggerPage.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "triggers/TriggerControls.h"

using namespace records;

namespace {
struct Depth {
    int& n;
    explicit Depth(int& counter) : n(counter) { ++n; }
    ~Depth() { --n; }
};
}  // namespace

TriggerPage::TriggerPage(Project& project, TriggerControls& controls, Dialogs& dialogs)
    : p(project), t(controls), sel_(project, controls),
      assignment_(project, controls, sel_, [this] { showNothingSelected(); }),
      attributes_(project, controls, sel_),
      gps_(project, controls, dialogs, sel_, [this] { refreshTriggerPanel(true); }, [this] { showNothingSelected(); }),
      plan_(project, controls) {
    t.buttTrigSpeech.onClick = [this] { selectSpeechMode(); };
    t.buttTrigMusic.onClick = [this] { selectMusicMode(); };
    t.Label1.onClick = [this] { Label1_Click(); };
    t.Label3.onClick = [this] { Label3_Click(); };
    p.lstTrigLeft.onClick = [this] { lstTrigLeft_Click(); };
    p.lstTrigRight.onClick = [this] { lstTrigRight_Click(); };
    p.lstTrigRight.setVisible(false);  // speech mode at start-up
    t.chkJogMode.onClick = [this] { p.changed = true; refreshJogMode(); };
    // A cleared trigger leaves the plan at once; Clear does not refresh the frame.
    t.buttGPSclear.onClick = [this] { gps_.buttGPSclear_Click(); plan_.refresh(); };
}

// ---- Panel procedures ----

void TriggerPage::setEndlessLoopEnabled(bool e) {
    t.chkEndlessLoop.setEnabled(e);
    t.lblEndlessLoop.setEnabled(e);
}

void TriggerPage::setVolumeEnabled(bool e) {
    for (Control* c : std::initializer_list<Control*>{&t.buttPlayNormVolume, &t.buttPlayLoudVolume, &t.Label5, &t.Label6})
        c->setEnabled(e);
}

void TriggerPage::setInterruptEnabled(bool e) {
    for (Control* c : std::initializer_list<Control*>{&t.buttResumeOnInt, &t.buttCancelOnInt, &t.Label7, &t.Label8})
        c->setEnabled(e);
}

void TriggerPage::refreshPowerUpPanel(bool e) {
    Depth d(refreshing_);
    assignment_.refreshPowerUpPanel(e);
}

void TriggerPage::refreshTriggerPanel(bool e) {
    Depth d(refreshing_);
    assignment_.refreshTriggerRows(e);
    gps_.refresh(e);
    plan_.refresh();
}

void TriggerPage::setAttributePanelsEnabled(bool e) {
    Depth d(refreshing_);
    setEndlessLoopEnabled(e);
    setVolumeEnabled(e);
    setInterruptEnabled(e);
    refreshPowerUpPanel(e);
    refreshTriggerPanel(e);
}

// A row was ticked while the left list shows nothing chosen (a project opened or cleared
// since the page was entered): nothing is assigned, and the page shows the records as
// they are, every row disabled.
void TriggerPage::showNothingSelected() {
    if (refreshing_ > 0) return;
    setAttributePanelsEnabled(false);
}

void TriggerPage::enablePowerUpRow() {
    t.chkPowerUp.setEnabled(true);
    t.lblPowerUp.setEnabled(true);
}

// ---- Modes ----

void TriggerPage::enterPage() {
    setAttributePanelsEnabled(false);
    if (t.buttTrigMusic.selected()) selectMusicMode();
    if (t.buttTrigSpeech.selected()) selectSpeechMode();
}

void TriggerPage::showOpenedProject() {
    // The refresh ticks rows and fills the GPS boxes, whose handlers mark a change.
    const bool changed = p.changed;
    enterPage();
    p.changed = changed;
}

void TriggerPage::selectSpeechMode() {
    setAttributePanelsEnabled(false);
    if (p.lstSpTitles.count() > 0) {
        p.lstTrigRight.setVisible(false);
        p.lstTrigLeft.clear();
        for (const QString& title : p.lstSpTitles.rows()) p.lstTrigLeft.addItem(title);
        t.lblTrigMuTitles.setVisible(false);
        p.lstTrigLeft.setListIndex(0);
    } else {
        p.lstTrigLeft.clear();
    }
    t.lblTrigSpTitles.setCaption(QStringLiteral("Speech Titles"));
}

void TriggerPage::selectMusicMode() {
    if (p.lstMuList.count() > 0) {
        p.lstTrigLeft.clear();
        p.lstTrigLeft.addItem(kContinuousMix);
        for (const QString& list : p.lstMuList.rows()) p.lstTrigLeft.addItem(list);
        p.lstTrigRight.setVisible(true);
        p.lstTrigLeft.setListIndex(0);
        t.lblTrigMuTitles.setVisible(true);
    } else {
        p.lstTrigLeft.clear();
        p.lstTrigRight.setVisible(false);
        t.lblTrigMuTitles.setVisible(false);
        setAttributePanelsEnabled(false);
    }
    t.lblTrigSpTitles.setCaption(QStringLiteral("Music List Names"));
}

void TriggerPage::Label1_Click() {
    selectSpeechMode();
    t.buttTrigSpeech.setSelected(true);
}

void TriggerPage::Label3_Click() {
    t.buttTrigMusic.setSelected(true);
    selectMusicMode();
}

// ---- Selection ----

void TriggerPage::lstTrigLeft_Click() {
    if (t.buttTrigMusic.selected()) {
        const QString L = sel_.L();
        // The track list kept for the list L; index 0 when L is no music list.
        int k = 0;
        for (size_t i = 0; i < p.muListNames.size(); ++i)
            if (p.muListNames[i] == L) { k = int(i); break; }
        p.lstTrigRight.clear();
        setAttributePanelsEnabled(false);
        if (p.hasMuTrack(k)) {
            const ListBox& tracks = p.lstMuTrack(k);
            if (tracks.count() > 0) p.lstTrigRight.addItem(kPlayFullList);
            for (const QString& track : tracks.rows()) p.lstTrigRight.addItem(track);
        }
        if (L == kContinuousMix) {
            p.lstTrigRight.clear();
            refreshPowerUpPanel(true);
            refreshTriggerPanel(true);
            if (p.powerUp.kind == kMusic && p.powerUp.group == L) enablePowerUpRow();
        }
        if (sel_.R().isEmpty() && L != kContinuousMix) t.chkPowerUp.setEnabled(false);
    }
    if (t.buttTrigSpeech.selected()) {
        setAttributePanelsEnabled(true);
        setEndlessLoopEnabled(false);  // endless loop applies to music tracks only
        attributes_.showSpeechTitle();
        if (p.powerUp.kind == kSpeech && p.powerUp.name == sel_.L()) enablePowerUpRow();
    }
}

void TriggerPage::lstTrigRight_Click() {
    if (p.lstTrigRight.listIndex() == 0) {  // "<Play Full List>"
        setAttributePanelsEnabled(false);
        refreshPowerUpPanel(true);
        refreshTriggerPanel(true);
    } else {
        setAttributePanelsEnabled(true);
        attributes_.showTrack();
    }
    if (p.powerUp.kind == kMusic && p.powerUp.group == sel_.L() && p.powerUp.name == sel_.R()) enablePowerUpRow();
}

// ---- Jog mode ----

// Jog mode turns Trigger 6 and 7 into the knob; Trigger 1, 2, 6 and 7 are then not
// offered. Their assignments stay.
void TriggerPage::refreshJogMode() {
    const bool show = !t.chkJogMode.checked();
    for (size_t i : {0u, 1u, 5u, 6u}) {
        t.buttTrig[i].setVisible(show);
        t.lblTrig[i].setVisible(show);
        t.buttViewTrig[i].setVisible(show);
    }
}
