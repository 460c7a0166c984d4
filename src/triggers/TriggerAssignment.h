#pragma once
// The seven trigger rows and the power-up row of the trigger page: ticking assigns the
// current selection, unticking frees the assignment, "View" goes to what a row plays.
#include <QString>
#include <functional>

class CheckBox;
class CurrentSelection;
class Project;
struct CardRecord;
struct TriggerControls;

class TriggerAssignment {
public:
    // nothingSelected runs when a row is ticked or unticked while the left list has no
    // chosen row (the page shows a project that was opened or cleared since).
    TriggerAssignment(Project& p, TriggerControls& t, const CurrentSelection& sel,
                      std::function<void()> nothingSelected);

    void buttTrig_Click(int i);
    void chkPowerUp_Click();
    void buttViewTrig_Click(int i);
    void buttViewPowerUp_Click();

    // The trigger half of the trigger panel: free rows can be ticked when e is true, rows
    // of other items stay ticked and grey with their "View", rows of the selection can be
    // unticked.
    void refreshTriggerRows(bool e);
    void refreshPowerUpPanel(bool e);

private:
    void tickQuietly(CheckBox& box);
    void view(const QString& what, CardRecord assignment);
    Project& p;
    TriggerControls& t;
    const CurrentSelection& sel;
    std::function<void()> nothingSelected;
};
