#pragma once
// The "Triggers && Attributes" page: the mode, the two selection lists and the panel
// procedures that make every control show the current selection's assignments.
#include "triggers/AttributeWriter.h"
#include "triggers/CurrentSelection.h"
#include "triggers/GpsPlanPanel.h"
#include "triggers/GpsTriggers.h"
#include "triggers/TriggerAssignment.h"

class Dialogs;
class Project;
struct TriggerControls;

class TriggerPage {
public:
    TriggerPage(Project& p, TriggerControls& t, Dialogs& dialogs);

    void setEndlessLoopEnabled(bool e);
    void setVolumeEnabled(bool e);
    void setInterruptEnabled(bool e);
    void refreshPowerUpPanel(bool e);
    // The trigger rows, then the GPS frame and the plan.
    void refreshTriggerPanel(bool e);
    // Endless loop, volume, interruption, power-up, then the trigger panel.
    void setAttributePanelsEnabled(bool e);

    // Entering the page (and a project opened while it is in front): every panel off, then
    // the current mode afresh, which refills the left list and chooses its first row.
    void enterPage();
    // A project was opened while the page is in front: the page shows it as entering it
    // would, and showing it is no change of the project.
    void showOpenedProject();
    void selectSpeechMode();
    void selectMusicMode();
    // The captions "Speech" and "Music" beside the mode options.
    void Label1_Click();
    void Label3_Click();
    void lstTrigLeft_Click();
    void lstTrigRight_Click();
    void refreshJogMode();

    const CurrentSelection& selection() const { return sel_; }
    TriggerAssignment& assignment() { return assignment_; }
    AttributeWriter& attributes() { return attributes_; }
    GpsTriggers& gps() { return gps_; }
    GpsPlanPanel& plan() { return plan_; }

private:
    void enablePowerUpRow();
    void showNothingSelected();
    Project& p;
    TriggerControls& t;
    CurrentSelection sel_;
    TriggerAssignment assignment_;
    AttributeWriter attributes_;
    GpsTriggers gps_;
    GpsPlanPanel plan_;
    int refreshing_ = 0;  // panel procedures under way
};
