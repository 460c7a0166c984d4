#pragma once
// "Add Folder...": the MP3 files of one folder become a new music list.
#include "content/ImportedList.h"

class FolderImport {
public:
    explicit FolderImport(MusicImportParts parts);

    void buttAddMuListDir_Click();
    // The import without its folder picker: d is the chosen folder.
    void importFolder(const QString& d);

    // The names of the MP3 files ("*.mp3" in any case) in natural order: letters without
    // regard to case, runs of digits by their value ("2 x.mp3" before "10 x.mp3").
    static QStringList mp3Names(const QStringList& names);

private:
    MusicImportParts x_;
};
