#pragma once
// The sources of several cards written at once, read once: the first worker to reach a file
// reads it whole into page-aligned memory, and every worker writes those bytes to its card
// and compares its read-back with them, read-only. Each file's bytes are counted by the
// workers still to pass it; they are let go once the last one has, or has ended (a card that
// failed or was pulled passes every file at once), and freed when the last read-back that
// holds them is done. No worker ever waits for another's card: only for the read of a
// source in progress, which touches no card. A file that is not shared (too large, changed
// in the last seconds, unreadable, or more than the memory allowed is held) is read by each
// worker itself, as a single card reads it.
#include "platform/CardVolume.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class FileSystem;

class CardSourceShare {
public:
    // sources: the files that are the same for every card, the first ones of each plan, in
    // its order; workers: how many cards are written. A file of more than fileBytesUpTo is
    // not shared; while heldUpTo bytes are held, no further file is read for sharing.
    CardSourceShare(const QStringList& sources, size_t workers, int64_t fileBytesUpTo, int64_t heldUpTo);
    ~CardSourceShare();
    CardSourceShare(const CardSourceShare&) = delete;
    CardSourceShare& operator=(const CardSourceShare&) = delete;

    // The bytes of file for worker, read through fs when it is the first to ask; null when
    // the file is not shared. The file after it is read then too, unless another worker
    // did: so the others find it read when they come to it, while this one writes.
    std::shared_ptr<const CardSourceBytes> take(FileSystem& fs, size_t file, size_t worker);
    // worker needs file no more (its copy holds what it took until its read-back).
    void pass(size_t file, size_t worker);
    // worker has ended: it needs no file any more.
    void leave(size_t worker);

private:
    struct Slot {
        QString source;
        enum class State { Unread, Reading, Read, NotShared } state = State::Unread;
        std::shared_ptr<const CardSourceBytes> bytes;
        size_t left = 0;  // workers not past it
        std::vector<bool> past;
    };
    // Reads slot s when it is to be read (the lock held, let go while it reads).
    void readLocked(FileSystem& fs, Slot& s, std::unique_lock<std::mutex>& lock);
    std::shared_ptr<const CardSourceBytes> read(FileSystem& fs, const QString& source);
    void recycle(CardSourceBytes* b);
    std::shared_ptr<const CardSourceBytes> passLocked(size_t file, size_t worker);
    int64_t fileBytesUpTo_, heldUpTo_;
    std::mutex mutex_;
    std::condition_variable read_;
    std::vector<Slot> slots_;
    int64_t held_ = 0;
    // Buffers of files let go, for the next ones: fresh pages for each file cost more than its read.
    std::mutex spareMutex_;
    std::vector<QByteArray> spare_;
    int64_t spareBytes_ = 0;
};
