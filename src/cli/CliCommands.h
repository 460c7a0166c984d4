#pragma once
#include <QString>
#include <QStringList>
#include <cstdio>

// Each command takes its arguments (after the command word) and returns the exit code.
// Errors go to stderr as one line.
int cliConvert(const QStringList& args);
int cliShow(const QStringList& args);
int cliImage(const QStringList& args);
int cliInspect(const QStringList& args);
int cliImportOld(const QStringList& args);
int cliImportGpx(const QStringList& args);
int cliExportGpx(const QStringList& args);
int cliRun(const QStringList& args);
int cliVerify(const QStringList& args);
int cliRecover(const QStringList& args);
int cliGpsPlan(const QStringList& args);

// One error line on stderr, after the program's name.
inline void errorLine(const QString& text) { std::fprintf(stderr, "loadwise-cli: %s\n", text.toUtf8().constData()); }

class CardFileData;
class FileSystem;
// Save of the card file to path as the window's Save does it: first what Save says of music
// lists the file has no place for, then the file; a failure is told. True when written.
bool saveCardFile(const CardFileData& data, FileSystem& fs, const QString& path);
// Opens the card file at path for a command that writes from it; a file that does not open
// whole is told ("... Nothing was written."). True when it opened whole.
bool openCardFile(CardFileData& data, FileSystem& fs, const QString& path);
