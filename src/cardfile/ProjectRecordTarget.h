#pragma once
// A project and its card settings as the target of Open, without the window: the lists and
// tracks go into the project under the names the music page would give them, the settings
// into the CardSettings value as the window's controls would hold them.
#include "cardfile/RecordTarget.h"
#include "content/UniqueName.h"

class Project;
struct CardSettings;

class ProjectRecordTarget : public RecordTarget {
public:
    ProjectRecordTarget(Project& project, CardSettings& settings);

    QString addMusicList(const QString& name) override;
    void addTrack(const QString& list, const QString& name) override;
    void setSetupText(SetupText which, const QString& text) override;
    void setSetupOption(SetupOption which, bool selected) override;
    void setDisplayText(int i, const QString& text) override;
    void setJogMode(bool on) override;

private:
    Project& project_;
    CardSettings& settings_;
    int addedSlot_ = -1;  // the slot of muListNames of the list added last
    UniqueNamer listNamer_;
    UniqueNamer trackNamer_;
};
