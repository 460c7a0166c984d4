#pragma once
#include "content/FileSizeCache.h"
#include "content/PlayTimeCache.h"

#include <QString>
#include <cstdint>
#include <optional>
class Dialogs;
class FileSystem;
class FolderWatcher;
class Label;
class Project;
class TagReader;
class TextBox;
struct MusicControls;

// Where the totals and the playing times are shown besides the Music page.
struct Mp3InfoLabels {
    Label& statusBar;
    Label& cardPlayTime;        // the card's total playing time
    const TextBox& speechFile;  // the Speech page's file
    Label& speechPlayTime;      // and its playing time
};

// The selected track's file, size and tags, the card totals in the status bar, and the
// playing times: of the file each page shows, and of the whole card.
class Mp3Info {
public:
    // The selected track is read from the project's lists (musiclists::shownTracks), the same
    // lookup the Music page's handlers use. With a watcher, the totals ask again only about
    // files whose folders reported a change. A file's playing time is read once, at the first
    // count that finds it (after it was assigned, imported or opened), and again only when
    // the file changed on disk.
    Mp3Info(Project& project, MusicControls& controls, const Mp3InfoLabels& labels, Dialogs& dialogs, FileSystem& fs,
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
    // Each page's playing time as the last count found it for the file the page shows now
    // (nothing is read); empty for no file or a time unknown.
    void showPlayTimes();
    // A playing time read along with the file's tags; the next count takes it instead of
    // reading the file again, when the file is still the same.
    void learnPlayingTime(const QString& path, const Mp3Time& time) { times_.learn(path, time); }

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
    // A playing time as m:ss, from an hour on as h:mm:ss, to the nearest second; "" for none.
    static QString playTimeText(std::optional<int64_t> ms);
    // The card's total: the sum of the known times, and how many tracks have none.
    static QString totalPlayTimeText(int64_t ms, int64_t untimed);

private:
    void showMusicTrackNow();
    Project& project_;
    MusicControls& controls_;
    Mp3InfoLabels labels_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    TagReader& tags_;
    FileSizeCache sizes_;
    PlayTimeCache times_;
    int batchDepth_ = 0;
    bool trackAsked_ = false;
};
