#pragma once
// Runs an operator script through the real `loadwise-cli run`, for tests where a table of
// operator steps says more than C++ does. The test target defines LOADWISE_CLI (see
// tests/cli/CMakeLists.txt) and passes it as `cli`.
#include "support/CliRun.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// code: the exit status; out: what the operator would have seen, one line each; err:
// refusals and unused answers.
using ScriptResult = CliRun;

// A temporary folder with a program folder "prog" (files/, firmware/0002.hex, Chimes/).
struct ScriptFolder {
    QTemporaryDir dir;
    QString prog = dir.filePath(QStringLiteral("prog"));

    explicit ScriptFolder(const QByteArray& firmwareLine = ":03.04 firmware") {
        for (const char* sub : {"files", "firmware", "Chimes"}) QDir().mkpath(prog + QLatin1Char('/') + QLatin1String(sub));
        if (!firmwareLine.isEmpty()) write(prog + QStringLiteral("/firmware/0002.hex"), firmwareLine + "\r\n");
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    static bool write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // A small MPEG audio file: silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz).
    QString mp3(const QString& name, int frames = 8) const {
        QByteArray frame(417, '\0');
        frame[0] = char(0xFF); frame[1] = char(0xFB); frame[2] = char(0x90);
        write(path(name), frame.repeated(frames));
        return path(name);
    }
    // Runs the script from standard input; %DIR% in it stands for the temporary folder.
    ScriptResult run(const QString& cli, QString script) const {
        script.replace(QStringLiteral("%DIR%"), dir.path());
        return runProgram(cli, {QStringLiteral("run"), QStringLiteral("--program-dir"), prog, QStringLiteral("-")},
                          script.toUtf8());
    }
};
