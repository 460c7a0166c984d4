// Operator scripts run against a whole core: whatever the lines, the run ends with one of its
// exit statuses and never crashes or hangs. Lines that pick files, folders or drives, drop or
// open files are left out, and so is the card page (it looks at the machine's drives): an
// input must not make the fuzzer write where it likes; the dialogs that need them then stop
// the run as unanswered.
#include "FuzzCore.h"
#include "cli/ScriptDialogs.h"
#include "cli/ScriptRunner.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString word = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (word.startsWith(QLatin1String("answer-")) && word != QLatin1String("answer-text") &&
            word != QLatin1String("answer-cancel"))
            continue;
        if (word == QLatin1String("drop") || word == QLatin1String("open")) continue;
        if (word == QLatin1String("tab") && line.contains(QLatin1Char('5'))) continue;
        lines << line;
    }
    const auto quiet = [](const QString&) {};
    ScriptDialogs dialogs(quiet);
    PosixFileSystem fs;
    fuzz::NoTags tags;
    Core core(Platform{dialogs, fs, tags, nullptr, fuzz::programDir().path()});
    core.p.workDir = fuzz::programDir().filePath(QStringLiteral("work"));
    if (!core.startUp->Form_Load()) fuzz::fault("start-up failed");
    ScriptRunner runner(core, dialogs, quiet, quiet);
    const int status = runner.run(lines);
    if (status != ScriptRunner::Done && status != ScriptRunner::BadLine && status != ScriptRunner::NoAnswer &&
        status != ScriptRunner::Unreachable)
        fuzz::fault("a run ended with an unexpected status", QString::number(status));
    return 0;
}
