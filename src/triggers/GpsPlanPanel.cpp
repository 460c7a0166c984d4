#include "triggers/GpsPlanPanel.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "triggers/TriggerControls.h"

#include <algorithm>

using namespace records;

namespace {
// Chooses every row holding text in turn, so the last of them stays chosen.
void chooseRows(ListBox& list, const QString& text) {
    for (int i = 0; i < list.count(); ++i)
        if (list.text(i) == text) list.setListIndex(i);
}
}  // namespace

GpsPlanPanel::GpsPlanPanel(Project& project, TriggerControls& controls) : p(project), t(controls) {
    t.lstGPSPlan.onClick = [this] { lstGPSPlan_Click(); };
}

namespace {
// Whether two lists of GPS triggers draw the same plan.
bool samePlan(const std::vector<CardRecord>& a, const std::vector<CardRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CardRecord& x, const CardRecord& y) {
        return x.kind == y.kind && x.name == y.name && x.group == y.group && x.value == y.value &&
               x.endlessLoop == y.endlessLoop && x.cancelOnInt == y.cancelOnInt && x.tag == y.tag;
    });
}
}  // namespace

void GpsPlanPanel::refresh() {
    ListBox& list = t.lstGPSPlan;
    // The page refreshes at every selection; the plan is computed anew only when the
    // triggers changed.
    if (!drawn_ || !samePlan(source_, p.gpsTriggers)) {
        source_ = p.gpsTriggers;
        drawn_ = true;
        plan_ = gpsplan::GpsPlan::of(source_);
        list.clear();
        for (const gpsplan::Circle& c : plan_.circles) list.addItem(c.label);
    }
    list.showSelected(p.gpsSelected ? plan_.circleOfSlot(p.gpsIndex) : -1);
}

void GpsPlanPanel::lstGPSPlan_Click() {
    const int row = t.lstGPSPlan.listIndex();
    if (row < 0 || size_t(row) >= plan_.circles.size()) return;
    const size_t slot = size_t(plan_.circles[size_t(row)].slot);
    if (slot >= p.gpsTriggers.size()) return;
    // A copy: choosing the rows refreshes the plan.
    const CardRecord g = p.gpsTriggers[slot];
    if (g.kind == kEmpty || g.kind == QString()) return;
    if (g.group == kSpeechGroup) {
        t.buttTrigSpeech.setSelected(true);
        chooseRows(p.lstTrigLeft, g.name.toText());
    } else {
        t.buttTrigMusic.setSelected(true);
        chooseRows(p.lstTrigLeft, g.group.toText());
        chooseRows(p.lstTrigRight, g.name.toText());
    }
    // The chosen row is the page's selection again, also when the lists had no row for
    // the trigger (a card file that names a title no longer there).
    refresh();
}
