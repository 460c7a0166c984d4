// loadwise-cli check, create and update-firmware on real tmpfs cards.
#include "cardcreate/CardProject.h"
#include "cardcreate/TmpfsCard.h"
#include "cardfile/CardFileCommands.h"
#include "cli/CardCreateCli.h"
#include "support/CliRun.h"
#include "support/ScriptRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QStringList names(const QString& root) { return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name); }

// A saved project beside its program folder, and a card.
struct SavedProject {
    CardProject cp;
    TmpfsCard card;
    QString crd;
    explicit SavedProject(const QString& cardSize = QStringLiteral("8m")) : card(cardSize) {
        crd = cp.t.path(QStringLiteral("tour.crd3"));
        EXPECT_TRUE(cp.t->cardFile->savePath(crd).ok);
    }
    QStringList args(const char* command, bool withCard = true) const {
        QStringList a{QString::fromLatin1(command)};
        if (withCard) a << crd;
        return a << QStringLiteral("--drive") << card.root() << QStringLiteral("--program-dir") << cp.t.dir.path();
    }
};

}  // namespace

TEST(CardCli, CheckPrintsThePanelsAndTellsWhetherACardCanBeMade) {
    LW_NEED_TMPFS_CARD();
    SavedProject s;
    CliRun r = cli(s.args("check"));
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"Music List Check\" crcMuListCheck colour=65280 green lblMuListCheck=\"Music Lists OK - All Music Lists contain at least one track.\"")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("crcCFCardPresent colour=65280 green lblCFCardPresent=\"CF Card detected\"")));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("buttCreateCard enabled\nbuttCreateXD3 enabled\nbuttUpdateFirmware enabled\n")))
        << r.out.toStdString();
    EXPECT_TRUE(names(s.card.root()).isEmpty());

    // A folder on the card is not its root; the system's volume is not a card.
    QDir().mkpath(s.card.path(QStringLiteral("sub")));
    QStringList a = s.args("check");
    a[3] = s.card.path(QStringLiteral("sub"));
    r = cli(a);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("lblCFCardPresent=\"CF Card not inserted\""))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("not the root of a mounted volume"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("buttCreateCard disabled\n")));
    a[3] = QStringLiteral("/");
    r = cli(a);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("buttUpdateFirmware disabled\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("message exclamation \"\" \"/ is the system's own volume, not a card.\" -> ok")))
        << r.out.toStdString();

    // A project without speech or music files makes no card.
    TestCore empty;
    const QString emptyCrd = empty.path(QStringLiteral("empty.crd3"));
    ASSERT_TRUE(empty->cardFile->savePath(emptyCrd).ok);
    a = s.args("check");
    a[1] = emptyCrd;
    r = cli(a);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"Music List Check\" hidden\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"There are no Speech or Music files selected.\"\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("buttCreateCard hidden\n")));
}

TEST(CardCli, CreateWritesTheCardOnlyWithYesAndPassingChecks) {
    LW_NEED_TMPFS_CARD();
    SavedProject s;
    CliRun r = cli(s.args("create"));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--yes")));
    EXPECT_TRUE(names(s.card.root()).isEmpty());

    r = cli(s.args("create") << QStringLiteral("--yes"));
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    // The question names the volume it erases.
    EXPECT_EQ(r.out, QStringLiteral("message exclamation \"\" \"This will erase the contents of the CF card.  Continue?\" "
                                    "detail \"The volume to erase: (no label), 8.4 MB, mounted at %1\" -> yes\n"
                                    "message information \"\" \"Card successfully created!\" -> ok\n").arg(s.card.root()));
    EXPECT_TRUE(r.err.contains(QStringLiteral(" 2 of 3 files transferred")));
    EXPECT_EQ(names(s.card.root()).size(), 8);
    for (int i = 0; i < s.cp.sources.size(); ++i)
        EXPECT_EQ(fileBytes(s.card.path(QStringLiteral("000%1.mp3").arg(i + 1))), fileBytes(s.cp.sources[i]));

    // Settings only: the MP3 files stay, an extra file too.
    QFile(s.card.path(QStringLiteral("keep.txt"))).open(QIODevice::WriteOnly);
    r = cli(s.args("create") << QStringLiteral("--settings-only") << QStringLiteral("--yes"));
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("message exclamation \"\" \"This will only update card settings")));
    EXPECT_EQ(names(s.card.root()).size(), 9);

    // A project that fails its checks is refused with the failing panel.
    s.cp.p.lstLangs.addItem(QStringLiteral("Suomi"));
    ASSERT_TRUE(s.cp.t->cardFile->savePath(s.crd).ok);
    r = cli(s.args("create") << QStringLiteral("--yes"));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("lstBadLangs=\"Suomi\""))) << r.out.toStdString();
    EXPECT_EQ(names(s.card.root()).size(), 9);
}

// A drive named relative to the working folder is the card's absolute root, on the page and in
// the card file written to the card.
TEST(CardCli, ARelativeDriveIsTakenAsItsAbsoluteFolder) {
    LW_NEED_TMPFS_CARD();
    SavedProject s;
    const QFileInfo root(s.card.root());
    QStringList a = s.args("create") << QStringLiteral("--yes");
    a[3] = root.fileName();
    const CliRun r = cli(a, root.path());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    TestCore opened;
    ASSERT_TRUE(opened->cardFile->openPath(s.card.path(QStringLiteral("0000.crd3"))).ok);
    EXPECT_EQ(opened.p().cfDrive.toText(), root.absoluteFilePath());
}

// A project file missing on this computer blocks the card, and the command names it.
TEST(CardCli, AMissingMp3IsNamedAndTheCardIsUntouched) {
    LW_NEED_TMPFS_CARD();
    SavedProject s;
    QFile(s.card.path(QStringLiteral("old.txt"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::remove(s.cp.sources[1]));
    for (const QStringList& a : {s.args("check"), s.args("create") << QStringLiteral("--yes")}) {
        const CliRun r = cli(a);
        EXPECT_EQ(r.code, 1) << a[0].toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("cannot find file ") + s.cp.sources[1])) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(s.cp.sources[0])) << r.err.toStdString();
        EXPECT_EQ(names(s.card.root()), QStringList{QStringLiteral("old.txt")});
    }
}

// Each message is printed when it is shown: the question before the progress it leads to.
TEST(CardCli, MessagesArePrintedWhenShown) {
    LW_NEED_TMPFS_CARD();
    SavedProject s;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(LOADWISE_CLI), s.args("create") << QStringLiteral("--yes"));
    ASSERT_TRUE(p.waitForFinished(120000));
    const QStringList lines = QString::fromUtf8(p.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("message exclamation \"\" \"This will erase the contents of the CF card.  Continue?\" "
                                            "detail \"The volume to erase: (no label), 8.4 MB, mounted at %1\" -> yes").arg(s.card.root()));
    EXPECT_EQ(lines[1], QStringLiteral("Preparing to create card..."));
    EXPECT_EQ(lines.last(), QStringLiteral("message information \"\" \"Card successfully created!\" -> ok"));
}

// The volume the running program lives on is never a card, though its data folders lie elsewhere.
TEST(CardCli, TheProgramsOwnVolumeIsNoCard) {
    LW_NEED_TMPFS_CARD();
    SavedProject s(QStringLiteral("256m"));  // room for the program
    QDir().mkpath(s.card.path(QStringLiteral("bin")));
    const QString program = s.card.path(QStringLiteral("bin/loadwise-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LOADWISE_CLI), program));
    for (const char* command : {"create", "update-firmware"}) {
        QStringList a = s.args(command, QLatin1String(command) == QLatin1String("create"));
        a.removeFirst();
        const CliRun r = runProgram(program, QStringList{QString::fromLatin1(command)} << a << QStringLiteral("--yes"));
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_TRUE(r.out.contains(QStringLiteral("\"The volume at %1 holds the program (%1/bin), so it is never written as a card.\"")
                                       .arg(s.card.root())))
            << command << r.out.toStdString();
        EXPECT_EQ(names(s.card.root()), QStringList{QStringLiteral("bin")}) << command;
    }
}

// A card file that names a drive grown beyond a CompactFlash card: every command refuses it
// before anything is asked or touched.
TEST(CardCli, ADriveLargerThanACardIsRefusedByEveryCommand) {
    LW_NEED_TMPFS_CARD();
    SavedProject s;
    s.cp.p.cfDrive = CardValue(s.card.root());
    ASSERT_TRUE(s.cp.t->cardFile->savePath(s.crd).ok);
    QFile f(s.card.path(QStringLiteral("0002.hex")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(":03.01 old\r\n");
    f.close();
    ASSERT_TRUE(s.card.resize(QStringLiteral("19000001k")));
    const QString tooLarge = QStringLiteral("more than a CompactFlash card");
    // Without a card file the drive is only the one picked, which "Select..." refuses.
    const std::pair<QStringList, QString> commands[] = {
        {s.args("check"), tooLarge},
        {s.args("create") << QStringLiteral("--yes"), tooLarge},
        {s.args("update-firmware", false) << QStringLiteral("--yes"), QStringLiteral("is not taken as a CF card")}};
    for (const auto& [a, why] : commands) {
        const CliRun r = cli(a);
        EXPECT_EQ(r.code, 1) << a[0].toStdString() << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("That drive is not a CompactFlash card!"))) << a[0].toStdString();
        EXPECT_TRUE(r.err.contains(why)) << a[0].toStdString() << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("Continue?"))) << a[0].toStdString();
        EXPECT_EQ(fileBytes(s.card.path(QStringLiteral("0002.hex"))), QByteArray(":03.01 old\r\n"));
        EXPECT_EQ(names(s.card.root()), QStringList{QStringLiteral("0002.hex")});
    }
}

TEST(CardCli, UpdateFirmware) {
    LW_NEED_TMPFS_CARD();
    SavedProject s;
    CliRun r = cli(s.args("update-firmware", false) << QStringLiteral("--yes"));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, QStringLiteral("message critical \"\" \"Card does not have a valid ZEV300 format.\" -> ok\n"));

    QFile f(s.card.path(QStringLiteral("0002.hex")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(":03.01 old\r\n");
    f.close();
    r = cli(s.args("update-firmware", false) << QStringLiteral("--yes"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("message information \"\" \"Do you want to update your card from ZEV300 firmware version 03.01 to version 03.04?\" -> yes\n"
                                    "message information \"\" \"Card successfully updated.\" -> ok\n"));
    EXPECT_EQ(fileBytes(s.card.path(QStringLiteral("0002.hex"))), fileBytes(s.cp.firmware));
    r = cli(s.args("update-firmware", false) << QStringLiteral("--yes"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("message information \"\" \"Your card already contains ZEV300 firmware version 03.04.  No update has been done.\" -> ok\n"));
}

TEST(CardCli, UsageAndCardFileErrors) {
    struct Case { QStringList args; int exitCode; };
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-card-file.crd3"));
    const Case cases[] = {
        {{QStringLiteral("check")}, 2},
        {{QStringLiteral("check"), missing}, 2},                                           // no drive
        {{QStringLiteral("create"), missing, QStringLiteral("--drive")}, 2},               // no folder after it
        {{QStringLiteral("create"), missing, QStringLiteral("--drive"), QStringLiteral("/x"), QStringLiteral("--force")}, 2},
        {{QStringLiteral("update-firmware"), missing, QStringLiteral("--drive"), QStringLiteral("/x")}, 2},
        {{QStringLiteral("check"), missing, QStringLiteral("--drive"), QStringLiteral("/x")}, 2},  // does not open
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, c.exitCode) << c.args.join(u' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

// The reason of each usage error, in the words printed after "loadwise-cli: "; options that
// parse give the absolute drive.
TEST(CardCli, OptionsParseOrSayWhatIsWrong) {
    struct Case { const char* command; QStringList args; const char* why; };
    const QString x = QStringLiteral("/x");
    const Case cases[] = {
        {"check", {QStringLiteral("a.crd3"), QStringLiteral("--drive")}, "--drive needs a folder"},
        {"create", {QStringLiteral("a.crd3"), QStringLiteral("--drive"), x, QStringLiteral("--program-dir")}, "--program-dir needs a folder"},
        {"check", {QStringLiteral("a.crd3"), QStringLiteral("--drive"), x, QStringLiteral("--yes")}, "check: unknown option --yes"},
        {"update-firmware", {QStringLiteral("--settings-only"), QStringLiteral("--drive"), x}, "update-firmware: unknown option --settings-only"},
        {"check", {QStringLiteral("--drive"), x}, "usage: check IN.crd3 --drive DIR [--program-dir DIR]"},
        {"create", {QStringLiteral("a.crd3")}, "usage: create IN.crd3 --drive DIR [--drive DIR ...] [--settings-only] --yes [--program-dir DIR]"},
        {"check", {QStringLiteral("a.crd3"), QStringLiteral("--drive"), x, QStringLiteral("--drive"), QStringLiteral("/y")}, "check takes one --drive"},
        {"update-firmware", {QStringLiteral("--drive"), x, QStringLiteral("--drive"), QStringLiteral("/y")}, "update-firmware takes one --drive"},
        {"update-firmware", {QStringLiteral("a.crd3"), QStringLiteral("--drive"), x}, "usage: update-firmware --drive DIR --yes [--program-dir DIR]"},
    };
    for (const Case& c : cases) {
        const Result<CardCliOptions> o = parseCardCliOptions(QString::fromLatin1(c.command), c.args);
        EXPECT_FALSE(o) << c.command << ' ' << c.args.join(u' ').toStdString();
        EXPECT_EQ(o.why, QString::fromLatin1(c.why));
    }
    const Result<CardCliOptions> o = parseCardCliOptions(
        QStringLiteral("create"), {QStringLiteral("a.crd3"), QStringLiteral("--drive"), QStringLiteral("/x/../card/"),
                                   QStringLiteral("--settings-only"), QStringLiteral("--yes"), QStringLiteral("--program-dir"), x});
    ASSERT_TRUE(o) << o.why.toStdString();
    EXPECT_EQ(o->cardFile, QStringLiteral("a.crd3"));
    EXPECT_EQ(o->drive, QStringLiteral("/card"));
    EXPECT_EQ(o->programDir, x);
    EXPECT_TRUE(o->settingsOnly);
    EXPECT_TRUE(o->yes);
}

// A file that vanishes after the checks passed stops the creation before the card changes.
TEST(CardCli, AFileThatVanishesAfterTheChecksIsError513) {
    LW_NEED_TMPFS_CARD();
    SavedProject s;
    QFile(s.card.path(QStringLiteral("old.txt"))).open(QIODevice::WriteOnly);
    CardCliOptions o;
    o.cardFile = s.crd;
    o.drive = s.card.root();
    o.yes = true;
    // How often opening the file and the checks look at the file.
    TestCore dry;
    FILE* none = std::tmpfile();
    ASSERT_EQ(runCardCheck(*dry, dry.dialogs, o, none, none), 0);
    std::fclose(none);
    TestCore run;
    run.fs.vanishAfterLookups[s.cp.sources[1]] = dry.fs.lookups[s.cp.sources[1]];
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(runCardCreate(*run, run.dialogs, o, out, err), 1);
    std::rewind(out);
    char buf[4096] = {};
    std::fread(buf, 1, sizeof buf - 1, out);
    std::fclose(out);
    std::fclose(err);
    EXPECT_TRUE(QString::fromUtf8(buf).contains(QStringLiteral("message exclamation \"Loadwise Error 200\" \"Error # 513 was generated by ZEV300 Loadwise\\rCannot find file ") +
                                                s.cp.sources[1]))
        << buf;
    EXPECT_EQ(names(s.card.root()), QStringList{QStringLiteral("old.txt")});
}

// The program's files and one speech title with its MP3 in the script's folder, and the
// script lines that compose that project and go to the Create Card page.
QString helloProject(ScriptFolder& folder) {
    ScriptFolder::write(folder.prog + QStringLiteral("/files/9998.mp3"), fileBytes(folder.mp3(QStringLiteral("cal.mp3"))));
    ScriptFolder::write(folder.prog + QStringLiteral("/files/0007.cfg"), "cfg\r\n");
    folder.mp3(QStringLiteral("hello.mp3"), 20);
    return QStringLiteral(
        "set txtNewLang English\n"
        "click buttAddLang\n"
        "set txtNewSpTitle Hello\n"
        "click buttAddSpTitle\n"
        "select lstSpTitles 0\n"
        "select lstLangs 0\n"
        "answer-file %DIR%/hello.mp3\n"
        "click buttAddSpFile\n"
        "tab 5\n");
}

// An operator script composes a project, picks the card with answer-drive and creates it.
TEST(CardCli, AnOperatorScriptCreatesACard) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    ScriptFolder folder;
    const ScriptResult r = folder.run(QStringLiteral(LOADWISE_CLI), helloProject(folder) + QStringLiteral(
        "answer-drive \"%1\"\n"
        "click buttSelectCF\n"
        "print crcCFCardBigEnough\n"
        "answer yes\n"
        "click buttCreateCard\n"
        "print buttEject\n").arg(card.root()));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("crcCFCardBigEnough enabled=1 visible=1 colour=65280"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("message information \"\" \"Card successfully created!\" -> ok")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("buttEject enabled=1")));
    EXPECT_EQ(fileBytes(card.path(QStringLiteral("0001.mp3"))), fileBytes(folder.path(QStringLiteral("hello.mp3"))));
}

// A script sees the drive picker's rows with their state before its answer is taken: the
// card that may be written, and / greyed with its reason.
TEST(CardCli, AScriptSeesThePickersRows) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    ScriptFolder folder;
    const ScriptResult r = folder.run(QStringLiteral(LOADWISE_CLI), QStringLiteral(
        "tab 5\n"
        "answer-cancel\n"
        "click buttSelectCF\n"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QString cardRow = QStringLiteral("drive-row other \"%1\" \"\" 8388608 \"tmpfs\"\n").arg(card.root());
    const QString dialog = QStringLiteral("drive-dialog \"Select the CompactFlash Card Drive:\" -> cancel\n");
    EXPECT_TRUE(r.out.contains(cardRow)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("drive-row greyed \"/\" ")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"/ is the system's own volume, not a card.\"\n")));
    EXPECT_LT(r.out.indexOf(cardRow), r.out.indexOf(dialog));
    EXPECT_LT(r.out.indexOf(cardRow), r.out.indexOf(QStringLiteral("drive-row greyed")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("drive-row greyed \"/proc")));
}

// Several --drive: every card judged and written on its own, one question and one summary on
// standard output; 0 only when every card was created.
TEST(CardCli, CreateWritesSeveralCardsAndFailsWhenAnyFailed) {
    LW_NEED_TMPFS_CARD();
    SavedProject s;
    TmpfsCard second, small(QStringLiteral("512k"));
    ASSERT_TRUE(second.ok() && small.ok());
    QFile(small.path(QStringLiteral("old.txt"))).open(QIODevice::WriteOnly);
    const auto args = [&](const QStringList& drives) {
        QStringList a{QStringLiteral("create"), s.crd};
        for (const QString& d : drives) a << QStringLiteral("--drive") << d;
        return a << QStringLiteral("--yes") << QStringLiteral("--program-dir") << s.cp.t.dir.path();
    };
    const auto cardFileDrive = [](const QString& root) {
        TestCore other;
        EXPECT_TRUE(other->cardFile->openPath(root + QStringLiteral("/0000.crd3")).ok) << root.toStdString();
        return other.p().cfDrive.toText();
    };

    CliRun r = cli(args({s.card.root(), second.root()}));
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("message exclamation \"\" \"This will erase the contents of 2 CF cards.  Continue?\" detail ")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("message information \"\" \"All 2 cards successfully created!\\n\\nCreated:\\n  %1\\n  %2\" -> ok\n")
                                   .arg(s.card.root(), second.root())))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(second.root() + QStringLiteral(": created"))) << r.err.toStdString();
    EXPECT_EQ(cardFileDrive(s.card.root()), s.card.root());
    EXPECT_EQ(cardFileDrive(second.root()), second.root());

    // One card too small: the others are written, the summary names it, the exit is 1.
    r = cli(args({s.card.root(), small.root(), second.root()}));
    EXPECT_EQ(r.code, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"2 of 3 cards created.\\n\\nCreated:\\n  %1\\n  %2\\n\\nNOT created:\\n  %3: Error # 546 (Loadwise Error 9): ")
                                   .arg(s.card.root(), second.root(), small.root())))
        << r.out.toStdString();
    EXPECT_EQ(names(small.root()), QStringList{QStringLiteral("old.txt")});
    EXPECT_EQ(cardFileDrive(second.root()), second.root());

    // A volume that is never a card is not taken, and the run fails though the rest is written.
    r = cli(args({s.card.root(), QStringLiteral("/")}));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("loadwise-cli: / is not taken as a CF card."))) << r.err.toStdString();
}

// A script checks two cards at once in the picker (answer-drives), answers the one question
// for both and sees the summary; the erase question keeps its yes and no.
TEST(CardCli, AnOperatorScriptCreatesTwoCardsAtOnce) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard a, b;
    ScriptFolder folder;
    const ScriptResult r = folder.run(QStringLiteral(LOADWISE_CLI), helloProject(folder) + QStringLiteral(
        "answer-drives \"%1\" \"%2\"\n"
        "click buttSelectCF\n"
        "print lblSelectCF\n"
        "answer no\n"
        "click buttCreateCard\n"
        "answer yes\n"
        "click buttCreateCard\n").arg(a.root(), b.root()));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("drive-dialog \"Select the CompactFlash Card Drive:\" -> \"%1\" \"%2\"\n").arg(a.root(), b.root())))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"CF Card Drives are %1, %2\"").arg(a.root(), b.root()))) << r.out.toStdString();
    const QString question = QStringLiteral("message exclamation \"\" \"This will erase the contents of 2 CF cards.  Continue?\" detail ");
    EXPECT_EQ(r.out.count(question), 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"All 2 cards successfully created!\\n\\nCreated:\\n  %1\\n  %2\" -> ok").arg(a.root(), b.root())))
        << r.out.toStdString();
    for (const TmpfsCard* card : {&a, &b})
        EXPECT_EQ(fileBytes(card->path(QStringLiteral("0001.mp3"))), fileBytes(folder.path(QStringLiteral("hello.mp3"))));
}
