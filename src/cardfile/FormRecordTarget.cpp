#include "cardfile/FormRecordTarget.h"

#include "content/MusicContent.h"
#include "controls/Controls.h"
#include "model/Project.h"
#include "triggers/SetupControls.h"
#include "triggers/SystemTextForm.h"
#include "triggers/TriggerPage.h"

FormRecordTarget::FormRecordTarget(Project& project, MusicContent& music, SetupControls& setup, CheckBox& jogMode,
                                   TriggerPage& triggers, SystemTextForm& systemText)
    : project_(project), music_(music), setup_(setup), jogMode_(jogMode), triggers_(triggers), systemText_(systemText) {}

QString FormRecordTarget::addMusicList(const QString& name) { return music_.addMusicList(name); }

void FormRecordTarget::addTrack(const QString& list, const QString& name) { music_.addTrack(list, name); }

void FormRecordTarget::setSetupText(SetupText which, const QString& text) {
    switch (which) {
    case SetupText::CardTitle1: setup_.txtCardTitle1.setText(text); break;
    case SetupText::CardTitle2: setup_.txtCardTitle2.setText(text); break;
    case SetupText::ChimeFile: setup_.txtChimeFileName.setText(text); break;
    }
}

void FormRecordTarget::setSetupOption(SetupOption which, bool selected) {
    switch (which) {
    case SetupOption::ChimeAlways: setup_.buttChimeAlways.setSelected(selected); break;
    case SetupOption::ChimeOnce: setup_.buttChimeOnce.setSelected(selected); break;
    case SetupOption::PlayExtChime: setup_.buttPlayExtChime.setSelected(selected); break;
    case SetupOption::PlayIntChime: setup_.buttPlayIntChime.setSelected(selected); break;
    case SetupOption::DisableChime: setup_.buttDisableChime.setSelected(selected); break;
    }
}

void FormRecordTarget::setDisplayText(int i, const QString& text) { systemText_.txtSystemText[size_t(i)].setText(text); }

void FormRecordTarget::setJogMode(bool on) {
    // A state read from the file is no edit.
    const bool mark = project_.changed;
    jogMode_.setChecked(on);
    project_.changed = mark;
    triggers_.refreshJogMode();
}
