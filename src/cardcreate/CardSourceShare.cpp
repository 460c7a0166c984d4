#include "cardcreate/CardSourceShare.h"

#include "platform/FileSystem.h"

#include <exception>

CardSourceShare::CardSourceShare(const QStringList& sources, size_t workers, int64_t fileBytesUpTo, int64_t heldUpTo)
    : fileBytesUpTo_(fileBytesUpTo), heldUpTo_(heldUpTo), slots_(size_t(sources.size())) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.source = sources[qsizetype(i)];
        s.left = workers;
        s.past.assign(workers, false);
    }
}

CardSourceShare::~CardSourceShare() {
    // The bytes still held go before the spare buffers they would return to.
    slots_.clear();
}

void CardSourceShare::recycle(CardSourceBytes* b) {
    {
        std::lock_guard<std::mutex> lock(spareMutex_);
        const int64_t capacity = b->bytes.capacity();
        if (spareBytes_ + capacity <= heldUpTo_) {
            spareBytes_ += capacity;
            spare_.push_back(std::move(b->bytes));
        }
    }
    delete b;
}

std::shared_ptr<const CardSourceBytes> CardSourceShare::read(FileSystem& fs, const QString& source) {
    std::shared_ptr<CardSourceBytes> b(new CardSourceBytes, [this](CardSourceBytes* p) { recycle(p); });
    {
        std::lock_guard<std::mutex> lock(spareMutex_);
        if (!spare_.empty()) {
            b->bytes = std::move(spare_.back());
            spare_.pop_back();
            spareBytes_ -= b->bytes.capacity();
        }
    }
    if (!fs.readCardSource(source, fileBytesUpTo_, *b)) return nullptr;
    return b;
}

void CardSourceShare::readLocked(FileSystem& fs, Slot& s, std::unique_lock<std::mutex>& lock) {
    // Nobody else to share with, or enough held for now: each worker reads it itself.
    if (s.state != Slot::State::Unread || s.left < 2 || held_ >= heldUpTo_) return;
    s.state = Slot::State::Reading;
    const QString source = s.source;
    lock.unlock();
    std::shared_ptr<const CardSourceBytes> bytes;
    try {
        bytes = read(fs, source);
    } catch (const std::exception&) {
        bytes = nullptr;  // out of memory, say: each worker reads it itself
    }
    lock.lock();
    s.state = bytes ? Slot::State::Read : Slot::State::NotShared;
    // Unless every worker is past it meanwhile (they ended).
    if (bytes && s.left > 0) {
        s.bytes = std::move(bytes);
        held_ += s.bytes->size();
    }
    read_.notify_all();
    lock.unlock();
    bytes.reset();  // outside the lock: it may be the last holder
    lock.lock();
}

std::shared_ptr<const CardSourceBytes> CardSourceShare::take(FileSystem& fs, size_t file, size_t worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (file >= slots_.size()) return nullptr;
    Slot& s = slots_[file];
    if (s.past.at(worker)) return nullptr;
    readLocked(fs, s, lock);
    // Another worker reads it now: its read touches no card and ends.
    read_.wait(lock, [&] { return s.state != Slot::State::Reading; });
    std::shared_ptr<const CardSourceBytes> bytes = s.bytes;
    if (file + 1 < slots_.size()) readLocked(fs, slots_[file + 1], lock);
    return bytes;
}

std::shared_ptr<const CardSourceBytes> CardSourceShare::passLocked(size_t file, size_t worker) {
    if (file >= slots_.size()) return nullptr;
    Slot& s = slots_[file];
    if (s.past.at(worker)) return nullptr;
    s.past[worker] = true;
    if (--s.left > 0 || !s.bytes) return nullptr;
    held_ -= s.bytes->size();
    return std::move(s.bytes);
}

void CardSourceShare::pass(size_t file, size_t worker) {
    std::shared_ptr<const CardSourceBytes> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done = passLocked(file, worker);
    }
    // done is let go here, outside the lock: it may be the last holder.
}

void CardSourceShare::leave(size_t worker) {
    std::vector<std::shared_ptr<const CardSourceBytes>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < slots_.size(); ++i)
            if (auto b = passLocked(i, worker)) done.push_back(std::move(b));
    }
}
