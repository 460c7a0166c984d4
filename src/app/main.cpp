// The program entry: the splash for two seconds, then the main window.
#include "app/MainWindow.h"
#include "app/PageViews.h"
#include "app/QtDialogs.h"
#include "app/SplashWindow.h"
#include "model/Core.h"
#include "model/StartUp.h"
#include "platform/FileSystem.h"
#include "platform/SingleInstance.h"
#include "platform/TagReader.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("loadwise"));

    QtDialogs dialogs;
    PosixFileSystem fs;
    TagLibReader tags;
    LockFileInstance instance;
    Core core(Platform{dialogs, fs, tags, &instance, QCoreApplication::applicationDirPath()});

    SplashWindow splash(core.f.splash);
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    MainWindow* window = nullptr;
    int exitCode = 0;
    QTimer::singleShot(SplashForm::DisplayMs, [&] {
        window = new MainWindow(core);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        dialogs.setOwner(window);
        dialogs.registerForm(QStringLiteral("frmAbout"), [&] { return buildAboutBox(core, window); });
        dialogs.registerForm(QStringLiteral("frmSystemText"), [&] { return buildSystemTextWindow(core, window); });
        const bool ok = core.startUp->Form_Load();
        splash.close();
        if (!ok) { exitCode = 1; QApplication::quit(); return; }
        window->show();
    });
    QApplication::setQuitOnLastWindowClosed(true);
    const int rc = app.exec();
    delete window;
    return exitCode ? exitCode : rc;
}
