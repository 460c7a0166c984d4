#include "app/Binder.h"
#include "app/MainWindow.h"
#include "app/PageViews.h"
#include "support/TestCore.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QStringList actionTexts(QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST(MainWindow, ShowsTabsMenusAndStatusBarOfTheStartedProgram) {
    TestCore t;
    MainWindow w(*t);
    w.show();
    EXPECT_EQ(w.windowTitle(), "ZEV300 Loadwise");

    QTabWidget* tabs = w.tabs();
    ASSERT_EQ(tabs->count(), 5);
    QStringList captions;
    for (int i = 0; i < 5; ++i) captions << tabs->tabText(i);
    // "&&" is how a tab shows one ampersand; the letter after a single one is its mnemonic.
    EXPECT_EQ(captions, (QStringList{"&Speech Files", "&Music Files", "&Triggers && Attributes", "Set&up Items", "&Create Card"}));

    const auto menus = w.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    QMenu* file = w.menuBar()->findChild<QMenu*>("mnuFile");
    QMenu* help = w.menuBar()->findChild<QMenu*>("mnuHelp");
    ASSERT_TRUE(file && help);
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(actionTexts(file), (QStringList{"&New", "&Open...", "&Import...", "Open &from Card...", "&Save", "S&ave As...", "-", "E&xit"}));
    EXPECT_EQ(help->title(), "&Help");
    EXPECT_EQ(actionTexts(help), QStringList{"&About "});

    auto* status = w.statusBar()->findChild<QLabel*>("sbStatusBar");
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->text().startsWith("No tracks selected"));
    EXPECT_TRUE(status->text().endsWith("ZEV300 firmware version: 03.04"));

    // A tab click runs the page switch.
    tabs->setCurrentIndex(3);
    EXPECT_EQ(t.f().frontFrame, 4);
}

TEST(Binder, ChoiceBoxShowsNoRowWhileTheControlHasNone) {
    ComboBox control("cmbGPSDist");
    QComboBox box;
    box.setEditable(true);
    bind::comboBox(&box, control);
    for (const char* d : {"0.5", "1.0", "1.5"}) control.addItem(d);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), "");
    control.setListIndex(2);
    EXPECT_EQ(box.currentText(), "1.5");
    control.clear();
    control.addItem("5");
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST(MainWindow, AboutBoxShowsItsLabelsAndTheFirmwareVersion) {
    TestCore t(":1.2.3");
    t.f().about.Label2.setCaption(t.p().firmwareVersion);
    std::unique_ptr<QWidget> box(buildAboutBox(t->f.about, *t->startUp, nullptr));
    EXPECT_EQ(box->windowTitle(), "About Loadwise");
    QStringList texts;
    for (QLabel* l : box->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("ZEV-300 Loadwise Tool"));
    EXPECT_TRUE(texts.contains("ZEV-300 Loadwise Version 3.04"));
    EXPECT_TRUE(texts.contains("ZEV-300 Firmware Version"));
    EXPECT_TRUE(texts.contains("1.2.3"));
    EXPECT_TRUE(texts.contains("This application allows you to select MP3 files to be copied to the ZEV-300 memory card.  You can also describe each file with info about the language, music type, and how the track should be presented by the ZEV-300."));

    // However the box closes, the core knows it is hidden: OK runs the core's close.
    auto* dlg = qobject_cast<QDialog*>(box.get());
    ASSERT_TRUE(dlg);
    for (const char* how : {"OK", "Escape"}) {
        SCOPED_TRACE(how);
        t.f().mnuHelpAbout.click();
        EXPECT_TRUE(t.f().about.frmAbout.visible());
        dlg->show();
        if (QByteArray(how) == "OK") box->findChild<QPushButton*>()->click();
        else QTest::keyClick(dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(t.f().about.frmAbout.visible());
    }
    EXPECT_EQ(t.dialogs.formsHidden, QStringList{"frmAbout"});
}

TEST(Binder, AChoiceBoxMadeEditableAfterBindingRunsOnlyTheControlsHandlers) {
    ComboBox control("cmbGPSDist");
    for (const char* d : {"0.5", "1.0", "1.5"}) control.addItem(d);
    QStringList runs;
    control.onClick = [&] { runs << "Click:" + control.text(); };
    control.onChange = [&] { runs << "Change:" + control.text(); };
    QComboBox box;
    bind::comboBox(&box, control);
    box.setEditable(true);
    QCoreApplication::processEvents();
    box.show();
    QTest::keyClick(&box, Qt::Key_Down);
    QTest::keyClicks(box.lineEdit(), "5");
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(runs, (QStringList{"Click:0.5", "Change:0.55", "Change:0.5"}));
    EXPECT_EQ(box.count(), 3);
}

TEST(Binder, TwoWidgetsOverOneControlBothFollowIt) {
    TextBox control("txtShared");
    int changes = 0;
    control.onChange = [&] { ++changes; };
    auto first = std::make_unique<QLineEdit>();
    QLineEdit second;
    bind::lineEdit(first.get(), control);
    bind::lineEdit(&second, control);
    QTest::keyClicks(first.get(), "ab");
    EXPECT_EQ(second.text(), "ab");
    EXPECT_EQ(changes, 2);

    // The first widget goes; the second still shows and edits the control.
    first.reset();
    EXPECT_EQ(control.listenerCount(), 1);
    control.setText("xyz");
    EXPECT_EQ(second.text(), "xyz");
    QTest::keyClicks(&second, "!");
    EXPECT_EQ(control.text(), "xyz!");
}

// A bound list remembers the size of each row text: its rows stand where the standard
// delegate puts them, also after its font changed and after a row got a longer text.
TEST(Binder, ListRowsStandWhereTheStandardDelegatePutsThem) {
    ListBox control("lstRows");
    for (const char* row : {"One", "A much longer row than the others, wider than the list", "One", "Two"})
        control.addItem(QString::fromLatin1(row));
    QListWidget bound, plain;
    bind::listWidget(&bound, control);
    plain.addItems(control.rows());
    for (QListWidget* w : {&bound, &plain}) {
        w->resize(120, 200);
        w->show();
    }
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        QCoreApplication::processEvents();
        ASSERT_EQ(bound.count(), plain.count());
        for (int i = 0; i < plain.count(); ++i) EXPECT_EQ(bound.visualItemRect(bound.item(i)), plain.visualItemRect(plain.item(i))) << i;
        EXPECT_EQ(bound.horizontalScrollBar()->maximum(), plain.horizontalScrollBar()->maximum());
    };
    same("at first");
    QFont big = plain.font();
    big.setPointSize(big.pointSize() * 2);
    bound.setFont(big);
    plain.setFont(big);
    same("with a larger font");
    const QString longer = QStringLiteral("Two, now the longest row of all, by a good margin");
    control.setItemText(3, longer);
    plain.item(3)->setText(longer);
    same("after a row got a longer text");
}

TEST(MainWindow, MenuEntriesFollowTheirControls) {
    TestCore t;
    MainWindow w(*t);
    auto* import = w.findChild<QAction*>("mnuFileImport");
    ASSERT_TRUE(import);
    EXPECT_TRUE(import->isEnabled());  // the older-model import is there from start-up
    t.f().mnuFileImport.setEnabled(false);
    EXPECT_FALSE(import->isEnabled());
    t.f().mnuFileImport.setEnabled(true);
    EXPECT_TRUE(import->isEnabled());
    t.f().mnuFileImport.setCaption("Import older card...");
    EXPECT_EQ(import->text(), "&Import older card...");
    t.f().mnuFileSave.setVisible(false);
    EXPECT_FALSE(w.findChild<QAction*>("mnuFileSave")->isVisible());
    int runs = 0;
    t.f().mnuFileImport.onClick = [&] { ++runs; };
    import->trigger();
    EXPECT_EQ(runs, 1);
}

TEST(MainWindow, ThePageOnScreenFollowsThePageFrameInFront) {
    TestCore t;
    MainWindow w(*t);
    w.show();
    QTabBar* bar = w.tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
    EXPECT_EQ(t.f().frontFrame, 5);
    // New brings the first page frame to the front, whichever tab was picked.
    t.dialogs.answers.push_back(MsgAnswer::Yes);
    w.findChild<QAction*>("mnuFileNew")->trigger();
    EXPECT_EQ(t.f().frontFrame, 1);
    EXPECT_EQ(t.f().Tabs.selectedIndex(), 1);
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    // Picking the tab again switches to its page once more.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
    EXPECT_EQ(t.f().frontFrame, 5);
    EXPECT_EQ(w.tabs()->currentIndex(), 4);
}

TEST(MainWindow, ACoreThatOutlivesItsWindowKeepsNothingOfIt) {
    TestCore t;
    Core& c = *t;
    {
        MainWindow w(c);
        w.show();
        w.tabs()->setCurrentIndex(2);
        // The program's own windows belong to the main window.
        buildSystemTextWindow(c.f.systemText, &w)->show();
        buildAboutBox(c.f.about, *c.startUp, &w);
        EXPECT_EQ(c.f.systemText.txtSystemText[0].listenerCount(), 1);
    }
    const Control* controls[] = {&c.f.Tabs, &c.f.frameArea(1), &c.f.sbStatusBar, &c.f.mnuFileNew,
                                 &c.f.speech.txtNewLang, &c.p.lstLangs, &c.p.lstMuList, &c.p.lstMuTrack(0),
                                 &c.f.systemText.txtSystemText[0], &c.f.about.cmdOK, &c.f.trig.chkJogMode};
    for (const Control* control : controls) EXPECT_EQ(control->listenerCount(), 0) << control->name().toStdString();
    // Every action the window used to show still runs on the core alone.
    c.f.Tabs.select(4);
    c.f.about.cmdOK.click();
    c.f.systemText.buttSystemTextCancel.click();
    c.f.speech.txtNewLang.setText("EN");
    c.f.speech.buttAddLang.click();
    t.dialogs.answers.push_back(MsgAnswer::Yes);
    c.f.mnuFileNew.click();
    EXPECT_EQ(c.f.frontFrame, 1);
    c.quit();
    EXPECT_TRUE(c.ended);
}

}
