// loadwise-cli verify and recover: "Verify Card" and "Open from Card..." without a window.
#include "cli/CliCommands.h"

#include "cardcreate/CardRecovery.h"
#include "cardcreate/CardVerifier.h"
#include "cardfile/CardFileCommands.h"
#include "cardfile/CardFileData.h"
#include "form/Core.h"
#include "form/StartUp.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TagReader.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void out(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

QString absolute(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

struct Options {
    QString drive, mp3Dir, programDir;
    QStringList files;
};

// --drive, --program-dir and, for recover, --mp3-dir; the rest are file names.
Result<Options> parse(const QString& command, const QStringList& args) {
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--")) {
            o.files << args.mid(i + 1);
            break;
        }
        const bool folder = a == QLatin1String("--drive") || a == QLatin1String("--program-dir") ||
                            (a == QLatin1String("--mp3-dir") && command == QLatin1String("recover"));
        if (folder && i + 1 >= args.size()) return Outcome::failure(a + QStringLiteral(" needs a folder"));
        if (a == QLatin1String("--drive")) o.drive = args[++i];
        else if (a == QLatin1String("--program-dir")) o.programDir = args[++i];
        else if (folder) o.mp3Dir = args[++i];
        else if (a.startsWith(QLatin1String("--"))) return Outcome::failure(QStringLiteral("%1: unknown option %2").arg(command, a));
        else o.files << a;
    }
    if (command == QLatin1String("verify") && (o.drive.isEmpty() || o.files.size() > 1))
        return Outcome::failure(QStringLiteral("usage: verify --drive DIR [IN.crd3] [--program-dir DIR]"));
    if (command == QLatin1String("recover") && (o.drive.isEmpty() || o.mp3Dir.isEmpty() || o.files.size() != 1))
        return Outcome::failure(QStringLiteral("usage: recover --drive DIR --mp3-dir DIR OUT.crd3 [--program-dir DIR]"));
    o.drive = absolute(o.drive);
    return o;
}

// The core over the real file system, started as the window starts, with the program's files
// from programDir; its messages are answered with their default buttons and not printed.
struct CliCore {
    ScriptedDialogs dialogs;
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    Core core;
    explicit CliCore(const QString& programDir)
        : core(Platform{dialogs, fs, tags, nullptr,
                        programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir, nullptr}) {
        core.startUp->Form_Load();
        dialogs.messages.clear();
    }
};

}  // namespace

int cliVerify(const QStringList& args) {
    const Result<Options> o = parse(QStringLiteral("verify"), args);
    if (!o) {
        errorLine(o.why);
        return 2;
    }
    CliCore c(o->programDir);
    CardFileData given;
    if (!o->files.isEmpty()) {
        const auto opened = given.open(c.fs, c.tags, o->files[0]);
        if (!opened.ok || opened.damaged) {
            errorLine(opened.why.isEmpty() ? QStringLiteral("cannot open ") + o->files[0] : opened.why);
            return 2;
        }
    }
    const CardReport report = c.core.verifier->verify(o->drive, o->files.isEmpty() ? nullptr : &given.project);
    for (const QString& l : report.lines()) out(l);
    out(report.verdict());
    return report.whole() ? 0 : 1;
}

int cliRecover(const QStringList& args) {
    const Result<Options> o = parse(QStringLiteral("recover"), args);
    if (!o) {
        errorLine(o.why);
        return 2;
    }
    const QString target = absolute(o->files[0]);
    CliCore c(o->programDir);
    // Like Open, nothing the operator has is given up unasked: a file of that name stays.
    if (c.fs.fileExists(target) || c.fs.folderExists(target)) {
        errorLine(QStringLiteral("%1 exists already; name a new file.  Nothing was recovered.").arg(target));
        return 1;
    }
    const RecoveryResult r = c.core.recovery->recover(o->drive, o->mp3Dir);
    for (const QString& l : r.copied) out(QStringLiteral("copied ") + l);
    for (const QString& p : r.problems) errorLine(p);
    if (!r.loaded) {
        errorLine(QStringLiteral("no project could be brought back from the card at %1.").arg(r.card));
        return 1;
    }
    const CardFileCommands::Result saved = c.core.cardFile->savePath(target);
    if (!saved.ok) {
        errorLine(saved.why);
        return 1;
    }
    out(QStringLiteral("written ") + target);
    return r.complete() ? 0 : 1;
}
