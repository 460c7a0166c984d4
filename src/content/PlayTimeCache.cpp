#include "content/PlayTimeCache.h"

#include <utility>

namespace {
// How often a file that changes while it is read is read again before the last reading is
// taken as it is (the next count that finds the file changed asks again).
constexpr int kTries = 3;
}

PlayTimeCache::Identity PlayTimeCache::identityOf(const CountedFile& status) {
    return {status.known, status.device, status.inode, status.bytes, status.changedNs};
}

PlayTimeCache::Identity PlayTimeCache::identityOf(const FileStamp& stamp) {
    return {stamp.known, stamp.device, stamp.inode, stamp.bytes, stamp.changedNs};
}

void PlayTimeCache::beginCount() {
    ++count_;
    totals_ = {};
}

void PlayTimeCache::addToTotals(const Entry& e, int sign) {
    if (e.count != count_ || e.uses == 0) return;
    if (!e.known) {
        totals_.reading += sign;
    } else if (e.ms) {
        totals_.ms += sign * e.uses * *e.ms;
    } else {
        totals_.untimed += sign * e.uses;
    }
}

void PlayTimeCache::ask(const QString& path, Entry& e, const Identity& wanted) {
    if (e.ticket != 0 && e.wanted == wanted) return;  // already asked for; a reading of another file is not taken
    e.ticket = ++tickets_;
    e.wanted = wanted;
    e.tries = 0;
    toRead_.push_back({path, e.ticket});
}

void PlayTimeCache::count(const QString& path, const CountedFile& status) {
    if (!reader_) return;
    Entry& e = entries_[path];
    addToTotals(e, -1);
    if (e.count != count_) {
        e.count = count_;
        e.uses = 0;
    }
    ++e.uses;
    // The size count judges a file anew whenever its status changed, its folder reported a
    // change or the status had not settled at the last judgement.
    if (!e.judged || e.judgedNs != status.judgedNs || e.device != status.device || e.inode != status.inode) {
        e.judged = true;
        e.judgedNs = status.judgedNs;
        e.device = status.device;
        e.inode = status.inode;
        const Identity now = identityOf(status);
        const bool same = e.known && e.readOf == now;
        if (!same) e.known = false;
        // A time read soon after the file's last change is read again, but shown meanwhile:
        // the file still looks as it did then.
        if (!same || !e.settled) ask(path, e, now);
    }
    addToTotals(e, 1);
}

void PlayTimeCache::endCount() {
    if (!reader_) return;
    std::vector<uint64_t> withdrawn;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->count == count_) {
            ++it;
            continue;
        }
        if (it->ticket != 0) withdrawn.push_back(it->ticket);
        it = entries_.erase(it);
    }
    reader_->withdraw(withdrawn);
    reader_->ask(std::exchange(toRead_, {}));
}

bool PlayTimeCache::take(std::vector<PlayTimeReader::Reading> readings) {
    bool changed = false;
    for (PlayTimeReader::Reading& r : readings) {
        const auto it = entries_.find(r.path);
        if (it == entries_.end() || it->ticket != r.ticket) continue;  // forgotten, or asked for again since
        Entry& e = *it;
        const Identity read = identityOf(r.time.stamp);
        if (!(read == e.wanted) && e.tries < kTries) {
            // The file changed after the count looked at it: read it again as it is now.
            const int tries = e.tries + 1;
            ask(r.path, e, read);
            e.tries = tries;
            continue;
        }
        addToTotals(e, -1);
        e.known = true;
        e.ms = read.known ? r.time.ms : std::nullopt;
        e.readOf = read;
        e.settled = read.known && r.time.stamp.takenNs - r.time.stamp.changedNs >= kStatusSettledNs;
        e.ticket = 0;
        addToTotals(e, 1);
        changed = true;
    }
    if (reader_) reader_->ask(std::exchange(toRead_, {}));
    return changed;
}

std::optional<int64_t> PlayTimeCache::known(const QString& path) const {
    const auto it = entries_.constFind(path);
    if (it == entries_.cend() || !it->known) return std::nullopt;
    return it->ms;
}
