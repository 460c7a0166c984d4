#pragma once
// Writing one file onto a card: copied in chunks, flushed to the medium, read back past
// the page cache and compared with its source. Every failure is a CardCreationError.
#include <QString>
#include <functional>

class FileSystem;
struct FsStatus;

class CardCopy {
public:
    CardCopy(FileSystem& fs, std::function<void()> betweenChunks) : fs_(fs), betweenChunks_(std::move(betweenChunks)) {}

    // Read-back verification after each copy (on unless a benchmark measures without it).
    bool verify = true;

    void copy(const QString& source, const QString& cardFile);
    // Flushes everything written to the card volume.
    void sync(const QString& root);

    // Raises a file-system failure: its errno is the number, the system's text the description.
    [[noreturn]] static void raise(const FsStatus& s);
    [[noreturn]] static void raise(int number, const QString& description);

private:
    FileSystem& fs_;
    std::function<void()> betweenChunks_;
};
