#include "content/PlayTimeCache.h"

// A reading taken before the count looked at the file describes what the count finds when
// it is the same file, unchanged since, and was opened once its status had settled (a change
// soon after an earlier one could keep the change time).
bool PlayTimeCache::stillThatFile(const FileStamp& stamp, const CountedFile& status) {
    return stamp.known && status.known && stamp.device == status.device && stamp.inode == status.inode &&
           stamp.bytes == status.bytes && stamp.changedNs == status.changedNs &&
           stamp.takenNs - stamp.changedNs >= kStatusSettledNs;
}

std::optional<int64_t> PlayTimeCache::time(const QString& path, const CountedFile& status) {
    Entry& e = entries_[path];
    e.count = count_;
    // The size count judges a file anew whenever its status changed, its folder reported a
    // change or the status had not settled at the last judgement: then the time is read anew.
    if (e.read && status.known && e.judgedNs == status.judgedNs && e.device == status.device && e.inode == status.inode)
        return e.ms;
    const Mp3Time reading = stillThatFile(e.learned.stamp, status) ? e.learned : tags_.playingTime(path);
    e.learned = {};
    e.ms = reading.ms;
    e.read = status.known;
    e.judgedNs = status.judgedNs;
    e.device = status.device;
    e.inode = status.inode;
    return e.ms;
}

void PlayTimeCache::learn(const QString& path, const Mp3Time& time) {
    if (time.stamp.known) entries_[path].learned = time;
}

std::optional<int64_t> PlayTimeCache::known(const QString& path) const {
    const auto it = entries_.constFind(path);
    if (it == entries_.cend() || !it->read) return std::nullopt;
    return it->ms;
}

void PlayTimeCache::endCount() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->count == count_) ++it;
        else it = entries_.erase(it);
    }
}
