#include "cli/CliCommands.h"

int cliImage(const QStringList&) { std::fputs("loadwise-cli: image is not available yet\n", stderr); return 1; }
int cliInspect(const QStringList&) { std::fputs("loadwise-cli: inspect is not available yet\n", stderr); return 1; }
