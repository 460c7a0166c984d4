// The help of loadwise-cli: each command's own usage, arguments and options, and the
// manual page that lists the same options.
#include "support/ScriptRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Command {
    const char* name;
    const char* usage;                 // the first line of its help
    std::vector<const char*> options;  // each named in its help and in the manual page
};

const Command kCommands[] = {
    {"convert", "Usage: loadwise-cli convert IN.crd3 OUT.crd3", {"--help"}},
    {"show", "Usage: loadwise-cli show FILE.crd3", {"--help"}},
    {"image", "Usage: loadwise-cli image IN.crd3 OUT.hex [--bin OUT.bin]", {"--bin", "--help"}},
    {"inspect", "Usage: loadwise-cli inspect FILE", {"--help"}},
    {"check", "Usage: loadwise-cli check IN.crd3 --drive DIR [--program-dir DIR]", {"--drive", "--program-dir", "--help"}},
    {"create", "Usage: loadwise-cli create IN.crd3 --drive DIR [--drive DIR ...] [--settings-only] --yes [--program-dir DIR]",
     {"--drive", "--yes", "--settings-only", "--program-dir", "--help"}},
    {"update-firmware", "Usage: loadwise-cli update-firmware --drive DIR --yes [--program-dir DIR]",
     {"--drive", "--yes", "--program-dir", "--help"}},
    {"import-old", "Usage: loadwise-cli import-old OLD.crd NEW.crd3 [--mp3-dir DIR]", {"--mp3-dir", "--help"}},
    {"import-gpx", "Usage: loadwise-cli import-gpx IN.crd3 WAYPOINTS.gpx OUT.crd3 [--distance NM] [--replace]",
     {"--distance", "--replace", "--help"}},
    {"export-gpx", "Usage: loadwise-cli export-gpx IN.crd3 OUT.gpx", {"--help"}},
    {"run", "Usage: loadwise-cli run [--program-dir DIR] [--] SCRIPT|-", {"--program-dir", "--help"}},
    {"verify", "Usage: loadwise-cli verify --drive DIR [IN.crd3] [--program-dir DIR]", {"--drive", "--program-dir", "--help"}},
    {"recover", "Usage: loadwise-cli recover --drive DIR --mp3-dir DIR OUT.crd3 [--program-dir DIR]",
     {"--drive", "--mp3-dir", "--program-dir", "--help"}},
    {"gps-plan", "Usage: loadwise-cli gps-plan IN.crd3 OUT.svg", {"--help"}},
};

TEST(CliHelp, EveryCommandAnswersItsHelpInEachForm) {
    for (const Command& c : kCommands) {
        const QString name = QString::fromLatin1(c.name);
        const QStringList forms[] = {{name, QStringLiteral("--help")},
                                     {name, QStringLiteral("-h")},
                                     {QStringLiteral("help"), name},
                                     {QStringLiteral("--help"), name},
                                     // asked for among other arguments, before any "--"
                                     {name, QStringLiteral("some.crd3"), QStringLiteral("--help")}};
        for (const QStringList& args : forms) {
            const std::string what = args.join(QLatin1Char(' ')).toStdString();
            const CliRun r = cli(args);
            EXPECT_EQ(r.code, 0) << what << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << what << ": " << r.err.toStdString();
            EXPECT_EQ(r.out.section(QLatin1Char('\n'), 0, 0).toStdString(), c.usage) << what;
            for (const char* o : c.options)
                EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("\n  (-h, )?%1 ").arg(QLatin1String(o)))))
                    << what << " does not explain " << o << ":\n" << r.out.toStdString();
        }
    }
}

TEST(CliHelp, TheListNamesEveryCommandAndAnUnknownOneIsAUsageError) {
    for (const char* form : {"--help", "-h", "help"}) {
        const CliRun r = cli({QString::fromLatin1(form)});
        EXPECT_EQ(r.code, 0) << form;
        EXPECT_TRUE(r.out.startsWith(QLatin1String("Usage: loadwise-cli COMMAND ARGS\n"))) << form;
        for (const Command& c : kCommands)
            EXPECT_TRUE(r.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(c.name)))) << form << " " << c.name;
    }
    const CliRun none = cli({});
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(none.err.startsWith(QLatin1String("Usage: loadwise-cli COMMAND ARGS\n")));

    struct Wrong { QStringList args; const char* line; };
    const Wrong wrong[] = {
        {{QStringLiteral("help"), QStringLiteral("nosuch")}, "loadwise-cli: help: no command 'nosuch' (see loadwise-cli --help)\n"},
        {{QStringLiteral("help"), QStringLiteral("run"), QStringLiteral("show")},
         "loadwise-cli: help takes one command: help COMMAND\n"},
        {{QStringLiteral("nosuch"), QStringLiteral("--help")}, "loadwise-cli: unknown command 'nosuch' (see loadwise-cli --help)\n"},
    };
    for (const Wrong& w : wrong) {
        const CliRun r = cli(w.args);
        EXPECT_EQ(r.code, 2) << w.line;
        EXPECT_EQ(r.err.toStdString(), w.line);
        EXPECT_TRUE(r.out.isEmpty()) << w.line;
    }
}

// A file really named like an option stays reachable after "--" or by a path.
TEST(CliHelp, FilesNamedLikeTheHelpOptionAreReachable) {
    const ScriptFolder folder;
    const QDir dir(folder.dir.path());
    writeFile(dir.filePath(QStringLiteral("--help")), "print txtNewLang\n");
    const QStringList prog{QStringLiteral("run"), QStringLiteral("--program-dir"), folder.prog};
    for (const QStringList& args : {prog + QStringList{QStringLiteral("--"), QStringLiteral("--help")},
                                    prog + QStringList{QStringLiteral("./--help")}}) {
        const CliRun r = cli(args, dir.path());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        const std::string what = args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.out.startsWith(QLatin1String("Usage:"))) << what;
        EXPECT_TRUE(r.out.contains(QLatin1String("txtNewLang"))) << what << ": " << r.out.toStdString() << r.err.toStdString();
    }
    // show reads a file named "-h": not a card file, told as such rather than as help.
    writeFile(dir.filePath(QStringLiteral("-h")), "not a card file");
    const CliRun shown = cli({QStringLiteral("show"), QStringLiteral("--"), QStringLiteral("-h")}, dir.path());
    EXPECT_EQ(shown.code, 1);
    EXPECT_TRUE(shown.out.isEmpty());
    EXPECT_TRUE(shown.err.contains(QLatin1String("-h"))) << shown.err.toStdString();
}

// The manual page has an entry per command with each of its options.
TEST(CliHelp, TheManualPageListsEachCommandsOptions) {
    QFile page(QStringLiteral(LW_CLI_MANPAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    const QStringList entries = text.split(QStringLiteral("\n.SS "));
    for (const Command& c : kCommands) {
        const QString head = QStringLiteral("\\fB%1\\fR").arg(QString::fromLatin1(c.name).replace(QLatin1Char('-'), QStringLiteral("\\-")));
        QString entry;
        for (const QString& e : entries)
            if (e.startsWith(head + QLatin1Char(' '))) entry = e.section(QStringLiteral("\n.SH"), 0, 0).section(QStringLiteral("\n.PP"), 0, 0);
        ASSERT_FALSE(entry.isEmpty()) << c.name << " has no entry";
        for (const char* o : c.options) {
            EXPECT_TRUE(entry.contains(QString::fromLatin1(o).replace(QLatin1Char('-'), QStringLiteral("\\-"))))
                << c.name << " " << o;
        }
    }
    EXPECT_TRUE(text.contains(QLatin1String("\n.SS \\fBhelp\\fR \\fICOMMAND\\fR\n")));
}

}  // namespace
