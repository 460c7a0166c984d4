// An installed copy: the tree under its prefix, a valid desktop entry, card files known to
// the desktop's type database, and the data folder found from the installed program.
#include "cardfile/CardFileCommands.h"
#include "form/StartUp.h"
#include "support/TestCore.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome { int code = -1; QString out; };

Outcome run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) return {-1, QStringLiteral("did not finish: ") + program};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string nameOf(const QMimeType& t) { return t.name().toStdString(); }

// The bytes Save writes for a project made by fill.
QByteArray savedCardFile(const std::function<void(TestCore&)>& fill) {
    TestCore t;
    fill(t);
    const QString path = t.path(QStringLiteral("card.crd3"));
    EXPECT_TRUE(t->cardFile->savePath(path).ok);
    return readFile(path);
}

Outcome installInto(const QString& prefix) {
    return run(QStringLiteral(LW_CMAKE_COMMAND),
               {QStringLiteral("--install"), QStringLiteral(LW_BUILD_DIR), QStringLiteral("--prefix"), prefix});
}

TEST(DesktopInstall, InstalledTreeIsKnownToTheDesktop) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString P = prefix.path();
    const Outcome install = installInto(P);
    ASSERT_EQ(install.code, 0) << qPrintable(install.out);

    // The tree.
    for (const char* f : {"bin/loadwise", "bin/loadwise-cli", "share/applications/loadwise.desktop",
                          "share/mime/packages/loadwise.xml", "share/icons/hicolor/scalable/apps/loadwise.svg",
                          "share/man/man1/loadwise.1.gz", "share/man/man1/loadwise-cli.1.gz",
                          "share/doc/loadwise/copyright", "share/doc/loadwise/changelog.Debian.gz"})
        EXPECT_TRUE(QFileInfo(P + "/" + f).isFile()) << f;
    for (const char* d : {"files", "firmware", "Chimes"})
        EXPECT_TRUE(QFileInfo(P + "/share/loadwise/" + d).isDir()) << d;
    EXPECT_TRUE(QFileInfo(P + "/bin/loadwise").isExecutable());
    EXPECT_TRUE(readFile(P + "/share/icons/hicolor/scalable/apps/loadwise.svg").contains("<svg"));

    // The desktop entry passes the validator and offers the program for card files.
    const QString entry = P + "/share/applications/loadwise.desktop";
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (desktop-file-utils)";
    const Outcome valid = run(validator, {entry});
    EXPECT_EQ(valid.code, 0) << qPrintable(valid.out);
    EXPECT_TRUE(valid.out.trimmed().isEmpty()) << qPrintable(valid.out);
    const QByteArray entryText = readFile(entry);
    EXPECT_TRUE(entryText.contains("\nMimeType=application/x-zev300-card;application/x-zev100-card;\n"));
    EXPECT_TRUE(entryText.contains("\nCategories=AudioVideo;Audio;\n"));
    // The installed program by its full path: the prefix need not be on the search path.
    EXPECT_TRUE(entryText.contains(("\nExec=" + P + "/bin/loadwise %f\n").toUtf8())) << entryText.constData();
    EXPECT_TRUE(entryText.contains(("\nTryExec=" + P + "/bin/loadwise\n").toUtf8())) << entryText.constData();

    // The type database built from the installed package.
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    ASSERT_FALSE(updater.isEmpty()) << "update-mime-database is missing (shared-mime-info)";
    const Outcome update = run(updater, {P + "/share/mime"});
    ASSERT_EQ(update.code, 0) << qPrintable(update.out);
    ASSERT_TRUE(QFileInfo(P + "/share/mime/mime.cache").isFile());

    // The database is read once per process: the search folders are set before its first use.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (P + "/share:/usr/share").toLocal8Bit());
    QMimeDatabase db;
    const std::string cardType = "application/x-zev300-card";
    EXPECT_EQ(nameOf(db.mimeTypeForFile(P + "/tour.crd3", QMimeDatabase::MatchExtension)), cardType);
    EXPECT_EQ(db.mimeTypeForName(QString::fromStdString(cardType)).comment(), QStringLiteral("ZEV-300 card file"));
    EXPECT_EQ(nameOf(db.mimeTypeForFile(P + "/old.crd", QMimeDatabase::MatchExtension)),
              "application/x-zev100-card");
    EXPECT_EQ(db.mimeTypeForName(QStringLiteral("application/x-zev100-card")).comment(),
              QStringLiteral("ZEV-100 card file"));

    // By content alone: what Save writes, however the project opens.
    struct Shape { const char* what; std::function<void(TestCore&)> fill; };
    const Shape shapes[] = {
        {"a new project", [](TestCore&) {}},
        {"a language first", [](TestCore& t) { t.p().lstLangs.addItem(QStringLiteral("EN")); }},
        {"a speech title first", [](TestCore& t) { t.p().lstSpTitles.addItem(QStringLiteral("Welcome")); }},
    };
    for (const Shape& s : shapes) {
        const QByteArray bytes = savedCardFile(s.fill);
        ASSERT_FALSE(bytes.isEmpty()) << s.what;
        EXPECT_EQ(nameOf(db.mimeTypeForData(bytes)), cardType) << s.what;
        const QString unnamed = P + "/saved-without-extension";
        writeFile(unnamed, bytes);
        EXPECT_EQ(nameOf(db.mimeTypeForFile(unnamed)), cardType) << s.what;
    }
    // Other files that open with zero bytes are not card files.
    EXPECT_NE(nameOf(db.mimeTypeForData(QByteArray(64, '\0'))), cardType);
    EXPECT_NE(nameOf(db.mimeTypeForData(QByteArray(18, '\0') + QByteArray("\x08\0\x05\0other", 9))), cardType);

    // The installed program finds its data folder below its prefix.
    writeFile(P + "/share/loadwise/firmware/0002.hex", ":30412 firmware\r\n");
    ScriptedDialogs dialogs;
    PosixFileSystem fs;
    ScriptedTagReader tags;
    Core core(Platform{dialogs, fs, tags, nullptr, P + "/bin"});
    ASSERT_TRUE(core.startUp->Form_Load());
    EXPECT_EQ(core.p.appDir, QDir::cleanPath(P + "/share/loadwise"));
    EXPECT_EQ(core.p.firmwareVersion, QStringLiteral("30412"));
    EXPECT_TRUE(dialogs.messages.empty());

    // Without any display a wrong option still gets its usage message.
    {
        QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) bare.remove(QString::fromLatin1(v));
        const Outcome wrong = run(P + "/bin/loadwise", {QStringLiteral("--bogus")}, bare);
        EXPECT_EQ(wrong.code, 2) << qPrintable(wrong.out);
        EXPECT_TRUE(wrong.out.contains(QStringLiteral("Unknown option"))) << qPrintable(wrong.out);
    }
    // Both programs answer --version and --help in the usual form.
    for (const char* program : {"loadwise", "loadwise-cli"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const Outcome version = run(P + "/bin/" + program, {QStringLiteral("--version")}, env);
        EXPECT_EQ(version.code, 0) << program;
        EXPECT_EQ(version.out.trimmed(), QString::fromLatin1(program) + QStringLiteral(" 3.04")) << qPrintable(version.out);
        for (const char* option : {"--help", "--help-all"}) {
            if (QByteArray(program) == "loadwise-cli" && QByteArray(option) == "--help-all") continue;
            const Outcome help = run(P + "/bin/" + program, {QString::fromLatin1(option)}, env);
            EXPECT_EQ(help.code, 0) << program << " " << option;
            EXPECT_TRUE(help.out.contains(QStringLiteral("--version"))) << option << ": " << qPrintable(help.out);
        }
    }
}

// The recent files the window keeps: how a test outside the process sees what it opened.
QStringList recentFiles(const QString& configHome) {
    QSettings s(configHome + QStringLiteral("/loadwise/loadwise.conf"), QSettings::IniFormat);
    return s.value(QStringLiteral("recentFiles")).toStringList();
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(50);
    }
    return true;
}

TEST(DesktopInstall, ACardFileOpensFromTheCommandLineAndALaterCopyHandsItsFileOver) {
    QTemporaryDir prefix, runtime, config, cards;
    const QString P = prefix.path();
    const Outcome install = installInto(P);
    ASSERT_EQ(install.code, 0) << qPrintable(install.out);
    writeFile(P + "/share/loadwise/firmware/0002.hex", ":30412 firmware\r\n");
    const QString first = cards.filePath(QStringLiteral("first.crd3"));
    const QString second = cards.filePath(QStringLiteral("second tour.crd3"));
    writeFile(first, savedCardFile([](TestCore& t) { t.p().lstLangs.addItem(QStringLiteral("EN")); }));
    writeFile(second, savedCardFile([](TestCore& t) { t.p().lstLangs.addItem(QStringLiteral("DE")); }));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    // The first copy opens its file once started (after the splash).
    QProcess running;
    running.setProcessEnvironment(env);
    running.setProcessChannelMode(QProcess::ForwardedChannels);
    running.start(P + "/bin/loadwise", {first});
    ASSERT_TRUE(running.waitForStarted());
    const bool opened = waitFor([&] { return recentFiles(config.path()).value(0) == first; }, 30000);
    EXPECT_TRUE(opened) << qPrintable(recentFiles(config.path()).join(", "));

    // A later copy given a file hands it over and ends at once, without a window of its own.
    if (opened) {
        QElapsedTimer clock;
        clock.start();
        const Outcome later = run(P + "/bin/loadwise", {second}, env);
        EXPECT_EQ(later.code, 0) << qPrintable(later.out);
        EXPECT_TRUE(later.out.trimmed().isEmpty()) << qPrintable(later.out);
        EXPECT_TRUE(waitFor([&] { return recentFiles(config.path()).value(0) == second; }, 30000))
            << qPrintable(recentFiles(config.path()).join(", "));
        EXPECT_EQ(recentFiles(config.path()), (QStringList{second, first}));
        EXPECT_EQ(running.state(), QProcess::Running);
    }
    running.kill();
    running.waitForFinished();
}

}

namespace {

// A copy given a file while the first copy is still starting (its splash, or the missing
// firmware message that holds its start-up) hands the file over instead of being refused.
TEST(DesktopInstall, ALaterCopyHandsItsFileToACopyThatIsStillStarting) {
    QTemporaryDir prefix, runtime, config, cards;
    const QString P = prefix.path();
    const Outcome install = installInto(P);
    ASSERT_EQ(install.code, 0) << qPrintable(install.out);
    // No firmware: the first copy's start-up stops at its message, which nobody answers here.
    const QString card = cards.filePath(QStringLiteral("tour.crd3"));
    writeFile(card, savedCardFile([](TestCore& t) { t.p().lstLangs.addItem(QStringLiteral("EN")); }));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(P + "/bin/loadwise", QStringList{});
    ASSERT_TRUE(first.waitForStarted());
    // Once the first copy holds the claim (it listens beside it), the later copy starts
    // while the first shows its splash and, in the second round, its start-up message.
    ASSERT_TRUE(waitFor([&] { return !QDir(runtime.path()).entryList({QStringLiteral("*.sock")}, QDir::System).isEmpty(); }, 30000));
    for (int round = 0; round < 2; ++round) {
        if (round == 1) QThread::msleep(2500);
        QProcess later;
        later.setProcessEnvironment(env);
        later.setProcessChannelMode(QProcess::MergedChannels);
        later.start(P + "/bin/loadwise", {card});
        // Refused, the later copy would wait at its own message box.
        const bool ended = later.waitForFinished(60000);
        if (!ended) later.kill(), later.waitForFinished();
        EXPECT_TRUE(ended) << "round " << round << ": the later copy was refused";
        EXPECT_EQ(later.exitCode(), 0) << "round " << round;
        const QByteArray said = later.readAll();
        EXPECT_TRUE(said.trimmed().isEmpty()) << "round " << round << ": " << said.constData();
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

}
