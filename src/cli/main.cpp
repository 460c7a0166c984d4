// loadwise-cli: the card project tools without a window.
#include "cli/CardCreateCli.h"
#include "cli/CliCommands.h"
#include "cli/CommandHelp.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

void print(std::FILE* to, const QString& text) { std::fputs(text.toUtf8().constData(), to); }

// "help COMMAND": that command's help; "help" alone: the list.
int help(const QStringList& args) {
    if (args.isEmpty()) {
        print(stdout, commandhelp::overviewText());
        return 0;
    }
    const CommandHelp* c = commandhelp::find(args[0]);
    if (!c || args.size() > 1) {
        std::fprintf(stderr, "loadwise-cli: %s\n",
                     qPrintable(c ? QStringLiteral("help takes one command: help COMMAND")
                                  : QStringLiteral("help: no command '%1' (see loadwise-cli --help)").arg(args[0])));
        return 2;
    }
    print(stdout, commandhelp::commandText(*c));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        print(stderr, commandhelp::overviewText());
        return 2;
    }
    if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") || args[0] == QLatin1String("help"))
        return help(args.mid(1));
    if (args[0] == QLatin1String("--version") || args[0] == QLatin1String("-v")) {
        std::printf("loadwise-cli %s\n", LOADWISE_VERSION);
        return 0;
    }
    const QString cmd = args.takeFirst();
    if (const CommandHelp* c = commandhelp::find(cmd); c && commandhelp::asksForHelp(args)) {
        print(stdout, commandhelp::commandText(*c));
        return 0;
    }
    if (cmd == QLatin1String("convert")) return cliConvert(args);
    if (cmd == QLatin1String("show")) return cliShow(args);
    if (cmd == QLatin1String("image")) return cliImage(args);
    if (cmd == QLatin1String("inspect")) return cliInspect(args);
    if (cmd == QLatin1String("check")) return cliCheck(args);
    if (cmd == QLatin1String("create")) return cliCreate(args);
    if (cmd == QLatin1String("update-firmware")) return cliUpdateFirmware(args);
    if (cmd == QLatin1String("import-old")) return cliImportOld(args);
    if (cmd == QLatin1String("verify")) return cliVerify(args);
    if (cmd == QLatin1String("recover")) return cliRecover(args);
    if (cmd == QLatin1String("import-gpx")) return cliImportGpx(args);
    if (cmd == QLatin1String("export-gpx")) return cliExportGpx(args);
    if (cmd == QLatin1String("run")) return cliRun(args);
    if (cmd == QLatin1String("gps-plan")) return cliGpsPlan(args);
    std::fprintf(stderr, "loadwise-cli: unknown command '%s' (see loadwise-cli --help)\n", qPrintable(cmd));
    return 2;
}
