#pragma once
// Runs a program (most often the real loadwise-cli) and collects what it printed. A test
// target that defines LOADWISE_CLI (see tests/cli/CMakeLists.txt) also gets `cli(args)`.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct CliRun {
    int code = -1;  // the exit status; -1 when the program crashed or did not finish
    QString out;    // standard output
    QString err;    // standard error
};

// `input` is written to the program's standard input, which is then closed.
inline CliRun runProgram(const QString& program, const QStringList& args, const QByteArray& input = {},
                         const QString& workingDir = {}) {
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.start(program, args);
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(120000);
    return {finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

#ifdef LOADWISE_CLI
inline CliRun cli(const QStringList& args, const QString& workingDir = {}) {
    return runProgram(QStringLiteral(LOADWISE_CLI), args, {}, workingDir);
}
#endif
