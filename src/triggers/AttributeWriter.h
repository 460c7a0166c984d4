#pragma once
// The playback attributes of the current selection: volume and interruption for every
// language's item of a speech title or for a track's item, endless loop for tracks only.
// A selection without an item (no MP3 file yet) shows the options as they were and
// writes nothing.
#include <functional>

class CurrentSelection;
class Project;
struct CardRecord;
struct TriggerControls;

class AttributeWriter {
public:
    AttributeWriter(Project& p, TriggerControls& t, const CurrentSelection& sel);

    void setLoudVolume(bool loud);
    void setCancelOnInt(bool cancel);
    void chkEndlessLoop_Click();

    // Shows the attributes of the selection's first item in the options (and, for a track,
    // the endless-loop box). Their handlers run, but showing writes nothing: the other items
    // of the selection (a title's other languages) keep their own values.
    void showSpeechTitle();
    void showTrack();

private:
    void forSelectedItems(const std::function<void(CardRecord&)>& write);
    const CardRecord* firstItem() const;
    void showVolumeAndInterrupt(const CardRecord& item);
    Project& p;
    TriggerControls& t;
    const CurrentSelection& sel;
    bool showing_ = false;
};
