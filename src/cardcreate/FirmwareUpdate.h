#pragma once
// "Update Firmware only": compares the card's firmware version with the program's and,
// after asking, replaces only the card's firmware file.
#include <QString>

class CardChecks;
class CardRoot;
class Dialogs;
class FileSystem;
class Project;
struct CardVolume;
struct CreateCardControls;

class FirmwareUpdate {
public:
    FirmwareUpdate(Project& project, CreateCardControls& controls, Dialogs& dialogs, FileSystem& fs, CardChecks& checks);

    // True when the card holds the program's firmware afterwards (updated or already equal).
    bool buttUpdateFirmware_Click();

    enum class Relation { Same, Older, Newer };
    // How the card's version stands to the program's, compared as text by character code.
    static Relation compareVersions(const QString& cardVersion, const QString& programVersion);
    // The version in a firmware file's first line: its characters 2 to 6.
    static QString versionOfLine(const QString& firstLine) { return firstLine.mid(1, 5); }

private:
    // Raises 514 when the program's firmware file is missing or cannot be read.
    void checkProgramFirmware();
    // Copies the program's firmware over the card's in root, the volume judged as v.
    void install(const CardRoot& root, const CardVolume& v);
    [[noreturn]] void cardRemoved(const QString& why);
    Project& project_;
    CreateCardControls& controls_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    CardChecks& checks_;
};
