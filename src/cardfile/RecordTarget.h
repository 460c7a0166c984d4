#pragma once
// Where the records of a card file go that are more than the project's own records: the
// music lists and tracks, the operator's settings of the Setup page, the display texts and
// the jog mode. The window's target adds and sets them as its pages do; a data target fills
// a project and a CardSettings value directly.
#include <QString>

class RecordTarget {
public:
    // The settings of the Setup page a card file holds, each under its setup key.
    enum class SetupText { CardTitle1, CardTitle2, ChimeFile };
    enum class SetupOption { ChimeAlways, ChimeOnce, PlayExtChime, PlayIntChime, DisableChime };

    virtual ~RecordTarget() = default;
    // Adds a music list of this name, numbered when the name is taken, and shows it; the
    // name it was given.
    virtual QString addMusicList(const QString& name) = 0;
    // Adds a track of this name, numbered when the list has it, to the list just added.
    virtual void addTrack(const QString& list, const QString& name) = 0;
    virtual void setSetupText(SetupText which, const QString& text) = 0;
    // Selecting an option deselects the others of its group (how often the chime plays;
    // which chime plays); deselecting one leaves the others as they are.
    virtual void setSetupOption(SetupOption which, bool selected) = 0;
    // Display text i (0 to 17) as the display-text dialog holds it.
    virtual void setDisplayText(int i, const QString& text) = 0;
    virtual void setJogMode(bool on) = 0;
};
