#include "triggers/SetupPage.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "triggers/SetupControls.h"

#include <QSet>

SetupPage::SetupPage(Project& project, SetupControls& s, Dialogs& d, TagReader& tags, std::function<void()> refreshTotals,
                     std::function<bool()> readingFile)
    : p(project), dialogs(d), chime_(project, s, d, tags, std::move(refreshTotals)), readingFile_(std::move(readingFile)) {
    p.lstDefaultLangs.onClick = [this] { lstDefaultLangs_Click(); };
    for (TextBox* box : {&s.txtCardTitle1, &s.txtCardTitle2}) {
        box->onKeyPress = [this, box](int code) { return txtCardTitle_KeyPress(*box, code); };
        // Text pasted into a title line is a change as well; a title read from a card file
        // is not.
        box->onChange = [this] {
            if (!readingFile_ || !readingFile_()) p.changed = true;
        };
    }
}

bool SetupPage::txtCardTitle_KeyPress(TextBox& box, int code) {
    const bool refused = box.text().size() >= maxTitleKeys && code != TextBox::Backspace;
    if (refused) dialogs.beep();
    p.changed = true;
    return !refused;
}

namespace {
QSet<QString> languagesOf(const std::vector<CardRecord>& defaults) {
    QSet<QString> langs;
    for (size_t i = 1; i < defaults.size(); ++i) langs.insert(defaults[i].group.toText());
    return langs;
}
}  // namespace

void SetupPage::lstDefaultLangs_Click() {
    // The defaults the rows could show: entering the page selects them again, and leaves
    // out those that are no language any more, which is no choice of the operator.
    QSet<QString> before = languagesOf(p.defaultLangs);
    before.intersect(QSet<QString>(p.lstDefaultLangs.rows().begin(), p.lstDefaultLangs.rows().end()));
    p.defaultLangs = Project::oneSlot();
    for (int i = 0; i < p.lstDefaultLangs.count(); ++i) {
        if (!p.lstDefaultLangs.isSelected(i)) continue;
        CardRecord r;
        r.kind = CardValue(records::kDefaultLanguage);
        r.group = CardValue(p.lstDefaultLangs.text(i));
        p.defaultLangs.push_back(r);
    }
    if (languagesOf(p.defaultLangs) != before) p.changed = true;
}
