#include "cardfile/CardFileCommands.h"
#include "model/Core.h"

CardFileCommands::CardFileCommands(Core& core) : c(core) {}

CardFileCommands::Result CardFileCommands::openPath(const QString&) { return {false, false, QStringLiteral("not available yet")}; }
CardFileCommands::Result CardFileCommands::savePath(const QString&) { return {false, false, QStringLiteral("not available yet")}; }

bool CardFileCommands::Form_QueryUnload() { return true; }
