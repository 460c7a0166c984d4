// An operator action through a widget holds the window's updates back until it ends: then
// every widget, on the page in front or not, shows what its control holds, the rows left
// alone keep their items, and whatever runs the event loop meanwhile (a dialog, a progress
// update) sees the window as the controls are at that moment.
#include "app/Binder.h"
#include "app/Mnemonics.h"
#include "app/MainWindow.h"
#include "cardfile/CardFileCommands.h"
#include "form/ControlRegistry.h"
#include "support/TestCore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QStringList rowsOf(const QListWidget* w) {
    QStringList rows;
    for (int i = 0; i < w->count(); ++i) rows << w->item(i)->text();
    return rows;
}

QStringList selectedOf(const QListWidget* w) {
    QStringList rows;
    for (int i = 0; i < w->count(); ++i)
        if (w->item(i)->isSelected()) rows << QString::number(i);
    return rows;
}

QStringList selectedOf(const ListBox& c) {
    QStringList rows;
    for (int i = 0; i < c.count(); ++i)
        if (c.isSelected(i)) rows << QString::number(i);
    return rows;
}

// Every widget of the main window that stands for a control shows that control's state.
// Returns how many widgets were compared.
int expectWindowShowsControls(MainWindow& w, Core& core) {
    ControlRegistry reg(core.f, core.p);
    int compared = 0;
    for (const ControlEntry& e : reg.controls(ControlRegistry::mainWindow())) {
        Control& c = *e.control;
        QString name = c.name();
        if (name.startsWith(QLatin1String("lstMuTrack("))) continue;  // one widget shows the track list in front
        auto* widget = w.findChild<QWidget*>(name);
        if (!widget || widget == &w) continue;
        SCOPED_TRACE(name.toStdString());
        ++compared;
        EXPECT_EQ(widget->testAttribute(Qt::WA_ForceDisabled), !c.enabled());
        if (auto* list = qobject_cast<QListWidget*>(widget); list && dynamic_cast<ListBox*>(&c)) {
            const ListBox& shown = name == QLatin1String("lstMuTrack") ? static_cast<ListBox&>(*reg.find(name)->control)
                                                                       : static_cast<ListBox&>(c);
            EXPECT_EQ(rowsOf(list), shown.rows());
            EXPECT_EQ(selectedOf(list), selectedOf(shown));
        } else if (auto* box = qobject_cast<QComboBox*>(widget); box && dynamic_cast<ComboBox*>(&c)) {
            const auto& combo = static_cast<const ComboBox&>(c);
            QStringList rows;
            for (int i = 0; i < box->count(); ++i) rows << box->itemText(i);
            EXPECT_EQ(rows, combo.rows());
            EXPECT_EQ(box->currentIndex(), combo.listIndex());
            if (box->isEditable()) {
                EXPECT_EQ(box->currentText(), combo.text());
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && dynamic_cast<TextBox*>(&c)) {
            EXPECT_EQ(edit->text(), static_cast<const TextBox&>(c).text());
        } else if (auto* check = qobject_cast<QCheckBox*>(widget); check && dynamic_cast<CheckBox*>(&c)) {
            EXPECT_EQ(check->isChecked(), static_cast<const CheckBox&>(c).checked());
        } else if (auto* option = qobject_cast<QRadioButton*>(widget); option && dynamic_cast<OptionButton*>(&c)) {
            EXPECT_EQ(option->isChecked(), static_cast<const OptionButton&>(c).selected());
        } else if (auto* label = qobject_cast<QLabel*>(widget); label && !c.caption().isEmpty()) {
            EXPECT_TRUE(mnemonic::plain(label->text()) == mnemonic::plain(c.caption()) || label->text() == bind::labelText(c.caption()) || label->text() == c.caption())
                << label->text().toStdString() << " for " << c.caption().toStdString();
        }
    }
    return compared;
}

// A project beyond what a batch replays row by row: 40 titles in 3 languages, 3 music
// lists of 40 tracks, saved as a card file.
QString savedProject(TestCore& t) {
    SpeechControls& s = t.f().speech;
    MusicControls& m = t.f().music;
    for (const char* lang : {"EN", "DE", "FR"}) {
        s.txtNewLang.setText(QString::fromLatin1(lang));
        s.buttAddLang.click();
    }
    for (int i = 0; i < 40; ++i) {
        s.txtNewSpTitle.setText(QStringLiteral("Title %1").arg(i));
        s.buttAddSpTitle.click();
    }
    for (const char* list : {"Rock", "Jazz", "Folk"}) {
        m.txtNewMuList.setText(QString::fromLatin1(list));
        m.buttAddMuList.click();
        for (int i = 0; i < 40; ++i) {
            const QString track = QStringLiteral("%1 %2").arg(QString::fromLatin1(list)).arg(i);
            m.txtNewMuTrack.setText(track);
            m.buttAddMuTrack.click();
            t.dialogs.files.push_back(t.makeFile(track + QStringLiteral(".mp3"), 100));
            m.buttAddMuFile.click();
        }
    }
    const QString card = t.path(QStringLiteral("limits.crd3"));
    EXPECT_TRUE(t->cardFile->savePath(card).ok);
    return card;
}

TEST(HeldUpdatesWindow, AfterOpenNewAndClicksEveryWidgetOfEveryPageShowsItsControl) {
    TestCore source;
    const QString card = savedProject(source);
    for (int front : {0, 1}) {
        SCOPED_TRACE(front == 0 ? "Speech page in front" : "Music page in front");
        TestCore t;
        MainWindow w(*t);
        w.show();
        w.tabs()->setCurrentIndex(front);
        ASSERT_GT(expectWindowShowsControls(w, *t), 40);  // the widgets of the pages were found

        t.dialogs.files.push_back(card);
        w.action(t.f().mnuFileOpen)->trigger();
        ASSERT_TRUE(t.dialogs.messages.empty()) << t.dialogs.lastText().toStdString();
        ASSERT_EQ(t.p().lstSpTitles.count(), 40);
        ASSERT_EQ(t.p().lstMuList.count(), 3);
        expectWindowShowsControls(w, *t);

        // Picking the second list shows its tracks; a track added by its box and button
        // is one more row, and the rows before it keep their items.
        w.tabs()->setCurrentIndex(1);
        auto* lists = w.findChild<QListWidget*>(QStringLiteral("lstMuList"));
        auto* tracks = w.findChild<QListWidget*>(QStringLiteral("lstMuTrack"));
        ASSERT_TRUE(lists && tracks);
        QTest::qWait(0);
        lists->scrollToItem(lists->item(1));
        QTest::mouseClick(lists->viewport(), Qt::LeftButton, {}, lists->visualItemRect(lists->item(1)).center());
        ASSERT_EQ(t.p().lstMuList.listIndex(), 1);
        ASSERT_EQ(tracks->count(), 40);
        expectWindowShowsControls(w, *t);
        QListWidgetItem* first = tracks->item(0);
        auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtNewMuTrack"));
        ASSERT_TRUE(box);
        box->setFocus();
        QTest::keyClicks(box, "Jazz extra");
        w.findChild<QPushButton*>(QStringLiteral("buttAddMuTrack"))->click();
        ASSERT_EQ(tracks->count(), 41);
        EXPECT_EQ(tracks->item(0), first);
        EXPECT_EQ(tracks->item(40)->text(), "Jazz extra");
        expectWindowShowsControls(w, *t);

        // New drops the track lists the window showed.
        t.dialogs.answers.push_back(MsgAnswer::Yes);  // the changes may go
        w.action(t.f().mnuFileNew)->trigger();
        EXPECT_EQ(t.p().lstSpTitles.count(), 0);
        EXPECT_EQ(tracks->count(), 0);
        expectWindowShowsControls(w, *t);
    }
}

// A handler that changes a list many times, with the event loop running half way.
struct BusyList {
    ListBox list{QStringLiteral("lstBusy")};
    Button run{QStringLiteral("buttRun")};
    QListWidget widget;
    QPushButton button;
    QStringList shownHalfWay;
    int selectedHalfWay = -2;
    BusyList() {
        for (int i = 0; i < 5; ++i) list.addItem(QStringLiteral("old %1").arg(i));
        bind::listWidget(&widget, list);
        bind::button(&button, run);
    }
};

TEST(HeldUpdatesWindow, TheEventLoopInsideAnActionSeesTheWindowAsTheControlsAreThen) {
    const struct {
        const char* name;
        int added;  // rows added before and after the event loop runs
    } cases[] = {{"a few rows, replayed", 2}, {"many rows, filled afresh", 60}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        BusyList b;
        QListWidgetItem* kept = b.widget.item(0);
        b.run.onClick = [&] {
            for (int i = 0; i < k.added; ++i) b.list.insertItem(1, QStringLiteral("new %1").arg(i));
            b.list.setItemText(0, QStringLiteral("renamed"));
            b.list.setListIndex(2);
            QCoreApplication::processEvents();  // as a dialog or a progress update does
            b.shownHalfWay = rowsOf(&b.widget);
            b.selectedHalfWay = b.widget.currentRow();
            b.list.removeItem(b.list.count() - 1);
            for (int i = 0; i < k.added; ++i) b.list.addItem(QStringLiteral("late %1").arg(i));
            b.list.setListIndex(b.list.count() - 1);
        };
        QTest::mouseClick(&b.button, Qt::LeftButton);
        QStringList expectedHalfWay{"renamed"};
        for (int i = k.added - 1; i >= 0; --i) expectedHalfWay << QStringLiteral("new %1").arg(i);
        for (int i = 1; i < 5; ++i) expectedHalfWay << QStringLiteral("old %1").arg(i);
        EXPECT_EQ(b.shownHalfWay, expectedHalfWay);
        EXPECT_EQ(b.selectedHalfWay, 2);
        EXPECT_EQ(rowsOf(&b.widget), b.list.rows());
        EXPECT_EQ(b.widget.currentRow(), b.list.count() - 1);
        EXPECT_EQ(selectedOf(&b.widget), selectedOf(b.list));
        if (k.added < 10) {
            EXPECT_EQ(b.widget.item(0), kept);  // its text changed, the item stayed
        }
    }
}

// A list destroyed while the action that changed it runs leaves its widget as it was.
TEST(HeldUpdatesWindow, AListGoneDuringAnActionLeavesItsWidgetAsItWas) {
    auto doomed = std::make_unique<ListBox>(QStringLiteral("lstDoomed"));
    Button run(QStringLiteral("buttRun"));
    QListWidget widget;
    QPushButton button;
    bind::listWidget(&widget, *doomed);
    bind::button(&button, run);
    run.onClick = [&] {
        for (int i = 0; i < 50; ++i) doomed->addItem(QStringLiteral("row %1").arg(i));
        doomed->setListIndex(3);
        doomed.reset();
    };
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(widget.count(), 0);  // nothing was shown of the list that went
}

}  // namespace
