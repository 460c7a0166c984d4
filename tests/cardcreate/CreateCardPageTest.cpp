// The Create Card page in the window: while a card is written the window takes no input
// and its close box waits for the end; the messages of the creation stay usable.
#include "app/PageViews.h"
#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "app/MainWindow.h"
#include "cardcreate/CardProject.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(CreateCardPage, NoInputWhileACardIsWrittenAndTheCloseWaitsForTheEnd) {
    CardProject cp;
    QTemporaryDir cardDir;
    CardVolume ready;
    ready.state = CardVolume::State::Ready;
    ready.totalBytes = 1 << 30;
    ready.mount.mountPoint = cardDir.path();
    cp.t.fs.volume = ready;
    cp.p.cfDrive = CardValue(cardDir.path());

    QWidget top;
    QWidget* page = buildCreateCardPage(cp.t->f.create, *cp.t->creator, cp.t->dialogs(), &top);
    top.show();
    cp.t->checks->refreshCardChecks();
    auto* select = page->findChild<QPushButton*>(QStringLiteral("buttSelectCF"));
    auto* create = page->findChild<QPushButton*>(QStringLiteral("buttCreateCard"));
    ASSERT_TRUE(select && create);
    ASSERT_TRUE(create->isEnabled());

    // In the middle of the copies the operator clicks "Select...", presses Enter and
    // closes the window.
    bool tried = false, shownDuring = false;
    const auto sub = cp.t.f().create.Bar1.listen([&](ControlEvent e, int) {
        if (e != ControlEvent::Value || tried || cp.t.f().create.Bar1.value() != 2) return;
        tried = true;
        QTest::mouseClick(select, Qt::LeftButton);
        QTest::keyClick(create, Qt::Key_Return);
        top.close();
        QApplication::processEvents();
        shownDuring = top.isVisible();
    });
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(create, Qt::LeftButton);

    EXPECT_TRUE(tried);
    EXPECT_TRUE(shownDuring);
    EXPECT_TRUE(cp.t.dialogs.drivePrompts.isEmpty());  // the click went nowhere
    ASSERT_EQ(cp.t.dialogs.messages.size(), 2u);        // no second creation either
    EXPECT_EQ(cp.t.dialogs.lastText(), QStringLiteral("Card successfully created!"));
    // Once the creation has ended the window closes as asked, and takes input again.
    for (int i = 0; i < 5 && top.isVisible(); ++i) QApplication::processEvents();
    EXPECT_FALSE(top.isVisible());
    top.show();
    cp.t.dialogs.drives = {std::nullopt};
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_EQ(cp.t.dialogs.drivePrompts.size(), 1);
}

// "Verify Card" and "Open from Card..." in the window run the core's handlers, whose
// messages are the core's dialogs.
TEST(CreateCardPage, VerifyCardAndOpenFromCardRunTheCore) {
    CardProject cp;
    QWidget top;
    QWidget* page = buildCreateCardPage(cp.t->f.create, *cp.t->creator, cp.t->dialogs(), &top);
    top.show();
    auto* verify = page->findChild<QPushButton*>(QStringLiteral("buttVerifyCard"));
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->text(), QStringLiteral("Verify Card"));
    QTest::mouseClick(verify, Qt::LeftButton);
    EXPECT_EQ(cp.t.dialogs.lastText(), QStringLiteral("No CF card drive is selected.  Choose the card with \"Select...\" first."));

    MainWindow w(*cp.t);
    auto* open = w.findChild<QAction*>(QStringLiteral("mnuFileOpenFromCard"));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->text(), QStringLiteral("Open &from Card..."));
    cp.p.changed = false;
    cp.t.dialogs.drives = {std::nullopt};
    open->trigger();
    EXPECT_EQ(cp.t.dialogs.drivePrompts, QStringList{QStringLiteral("Select the CompactFlash Card Drive:")});
}
