#pragma once
// "Import...": a card file of the older model becomes the project. Music files that are not
// on this computer are copied from the old card (the folder of the chosen file) into a
// folder the operator chooses once.
#include "cardfile/ImportTarget.h"
#include "cardfile/OldCardConversion.h"
#include <QString>
#include <QStringList>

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

    using Result = OldCardResult;

    void mnuFileImport_Click();
    // Import on a path given from outside (the command line, a file manager, a drop): the
    // unsaved-changes question, then what Import does after its dialog.
    void mnuFileImport_Path(const QString& path);
    // The import of the file at path without the file dialog and without questions; the
    // folder for the music files is asked through the dialogs when one is needed.
    Result importPath(const QString& path);

    static const QString& dialogFilter();   // "ZEV-100 Card files (*.crd)|*.crd"
    static const QString& folderCaption() { return OldCardConversion::folderCaption(); }
    // The end message naming the tracks left out of the card file at path.
    static QString skippedMessage(const QString& path, const QStringList& skipped);
    // The largest older card file read.
    static constexpr qint64 MaxBytes = OldCardConversion::MaxBytes;

private:
    void importAndReport(const QString& path);

    // The window's card file commands as what an import reads into.
    class FormImportTarget : public ImportTarget {
    public:
        FormImportTarget(CardFileCommands& cardFile, Mp3Info& mp3) : cardFile_(cardFile), mp3_(mp3) {}
        void beginReading() override;
        Outcome dispatchRecord(const CardRecord& r) override;
        void finishReading() override;
        void proposeName(const QString& path) override;

    private:
        CardFileCommands& cardFile_;
        Mp3Info& mp3_;
    };

    Project& project_;
    MenuItem& menuItem_;
    CardFileCommands& cardFile_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    FormImportTarget target_;
    OldCardConversion conversion_;
};
