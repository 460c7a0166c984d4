#include "form/ControlRegistry.h"

#include "form/ControlTree.h"
#include "form/MainForm.h"
#include "model/Project.h"
#include "controls/Controls.h"

#include <QSet>

namespace {
const QString kAbout = QStringLiteral("frmAbout");
const QString kSystemText = QStringLiteral("frmSystemText");
const QString kSplash = QStringLiteral("frmSplash");
const QString kTrackList = QStringLiteral("lstMuTrack");

// Whether the operator can reach c as far as c itself goes; what names it in the reason.
Outcome usable(const Control& c, const QString& what) {
    if (!c.enabled()) return Outcome::failure(what + QStringLiteral(" is disabled"));
    if (!c.visible()) return Outcome::failure(what + QStringLiteral(" is hidden"));
    return Outcome::success();
}
}

const QString& ControlRegistry::mainWindow() {
    static const QString name = QStringLiteral("frmMain");
    return name;
}

ControlRegistry::ControlRegistry(MainForm& f, Project& p) : f_(f), p_(p) {
    addSection(f.speech, mainWindow(), 1);
    addSection(f.music, mainWindow(), 2);
    addSection(f.trig, mainWindow(), 3);
    addSection(f.setup, mainWindow(), 4);
    addSection(f.create, mainWindow(), 5);
    addSection(f.systemText, kSystemText, 0);
    addSection(f.about, kAbout, 0);
    addSection(f.splash, kSplash, 0);
    addSection(f, mainWindow(), 0);   // tabs, page frames, menus, status bar
    addSection(p, mainWindow(), -1);  // model list boxes: page from the control tree
}

std::vector<ControlEntry> ControlRegistry::all() const {
    std::vector<ControlEntry> found;
    QSet<const Control*> seen;
    for (const Section& s : sections_) {
        for (Control* c : Control::within(s.begin, s.end)) {
            if (seen.contains(c) || c->name().isEmpty()) continue;
            seen.insert(c);
            const int page = s.page >= 0 ? s.page : controltree::pageOfModelList(c->name());
            found.push_back({c, s.window, page});
        }
    }
    // The track lists beyond the first live outside the project object.
    for (int k = 0; k < p_.muTrackCount(); ++k) {
        Control* c = &p_.lstMuTrack(k);
        if (!seen.contains(c)) found.push_back({c, mainWindow(), 2});
    }
    return found;
}

std::vector<ControlEntry> ControlRegistry::controls(const QString& window) const {
    std::vector<ControlEntry> out;
    for (const ControlEntry& e : all())
        if (e.window == window) out.push_back(e);
    return out;
}

QStringList ControlRegistry::duplicateNames() const {
    QSet<QString> seen;
    QStringList twice;
    for (const ControlEntry& e : all()) {
        const QString key = e.window + QLatin1Char('.') + e.control->name();
        if (seen.contains(key)) twice << key;
        seen.insert(key);
    }
    return twice;
}

std::optional<ControlEntry> ControlRegistry::findIn(const QString& window, const QString& name) const {
    if (window == mainWindow() && name == kTrackList) {
        const int k = p_.curMuList;
        if (!p_.hasMuTrack(k)) return std::nullopt;
        return ControlEntry{&p_.lstMuTrack(k), mainWindow(), 2};
    }
    for (const ControlEntry& e : all())
        if (e.window == window && e.control->name() == name) return e;
    return std::nullopt;
}

std::optional<ControlEntry> ControlRegistry::find(const QString& name) const {
    const int dot = int(name.indexOf(QLatin1Char('.')));
    if (dot > 0) return findIn(name.left(dot), name.mid(dot + 1));
    if (auto e = findIn(mainWindow(), name)) return e;
    // A window's own control by the window's name.
    for (const QString& w : {kAbout, kSystemText})
        if (name == w) return findIn(w, name);
    // A name that only one other window has needs no window in front of it.
    std::optional<ControlEntry> only;
    for (const QString& w : {kAbout, kSystemText}) {
        if (auto e = findIn(w, name)) {
            if (only) return std::nullopt;  // on several windows: the script must say which
            only = e;
        }
    }
    return only;
}

Outcome ControlRegistry::reachable(const ControlEntry& e, const Windows& windows) const {
    const QString& name = e.control->name();
    if (const Outcome o = usable(*e.control, name); !o) return o;
    // The frames around it, innermost first.
    QString parent = controltree::parentOf(e.window, name);
    for (int depth = 0; !parent.isEmpty() && depth < 16; ++depth) {
        const auto frame = findIn(e.window, parent);
        if (!frame) break;
        if (const Outcome o = usable(*frame->control, name + QStringLiteral(" is inside ") + parent + QStringLiteral(", which")); !o)
            return o;
        parent = controltree::parentOf(e.window, parent);
    }
    if (e.page > 0) {
        if (f_.frontFrame != e.page)
            return Outcome::failure(name + QStringLiteral(" is on page %1 (\"%2\"), which is not in front")
                                            .arg(e.page).arg(f_.frameArea(e.page).caption()));
        if (const Outcome o = usable(f_.frameArea(e.page), name + QStringLiteral(" is on a page that")); !o)
            return o;
    }
    if (e.window != mainWindow() && !windows.shown.contains(e.window))
        return Outcome::failure(name + QStringLiteral(" is in the window ") + e.window + QStringLiteral(", which is not shown"));
    if (!windows.modal.isEmpty() && windows.modal != e.window)
        return Outcome::failure(name + QStringLiteral(" is behind the window ") + windows.modal + QStringLiteral(", which is open"));
    return Outcome::success();
}
