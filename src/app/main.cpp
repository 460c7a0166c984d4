// The program entry: the command line, the splash for two seconds, then the main window.
// A card file given while a copy of the program runs is handed to that copy.
#include "app/DesktopWindow.h"
#include "app/MainWindow.h"
#include "app/PageViews.h"
#include "app/RememberingDialogs.h"
#include "app/SplashWindow.h"
#include "form/Core.h"
#include "form/DesktopActions.h"
#include "form/StartUp.h"
#include "platform/FileSystem.h"
#include "platform/InotifyFolderWatcher.h"
#include "platform/SingleInstance.h"
#include "model/Cp1252.h"
#include "platform/TagReader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

const char* const kProgram = "loadwise";

struct CommandLine {
    QStringList files;    // absolute paths
    std::optional<int> exitNow;
};

bool asksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--") break;
        if (a == "-h" || a == "--help" || a == "--help-all" || a == "-v" || a == "--version" || a == "-?") return true;
    }
    return false;
}

// The program's own options. The window system's options (-platform, -style ...) have been
// taken out of the arguments by the application object before.
CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ZEV300 Loadwise: compose and write cards for the ZEV-300 player."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A card file (*.crd3) to open after start-up, or a ZEV-100 card file (*.crd) to import."),
                                 QStringLiteral("[FILE]"));
    CommandLine out;
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, qPrintable(parser.errorText()));
        out.exitNow = 2;
        return out;
    }
    // The help with the window system's options too: printed by the parser, which then ends.
    if (parser.isSet(QStringLiteral("help-all"))) parser.process(arguments);
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        out.exitNow = 0;
        return out;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", kProgram, LOADWISE_VERSION);
        out.exitNow = 0;
        return out;
    }
    const QStringList args = parser.positionalArguments();
    if (args.size() > 1) {
        std::fprintf(stderr, "%s: give at most one card file (see %s --help)\n", kProgram, kProgram);
        out.exitNow = 2;
        return out;
    }
    for (const QString& a : args) out.files << QFileInfo(a).absoluteFilePath();
    return out;
}

}

// No window system to show a window on: the command line is still checked first, so that
// a wrong option gets its usage message rather than the window system's failure.
static bool withoutDisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "-platform") return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int main(int argc, char** argv) {
    // --help and --version answer without a display.
    if (asksForHelpOrVersion(argc, argv) || withoutDisplay(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QString::fromLatin1(kProgram));
        QCoreApplication::setApplicationVersion(QStringLiteral(LOADWISE_VERSION));
        const CommandLine cmd = parseCommandLine(app.arguments());
        if (cmd.exitNow || asksForHelpOrVersion(argc, argv)) return cmd.exitNow.value_or(0);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kProgram));
    QApplication::setApplicationVersion(QStringLiteral(LOADWISE_VERSION));
    const CommandLine cmd = parseCommandLine(app.arguments());
    if (cmd.exitNow) return *cmd.exitNow;

    // A copy already running takes the file and comes to the front; this one ends quietly.
    LockFileInstance instance;
    if (!cmd.files.isEmpty() && instance.handOver(cmd.files)) return 0;
    // The first copy takes the claim and listens at once, so that a file given to a later
    // copy during this one's splash or start-up message is not refused; such files wait
    // for the window. A copy that finds the claim taken is refused by Form_Load as before.
    QList<QStringList> handedOverEarly;
    DesktopWindow* desktop = nullptr;
    if (instance.acquire())
        instance.listen([&](const QStringList& files) {
            if (desktop) desktop->handOver(files);
            else handedOverEarly.append(files);
        });
    // Ties the window to its desktop entry (icon, task bar); message box titles stay as given.
    QGuiApplication::setDesktopFileName(QStringLiteral("loadwise"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("loadwise")));

    RememberingDialogs dialogs;
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    TagLibReader playTimes{cp1252::decode};  // read on the playing times' own thread
    InotifyFolderWatcher watcher;
    Core core(Platform{dialogs, fs, tags, &instance, QCoreApplication::applicationDirPath(), &watcher, &playTimes});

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
        dialogs.registerForm(QStringLiteral("frmAbout"), [&] { return buildAboutBox(core.f.about, *core.startUp, window); });
        dialogs.registerForm(QStringLiteral("frmSystemText"), [&] { return buildSystemTextWindow(core.f.systemText, window); });
        // The running copy may have come up while this one showed its splash.
        if (!cmd.files.isEmpty() && !instance.acquire() && instance.handOver(cmd.files)) {
            splash.close();
            QApplication::quit();
            return;
        }
        const bool ok = core.startUp->Form_Load();
        splash.close();
        if (!ok) { exitCode = 1; QApplication::quit(); return; }
        desktop = new DesktopWindow(core, *window, &dialogs);
        window->show();
        if (!cmd.files.isEmpty()) core.desktop->frmMain_HandOver(cmd.files);
        for (const QStringList& files : handedOverEarly) desktop->handOver(files);
    });
    QApplication::setQuitOnLastWindowClosed(true);
    const int rc = app.exec();
    delete window;  // and the desktop glue with it
    desktop = nullptr;
    return exitCode ? exitCode : rc;
}
