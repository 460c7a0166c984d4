// The card file menu, the Setup page and the display-text window, as the operator sees them.
#include "app/MainWindow.h"
#include "app/PageViews.h"
#include "support/TestCore.h"

#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <class W>
W* child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

TEST(CardFileWindow, DisplayTextWindowShowsEighteenRowsAndFiltersKeys) {
    TestCore t;
    std::unique_ptr<QWidget> w(buildSystemTextWindow(t->f.systemText, nullptr));
    EXPECT_EQ(w->windowTitle(), "Change System Text");
    EXPECT_TRUE(w->isWindow());
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < 18; ++i) {
        auto* label = child<QLabel>(*w, qPrintable(QStringLiteral("lblSystemText(%1)").arg(i)));
        auto* box = child<QLineEdit>(*w, qPrintable(QStringLiteral("txtSystemText(%1)").arg(i)));
        ASSERT_TRUE(label && box);
        EXPECT_EQ(label->text(), t.f().systemText.lblSystemText[size_t(i)].caption());
        EXPECT_EQ(box->text(), label->text());
        EXPECT_EQ(label->font().family(), fixed.family());
        EXPECT_EQ(box->font().family(), fixed.family());
    }
    EXPECT_EQ(child<QLabel>(*w, "Label1")->text(), "Original Text");
    EXPECT_EQ(child<QLabel>(*w, "Label2")->text(), "Replacement Text");

    auto* box = child<QLineEdit>(*w, "txtSystemText(7)");
    box->clear();
    t.f().systemText.txtSystemText[7].setText(QString());
    QTest::keyClicks(box, "0123456789abcdefXY");
    EXPECT_EQ(box->text(), "0123456789abcdef");
    EXPECT_EQ(t.dialogs.beeps, 2);
    child<QPushButton>(*w, "buttSystemTextSave")->click();
    EXPECT_EQ(t.p().systemTexts[7].group, QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(t.dialogs.formsHidden, QStringList{"frmSystemText"});
    EXPECT_EQ(child<QPushButton>(*w, "buttSystemTextRestore")->text(), "&Restore Original Text");
    EXPECT_EQ(child<QPushButton>(*w, "buttSystemTextCancel")->text(), "&Cancel");
}

TEST(CardFileWindow, SetupPageOpensTheDisplayTextsAndSavedSettingsComeBack) {
    TestCore t;
    MainWindow w(*t);
    w.show();
    auto* systemText = child<QPushButton>(w, "buttAdvancedSettings");
    ASSERT_TRUE(systemText);
    EXPECT_EQ(systemText->text(), "S&ystem Text...");
    systemText->click();
    EXPECT_EQ(t.dialogs.formsShown, QStringList{"frmSystemText"});
    EXPECT_FALSE(t.p().changed);  // showing the texts is no edit

    auto* langs = child<QListWidget>(w, "lstDefaultLangs");
    ASSERT_TRUE(langs);
    EXPECT_EQ(langs->selectionMode(), QAbstractItemView::MultiSelection);

    auto* title = child<QLineEdit>(w, "txtCardTitle1");
    ASSERT_TRUE(title);
    QTest::keyClicks(title, "MY CARD");
    EXPECT_EQ(t.f().setup.txtCardTitle1.text(), "MY CARD");

    const QString file = t.path("window.crd3");
    t.dialogs.files.push_back(file);
    child<QAction>(w, "mnuFileSaveAs")->trigger();
    EXPECT_FALSE(t.p().changed);
    title->setText("other");
    t.f().setup.txtCardTitle1.setText("other");
    EXPECT_TRUE(t.p().changed);  // a pasted title is a change too
    t.dialogs.answers.push_back(MsgAnswer::Yes);
    t.dialogs.files.push_back(file);
    child<QAction>(w, "mnuFileOpen")->trigger();
    EXPECT_EQ(title->text(), "MY CARD");
}

}
