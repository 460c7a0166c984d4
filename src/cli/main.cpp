// loadwise-cli: the card project tools without a window.
#include "cli/CardCreateCli.h"
#include "cli/CliCommands.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {
const char* kUsage =
    "Usage: loadwise-cli COMMAND ARGS\n"
    "\n"
    "Commands:\n"
    "  convert IN.crd3 OUT.crd3         open a card file and save it again\n"
    "  show FILE.crd3                   print the records of a card file\n"
    "  image IN.crd3 OUT.hex [--bin OUT.bin]\n"
    "                                   build the card settings image in Intel HEX form\n"
    "  inspect FILE                     check and decode a settings image (\"0002.xd3\" or raw)\n"
    "  check IN.crd3 --drive DIR [--program-dir DIR]\n"
    "                                   run the readiness checks of the card against DIR\n"
    "  create IN.crd3 --drive DIR [--settings-only] --yes [--program-dir DIR]\n"
    "                                   erase the card at DIR and write the project onto it\n"
    "                                   (--settings-only keeps the MP3 files on the card)\n"
    "  update-firmware --drive DIR --yes [--program-dir DIR]\n"
    "                                   replace only the firmware on the card at DIR\n"
    "  import-old OLD.crd NEW.crd3 [--mp3-dir DIR]\n"
    "                                   convert an older model's card file; DIR receives\n"
    "                                   its MP3 files that are not on this computer\n"
    "  run [--program-dir DIR] SCRIPT|-\n"
    "                                   run an operator script (the window's actions by\n"
    "                                   control name); exit 2 bad line, 3 unanswered\n"
    "                                   question, 4 control out of reach\n"
    "\n"
    "  --program-dir DIR                the folder with firmware/, files/ and Chimes/\n"
    "                                   (default: beside the program, or its installed data folder)\n"
    "  --help                           this text\n"
    "  --version                        the program's version\n";
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") ||
        args[0] == QLatin1String("help")) {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args[0] == QLatin1String("--version") || args[0] == QLatin1String("-v")) {
        std::printf("loadwise-cli %s\n", LOADWISE_VERSION);
        return 0;
    }
    const QString cmd = args.takeFirst();
    if (cmd == QLatin1String("convert")) return cliConvert(args);
    if (cmd == QLatin1String("show")) return cliShow(args);
    if (cmd == QLatin1String("image")) return cliImage(args);
    if (cmd == QLatin1String("inspect")) return cliInspect(args);
    if (cmd == QLatin1String("check")) return cliCheck(args);
    if (cmd == QLatin1String("create")) return cliCreate(args);
    if (cmd == QLatin1String("update-firmware")) return cliUpdateFirmware(args);
    if (cmd == QLatin1String("import-old")) return cliImportOld(args);
    if (cmd == QLatin1String("run")) return cliRun(args);
    std::fprintf(stderr, "loadwise-cli: unknown command '%s' (see loadwise-cli --help)\n", qPrintable(cmd));
    return 2;
}
