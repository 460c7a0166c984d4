// loadwise-cli check, create and update-firmware.
#include "cli/CardCreateCli.h"

#include "cli/ScriptParser.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardSelection.h"
#include "cardcreate/FirmwareUpdate.h"
#include "cardfile/CardFileCommands.h"
#include "form/Core.h"
#include "model/RecordKinds.h"
#include "form/StartUp.h"
#include "platform/FileSystem.h"
#include "platform/InotifyFolderWatcher.h"
#include "platform/ScriptedDialogs.h"
#include "model/Cp1252.h"
#include "platform/TagReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

void line(FILE* f, const QString& text) {
    std::fprintf(f, "%s\n", text.toUtf8().constData());
    std::fflush(f);
}

// Quoted as the script runner prints texts.
using script::quote;

QString iconWord(MsgIcon i) {
    switch (i) {
    case MsgIcon::Information: return QStringLiteral("information");
    case MsgIcon::Exclamation: return QStringLiteral("exclamation");
    case MsgIcon::Question: return QStringLiteral("question");
    case MsgIcon::Critical: return QStringLiteral("critical");
    case MsgIcon::None: break;
    }
    return QStringLiteral("none");
}

QString answerWord(MsgAnswer a) {
    return a == MsgAnswer::Yes ? QStringLiteral("yes") : a == MsgAnswer::No ? QStringLiteral("no") : QStringLiteral("ok");
}

// Dialogs of the command line: each message is printed on standard output the moment it is
// shown, between the progress lines, as `run` prints it.
struct PrintingDialogs : ScriptedDialogs {
    MsgAnswer messageBox(const MessageRequest& r) override;
};

// Prints the messages shown since `from` (PrintingDialogs printed them already).
void printMessages(const ScriptedDialogs& d, size_t& from, FILE* out) {
    if (dynamic_cast<const PrintingDialogs*>(&d)) from = d.messages.size();
    for (; from < d.messages.size(); ++from) {
        const auto& m = d.messages[from];
        line(out, messageLine(iconWord(m.request.icon), m.request.title, m.request.text, answerWord(m.answer), m.request.detail));
    }
}

MsgAnswer PrintingDialogs::messageBox(const MessageRequest& r) {
    const MsgAnswer a = ScriptedDialogs::messageBox(r);
    const Shown& m = messages.back();
    line(stdout, messageLine(iconWord(m.request.icon), m.request.title, m.request.text, answerWord(m.answer), m.request.detail));
    return a;
}

QString colourWord(int c) {
    switch (c) {
    case Indicator::Red: return QStringLiteral("red");
    case Indicator::Green: return QStringLiteral("green");
    case Indicator::Yellow: return QStringLiteral("yellow");
    case Indicator::Grey: return QStringLiteral("grey");
    default: return QString::number(c);
    }
}

QString indicatorText(const Indicator& i, const Label& l) {
    QString s = i.name() + QStringLiteral(" colour=") + QString::number(i.color()) + QLatin1Char(' ') + colourWord(i.color()) +
                QLatin1Char(' ') + l.name() + QLatin1Char('=') + quote(l.caption());
    if (!l.enabled()) s += QStringLiteral(" disabled");
    return s;
}

// One line per panel: its caption, then each indicator with its colour and message,
// then the offenders when their list shows.
QStringList panelLines(const CreateCardControls& k, bool failingOnly) {
    struct Panel { const Frame& frame; std::vector<std::pair<const Indicator*, const Label*>> checks; const ComboBox* offenders; };
    const Panel panels[] = {
        {k.fraCC1, {{&k.crcMuListCheck, &k.lblMuListCheck}}, &k.lstBadMuLists},
        {k.fraCC2, {{&k.crcLangCheck, &k.lblLangCheck}}, &k.lstBadLangs},
        {k.fraCC3, {{&k.crcSpTitleCheck, &k.lblSpTitleCheck}}, &k.lstBadSpTitles},
        {k.fraCC4, {{&k.crcSelectCF, &k.lblSelectCF}}, nullptr},
        {k.fraCC5, {{&k.crcCFCardPresent, &k.lblCFCardPresent}, {&k.crcCFCardBigEnough, &k.lblCFCardBigEnough}}, &k.lstBadCards},
        {k.fraCC6, {{&k.crcCheckTrackCount, &k.lblCheckTrackCount}}, nullptr},
        {k.fraCC7, {{&k.crcCharacterCheck, &k.lblCharacterCheck}}, &k.lstBadCharacters},
        {k.fraCC8, {{&k.crcGpsCheck, &k.lblGpsCheck}}, &k.lstGpsOverlaps},
    };
    QStringList out;
    for (const Panel& p : panels) {
        if (!p.frame.visible()) {
            if (!failingOnly) out << quote(p.frame.caption()) + QStringLiteral(" hidden");
            continue;
        }
        bool failing = false;
        QStringList parts{quote(p.frame.caption())};
        for (const auto& [i, l] : p.checks) {
            failing = failing || i->color() == Indicator::Red;
            parts << indicatorText(*i, *l);
        }
        if (p.offenders && p.offenders->visible()) {
            QStringList rows;
            for (const QString& r : p.offenders->rows()) rows << quote(r);
            parts << p.offenders->name() + QLatin1Char('=') + rows.join(QLatin1Char(' '));
        }
        if (!failingOnly || failing) out << parts.join(QLatin1Char(' '));
    }
    if (!failingOnly && k.fraCCnone.visible()) out << quote(k.lblEmpty.caption());
    return out;
}

// Create Card with its erase question answered Yes (the --yes given); with --settings-only
// the card's settings alone, as "Update Settings only" writes them.
bool answeredCreation(Core& core, ScriptedDialogs& d, const CardCliOptions& o) {
    d.answers.push_back(MsgAnswer::Yes);
    if (o.settingsOnly) {
        core.p.changed = true;
        core.p.settingsOnly = true;
    }
    return core.creator->createCard();
}

// Opens the card file; 0 when it opened whole.
int openCard(Core& core, ScriptedDialogs& d, const CardCliOptions& o, size_t& shown, FILE* out, FILE* err) {
    const CardFileCommands::Result r = core.cardFile->openPath(o.cardFile);
    printMessages(d, shown, out);
    if (!r.ok || r.damaged) {
        line(err, QStringLiteral("loadwise-cli: ") + (r.why.isEmpty() ? QStringLiteral("cannot open ") + o.cardFile : r.why));
        return 2;
    }
    return 0;
}

// Takes the drive as the "Select..." button takes a picked one: the same checks, the same
// refusal. Returns the state of the drive afterwards.
CardVolume selectDrive(Core& core, ScriptedDialogs& d, const CardCliOptions& o, size_t& shown, FILE* out) {
    d.drives.push_back(o.drive);
    core.f.create.buttSelectCF.click();
    d.drivePrompts.clear();
    printMessages(d, shown, out);
    return core.checks->judgeDrive(o.drive);
}

// Why the drive is refused before anything is touched, or "".
QString driveRefusal(Core& core, const CardCliOptions& o, const CardVolume& v) {
    if (core.p.cfDrive.toText() != o.drive) return QStringLiteral("%1 is not taken as a CF card.").arg(o.drive);
    if (v.state != CardVolume::State::Ready) return v.reason;
    if (CardChecks::tooLargeForCard(v.totalBytes)) return CardChecks::tooLargeDescription(o.drive, v.totalBytes);
    return {};
}

// The page has no message of its own for an MP3 file that is not on this computer; the
// command line names each one.
void printMissingFiles(Core& core, FILE* err) {
    if (!core.p.missingFile) return;
    for (size_t i = 1; i < core.p.mediaItems.size(); ++i) {
        const CardRecord& r = core.p.mediaItems[i];
        if (records::isItem(r) && !core.fs().fileExists(r.value.toText()))
            line(err, QStringLiteral("loadwise-cli: cannot find file ") + r.value.toText());
    }
}

Control::Subscription showProgress(Core& core, FILE* err) {
    Label& l = core.f.create.lblCopyProgress;
    return l.listen([&l, err](ControlEvent e, int) {
        if (e == ControlEvent::Caption) line(err, l.caption());
    });
}

// A core over the real file system with the program's files from programDir.
struct CliCore {
    PrintingDialogs dialogs;
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    InotifyFolderWatcher watcher;
    QTemporaryDir work;  // the temporary files of this run alone
    Core core;
    explicit CliCore(const QString& programDir)
        : core(Platform{dialogs, fs, tags, nullptr,
                        programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir, &watcher}) {
        core.p.workDir = work.path();
    }
};

int runCommand(const QString& command, const QStringList& args,
               int (*run)(Core&, ScriptedDialogs&, const CardCliOptions&, FILE*, FILE*)) {
    const Result<CardCliOptions> parsed = parseCardCliOptions(command, args);
    if (!parsed) {
        line(stderr, QStringLiteral("loadwise-cli: ") + parsed.why);
        return 2;
    }
    const CardCliOptions& o = *parsed;
    CliCore c(o.programDir);
    if (!c.work.isValid()) {
        line(stderr, QStringLiteral("loadwise-cli: cannot make a temporary folder: ") + c.work.errorString());
        return 1;
    }
    c.core.startUp->Form_Load();
    size_t shown = 0;
    printMessages(c.dialogs, shown, stdout);
    c.dialogs.messages.clear();
    return run(c.core, c.dialogs, o, stdout, stderr);
}

}  // namespace

QString messageLine(const QString& icon, const QString& title, const QString& text, const QString& answer,
                    const QString& detail) {
    return QStringLiteral("message ") + icon + QLatin1Char(' ') + quote(title) + QLatin1Char(' ') + quote(text) +
           (detail.isEmpty() ? QString() : QStringLiteral(" detail ") + quote(detail)) + QStringLiteral(" -> ") + answer;
}

Result<CardCliOptions> parseCardCliOptions(const QString& command, const QStringList& args) {
    const bool needsCard = command != QLatin1String("update-firmware");
    CardCliOptions o;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--")) {
            positional << args.mid(i + 1);  // the rest are file names
            break;
        }
        const bool takesFolder = a == QLatin1String("--drive") || a == QLatin1String("--program-dir");
        if (takesFolder && i + 1 >= args.size()) return Outcome::failure(a + QStringLiteral(" needs a folder"));
        if (a == QLatin1String("--drive")) o.drives << args[++i];
        else if (a == QLatin1String("--program-dir")) o.programDir = args[++i];
        else if (a == QLatin1String("--yes") && command != QLatin1String("check")) o.yes = true;
        else if (a == QLatin1String("--settings-only") && command == QLatin1String("create")) o.settingsOnly = true;
        else if (a.startsWith(QLatin1String("--"))) return Outcome::failure(QStringLiteral("%1: unknown option %2").arg(command, a));
        else positional << a;
    }
    const bool several = command == QLatin1String("create");
    if (positional.size() != (needsCard ? 1 : 0) || o.drives.isEmpty() || o.drives.contains(QString()))
        return Outcome::failure(
            command == QLatin1String("check") ? QStringLiteral("usage: check IN.crd3 --drive DIR [--program-dir DIR]")
            : several
                ? QStringLiteral("usage: create IN.crd3 --drive DIR [--drive DIR ...] [--settings-only] --yes [--program-dir DIR]")
                : QStringLiteral("usage: update-firmware --drive DIR --yes [--program-dir DIR]"));
    if (!several && o.drives.size() > 1) return Outcome::failure(command + QStringLiteral(" takes one --drive"));
    if (needsCard) o.cardFile = positional[0];
    // The drive is kept in the card file written to the card: a folder relative to this
    // shell's working folder would mean nothing there.
    for (QString& d : o.drives) d = QDir::cleanPath(QDir::current().absoluteFilePath(d));
    o.drives.removeDuplicates();
    o.drive = o.drives.first();
    return o;
}

int runCardCheck(Core& core, ScriptedDialogs& d, const CardCliOptions& o, FILE* out, FILE* err) {
    size_t shown = d.messages.size();
    if (const int r = openCard(core, d, o, shown, out, err)) return r;
    const CardVolume v = selectDrive(core, d, o, shown, out);
    for (const QString& l : panelLines(core.f.create, false)) line(out, l);
    const QString refusal = driveRefusal(core, o, v);
    if (!refusal.isEmpty()) line(err, QStringLiteral("loadwise-cli: ") + refusal);
    printMissingFiles(core, err);
    const CreateCardControls& k = core.f.create;
    for (const Button* b : {&k.buttCreateCard, &k.buttCreateXD3, &k.buttUpdateFirmware})
        line(out, b->name() + QLatin1Char(' ') +
                      (!b->visible() ? QStringLiteral("hidden") : b->enabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
    return core.checks->creationAllowed() && refusal.isEmpty() ? 0 : 1;
}

// Several cards at once: the drives taken as "Select..." takes several picked at once; a
// card that is not ready is named in the summary, and the others are written.
int runSeveralCardsCreate(Core& core, ScriptedDialogs& d, const CardCliOptions& o, size_t& shown, FILE* out, FILE* err) {
    d.driveSets.push_back(o.drives);
    core.f.create.buttSelectCF.click();
    d.drivePrompts.clear();
    printMessages(d, shown, out);
    // A drive the picker refused (never a card, too large) is not written at all.
    const QStringList taken = core.checks->selection().drives();
    bool allTaken = true;
    for (const QString& drive : o.drives)
        if (!taken.contains(drive)) {
            allTaken = false;
            line(err, QStringLiteral("loadwise-cli: %1 is not taken as a CF card.").arg(drive));
        }
    if (!core.checks->creationAllowed()) {
        for (const QString& l : panelLines(core.f.create, true)) line(out, l);
        printMissingFiles(core, err);
        line(err, QStringLiteral("loadwise-cli: no card is created: the readiness checks do not pass."));
        return 1;
    }
    CreateCardControls& k = core.f.create;
    std::vector<Control::Subscription> progress;
    progress.push_back(showProgress(core, err));
    for (Label& l : k.lblCardProgress)
        progress.push_back(l.listen([&l, err](ControlEvent e, int) {
            if (e == ControlEvent::Caption) line(err, l.caption());
        }));
    const bool created = answeredCreation(core, d, o);
    printMessages(d, shown, out);
    return created && allTaken ? 0 : 1;
}

int runCardCreate(Core& core, ScriptedDialogs& d, const CardCliOptions& o, FILE* out, FILE* err) {
    if (o.drives.size() > 1) {
        if (!o.yes) {
            line(err, QStringLiteral("loadwise-cli: create erases the cards at %1; give --yes to go ahead.")
                          .arg(o.drives.join(QStringLiteral(", "))));
            return 1;
        }
        size_t shown = d.messages.size();
        if (const int r = openCard(core, d, o, shown, out, err)) return r;
        return runSeveralCardsCreate(core, d, o, shown, out, err);
    }
    if (!o.yes) {
        line(err, QStringLiteral("loadwise-cli: create erases the card at %1; give --yes to go ahead.").arg(o.drive));
        return 1;
    }
    size_t shown = d.messages.size();
    if (const int r = openCard(core, d, o, shown, out, err)) return r;
    const CardVolume v = selectDrive(core, d, o, shown, out);
    const QString refusal = driveRefusal(core, o, v);
    if (!refusal.isEmpty() || !core.checks->creationAllowed()) {
        for (const QString& l : panelLines(core.f.create, true)) line(out, l);
        printMissingFiles(core, err);
        line(err, QStringLiteral("loadwise-cli: the card is not created: ") +
                      (refusal.isEmpty() ? QStringLiteral("the readiness checks do not pass.") : refusal));
        return 1;
    }
    const Control::Subscription progress = showProgress(core, err);
    const bool created = answeredCreation(core, d, o);
    printMessages(d, shown, out);
    return created ? 0 : 1;
}

int runFirmwareUpdate(Core& core, ScriptedDialogs& d, const CardCliOptions& o, FILE* out, FILE* err) {
    if (!o.yes) {
        line(err, QStringLiteral("loadwise-cli: update-firmware replaces the firmware on the card at %1; give --yes to go ahead.")
                      .arg(o.drive));
        return 1;
    }
    size_t shown = d.messages.size();
    const CardVolume v = selectDrive(core, d, o, shown, out);
    const QString refusal = driveRefusal(core, o, v);
    if (!refusal.isEmpty()) {
        line(err, QStringLiteral("loadwise-cli: the firmware is not updated: ") + refusal);
        return 1;
    }
    d.answers.push_back(MsgAnswer::Yes);
    const bool done = core.firmware->buttUpdateFirmware_Click();
    d.answers.clear();
    printMessages(d, shown, out);
    return done ? 0 : 1;
}

int cliCheck(const QStringList& args) { return runCommand(QStringLiteral("check"), args, runCardCheck); }
int cliCreate(const QStringList& args) { return runCommand(QStringLiteral("create"), args, runCardCreate); }
int cliUpdateFirmware(const QStringList& args) {
    return runCommand(QStringLiteral("update-firmware"), args, runFirmwareUpdate);
}
