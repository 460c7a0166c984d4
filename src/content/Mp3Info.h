#pragma once
#include "content/FileSizeCache.h"

#include <QString>
#include <cstdint>
class Dialogs;
class FileSystem;
class FolderWatcher;
class Label;
class Project;
class TagReader;
struct MusicControls;

// The selected track's file, size and tags, and the card totals in the status bar.
class Mp3Info {
public:
    // statusBar shows the totals. The selected track is read from the project's lists
    // (musiclists::shownTracks), the same lookup the Music page's handlers use. With a
    // watcher, the totals ask again only about files whose folders reported a change.
    Mp3Info(Project& project, MusicControls& controls, Label& statusBar, Dialogs& dialogs, FileSystem& fs,
            TagReader& tags, FolderWatcher* watcher = nullptr);
    // Shows the selected track's file, size and tags; with no track row selected, and no
    // file of an unnamed track to show, nothing: as showNoTrack.
    void showMusicTrack();
    // No track shown: empty file box, "0 MB", empty tag labels. Leaves changed as it was.
    void showNoTrack();
    // Recounts totalBytes, trackCount and missingFile and rewrites the status bar.
    // totalBytes and trackCount are kept as decimal texts (they outgrow 16 bits);
    // read them with toText().toLongLong().
    void refreshCardTotals();

    // While a batch runs (Open, an import), showMusicTrack and refreshCardTotals only note
    // that they were asked for: the intermediate states are never on screen. endBatch runs
    // the last asked-for showMusicTrack once and recounts the totals once.
    void beginBatch();
    void endBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    // The status line for a total and a track count.
    static QString statusLine(int64_t totalBytes, int64_t tracks, const QString& firmwareVersion);
    // The first tag set's text, unless it is empty or only blanks; then the second's.
    static QString pickTag(const QString& first, const QString& second);

private:
    void showMusicTrackNow();
    Project& project_;
    MusicControls& controls_;
    Label& statusBar_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    TagReader& tags_;
    FileSizeCache sizes_;
    int batchDepth_ = 0;
    bool trackAsked_ = false;
};
