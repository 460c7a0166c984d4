#pragma once
// The playing times of the project's files, each read once, in the background: a count of
// the card totals never waits for a time. The count hands the files it finds new or changed
// (as its count of file sizes, FileSizeCache, judges them) to a PlayTimeReader, and a time
// is kept for as long as the size count finds its file unchanged. A reading of a file that
// changed between the count and the reading is not taken: the file is read again.
#include "content/PlayTimeReader.h"
#include "platform/FileSystem.h"

#include <QHashFunctions>
#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class PlayTimeCache {
public:
    // Without a reader no time is read: every file's is unknown, none is being read.
    explicit PlayTimeCache(PlayTimeReader* reader) : reader_(reader) {}

    // Starts a count, alongside FileSizeCache::beginCount. Every item of the count is then
    // handed in, in the project's order: count for an item whose file size the count has
    // just found, pass for any other. An item keeps its place from one count to the next,
    // so an item that names the file it named before, which the size count did not judge
    // anew, costs no bookkeeping: the totals follow the items that changed.
    void beginCount();
    // The next item, with the status of its file (what the size count keeps of the file,
    // from FileSizeCache::size). A file new to the count, or whose status was judged anew and
    // differs from the one its time was read of, is asked of the reader.
    void count(const QString& path, const CountedFile& status);
    // The next item gives no time: no file, or its size could not be found.
    void pass();
    // Ends a count: forgets the files no item named and hands the reader the files to read.
    void endCount();

    // Takes readings in; whether a time or the totals may show differently now.
    bool take(std::vector<PlayTimeReader::Reading> readings);

    // The items of the last count: the sum of the known times, how many items have no time
    // (their file has none, or it cannot be told), and how many files are still to be read.
    struct Totals {
        int64_t ms = 0;
        int64_t untimed = 0;
        int64_t reading = 0;  // files, each once however many items name it
    };
    const Totals& totals() const { return totals_; }
    // What is known of path's time, without reading anything: none when its file has no
    // time, when the time is still being read, or when the last count did not find the file.
    std::optional<int64_t> known(const QString& path) const;

private:
    // The file a status or a reading describes.
    struct Identity {
        bool known = false;
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t bytes = 0;
        int64_t changedNs = 0;
        bool operator==(const Identity& o) const {
            return known == o.known && (!known || (device == o.device && inode == o.inode && bytes == o.bytes &&
                                                    changedNs == o.changedNs));
        }
    };
    struct Entry {
        // The size count's judgement this entry answers.
        bool judged = false;
        int64_t judgedNs = 0;
        uint64_t device = 0;
        uint64_t inode = 0;
        // The time as read, and of which file.
        bool known = false;
        std::optional<int64_t> ms;
        Identity readOf;
        bool settled = false;  // read long enough after the file's last change to hold while it looks the same
        // The reading asked for: 0 when none; its reading must be of the file wanted.
        uint64_t ticket = 0;
        Identity wanted;
        int tries = 0;
        // The items that name the file.
        int64_t uses = 0;
    };
    struct PathHash {
        size_t operator()(const QString& path) const noexcept { return qHash(path); }
    };
    // An item's place: the file it named at the last count.
    struct Slot {
        QString path;
        Entry* entry = nullptr;
    };
    static Identity identityOf(const CountedFile& status);
    static Identity identityOf(const FileStamp& stamp);
    void ask(const QString& path, Entry& e, const Identity& wanted);
    // Adds (sign 1) or takes away (-1) what the entry gives to the totals.
    void addToTotals(const Entry& e, int sign);
    // The slot's item names no file any more.
    void release(Slot& slot);

    PlayTimeReader* reader_;
    // Node based: a slot's entry stays where it is while others come and go.
    std::unordered_map<QString, Entry, PathHash> entries_;
    std::vector<Slot> slots_;
    size_t next_ = 0;             // the slot of the count's next item
    std::vector<QString> unused_;  // files whose last item left them during this count
    std::vector<PlayTimeReader::Request> toRead_;
    Totals totals_;  // of the items in slots_
    uint64_t tickets_ = 0;
};
