// loadwise-cli run SCRIPT: the window's actions from an operator script.
#include "cli/CliCommands.h"

#include "cli/ScriptDialogs.h"
#include "cli/ScriptRunner.h"
#include "form/Core.h"
#include "form/StartUp.h"
#include "platform/FileSystem.h"
#include "platform/InotifyFolderWatcher.h"
#include "model/Cp1252.h"
#include "platform/TagReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void writeLine(std::FILE* to, const QString& line) {
    // Written whole: a text may hold any character, NUL included.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

void say(const QString& line) { writeLine(stdout, line); }
void complain(const QString& line) { writeLine(stderr, QStringLiteral("loadwise-cli: ") + line); }

}

int cliRun(const QStringList& args) {
    QString scriptPath, programDir = QCoreApplication::applicationDirPath();
    bool operandsOnly = false;  // after "--" the script's name may start with "-" ("--help")
    for (int i = 0; i < args.size(); ++i) {
        if (!operandsOnly && scriptPath.isNull() && args[i] == QLatin1String("--")) {
            operandsOnly = true;
        } else if (!operandsOnly && args[i] == QLatin1String("--program-dir")) {
            if (i + 1 >= args.size()) { complain(QStringLiteral("--program-dir needs a folder")); return 2; }
            programDir = QDir(args[++i]).absolutePath();
            if (!QFileInfo(programDir).isDir()) {
                complain(args[i] + QStringLiteral(": not a folder"));
                return 2;
            }
        } else if (scriptPath.isNull()) {
            scriptPath = args[i];
        } else {
            complain(QStringLiteral("run takes one script: run [--program-dir DIR] [--] SCRIPT|-"));
            return 2;
        }
    }
    if (scriptPath.isEmpty()) {
        complain(QStringLiteral("run needs a script: run [--program-dir DIR] [--] SCRIPT|-"));
        return 2;
    }
    QFile file;
    const bool opened = scriptPath == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                          : (file.setFileName(scriptPath), file.open(QIODevice::ReadOnly));
    if (!opened) {
        complain(scriptPath + QStringLiteral(": ") + file.errorString());
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();

    ScriptDialogs dialogs(say);
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    TagLibReader playTimes{cp1252::decode};
    InotifyFolderWatcher watcher;
    // No single-instance lock and no splash: a script runs beside the window, and shows its
    // playing times.
    Core core(Platform{dialogs, fs, tags, nullptr, programDir, &watcher, &playTimes});
    try {
        if (!core.startUp->Form_Load()) return 1;
    } catch (const ScriptStop& stop) {
        complain(QStringLiteral("start-up: ") + stop.why);
        return stop.status;
    }
    ScriptRunner runner(core, dialogs, say, complain);
    return runner.run(lines);
}
