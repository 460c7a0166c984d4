#pragma once
#include "content/FileSizeCache.h"
#include "content/PlayTimeCache.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
class Dialogs;
class FileSystem;
class FolderWatcher;
class Label;
class Project;
class QObject;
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
    // files whose folders reported a change. With playTimes (a tag reader for a thread of its
    // own, never used here), a file's playing time is read once in the background, after the
    // first count that finds it (after it was assigned, imported or opened), and again only
    // when the file changed on disk; without, no time is read or shown.
    Mp3Info(Project& project, MusicControls& controls, const Mp3InfoLabels& labels, Dialogs& dialogs, FileSystem& fs,
            TagReader& tags, FolderWatcher* watcher = nullptr, TagReader* playTimes = nullptr);
    ~Mp3Info();
    // Shows the selected track's file, size and tags; with no track row selected, and no
    // file of an unnamed track to show, nothing: as showNoTrack.
    void showMusicTrack();
    // No track shown: empty file box, "0 MB", empty tag labels. Leaves changed as it was.
    void showNoTrack();
    // Recounts totalBytes, trackCount and missingFile and rewrites the status bar.
    // totalBytes and trackCount are kept as decimal texts (they outgrow 16 bits);
    // read them with toText().toLongLong().
    void refreshCardTotals();
    // Each page's playing time as known now for the file the page shows (nothing is read);
    // empty for no file, a time unknown or one still being read.
    void showPlayTimes();
    // Takes in the times read since, and shows them (called on the main thread when the
    // reader has some; every count takes them too).
    void takePlayTimes();
    // Waits until every time asked for is read, and shows them: what a script or a test
    // looks at is then settled.
    void settlePlayTimes();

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
    // The card's total: the sum of the known times, how many tracks have none, and how many
    // files are still being read.
    static QString totalPlayTimeText(int64_t ms, int64_t untimed, int64_t reading = 0);

private:
    void showMusicTrackNow();
    void showAllPlayTimes();
    Project& project_;
    MusicControls& controls_;
    Mp3InfoLabels labels_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    TagReader& tags_;
    FileSizeCache sizes_;
    // Readings are announced to wake_ (on the main thread); it outlives the reader.
    std::unique_ptr<QObject> wake_;
    std::unique_ptr<PlayTimeReader> reader_;
    PlayTimeCache times_;
    int64_t unreadable_ = 0;  // items of the last count whose file could not be read
    int batchDepth_ = 0;
    bool trackAsked_ = false;
};
