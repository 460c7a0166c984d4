#include "app/Mnemonics.h"
#include "app/Binder.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr char kCaption[] = "lwCaption";          // the caption as the core has it
constexpr char kLetter[] = "lwLetter";            // the letter picked for it, if any
constexpr char kScope[] = "lwMnemonicScope";      // a page, a window or a menu
constexpr char kReserved[] = "lwMnemonicReserved";  // letters a page leaves to the menu bar and tabs
constexpr char kTabCaptions[] = "lwTabCaptions";
constexpr char kTabLetters[] = "lwTabLetters";
constexpr char kNamedByCaption[] = "lwNamedByCaption";
constexpr char kRepickPending[] = "lwMnemonicRepickPending";

// Letters some controls prefer to the first free initial of their caption: the usual ones of
// desktop programs, and a pick that leaves the initials of a page to the captions beside.
const std::map<QString, QChar>& preferred() {
    static const std::map<QString, QChar> table = {
        {QStringLiteral("mnuFileNew"), u'n'},        {QStringLiteral("mnuFileOpen"), u'o'},
        {QStringLiteral("mnuFileOpenRecent"), u'r'}, {QStringLiteral("mnuFileImport"), u'i'},
        {QStringLiteral("mnuFileSave"), u's'},
        {QStringLiteral("Tabs(1)"), u's'},           {QStringLiteral("Tabs(2)"), u'm'},
        {QStringLiteral("Tabs(3)"), u't'},           {QStringLiteral("Tabs(4)"), u'u'},
        {QStringLiteral("Tabs(5)"), u'c'},
        {QStringLiteral("buttDelSpTitle"), u'r'},    {QStringLiteral("buttDelLang"), u'v'},
        {QStringLiteral("buttDelMuList"), u'r'},     {QStringLiteral("buttDelMuTrack"), u'v'},
        {QStringLiteral("buttAddMuItunesPlaylist"), u'p'},
        {QStringLiteral("lblTrigSpTitles"), u'l'},   {QStringLiteral("buttGPSclear"), u'e'},
        {QStringLiteral("buttGPSimport"), u'g'},     {QStringLiteral("buttGPSexport"), u'x'},
        {QStringLiteral("buttSystemTextRestore"), u'r'},
        {QStringLiteral("buttCreateCard"), u'r'},    {QStringLiteral("buttEject"), u'j'},
        {QStringLiteral("buttCreateXD3"), u'g'},     {QStringLiteral("buttUpdateFirmware"), u'w'},
    };
    return table;
}

bool usable(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }

// The letter a caption marks itself, "&&" being one ampersand.
QChar markedLetter(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') { ++i; continue; }
        return text[i + 1].toLower();
    }
    return {};
}

// The caption with its first initial that is the letter marked, else its first such letter.
QString withMark(const QString& caption, QChar letter) {
    if (letter.isNull() || !markedLetter(caption).isNull()) return caption;
    qsizetype at = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') { ++i; continue; }
        if (caption[i].toLower() != letter) continue;
        const bool initial = i == 0 || !caption[i - 1].isLetterOrNumber();
        if (initial) { at = i; break; }
        if (at < 0) at = i;
    }
    if (at < 0) return caption;
    return caption.left(at) + u'&' + caption.mid(at);
}

bool holds(const QString& caption, QChar letter) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') { ++i; continue; }
        if (caption[i].toLower() == letter) return true;
    }
    return false;
}

// One caption on screen: a widget, an action, or a tab of a tab widget.
struct Target {
    QPointer<QObject> obj;
    int tab = -1;
};

QString captionOf(const Target& t) {
    if (t.tab >= 0) {
        auto* tabs = static_cast<QTabWidget*>(t.obj.data());
        QStringList raw = tabs->property(kTabCaptions).toStringList();
        while (raw.size() < tabs->count()) raw << tabs->tabText(int(raw.size()));
        tabs->setProperty(kTabCaptions, raw);
        return raw[t.tab];
    }
    const QVariant v = t.obj->property(kCaption);
    if (v.isValid()) return v.toString();
    QString shown;
    if (auto* b = qobject_cast<QAbstractButton*>(t.obj)) shown = b->text();
    else if (auto* a = qobject_cast<QAction*>(t.obj)) shown = a->text();
    else if (auto* l = qobject_cast<QLabel*>(t.obj)) shown = l->text();
    else if (auto* g = qobject_cast<QGroupBox*>(t.obj)) shown = g->title();
    t.obj->setProperty(kCaption, shown);
    return shown;
}

QChar letterOfTarget(const Target& t) {
    const QString s = t.tab >= 0 ? t.obj->property(kTabLetters).toString().mid(t.tab, 1)
                                 : t.obj->property(kLetter).toString();
    return s.isEmpty() || s[0] == u' ' ? QChar() : s[0];
}

QString keyOf(const Target& t) {
    if (t.tab >= 0) return QStringLiteral("Tabs(%1)").arg(t.tab + 1);
    if (auto* a = qobject_cast<QAction*>(t.obj); a && a->menu() && a->objectName().isEmpty()) return a->menu()->objectName();
    return t.obj->objectName();
}

// The text a target shows for its caption and letter.
void show(const Target& t, QChar letter) {
    QObject* o = t.obj;
    if (!o) return;
    const QString caption = captionOf(t);
    if (t.tab >= 0) {
        auto* tabs = static_cast<QTabWidget*>(o);
        QString letters = tabs->property(kTabLetters).toString().leftJustified(tabs->count(), u' ');
        letters[t.tab] = letter.isNull() ? u' ' : letter;
        tabs->setProperty(kTabLetters, letters);
        tabs->setTabText(t.tab, withMark(caption, letter));
        return;
    }
    o->setProperty(kLetter, letter.isNull() ? QString() : QString(letter));
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(withMark(caption, letter));
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(withMark(caption, letter));
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        // Only a label with a buddy reads '&' as a mark: the others show the caption as a
        // label shows it.
        QWidget* buddy = l->buddy();
        l->setText(buddy ? withMark(caption, letter) : bind::labelText(caption));
        // The box is known by its caption, to screen readers too.
        if (buddy && (buddy->accessibleName().isEmpty() || buddy->property(kNamedByCaption).toBool())) {
            buddy->setAccessibleName(mnemonic::plain(l->text()));
            buddy->setProperty(kNamedByCaption, true);
        }
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        const bool isCaption = g->property(mnemonic::kCaptionProperty).toBool();
        g->setTitle(isCaption ? withMark(caption, letter) : bind::labelText(caption));
        // Its box is known by the title.
        const auto boxes = g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        const auto box = std::find_if(boxes.begin(), boxes.end(), [](QWidget* w) { return w->focusPolicy() != Qt::NoFocus; });
        if (isCaption && box != boxes.end()) (*box)->setAccessibleName(mnemonic::plain(g->title()));
    }
}

// Targets that share one letter: a group of like buttons, or one target alone.
struct Unit {
    std::vector<Target> targets;
    bool required = false;  // buttons, menu entries and tabs; captions take what is left
    std::vector<QChar> candidates;
};

std::vector<QChar> candidatesOf(const Unit& u, const QString& reserved) {
    const Target& first = u.targets.front();
    const QString caption = captionOf(first);
    const QChar own = markedLetter(caption);
    if (!own.isNull()) return {own};
    std::vector<QChar> out;
    auto offer = [&](QChar c) {
        c = c.toLower();
        if (c.isNull() || !usable(c) || reserved.contains(c) || !holds(caption, c)) return;
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    offer(letterOfTarget(first));  // a letter once given stays where it can
    if (auto it = preferred().find(keyOf(first)); it != preferred().end()) offer(it->second);
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption[i] != u'&' && (i == 0 || !caption[i - 1].isLetterOrNumber())) offer(caption[i]);
    for (QChar c : caption) offer(c);
    return out;
}

// Every required unit first, then the captions, each taking its first free candidate; where
// none is free, the letters given before are moved along their own candidates to make room
// (an augmenting path), so a button goes without only when no arrangement has room for it.
// A caption may move other captions, never a button.
void pick(std::vector<Unit>& units, const QString& reserved) {
    for (Unit& u : units) u.candidates = candidatesOf(u, reserved);
    std::vector<QChar> chosen(units.size());
    std::map<QChar, size_t> owner;
    std::vector<size_t> order;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i].required == (pass == 0)) order.push_back(i);

    std::set<QChar> seen;
    std::set<size_t> fixed;  // letters no caption may move: marked ones, and buttons' during the captions' turn
    auto augment = [&](auto&& self, size_t u) -> bool {
        for (QChar c : units[u].candidates) {
            if (!seen.insert(c).second) continue;
            const auto it = owner.find(c);
            if (it == owner.end() || (!fixed.count(it->second) && self(self, it->second))) {
                owner[c] = u;
                chosen[u] = c;
                return true;
            }
        }
        return false;
    };
    for (size_t u : order) {
        const auto& cands = units[u].candidates;
        // A letter the caption marks itself is its own, whoever else would like it.
        if (cands.size() == 1 && !markedLetter(captionOf(units[u].targets.front())).isNull()) {
            chosen[u] = cands.front();
            owner.emplace(cands.front(), u);
            fixed.insert(u);
            continue;
        }
        // A caption takes what the buttons leave: it never moves a button off its letter.
        if (!units[u].required)
            for (size_t v = 0; v < units.size(); ++v)
                if (units[v].required) fixed.insert(v);
        const auto free = std::find_if(cands.begin(), cands.end(), [&](QChar c) { return !owner.count(c); });
        if (free != cands.end()) {
            chosen[u] = *free;
            owner[*free] = u;
            continue;
        }
        seen.clear();
        augment(augment, u);
    }
    for (size_t u = 0; u < units.size(); ++u)
        for (const Target& t : units[u].targets) show(t, chosen[u]);
}

QString lettersOf(const std::vector<Unit>& units) {
    QString out;
    for (const Unit& u : units) {
        const QChar c = letterOfTarget(u.targets.front());
        if (!c.isNull()) out += c;
    }
    return out;
}

QWidget* scopeOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->property(kScope).toBool()) return p;
    return nullptr;
}

void repickScope(QWidget* scope) {
    if (auto* main = qobject_cast<QMainWindow*>(scope)) return mnemonic::assignWindow(*main);
    mnemonic::assign(scope, scope->property(kReserved).toString());
}

void repickScopeOf(QObject* o) {
    if (auto* a = qobject_cast<QAction*>(o)) {
        for (QObject* holder : a->associatedObjects()) {
            if (auto* bar = qobject_cast<QMenuBar*>(holder)) {
                if (auto* w = qobject_cast<QMainWindow*>(bar->window())) return mnemonic::assignWindow(*w);
            }
            if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu->property(kScope).toBool())
                return mnemonic::assignMenu(menu);
        }
        return;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (QWidget* scope = w ? scopeOf(w) : nullptr) repickScope(scope);
}

}  // namespace

namespace mnemonic {

QChar letterOf(const QString& text) { return markedLetter(text); }

QString plain(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

void showCaption(QObject* o, const QString& caption) {
    if (auto* menu = qobject_cast<QMenu*>(o)) o = menu->menuAction();
    o->setProperty(kCaption, caption);
    const Target t{o};
    const QChar letter = letterOfTarget(t);
    const QChar own = markedLetter(caption);
    if (!letter.isNull() && ((!own.isNull() && own != letter) || (own.isNull() && !holds(caption, letter)))) {
        repickScopeOf(o);
        return;
    }
    show(t, letter);
    // A button without a letter on a page whose letters were picked (one added later): the
    // page's letters are picked again once the program is idle, when its buddies are set too.
    auto* button = qobject_cast<QAbstractButton*>(o);
    QWidget* scope = button && letter.isNull() && !caption.isEmpty() ? scopeOf(button) : nullptr;
    if (scope && !scope->property(kRepickPending).toBool()) {
        scope->setProperty(kRepickPending, true);
        QPointer<QWidget> later(scope);
        QTimer::singleShot(0, scope, [later] {
            if (!later) return;
            later->setProperty(kRepickPending, false);
            repickScope(later);
        });
    }
}

void assign(QWidget* scope, const QString& reserved) {
    scope->setProperty(kScope, true);
    scope->setProperty(kReserved, reserved);
    std::vector<Unit> units;
    std::map<QString, size_t> groups;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (scopeOf(w->parentWidget()) != scope) continue;  // a scope of its own
        bool required = false;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (captionOf({b}).isEmpty()) continue;
            required = true;
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->buddy() || captionOf({l}).isEmpty()) continue;
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (!g->property(kCaptionProperty).toBool() || captionOf({g}).isEmpty()) continue;
        } else {
            continue;
        }
        const QString group = w->property(kGroupProperty).toString();
        if (!group.isEmpty()) {
            const auto [it, added] = groups.emplace(group, units.size());
            if (!added) {
                units[it->second].targets.push_back({w});
                continue;
            }
        }
        units.push_back({{{w}}, required, {}});
    }
    pick(units, reserved);
}

void assignMenu(QMenu* menu) {
    menu->setProperty(kScope, true);
    std::vector<Unit> units;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || captionOf({a}).isEmpty()) continue;
        units.push_back({{{a}}, true, {}});
    }
    pick(units, {});
    for (QAction* a : menu->actions())
        if (a->menu()) assignMenu(a->menu());
}

void assignWindow(QMainWindow& window) {
    window.setProperty(kScope, true);
    std::vector<Unit> units;
    const QList<QAction*> titles = window.menuBar()->actions();
    for (QAction* a : titles)
        if (a->menu()) units.push_back({{{a}}, true, {}});
    auto* tabs = qobject_cast<QTabWidget*>(window.centralWidget());
    if (!tabs) tabs = window.findChild<QTabWidget*>();
    if (tabs)
        for (int i = 0; i < tabs->count(); ++i) units.push_back({{{tabs, i}}, true, {}});
    pick(units, {});
    const QString reserved = lettersOf(units);
    for (QAction* a : titles)
        if (a->menu()) assignMenu(a->menu());
    if (tabs)
        for (int i = 0; i < tabs->count(); ++i) assign(tabs->widget(i), reserved);
}

}
