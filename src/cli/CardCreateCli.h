#pragma once
// loadwise-cli check, create and update-firmware: the Create Card page without a window.
#include "platform/Outcome.h"
#include <QString>
#include <QStringList>
#include <cstdio>

class Core;
class ScriptedDialogs;

struct CardCliOptions {
    QString cardFile;    // IN.crd3 (check and create)
    QString drive;       // --drive DIR (the first one)
    QStringList drives;  // every --drive DIR (create takes several cards at once)
    QString programDir;  // --program-dir DIR: the folder holding files/, firmware/ and Chimes/
    bool settingsOnly = false;
    bool yes = false;
};

// Reads the options of one command; a failure with the reason on a usage error.
Result<CardCliOptions> parseCardCliOptions(const QString& command, const QStringList& args);

// The commands over a core that was loaded already (the tests give one with a scripted
// file system). Messages go to out as "message ICON "TITLE" "TEXT" -> ANSWER" lines,
// progress and refusals to err. The exit code: 0 success, 1 refusal or failure, 2 a card
// file that does not open whole.
int runCardCheck(Core& core, ScriptedDialogs& dialogs, const CardCliOptions& o, FILE* out, FILE* err);
int runCardCreate(Core& core, ScriptedDialogs& dialogs, const CardCliOptions& o, FILE* out, FILE* err);
int runFirmwareUpdate(Core& core, ScriptedDialogs& dialogs, const CardCliOptions& o, FILE* out, FILE* err);

// The message line of a shown message box; its detail, when it has one, after its text.
QString messageLine(const QString& icon, const QString& title, const QString& text, const QString& answer,
                    const QString& detail = {});

int cliCheck(const QStringList& args);
int cliCreate(const QStringList& args);
int cliUpdateFirmware(const QStringList& args);
