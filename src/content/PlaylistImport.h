#pragma once
// "Add Exported Playlist...": one playlist file becomes a new music list.
#include "content/ImportedList.h"

class PlaylistFiles;
namespace playlist { struct Entry; }

class PlaylistImport {
public:
    explicit PlaylistImport(MusicImportParts parts);

    void buttAddMuItunesPlaylist_Click();
    // The import without its dialog: path is the chosen playlist file.
    void importFile(const QString& path);

    static const QString& dialogFilter();
    // Playlists larger than this are refused.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

private:
    // The checks of one record: false when the record is skipped (each with its message,
    // shown without the busy pointer of the import's work).
    bool checkRecord(const QString& name, const QString& path, ImportWork& work);
    // One record: found on this computer, named, checked and added; a file of another type
    // than MP3 is named in the end message.
    void addEntry(const playlist::Entry& e, PlaylistFiles& files, ImportedList& list, ImportWork& work);
    void stopped(const QString& path, int line, const QString& why, bool listMade);
    MusicImportParts x_;
};
