#pragma once
// The playing times of the project's files, each read once: a time is kept for as long as
// the count of file sizes (FileSizeCache) finds its file unchanged, so the recount after an
// action reads no file again, while a file changed or replaced on disk is read anew.
#include "platform/FileSystem.h"
#include "platform/TagReader.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

class PlayTimeCache {
public:
    explicit PlayTimeCache(TagReader& tags) : tags_(tags) {}

    // Starts a count, alongside FileSizeCache::beginCount.
    void beginCount() { ++count_; }
    // During a count, for a file whose size the count has just found: its playing time, read
    // from the file only when the file is new to the count or its status was judged anew
    // (status: what the size count keeps of the file, from FileSizeCache::size).
    std::optional<int64_t> time(const QString& path, const CountedFile& status);
    // A time read in the same opening of the file as its tags (an import): the next count
    // takes it instead of reading the file again, when the file is still the one then read.
    void learn(const QString& path, const Mp3Time& time);
    // What the last count found for path, without reading anything; none when unknown.
    std::optional<int64_t> known(const QString& path) const;
    // Ends a count: forgets the files it did not ask about.
    void endCount();

private:
    struct Entry {
        std::optional<int64_t> ms;
        bool read = false;     // ms holds while the file's status keeps the judgement below
        int64_t judgedNs = 0;  // CountedFile::judgedNs when ms was read
        uint64_t device = 0;
        uint64_t inode = 0;
        Mp3Time learned;       // a reading handed in, when its stamp is known
        uint64_t count = 0;    // the last count that asked
    };
    static bool stillThatFile(const FileStamp& stamp, const CountedFile& status);

    TagReader& tags_;
    QHash<QString, Entry> entries_;
    uint64_t count_ = 0;
};
