#pragma once
// "Import...": a card file of the older model becomes the project. Music files that are not
// on this computer are copied from the old card (the folder of the chosen file) into a
// folder the operator chooses once.
#include "model/CardRecord.h"
#include <QString>
#include <QStringList>
#include <optional>

class Core;

class OldCardImport {
public:
    explicit OldCardImport(Core& core);

    struct Result {
        bool ok = true;         // false: the file could not be read at all; nothing changed
        bool complete = true;   // false: reading ended early; what was read stays loaded
        QString error;          // what went wrong, for a person
        bool folderCancelled = false;  // it ended because no folder was chosen for the music files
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
    // The largest older card file read.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

private:
    Result importFile(const QString& path);
    void importAndReport(const QString& path);
    // Finds or copies the file of a music item; false with why when reading must end.
    bool locateMusicFile(CardRecord& r, QString* why);
    std::optional<QString> cardFileName(const QString& tag3);

    Core& c;
    QString cardRoot_;
    std::optional<QStringList> cardFiles_;  // names in the card root, listed once
    QString cardListError_;                  // why the card root could not be listed
    std::optional<QString> target_;         // the folder chosen for the music files
    bool folderCancelled_ = false;
};
