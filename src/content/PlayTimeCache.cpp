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

void PlayTimeCache::beginCount() { next_ = 0; }

void PlayTimeCache::addToTotals(const Entry& e, int sign) {
    if (e.uses == 0) return;
    if (!e.known) {
        totals_.reading += sign;
    } else if (e.ms) {
        totals_.ms += sign * e.uses * *e.ms;
    } else {
        totals_.untimed += sign * e.uses;
    }
}

void PlayTimeCache::release(Slot& slot) {
    Entry* e = std::exchange(slot.entry, nullptr);
    if (!e) return;
    addToTotals(*e, -1);
    if (--e->uses == 0) unused_.push_back(slot.path);
    addToTotals(*e, 1);
    slot.path = QString();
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
    if (next_ == slots_.size()) slots_.emplace_back();
    Slot& slot = slots_[next_++];
    // The same text as the last count's, most often the very same string.
    const bool same = slot.entry && ((slot.path.constData() == path.constData() && slot.path.size() == path.size()) ||
                                     slot.path == path);
    if (!same) {
        release(slot);
        Entry& e = entries_[path];
        addToTotals(e, -1);
        ++e.uses;
        addToTotals(e, 1);
        slot.entry = &e;
        slot.path = path;
    } else if (slot.path.constData() != path.constData()) {
        slot.path = path;  // so that the next count finds it the same string
    }
    Entry& e = *slot.entry;
    // The size count judges a file anew whenever its status changed, its folder reported a
    // change or the status had not settled at the last judgement.
    if (e.judged && e.judgedNs == status.judgedNs && e.device == status.device && e.inode == status.inode) return;
    addToTotals(e, -1);
    e.judged = true;
    e.judgedNs = status.judgedNs;
    e.device = status.device;
    e.inode = status.inode;
    const Identity now = identityOf(status);
    const bool read = e.known && e.readOf == now;
    if (!read) e.known = false;
    // A time read soon after the file's last change is read again, but shown meanwhile:
    // the file still looks as it did then.
    if (!read || !e.settled) ask(path, e, now);
    addToTotals(e, 1);
}

void PlayTimeCache::pass() {
    if (!reader_) return;
    if (next_ < slots_.size()) release(slots_[next_]);
    else slots_.emplace_back();
    ++next_;
}

void PlayTimeCache::endCount() {
    if (!reader_) return;
    for (size_t i = next_; i < slots_.size(); ++i) release(slots_[i]);
    slots_.resize(next_);
    std::vector<uint64_t> withdrawn;
    for (const QString& path : unused_) {
        const auto it = entries_.find(path);
        if (it == entries_.end() || it->second.uses > 0) continue;  // gone already, or named again since
        if (it->second.ticket != 0) withdrawn.push_back(it->second.ticket);
        entries_.erase(it);
    }
    unused_.clear();
    reader_->withdraw(withdrawn);
    reader_->ask(std::exchange(toRead_, {}));
}

bool PlayTimeCache::take(std::vector<PlayTimeReader::Reading> readings) {
    bool changed = false;
    for (PlayTimeReader::Reading& r : readings) {
        const auto it = entries_.find(r.path);
        if (it == entries_.end() || it->second.ticket != r.ticket) continue;  // forgotten, or asked for again since
        Entry& e = it->second;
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
    const auto it = entries_.find(path);
    if (it == entries_.end() || !it->second.known) return std::nullopt;
    return it->second.ms;
}
