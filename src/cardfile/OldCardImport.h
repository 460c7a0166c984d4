#pragma once
// "Import...": a card file of the older model becomes the project. Music files that are not
// on this computer are copied from the old card (the folder of the chosen file) into a
// folder the operator chooses once.
#include "model/CardRecord.h"
#include "platform/Outcome.h"
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class CardFileCommands;
class Dialogs;
class FileSystem;
class MenuItem;
class Mp3Info;
class Project;

// What the import works on: the project, its menu item, the card file commands whose Open
// it shares, the platform services.
struct OldCardImportParts {
    Project& project;
    MenuItem& menuItem;  // "Import..."
    CardFileCommands& cardFile;
    Mp3Info& mp3;
    Dialogs& dialogs;
    FileSystem& fs;
};

class OldCardImport {
public:
    explicit OldCardImport(OldCardImportParts parts);

    // What became of an import: why holds what went wrong, for a person, when the file could
    // not be read at all (ok false; nothing changed) and when reading ended early.
    struct Result : Outcome {
        bool complete = true;   // false: reading ended early; what was read stays loaded
        bool folderCancelled = false;  // it ended because no folder was chosen for the music files
        QStringList skipped = {};  // the tracks left out because their MP3 could not be taken, each with why
        QStringList copied = {};   // the MP3 files this import wrote, in the order written
        static Result failure(QString why) { return {Outcome::failure(std::move(why)), false}; }
    };

    void mnuFileImport_Click();
    // Import on a path given from outside (the command line, a file manager, a drop): the
    // unsaved-changes question, then what Import does after its dialog.
    void mnuFileImport_Path(const QString& path);
    // The import of the file at path without the file dialog and without questions; the
    // folder for the music files is asked through the dialogs when one is needed.
    Result importPath(const QString& path);

    static const QString& dialogFilter();   // "ZEV-100 Card files (*.crd)|*.crd"
    static const QString& folderCaption();  // the folder question
    // The end message naming the tracks left out of the card file at path.
    static QString skippedMessage(const QString& path, const QStringList& skipped);
    // The largest older card file read.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

private:
    Result importFile(const QString& path);
    void importAndReport(const QString& path);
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
    MenuItem& menuItem_;
    CardFileCommands& cardFile_;
    Mp3Info& mp3_;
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
