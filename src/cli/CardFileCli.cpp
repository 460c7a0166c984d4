#include "cli/CliCommands.h"

int cliConvert(const QStringList&) { std::fputs("loadwise-cli: convert is not available yet\n", stderr); return 1; }
int cliShow(const QStringList&) { std::fputs("loadwise-cli: show is not available yet\n", stderr); return 1; }
