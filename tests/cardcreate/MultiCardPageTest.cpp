// The Create Card page in the window with several cards: a bar per card that follows its
// card while the workers write, the list of cards that are not written, no input meanwhile.
#include "app/PageViews.h"
#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/CardSelection.h"
#include "cardcreate/TmpfsCard.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(MultiCardPage, ABarPerCardFollowsItsCardAndTheWindowTakesNoInput) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard a, b, small(QStringLiteral("256k"));
    ASSERT_TRUE(a.ok() && b.ok() && small.ok());
    CardProject cp;
    QWidget top;
    QWidget* page = buildCreateCardPage(cp.t->f.create, *cp.t->creator, cp.t->dialogs(), &top);
    top.show();
    cp.t->checks->selection().take({a.root(), small.root(), b.root()});
    cp.t->checks->refreshCardChecks();
    cp.t->checks->refreshCardChecks();
    auto* bad = page->findChild<QComboBox*>(QStringLiteral("lstBadCards"));
    ASSERT_TRUE(bad);
    EXPECT_TRUE(bad->isVisible());
    EXPECT_EQ(bad->currentText(), small.root() + QStringLiteral(" - CF card too small - delete tracks"));
    auto* select = page->findChild<QPushButton*>(QStringLiteral("buttSelectCF"));
    auto* create = page->findChild<QPushButton*>(QStringLiteral("buttCreateCard"));
    ASSERT_TRUE(select && create && create->isEnabled());

    CreateCardControls& k = cp.t.f().create;
    bool followed = true, sawBars = false;
    std::vector<Control::Subscription> subs;
    for (size_t i = 0; i < 3; ++i)
        subs.push_back(k.barCard[i].listen([&, i](ControlEvent e, int) {
            if (e != ControlEvent::Value || !k.barCard[i].visible()) return;
            auto* bar = page->findChild<QProgressBar*>(QStringLiteral("barCard(%1)").arg(i));
            auto* label = page->findChild<QLabel*>(QStringLiteral("lblCardProgress(%1)").arg(i));
            followed = followed && bar && label && bar->value() == k.barCard[i].value() && bar->maximum() == k.barCard[i].max() &&
                       label->text() == k.lblCardProgress[i].caption();
            if (bar && bar->isVisible() && k.barCard[i].value() > 0 && !sawBars) {
                sawBars = true;
                QTest::mouseClick(select, Qt::LeftButton);  // goes nowhere while the cards are written
            }
        }));
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(create, Qt::LeftButton);

    EXPECT_TRUE(followed);
    EXPECT_TRUE(sawBars);
    EXPECT_TRUE(cp.t.dialogs.drivePrompts.isEmpty());
    ASSERT_EQ(cp.t.dialogs.messages.size(), 2u);
    EXPECT_TRUE(cp.t.dialogs.lastText().startsWith(QStringLiteral("2 of 3 cards created.")));
    EXPECT_FALSE(page->findChild<QProgressBar*>(QStringLiteral("barCard(0)"))->isVisible());
}
