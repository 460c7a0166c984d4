#include "triggers/SetupPage.h"
#include "model/Core.h"

SetupPage::SetupPage(Core& core) : c(core) {
    c.p.lstDefaultLangs.onClick = [this] { lstDefaultLangs_Click(); };
}

void SetupPage::lstDefaultLangs_Click() {
    Project& p = c.p;
    p.defaultLangs = Project::oneSlot();
    for (int i = 0; i < p.lstDefaultLangs.count(); ++i) {
        if (!p.lstDefaultLangs.isSelected(i)) continue;
        CardRecord r;
        r.kind = CardValue("lstDefaultLangs");
        r.group = CardValue(p.lstDefaultLangs.text(i));
        p.defaultLangs.push_back(r);
    }
}
