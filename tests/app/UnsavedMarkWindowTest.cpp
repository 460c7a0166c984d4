// The unsaved mark in the window's title: a card file opened on any page is shown as
// saved, and the first move of a row marks it.
#include "app/DesktopWindow.h"
#include "app/MainWindow.h"
#include "cardfile/CardFileCommands.h"
#include "cardfile/PageActions.h"

#include <QAction>
#include <QEventLoop>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void idle() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(UnsavedMarkWindow, AFileOpenedOnAnyPageIsShownAsSavedUntilARowIsMoved) {
    // A card with speech, two music lists and setup items other than those of start-up.
    Desk maker;
    maker.addLang(QStringLiteral("EN"));
    maker.addLang(QStringLiteral("DE"));
    maker.addTitle(QStringLiteral("Hello"));
    maker.addTitle(QStringLiteral("Bye"));
    maker.speechFile(QStringLiteral("Hello"), QStringLiteral("EN"), maker.t.makeFile(QStringLiteral("hello.mp3"), 1000));
    for (const char* list : {"Rock", "Jazz"}) {
        maker.addList(QString::fromLatin1(list));
        maker.addTrack(QStringLiteral("One"));
        maker.trackFile(QStringLiteral("One"), maker.t.makeFile(QString::fromLatin1(list) + QStringLiteral(".mp3"), 1000));
    }
    maker.t.f().setup.buttDisableChime.click();
    maker.tc.chkJogMode.click();
    const QString file = maker.t.path(QStringLiteral("tour.crd3"));
    ASSERT_TRUE(maker.t->cardFile->savePath(file).ok);

    // Recent files and dialog folders are remembered in a configuration folder of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TestCore t;
    MainWindow w(*t);
    DesktopWindow d(*t, w);
    w.show();
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page + 1);
        w.tabs()->setCurrentIndex(page);
        idle();
        t.dialogs.answers = {MsgAnswer::Yes};
        t.dialogs.files.push_back(file);
        w.findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
        idle();
        EXPECT_EQ(t.p().lstMuList.rows(), QStringList({"Rock", "Jazz"}));
        EXPECT_FALSE(w.isWindowModified());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("tour.crd3[*] \u2014 ZEV300 Loadwise"));
    }
    w.tabs()->setCurrentIndex(0);
    t.p().lstSpTitles.setListIndex(0);
    idle();
    ASSERT_FALSE(w.isWindowModified());
    w.findChild<QToolButton*>(QStringLiteral("imgSpDn"))->click();
    idle();
    EXPECT_EQ(t.p().lstSpTitles.rows(), QStringList({"Bye", "Hello"}));
    EXPECT_TRUE(w.isWindowModified());
    qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
