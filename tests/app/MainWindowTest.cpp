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
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>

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
    // "&&" is how a tab shows one ampersand.
    EXPECT_EQ(captions, (QStringList{"Speech Files", "Music Files", "Triggers && Attributes", "Setup Items", "Create Card"}));

    const auto menus = w.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    QMenu* file = w.menuBar()->findChild<QMenu*>("mnuFile");
    QMenu* help = w.menuBar()->findChild<QMenu*>("mnuHelp");
    ASSERT_TRUE(file && help);
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(actionTexts(file), (QStringList{"New", "Open...", "Import...", "Save", "S&ave As...", "-", "E&xit"}));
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
    std::unique_ptr<QWidget> box(buildAboutBox(*t, nullptr));
    EXPECT_EQ(box->windowTitle(), "About Loadwise");
    QStringList texts;
    for (QLabel* l : box->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("ZEV-300 Loadwise Tool"));
    EXPECT_TRUE(texts.contains("ZEV-300 Loadwise Version 3.04"));
    EXPECT_TRUE(texts.contains("ZEV-300 Firmware Version"));
    EXPECT_TRUE(texts.contains("1.2.3"));
    EXPECT_TRUE(texts.contains("This application allows you to select MP3 files to be copied to the ZEV-300 memory card.  You can also describe each file with info about the language, music type, and how the track should be presented by the ZEV-300."));
}

}
