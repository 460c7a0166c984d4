#pragma once
// The plan of the GPS triggers on the trigger page: one row of lstGPSPlan per circle of the
// plan, the row of the current selection's trigger chosen. Clicking a circle chooses what
// that trigger plays, as the page's own lists would.
#include "model/CardRecord.h"
#include "triggers/GpsPlan.h"
#include <vector>

class Project;
struct TriggerControls;

class GpsPlanPanel {
public:
    GpsPlanPanel(Project& p, TriggerControls& t);

    // Rebuilds the rows from the GPS triggers and shows the selection's one as chosen,
    // without running the click.
    void refresh();
    // A circle was clicked: its speech title, or its music list and track, is chosen in the
    // page's lists, whose handlers show it.
    void lstGPSPlan_Click();

    const gpsplan::GpsPlan& plan() const { return plan_; }

private:
    Project& p;
    TriggerControls& t;
    gpsplan::GpsPlan plan_;
    std::vector<CardRecord> source_;  // the triggers plan_ was made of
    bool drawn_ = false;
};
