#include "cli/ScriptRunner.h"

#include "cli/ControlPrinter.h"
#include "cli/ScriptDialogs.h"
#include "form/Core.h"
#include "controls/Controls.h"

#include <QDir>
#include <exception>

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;

ScriptStop badLine(const QString& why) { return ScriptStop{ScriptRunner::BadLine, why}; }

bool isNumber(const ScriptWord& w, int* value) {
    if (w.quoted || w.text.isEmpty()) return false;
    for (QChar ch : w.text)
        if (!ch.isDigit() || ch.unicode() > '9') return false;
    bool ok = false;
    *value = w.text.toInt(&ok);
    return ok;
}

// Whether a key of this character types it into a text box, as in the window: printable
// characters and invisible format characters do; other control characters (Tab, Escape,
// NUL ...) type nothing there. Backspace and Enter are keys of their own.
bool typesCharacter(char32_t code) {
    if (code > 0x10FFFF || QChar::isSurrogate(code)) return false;
    return QChar::category(code) == QChar::Other_Format || QChar::isPrint(code);
}

// The first character of a typed text that no key types, as a line's complaint; "" when none.
QString untypeable(const QString& text) {
    for (char32_t code : text.toUcs4())
        if (code != char32_t(TextBox::Backspace) && !typesCharacter(code))
            return QStringLiteral("character %1 cannot be typed into a text box").arg(uint(code));
    return {};
}

}

ScriptRunner::ScriptRunner(Core& core, ScriptDialogs& dialogs, Print out, Print err)
    : core_(core), d_(dialogs), registry_(core.f, core.p), out_(std::move(out)), err_(std::move(err)) {}

int ScriptRunner::run(const QStringList& lines) {
    int status = Done;
    int number = 0;
    for (const QString& line : lines) {
        ++number;
        status = runLine(number, line);
        if (status != Done) break;
        if (core_.ended) {
            if (number < lines.size())
                err_(QStringLiteral("line %1: the program ended; the lines after it were not run").arg(number));
            break;
        }
    }
    for (const QString& left : d_.unusedAnswers()) err_(QStringLiteral("unused answer: ") + left);
    return status;
}

int ScriptRunner::runLine(int number, const QString& line) {
    QString text = line;
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    const ScriptLine parsed = script::parseLine(text);
    try {
        if (!parsed.error.isEmpty()) throw badLine(parsed.error);
        if (parsed.words.empty()) return Done;
        execute(parsed.words);
    } catch (const ScriptStop& stop) {
        err_(QStringLiteral("line %1: ").arg(number) + stop.why);
        return stop.status;
    } catch (const std::exception& e) {
        err_(QStringLiteral("line %1: the line failed: ").arg(number) + QString::fromLocal8Bit(e.what()));
        return Failed;
    }
    return Done;
}

void ScriptRunner::execute(const std::vector<ScriptWord>& w) {
    const QString& cmd = w[0].text;
    if (w[0].quoted) throw badLine(QStringLiteral("a command is not quoted: ") + script::quote(cmd));
    if (cmd == QLatin1String("type")) type(w);
    else if (cmd == QLatin1String("key")) key(w);
    else if (cmd == QLatin1String("set")) set(w);
    else if (cmd == QLatin1String("click")) click(w);
    else if (cmd == QLatin1String("select")) select(w, true);
    else if (cmd == QLatin1String("unselect")) select(w, false);
    else if (cmd == QLatin1String("tab")) tab(w);
    else if (cmd == QLatin1String("leave")) leave(w);
    else if (cmd.startsWith(QLatin1String("answer"))) answer(w);
    else if (cmd == QLatin1String("print")) print(w);
    else if (cmd == QLatin1String("drop")) drop(w);
    else if (cmd == QLatin1String("open")) open(w);
    else if (cmd == QLatin1String("delete")) deleteKey(w);
    else throw badLine(QStringLiteral("unknown command ") + cmd);
}

void ScriptRunner::wordCount(const std::vector<ScriptWord>& w, size_t n, const char* usage) {
    if (w.size() != n)
        throw badLine(QStringLiteral("%1 word(s) where %2 belong: ").arg(w.size()).arg(n) + QString::fromLatin1(usage) +
                      QStringLiteral(" (quote a text that holds blanks)"));
}

ControlEntry ScriptRunner::control(const ScriptWord& name) const {
    const auto e = name.quoted ? std::nullopt : registry_.find(name.text);
    if (!e) throw badLine(QStringLiteral("unknown control ") + name.text);
    return *e;
}

void ScriptRunner::needTyping(const TextBox& box) {
    if (box.readOnly) throw ScriptStop{Unreachable, QStringLiteral("refused: ") + box.name() + QStringLiteral(" is read-only")};
}

void ScriptRunner::needReach(const ControlEntry& e) const {
    if (const Outcome o = registry_.reachable(e, {d_.shownForms(), d_.modalForm()}); !o)
        throw ScriptStop{Unreachable, QStringLiteral("refused: ") + o.why};
}

int ScriptRunner::row(const ListBox& list, const ScriptWord& w, const QString& name) const {
    int i = -1;
    if (w.quoted) {
        i = list.indexOf(w.text);
        if (i < 0) throw badLine(name + QStringLiteral(" has no row ") + script::quote(w.text));
        return i;
    }
    if (!isNumber(w, &i)) throw badLine(QStringLiteral("a row is a number from 0 or a quoted text: ") + w.text);
    if (i >= list.count())
        throw badLine(name + QStringLiteral(" has no row %1 (it has %2)").arg(i).arg(list.count()));
    return i;
}

void ScriptRunner::type(const std::vector<ScriptWord>& w) {
    wordCount(w, 3, "type CONTROL TEXT");
    const ControlEntry e = control(w[1]);
    if (const QString why = untypeable(w[2].text); !why.isEmpty()) throw badLine(why);
    if (auto* box = dynamic_cast<TextBox*>(e.control)) {
        needReach(e);
        needTyping(*box);
        box->type(w[2].text);
    } else if (auto* combo = dynamic_cast<ComboBox*>(e.control)) {
        if (!combo->editable)
            throw badLine(w[1].text + QStringLiteral(" is a choice list: select one of its rows"));
        needReach(e);
        typeInto(*combo, w[2].text);
    } else {
        throw badLine(w[1].text + QStringLiteral(" takes no typing"));
    }
}

void ScriptRunner::typeInto(ComboBox& combo, const QString& text) {
    // The edit text of a choice box has no key rule: each key changes the text.
    for (char32_t ch : text.toUcs4()) {
        if (ch == char32_t(TextBox::Backspace)) combo.setText(combo.text().chopped(combo.text().isEmpty() ? 0 : 1));
        else combo.setText(combo.text() + QString::fromUcs4(&ch, 1));
    }
}

void ScriptRunner::key(const std::vector<ScriptWord>& w) {
    wordCount(w, 3, "key CONTROL CODE");
    const ControlEntry e = control(w[1]);
    auto* box = dynamic_cast<TextBox*>(e.control);
    auto* combo = dynamic_cast<ComboBox*>(e.control);
    int code = 0;
    if (!isNumber(w[2], &code)) throw badLine(QStringLiteral("a key code is a number: ") + w[2].text);
    // Enter goes to the window whatever has the focus (a list, a button): only the boxes
    // that hold an edit text take other keys.
    const bool edits = box || (combo && combo->editable);
    // Space clicks a button, check box, option button or clickable caption that has the focus.
    auto* caption = dynamic_cast<Label*>(e.control);
    const bool clickable = dynamic_cast<Button*>(e.control) || dynamic_cast<CheckBox*>(e.control) ||
                           dynamic_cast<OptionButton*>(e.control) || (caption && caption->clickable);
    if (!edits && code == kSpace && clickable) {
        click({w[0], w[1]});
        return;
    }
    if (!edits && code != kEnter && code != kEscape) {
        if (combo) throw badLine(w[1].text + QStringLiteral(" is a choice list: select one of its rows"));
        throw badLine(w[1].text + QStringLiteral(" takes no keys but Enter (13) and Escape (27)") +
                      (clickable ? QStringLiteral(" and Space (32)") : QString()));
    }
    if (code != TextBox::Backspace && code != kEnter && code != kEscape && !typesCharacter(char32_t(code)))
        throw badLine(QStringLiteral("key code %1 types nothing into a text box (8 Backspace, 13 Enter, 27 Escape, or a character)").arg(code));
    needReach(e);
    // Enter clicks the window's default button, as the window does; it types nothing, so
    // the box's key rule does not see it. A picture button or a caption with a click
    // behaviour of its own that has the focus acts on Enter itself.
    if (code == kEnter) {
        if (auto* picture = dynamic_cast<Button*>(e.control); picture && picture->picture) {
            picture->click();
            return;
        }
        if (caption && caption->onClick) {
            caption->click();
            return;
        }
        // The About box's default button is its OK.
        if (e.window == QLatin1String("frmAbout")) {
            core_.f.about.cmdOK.click();
            return;
        }
        Button* def = core_.f.defaultRole.holder;
        if (e.window == ControlRegistry::mainWindow() && def && def->enabled() && def->visible()) def->click();
        return;
    }
    // Escape types nothing either: in the display-text window it is Cancel.
    if (code == kEscape) {
        Button& cancel = core_.f.systemText.buttSystemTextCancel;
        if (e.window == QLatin1String("frmSystemText") && cancel.enabled()) cancel.click();
        return;
    }
    const char32_t ch = char32_t(code);
    if (combo) {
        typeInto(*combo, QString::fromUcs4(&ch, 1));
        return;
    }
    needTyping(*box);
    box->type(QString::fromUcs4(&ch, 1));
}

void ScriptRunner::set(const std::vector<ScriptWord>& w) {
    wordCount(w, 3, "set CONTROL TEXT");
    const ControlEntry e = control(w[1]);
    if (auto* box = dynamic_cast<TextBox*>(e.control)) box->setText(w[2].text);
    else if (auto* combo = dynamic_cast<ComboBox*>(e.control)) combo->setText(w[2].text);
    else throw badLine(w[1].text + QStringLiteral(" holds no text to set"));
}

void ScriptRunner::click(const std::vector<ScriptWord>& w) {
    wordCount(w, 2, "click CONTROL");
    const ControlEntry e = control(w[1]);
    Control* x = e.control;
    std::function<void()> act;
    if (auto* b = dynamic_cast<Button*>(x)) act = [b] { b->click(); };
    else if (auto* ch = dynamic_cast<CheckBox*>(x)) act = [ch] { ch->click(); };
    else if (auto* o = dynamic_cast<OptionButton*>(x)) act = [o] { o->click(); };
    else if (auto* m = dynamic_cast<MenuItem*>(x)) {
        if (m->isSeparator()) throw badLine(w[1].text + QStringLiteral(" is a separator line"));
        act = [m] { m->click(); };
    } else if (auto* l = dynamic_cast<Label*>(x); l && l->onClick) act = [l] { l->click(); };
    else throw badLine(w[1].text + QStringLiteral(" has no click behaviour"));
    needReach(e);
    act();
}

void ScriptRunner::select(const std::vector<ScriptWord>& w, bool on) {
    wordCount(w, 3, on ? "select CONTROL ROW" : "unselect CONTROL ROW");
    const ControlEntry e = control(w[1]);
    auto* list = dynamic_cast<ListBox*>(e.control);
    if (!list) throw badLine(w[1].text + QStringLiteral(" has no rows"));
    auto* combo = dynamic_cast<ComboBox*>(list);
    // The operator picks a row of a choice box; no action of the window takes its choice away.
    if (combo && !on) throw badLine(w[1].text + QStringLiteral(" is a choice box: pick another row (select), none is unselected"));
    const int i = row(*list, w[2], w[1].text);
    needReach(e);
    if (combo) {
        combo->setListIndex(i);
        return;
    }
    // A click on the row already selected selects nothing new: the window runs no handler.
    if (on && !list->multiSelect()) {
        if (list->listIndex() != i) list->setListIndex(i);
    } else {
        list->setSelected(i, on);
    }
}

void ScriptRunner::tab(const std::vector<ScriptWord>& w) {
    wordCount(w, 2, "tab N");
    int i = 0;
    if (!isNumber(w[1], &i) || i < 1 || i > core_.f.Tabs.tabCaptions.size())
        throw badLine(QStringLiteral("a page is a number from 1 to %1: ").arg(core_.f.Tabs.tabCaptions.size()) + w[1].text);
    const ControlEntry e = control(ScriptWord{QStringLiteral("Tabs"), false});
    needReach(e);
    core_.f.Tabs.select(i);
}

void ScriptRunner::leave(const std::vector<ScriptWord>& w) {
    wordCount(w, 2, "leave CONTROL");
    const ControlEntry e = control(w[1]);
    auto* box = dynamic_cast<TextBox*>(e.control);
    if (!box) throw badLine(w[1].text + QStringLiteral(" takes no focus"));
    box->lostFocus();
}

void ScriptRunner::answer(const std::vector<ScriptWord>& w) {
    const QString& cmd = w[0].text;
    if (cmd == QLatin1String("answer")) {
        wordCount(w, 2, "answer yes|no|save|ok");
        const QString& a = w[1].text;
        if (a == QLatin1String("yes")) d_.queueAnswer(MsgAnswer::Yes);
        else if (a == QLatin1String("no")) d_.queueAnswer(MsgAnswer::No);
        else if (a == QLatin1String("save")) d_.queueAnswer(MsgAnswer::Save);
        else if (a != QLatin1String("ok")) throw badLine(QStringLiteral("an answer is yes, no, save or ok: ") + a);
        return;
    }
    if (cmd == QLatin1String("answer-cancel")) {
        wordCount(w, 1, "answer-cancel");
        d_.queuePick(ScriptDialogs::PickKind::Cancel);
        return;
    }
    if (cmd == QLatin1String("answer-drives")) {
        // The drive picker with several volumes checked at once.
        if (w.size() < 2) throw badLine(QStringLiteral("usage: answer-drives PATH..."));
        QStringList paths;
        for (size_t i = 1; i < w.size(); ++i) {
            if (w[i].text.isEmpty()) throw badLine(cmd + QStringLiteral(" needs a path (answer-cancel cancels the dialog)"));
            paths << w[i].text;
        }
        d_.queueDrives(paths);
        return;
    }
    if (cmd == QLatin1String("answer-item")) {
        wordCount(w, 2, "answer-item ROW");
        d_.queuePick(ScriptDialogs::PickKind::Item, w[1].text);
        return;
    }
    if (cmd == QLatin1String("answer-text")) {
        wordCount(w, 2, "answer-text TEXT");
        d_.queueText(w[1].text);
        return;
    }
    const std::pair<const char*, ScriptDialogs::PickKind> picks[] = {
        {"answer-file", ScriptDialogs::PickKind::File},
        {"answer-folder", ScriptDialogs::PickKind::Folder},
        {"answer-drive", ScriptDialogs::PickKind::Drive},
    };
    for (const auto& [word, kind] : picks) {
        if (cmd != QLatin1String(word)) continue;
        wordCount(w, 2, "answer-file|answer-folder|answer-drive PATH");
        // A dialog gives a path or a cancel, never an empty path.
        if (w[1].text.isEmpty()) throw badLine(cmd + QStringLiteral(" needs a path (answer-cancel cancels the dialog)"));
        // A file or folder dialog gives a full path, whatever folder the script runs in.
        const bool full = kind == ScriptDialogs::PickKind::Drive;
        d_.queuePick(kind, full ? w[1].text : QDir::current().absoluteFilePath(w[1].text));
        return;
    }
    throw badLine(QStringLiteral("unknown command ") + cmd);
}

void ScriptRunner::print(const std::vector<ScriptWord>& w) {
    wordCount(w, 2, "print CONTROL");
    // What is printed holds the playing times read by then: a script's output never depends
    // on how fast they came.
    core_.settlePlayTimes();
    if (!w[1].quoted && w[1].text == QLatin1String("status")) {
        out_(QStringLiteral("status ") + script::quote(core_.f.sbStatusBar.caption()));
        return;
    }
    const ControlEntry e = control(w[1]);
    out_(script::printControl(w[1].text, *e.control));
}
