#pragma once
// The core one loadwise-cli command works on: dialogs that answer from a list and keep what
// they were shown, the real file system and tag reader, and the program's folder beside the
// executable. The command runs the start-up itself once it has set what it needs.
#include "form/Core.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "model/Cp1252.h"
#include "platform/TagReader.h"

#include <QCoreApplication>

struct HeadlessCore {
    ScriptedDialogs dialogs;
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    Core core{Platform{dialogs, fs, tags, nullptr, QCoreApplication::applicationDirPath()}};
};
