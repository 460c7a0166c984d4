#pragma once
// The conversion of an older model's card file into the project: its records read as Open
// reads them. Music files that are not on this computer are copied from the old card (the
// folder of the file) into a folder the operator chooses once.
#include "cardfile/ImportTarget.h"
#include "model/CardRecord.h"
#include "platform/Outcome.h"
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class Dialogs;
class FileSystem;
class Project;

// What became of an import: why holds what went wrong, for a person, when the file could
// not be read at all (ok false; nothing changed) and when reading ended early.
struct OldCardResult : Outcome {
    bool complete = true;   // false: reading ended early; what was read stays loaded
    bool folderCancelled = false;  // it ended because no folder was chosen for the music files
    QStringList skipped = {};  // the tracks left out because their MP3 could not be taken, each with why
    QStringList copied = {};   // the MP3 files this import wrote, in the order written
    static OldCardResult failure(QString why) { return {Outcome::failure(std::move(why)), false}; }
};

class OldCardConversion {
public:
    OldCardConversion(Project& project, ImportTarget& target, Dialogs& dialogs, FileSystem& fs);

    // The import of the file at path without questions but the folder for the music files,
    // asked through the dialogs when one is needed.
    OldCardResult importPath(const QString& path);

    static const QString& folderCaption();  // the folder question
    // A text for a person: the control characters a file may hold (a tag of NULs) written
    // as \0 and \xHH, as Open writes them, so that a message shows them instead of ending at them.
    static QString shown(const QString& text);
    // The largest older card file read.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

private:
    OldCardResult importFile(const QString& path);
    // What becomes of a music record: its file found or copied (ok), or a failure that
    // leaves the track out (skipped: its MP3 cannot be taken from the card) or ends the reading.
    struct Located : Outcome {
        bool skipped = false;
        static Located skip(const QString& why) { return {Outcome::failure(why), true}; }
        static Located end(const QString& why) { return {Outcome::failure(why), false}; }
    };
    Located locateMusicFile(CardRecord& r);
    std::optional<QString> cardFileName(const QString& tag3);
    // Copies source into the chosen folder at kept ("A/F.mp3"), or at the first free name
    // made from it ("A/F (2).mp3", or "A (2)/F.mp3" when A is no folder of its own there).
    // A place this import wrote or took is never taken again; a file that was there before
    // is taken only when it holds the same bytes. The full path, or a failure with why
    // (::Result, the core's outcome with a value, not this class's Result).
    ::Result<QString> placeCopy(const QString& source, const QString& kept);

    Project& project_;
    ImportTarget& into_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    QString cardRoot_;
    std::optional<QStringList> cardFiles_;  // names in the card root, listed once
    QString cardListError_;                  // why the card root could not be listed
    std::optional<QString> target_;         // the folder chosen for the music files
    bool folderCancelled_ = false;
    QSet<QString> written_;   // the places below target_ this import wrote or took
    QStringList copied_;
};
