// The window does exactly what the core does: each operator action through a real widget
// runs the same handlers, in the same order, and leaves the same state as the headless
// action on a twin core.
#include "app/Binder.h"
#include "app/MainWindow.h"
#include "support/HandlerRuns.h"
#include "support/TestCore.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Records every handler run of the controls the cases touch.
class HandlerTrace : public HandlerRuns {
public:
    explicit HandlerTrace(Core& c) {
        SpeechControls& s = c.f.speech;
        wrapKeys(s.txtNewLang);
        wrap(s.txtNewLang.onChange, "txtNewLang.Change");
        wrap(s.buttAddLang.onClick, "buttAddLang.Click");
        wrap(c.p.lstLangs.onClick, "lstLangs.Click");
        wrap(c.p.lstDefaultLangs.onClick, "lstDefaultLangs.Click");
        wrap(c.f.trig.chkJogMode.onClick, "chkJogMode.Click");
        wrap(c.f.setup.buttChimeAlways.onClick, "buttChimeAlways.Click");
        wrap(c.f.setup.buttChimeOnce.onClick, "buttChimeOnce.Click");
        wrap(c.f.Tabs.onClick, "Tabs.Click");
        wrap(c.f.mnuFileNew.onClick, "mnuFileNew.Click");
        for (ComboBox* box : {&c.f.trig.cmbGPSDist, &c.f.trig.cmbLatNS, &c.f.trig.cmbLonEW}) {
            wrap(box->onClick, box->name() + ".Click");
            wrap(box->onChange, box->name() + ".Change");
        }
    }

private:
    void wrapKeys(TextBox& box) {
        box.onKeyPress = [this, inner = box.onKeyPress, name = box.name()](int code) {
            const bool kept = inner ? inner(code) : true;
            if (on) runs << QStringLiteral("%1.KeyPress(%2)%3").arg(name).arg(code).arg(kept ? "" : " discarded");
            return kept;
        };
    }
};

// What the handlers leave behind, as far as the cases reach.
QStringList state(Core& c, const ScriptedDialogs& d) {
    auto list = [](const ListBox& l) {
        QStringList sel;
        for (int i = 0; i < l.count(); ++i) sel << (l.isSelected(i) ? "[" + l.text(i) + "]" : l.text(i));
        return sel.join(',');
    };
    auto combo = [](const ComboBox& b) { return QStringLiteral("%1@%2").arg(b.text()).arg(b.listIndex()); };
    QStringList defaults;
    for (const auto& r : c.p.defaultLangs) defaults << r.group.toText();
    return {
        "txtNewLang=" + c.f.speech.txtNewLang.text(),
        "lstLangs=" + list(c.p.lstLangs),
        "lstDefaultLangs=" + list(c.p.lstDefaultLangs),
        "defaultLangs=" + defaults.join(','),
        QStringLiteral("chkJogMode=%1").arg(c.f.trig.chkJogMode.checked()),
        QStringLiteral("chime once=%1").arg(c.f.setup.buttChimeOnce.selected()),
        QStringLiteral("tab=%1 front=%2").arg(c.f.Tabs.selectedIndex()).arg(c.f.frontFrame),
        "cmbGPSDist=" + combo(c.f.trig.cmbGPSDist),
        "cmbLatNS=" + combo(c.f.trig.cmbLatNS),
        QStringLiteral("changed=%1 beeps=%2").arg(c.p.changed).arg(d.beeps),
    };
}

// The window and the widgets that show the GPS choice boxes.
struct Window {
    explicit Window(Core& c) : main(c) {
        auto* lay = new QVBoxLayout(&gps);
        for (auto [name, control, editable] : {std::tuple{"cmbGPSDist", &c.f.trig.cmbGPSDist, true},
                                              std::tuple{"cmbLatNS", &c.f.trig.cmbLatNS, false}}) {
            auto* box = new QComboBox(&gps);
            box->setEditable(editable);
            bind::comboBox(box, *control);
            lay->addWidget(box);
            (void)name;
        }
        main.show();
        gps.show();
    }
    template <class W> W* find(const char* name) {
        W* w = main.findChild<W*>(QString::fromLatin1(name));
        if (!w) w = gps.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    MainWindow main;
    QWidget gps;
};

void commit(QWidget* w, const QString& text, const QString& preedit = {}) {
    QInputMethodEvent e(preedit, {});
    e.setCommitString(text);
    QCoreApplication::sendEvent(w, &e);
}

void clickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void addLanguages(Core& c) {
    for (const char* lang : {"EN", "DE", "FR"}) {
        c.f.speech.txtNewLang.setText(QString::fromLatin1(lang));
        c.f.speech.buttAddLang.click();
    }
}

struct Case {
    const char* name;
    std::function<void(Core&)> prepare;  // on both cores, before the trace starts
    std::function<void(Window&)> operate;
    std::function<void(Core&)> headless;
};

const Case cases[] = {
    {"line edit typed past its limit", {},
     [](Window& w) { auto* e = w.find<QLineEdit>("txtNewLang"); e->setFocus(); QTest::keyClicks(e, "abcdefghi"); },
     [](Core& c) { c.f.speech.txtNewLang.type("abcdefghi"); }},
    {"line edit backspace and AltGr character",
     [](Core& c) { c.f.speech.txtNewLang.setText("abc"); },
     [](Window& w) {
         auto* e = w.find<QLineEdit>("txtNewLang");
         QTest::keyClick(e, Qt::Key_Backspace);
         QTest::keyClick(e, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier);
         QKeyEvent altGr(QEvent::KeyPress, Qt::Key_unknown, Qt::GroupSwitchModifier, QStringLiteral("€"));
         QCoreApplication::sendEvent(e, &altGr);
     },
     [](Core& c) { c.f.speech.txtNewLang.type(QString(QChar(TextBox::Backspace)) + QStringLiteral("@€")); }},
    {"line edit composed by dead keys and an input method",
     [](Core& c) { c.f.speech.txtNewLang.setText("abcdef"); },
     [](Window& w) {
         auto* e = w.find<QLineEdit>("txtNewLang");
         commit(e, {}, QStringLiteral("´"));  // the dead key shows its accent while composing
         commit(e, QStringLiteral("é"));
         commit(e, QStringLiteral("éé"));      // an input method commits several at once
         QKeyEvent two(QEvent::KeyPress, Qt::Key_unknown, {}, QStringLiteral("xy"));
         QCoreApplication::sendEvent(e, &two);
     },
     [](Core& c) { c.f.speech.txtNewLang.type(QStringLiteral("ééé") + "xy"); }},
    {"line edit pasted into past its limit",
     [](Core& c) { c.f.speech.txtNewLang.setText("ab"); },
     [](Window& w) {
         QApplication::clipboard()->setText(QStringLiteral("cdefghijkl"));
         auto* e = w.find<QLineEdit>("txtNewLang");
         e->end(false);
         QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
     },
     [](Core& c) { c.f.speech.txtNewLang.setText("abcdefghijkl"); }},
    {"line edit Enter presses the default button",
     [](Core& c) { c.f.speech.txtNewLang.setText("IT"); },
     [](Window& w) { QTest::keyClick(w.find<QLineEdit>("txtNewLang"), Qt::Key_Return); },
     [](Core& c) { c.f.speech.buttAddLang.click(); }},
    {"button clicked", [](Core& c) { c.f.speech.txtNewLang.setText("NL"); },
     [](Window& w) { QTest::mouseClick(w.find<QPushButton>("buttAddLang"), Qt::LeftButton); },
     [](Core& c) { c.f.speech.buttAddLang.click(); }},
    {"single list clicked, then moved by the Down key", addLanguages,
     [](Window& w) {
         auto* l = w.find<QListWidget>("lstLangs");
         clickRow(l, 1);
         QTest::keyClick(l, Qt::Key_Down);
     },
     [](Core& c) { c.p.lstLangs.setListIndex(1); c.p.lstLangs.setListIndex(2); }},
    {"Enter in a full box without a default button types nothing, a letter is refused",
     [](Core& c) {
         c.f.speech.txtNewLang.setText("abcdefgh");
         c.f.speech.txtNewSpTitle.setText("x");
         c.f.speech.txtNewSpTitle.setText("");  // takes the default role away
     },
     [](Window& w) {
         auto* e = w.find<QLineEdit>("txtNewLang");
         e->setFocus();
         QTest::keyClick(e, Qt::Key_Return);
         QTest::keyClick(e, Qt::Key_A);
     },
     [](Core& c) { c.f.speech.txtNewLang.type("a"); }},
    {"Enter in a list clicks the window's default button",
     [](Core& c) { addLanguages(c); c.f.speech.txtNewLang.setText("NL"); },
     [](Window& w) {
         auto* l = w.find<QListWidget>("lstLangs");
         l->setFocus();
         QTest::keyClick(l, Qt::Key_Return);
     },
     [](Core& c) { c.f.speech.buttAddLang.click(); }},
    {"single list row clicked twice: the second click selects nothing new", addLanguages,
     [](Window& w) {
         auto* l = w.find<QListWidget>("lstLangs");
         clickRow(l, 1);
         clickRow(l, 1);
     },
     [](Core& c) { c.p.lstLangs.setListIndex(1); }},
    {"single list clicked below its rows: the row stays selected", addLanguages,
     [](Window& w) {
         auto* l = w.find<QListWidget>("lstLangs");
         clickRow(l, 1);
         const QRect last = l->visualItemRect(l->item(l->count() - 1));
         QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 12));
         EXPECT_EQ(l->selectedItems().size(), 1);
     },
     [](Core& c) { c.p.lstLangs.setListIndex(1); }},
    {"multiple list rows toggled",
     [](Core& c) { addLanguages(c); c.f.Tabs.select(4); },
     [](Window& w) {
         auto* l = w.find<QListWidget>("lstDefaultLangs");
         clickRow(l, 2);
         clickRow(l, 0);
         clickRow(l, 2);
     },
     [](Core& c) {
         c.p.lstDefaultLangs.setSelected(2, true);
         c.p.lstDefaultLangs.setSelected(0, true);
         c.p.lstDefaultLangs.setSelected(2, false);
     }},
    {"check box clicked twice", [](Core& c) { c.f.Tabs.select(3); },
     [](Window& w) {
         auto* b = w.find<QCheckBox>("chkJogMode");
         QTest::mouseClick(b, Qt::LeftButton);
         QTest::mouseClick(b, Qt::LeftButton);
     },
     [](Core& c) { c.f.trig.chkJogMode.click(); c.f.trig.chkJogMode.click(); }},
    {"option button clicked, then clicked again", [](Core& c) { c.f.Tabs.select(4); },
     [](Window& w) {
         auto* b = w.find<QRadioButton>("buttChimeOnce");
         QTest::mouseClick(b, Qt::LeftButton);
         QTest::mouseClick(b, Qt::LeftButton);
     },
     [](Core& c) { c.f.setup.buttChimeOnce.click(); c.f.setup.buttChimeOnce.click(); }},
    {"editable choice box moved by the Down key",
     [](Core& c) { c.f.trig.cmbGPSDist.setListIndex(1); },
     [](Window& w) {
         auto* b = w.find<QComboBox>("cmbGPSDist");
         QTest::keyClick(b, Qt::Key_Down);
         QTest::keyClick(b, Qt::Key_Down);
     },
     [](Core& c) { c.f.trig.cmbGPSDist.setListIndex(2); c.f.trig.cmbGPSDist.setListIndex(3); }},
    {"editable choice box typed into, then Enter on a row's text",
     [](Core& c) { c.f.trig.cmbGPSDist.setListIndex(0); },
     [](Window& w) {
         auto* b = w.find<QComboBox>("cmbGPSDist");
         b->lineEdit()->setFocus();
         QTest::keyClick(b->lineEdit(), Qt::Key_End);
         QTest::keyClicks(b->lineEdit(), "0");
         QTest::keyClick(b->lineEdit(), Qt::Key_Backspace);
         QTest::keyClick(b->lineEdit(), Qt::Key_Backspace);
         QTest::keyClick(b->lineEdit(), Qt::Key_Backspace);
         QTest::keyClick(b->lineEdit(), Qt::Key_Backspace);
         QTest::keyClicks(b->lineEdit(), "10");
         QTest::keyClick(b->lineEdit(), Qt::Key_Return);
     },
     [](Core& c) {
         ComboBox& b = c.f.trig.cmbGPSDist;
         for (const char* t : {"0.50", "0.5", "0.", "0", "", "1", "10"}) b.setText(QString::fromLatin1(t));
     }},
    {"editable choice box picked in its popup", {},
     [](Window& w) {
         auto* b = w.find<QComboBox>("cmbGPSDist");
         b->showPopup();
         QAbstractItemView* v = b->view();
         v->setCurrentIndex(v->model()->index(4, 0));
         QTest::keyClick(v, Qt::Key_Return);
     },
     [](Core& c) { c.f.trig.cmbGPSDist.setListIndex(4); }},
    {"choice list moved by the Down key, then picked in its popup", {},
     [](Window& w) {
         auto* b = w.find<QComboBox>("cmbLatNS");
         b->setFocus();
         QTest::keyClick(b, Qt::Key_Down);
         QTest::keyClick(b, Qt::Key_Down);  // already on the last row: nothing happens
         b->showPopup();
         QAbstractItemView* v = b->view();
         v->setCurrentIndex(v->model()->index(0, 0));
         QTest::keyClick(v, Qt::Key_Return);
     },
     [](Core& c) { c.f.trig.cmbLatNS.setListIndex(1); c.f.trig.cmbLatNS.setListIndex(0); }},
    {"tab clicked", {},
     [](Window& w) {
         QTabBar* bar = w.main.tabs()->tabBar();
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
     },
     [](Core& c) { c.f.Tabs.select(4); c.f.Tabs.select(2); }},
    {"tab in front clicked again", [](Core& c) { addLanguages(c); c.f.Tabs.select(4); },
     [](Window& w) {
         QTabBar* bar = w.main.tabs()->tabBar();
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
     },
     [](Core& c) { c.f.Tabs.select(4); }},
    {"menu entry triggered, and the first page comes to the front",
     [](Core& c) {
         c.f.Tabs.select(2);
         static_cast<ScriptedDialogs&>(c.dialogs()).answers.push_back(MsgAnswer::Yes);
     },
     [](Window& w) { w.find<QAction>("mnuFileNew")->trigger(); },
     [](Core& c) { c.f.mnuFileNew.click(); }},
};

TEST(WidgetContract, EveryWidgetRunsTheHandlersOfTheHeadlessAction) {
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestCore real, twin;
        HandlerTrace realTrace(*real), twinTrace(*twin);
        Window w(*real);
        for (TestCore* t : {&real, &twin}) {
            if (k.prepare) k.prepare(**t);
            t->dialogs.beeps = 0;
        }
        realTrace.on = twinTrace.on = true;
        k.operate(w);
        k.headless(*twin);
        realTrace.on = twinTrace.on = false;
        EXPECT_FALSE(twinTrace.runs.isEmpty());
        EXPECT_EQ(realTrace.runs, twinTrace.runs);
        EXPECT_EQ(state(*real, real.dialogs), state(*twin, twin.dialogs));

        // And the widgets show what the controls hold.
        EXPECT_EQ(w.find<QLineEdit>("txtNewLang")->text(), real.f().speech.txtNewLang.text());
        EXPECT_EQ(w.find<QListWidget>("lstLangs")->currentRow(), real.p().lstLangs.listIndex());
        EXPECT_EQ(w.find<QComboBox>("cmbGPSDist")->currentText(), real.f().trig.cmbGPSDist.text());
        EXPECT_EQ(w.find<QComboBox>("cmbLatNS")->currentText(), real.f().trig.cmbLatNS.text());
        EXPECT_EQ(w.main.tabs()->currentIndex() + 1, real.f().frontFrame);
    }
}

}
