#pragma once
// "Open from Card...": brings a project back from a card this program wrote, when only the
// card is left. The card file kept on the card is read as Open reads a file; the MP3 file of
// every item, found on the card under the item's card number, is copied into a folder the
// operator chooses, named after its title or track, and the item then names its copy.
#include <QString>
#include <QStringList>

class CardChecks;
class CardFileCommands;
class Dialogs;
class FileSystem;
class MenuItem;
class Mp3Info;
class Project;

// What became of a recovery.
struct RecoveryResult {
    bool loaded = false;   // the project was read from the card (in whole or in part)
    QString card;          // the card's folder
    QString folder;        // the folder the MP3 files were copied into
    QStringList problems;  // what could not be brought back, file by file
    QStringList copied;    // "0003.mp3 -> /path/Welcome - English.mp3", in the order copied
    bool complete() const { return loaded && problems.isEmpty(); }
};

struct CardRecoveryParts {
    Project& project;
    MenuItem& menuItem;  // "Open from Card..."
    CardFileCommands& cardFile;  // the Open whose reading and refreshes are shared
    Mp3Info& mp3;
    Dialogs& dialogs;
    FileSystem& fs;
    CardChecks& checks;  // which volumes are cards
};

class CardRecovery {
public:
    explicit CardRecovery(CardRecoveryParts parts);

    // Asks about unsaved changes as Open does, then for the card and the folder, brings the
    // project back and says what could not be.
    void mnuFileOpenFromCard_Click();
    // The recovery from the card at drive into folder, without questions.
    RecoveryResult recover(const QString& drive, const QString& folder);

    // A file name for a copy made from a title or track name: no path separators, control
    // characters, characters a FAT volume refuses or byte order marks, no leading dot or blank, at most
    // kMaxNameBytes bytes of UTF-8 before the extension; fallback when nothing is left.
    static QString safeFileName(const QString& stem, const QString& fallback);
    // The name the copy of an item's MP3 file is given: "Welcome - English.mp3" for a
    // speech title in a language, "One.mp3" for a track.
    static QString copyName(const QString& kind, const QString& name, const QString& group);
    static constexpr int kMaxNameBytes = 120;

private:
    class Run;
    void report(const RecoveryResult& r);
    Project& project_;
    MenuItem& menuItem_;
    CardFileCommands& cardFile_;
    Mp3Info& mp3_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    CardChecks& checks_;
};
