#pragma once
// Writing one file onto a card: copied in chunks into the card's root folder opened once,
// flushed to the medium, read back past the page cache and compared with its source.
// Every failure is a CardCreationError that names the file that failed.
#include "platform/CardVolume.h"

#include <QString>
#include <functional>

class FileSystem;
struct FsStatus;

class CardCopy {
public:
    CardCopy(FileSystem& fs, const CardRoot& root, std::function<void()> betweenChunks)
        : fs_(fs), root_(root), betweenChunks_(std::move(betweenChunks)) {}

    // Read-back verification after each copy (on unless a benchmark measures without it).
    bool verify = true;
    // With verify, a source of at most this many bytes is held in memory from the copy to
    // the read-back, which then compares the card with it instead of reading the source
    // again; larger sources, and sources changed in the last seconds, are read again. A
    // source changed since its copy began fails the read-back either way.
    int64_t holdSourceUpTo = 64LL << 20;

    // Copies source to name in the card's root folder.
    void copy(const QString& source, const QString& name);
    // Flushes everything written to the card volume.
    void sync();

    // Raises a file-system failure of file: its errno is the number, the description the
    // file followed by the system's text.
    [[noreturn]] static void raise(const FsStatus& s, const QString& file);
    [[noreturn]] static void raise(int number, const QString& description);

private:
    FileSystem& fs_;
    const CardRoot& root_;
    std::function<void()> betweenChunks_;
    CardSourceCopy kept_;  // reused from file to file
};
