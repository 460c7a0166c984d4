#include "cli/CommandHelp.h"

#include <iterator>

namespace {

#define LW_PROGRAM_DIR_OPTION                                                              \
    "  --program-dir DIR   the folder with firmware/, files/ and Chimes/ (default: beside\n" \
    "                      the program, or its installed data folder)\n"
#define LW_HELP_OPTION "  -h, --help          this text\n"

const CommandHelp kCommands[] = {
    {"convert", "IN.crd3 OUT.crd3", "open a card file and save it again",
     "Arguments:\n"
     "  IN.crd3             the card file to open\n"
     "  OUT.crd3            the file to write, as Save As writes it\n"
     "Options:\n" LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"},
    {"show", "FILE.crd3", "print the records of a card file",
     "Arguments:\n"
     "  FILE.crd3           the card file, printed one record a line\n"
     "Options:\n" LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"},
    {"image", "IN.crd3 OUT.hex [--bin OUT.bin]", "build the card settings image in Intel HEX form",
     "Arguments:\n"
     "  IN.crd3             the card file\n"
     "  OUT.hex             the settings image in Intel HEX form (\"0002.xd3\" on a card)\n"
     "Options:\n"
     "  --bin OUT.bin       also write the image as raw bytes\n" LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"},
    {"inspect", "FILE", "check and decode a settings image (\"0002.xd3\" or raw)",
     "Arguments:\n"
     "  FILE                a settings file in Intel HEX form or a raw image\n"
     "Options:\n" LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"},
    {"check", "IN.crd3 --drive DIR [--program-dir DIR]", "run the readiness checks of the card against DIR",
     "Arguments:\n"
     "  IN.crd3             the card file\n"
     "Options:\n"
     "  --drive DIR         the mounted volume of the card\n" LW_PROGRAM_DIR_OPTION LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"
     "Exit status: 0 the card can be created, 1 it cannot, 2 a usage error or a card file\n"
     "that does not open whole.\n"},
    {"create", "IN.crd3 --drive DIR [--drive DIR ...] [--settings-only] --yes [--program-dir DIR]",
     "erase the card at DIR and write the project onto it",
     "Arguments:\n"
     "  IN.crd3             the card file\n"
     "Options:\n"
     "  --drive DIR         the mounted volume of the card; everything on it is erased;\n"
     "                      given more than once, every card is written at the same time\n"
     "  --yes               go ahead (without it nothing is written)\n"
     "  --settings-only     keep the MP3 files on the card and write the rest\n" LW_PROGRAM_DIR_OPTION LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"
     "Exit status: 0 the card was created (every card), 1 refused or failed (any card), 2 a\n"
     "usage error or a card file that does not open whole.\n"},
    {"update-firmware", "--drive DIR --yes [--program-dir DIR]", "replace only the firmware on the card at DIR",
     "Options:\n"
     "  --drive DIR         the mounted volume of the card\n"
     "  --yes               go ahead (without it nothing is written)\n" LW_PROGRAM_DIR_OPTION LW_HELP_OPTION},
    {"verify", "--drive DIR [IN.crd3] [--program-dir DIR]", "tell whether the card at DIR is whole, never writing to it",
     "Arguments:\n"
     "  IN.crd3             the project the card was made from, whose MP3 files the card's\n"
     "                      are compared with (default: the sources named in the card's\n"
     "                      own card file, where they are on this computer)\n"
     "Options:\n"
     "  --drive DIR         the mounted volume of the card\n" LW_PROGRAM_DIR_OPTION LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"
     "Prints what was looked at, then one line per finding (missing, differing, unexpected,\n"
     "unreadable), each naming its file.\n"
     "Exit status: 0 the card is whole, 1 it is not, 2 a usage error or a card file that\n"
     "does not open whole.\n"},
    {"recover", "--drive DIR --mp3-dir DIR OUT.crd3 [--program-dir DIR]", "bring a project back from the card at DIR",
     "Arguments:\n"
     "  OUT.crd3            the card file to write; an existing file is never replaced\n"
     "Options:\n"
     "  --drive DIR         the mounted volume of the card (only read)\n"
     "  --mp3-dir DIR       the folder that receives a copy of every MP3 file of the card,\n"
     "                      named after its title and language or its track; no file\n"
     "                      there is ever replaced\n" LW_PROGRAM_DIR_OPTION LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"
     "What cannot be brought back is told on standard error, file by file.\n"
     "Exit status: 0 the whole project was brought back, 1 only a part or nothing,\n"
     "2 a usage error.\n"},
    {"import-old", "OLD.crd NEW.crd3 [--mp3-dir DIR]", "convert an older model's card file",
     "Arguments:\n"
     "  OLD.crd             the older model's card file\n"
     "  NEW.crd3            the card file to write\n"
     "Options:\n"
     "  --mp3-dir DIR       the folder that receives the MP3 files of OLD.crd that are not\n"
     "                      on this computer (copied from the folder of OLD.crd)\n" LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"},
    {"import-gpx", "IN.crd3 WAYPOINTS.gpx OUT.crd3 [--distance NM] [--replace]",
     "make the waypoints of a GPX file GPS triggers",
     "Arguments:\n"
     "  IN.crd3             the card file\n"
     "  WAYPOINTS.gpx       the GPX file: its waypoints, or its route points when it has\n"
     "                      none; each named after a speech title or \"LIST/TRACK\"\n"
     "  OUT.crd3            the card file to write, with the GPS triggers added\n"
     "Options:\n"
     "  --distance NM       the distance of the waypoints whose description gives none\n"
     "                      (0.25 to 127.5 nautical miles; default 0.5); they trigger\n"
     "                      every time\n"
     "  --replace           a waypoint for a selection that has a GPS trigger replaces it\n"
     "                      (without it such a waypoint is left out)\n" LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"
     "Exit status: 0 every waypoint became a GPS trigger, 1 some were left out (each is\n"
     "named; OUT.crd3 holds the others) or a file could not be read or written, 2 a usage\n"
     "error.\n"},
    {"export-gpx", "IN.crd3 OUT.gpx", "write the GPS triggers as the waypoints of a GPX file",
     "Arguments:\n"
     "  IN.crd3             the card file\n"
     "  OUT.gpx             the GPX 1.1 file: one waypoint per GPS trigger, named after\n"
     "                      what it plays, its distance and repeat option in its description\n"
     "Options:\n" LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"},
    {"gps-plan", "IN.crd3 OUT.svg", "draw the GPS triggers as a plan to scale (SVG)",
     "Arguments:\n"
     "  IN.crd3             the card file\n"
     "  OUT.svg             the plan: every GPS trigger as a circle of its distance; the\n"
     "                      circles that overlap are listed below it and on standard output\n"
     "Options:\n" LW_HELP_OPTION
     "  --                  what follows is a file name, even when it starts with \"-\"\n"},
    {"run", "[--program-dir DIR] [--] SCRIPT|-", "run an operator script (the window's actions by control name)",
     "Arguments:\n"
     "  SCRIPT              the script file; \"-\" reads it from standard input\n"
     "Options:\n" LW_PROGRAM_DIR_OPTION LW_HELP_OPTION
     "  --                  what follows is the script, even when it starts with \"-\"\n"
     "                      (run -- --help runs a script named \"--help\")\n"
     "Exit status: 0 the script ran to its end, 1 it could not be read or the start-up\n"
     "failed, 2 a bad line, 3 a question the script did not answer, 4 a control out of reach.\n"},
};

}  // namespace

namespace commandhelp {

const CommandHelp* all(int& count) {
    count = int(std::size(kCommands));
    return kCommands;
}

const CommandHelp* find(const QString& name) {
    for (const CommandHelp& c : kCommands)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

QString commandText(const CommandHelp& c) {
    QString summary = QLatin1String(c.summary);
    summary[0] = summary[0].toUpper();
    return QStringLiteral("Usage: loadwise-cli %1 %2\n\n%3.\n\n%4")
        .arg(QLatin1String(c.name), QLatin1String(c.usage), summary, QString::fromUtf8(c.details));
}

QString overviewText() {
    QString out = QStringLiteral("Usage: loadwise-cli COMMAND ARGS\n"
                                 "       loadwise-cli help COMMAND | COMMAND --help\n"
                                 "\nCommands:\n");
    for (const CommandHelp& c : kCommands) {
        const QString head = QStringLiteral("  %1 %2").arg(QLatin1String(c.name), QLatin1String(c.usage));
        if (head.size() < 35) out += head.leftJustified(35) + QLatin1String(c.summary) + QLatin1Char('\n');
        else out += head + QLatin1Char('\n') + QString(35, QLatin1Char(' ')) + QLatin1String(c.summary) + QLatin1Char('\n');
    }
    out += QStringLiteral("\n"
                          "  help COMMAND                     the usage, arguments and options of COMMAND\n"
                          "  -h, --help                       this text\n"
                          "  -v, --version                    the program's version\n");
    return out;
}

bool asksForHelp(const QStringList& args) {
    for (const QString& a : args) {
        if (a == QLatin1String("--")) return false;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) return true;
    }
    return false;
}

QStringList withoutSeparator(const QStringList& args) {
    QStringList out = args;
    out.removeOne(QStringLiteral("--"));
    return out;
}

}  // namespace commandhelp
