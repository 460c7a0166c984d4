#pragma once
// The window as the target of Open: the music page adds the lists and tracks, the records
// set the controls of the Setup page, the display-text dialog and the jog mode, and the
// handlers of those controls run as they do for the operator.
#include "cardfile/RecordTarget.h"

class CheckBox;
class MusicContent;
class Project;
class TriggerPage;
struct SetupControls;
struct SystemTextForm;

class FormRecordTarget : public RecordTarget {
public:
    FormRecordTarget(Project& project, MusicContent& music, SetupControls& setup, CheckBox& jogMode,
                     TriggerPage& triggers, SystemTextForm& systemText);

    QString addMusicList(const QString& name) override;
    void addTrack(const QString& list, const QString& name) override;
    void setSetupText(SetupText which, const QString& text) override;
    void setSetupOption(SetupOption which, bool selected) override;
    void setDisplayText(int i, const QString& text) override;
    void setJogMode(bool on) override;

private:
    Project& project_;
    MusicContent& music_;
    SetupControls& setup_;
    CheckBox& jogMode_;
    TriggerPage& triggers_;
    SystemTextForm& systemText_;
};
