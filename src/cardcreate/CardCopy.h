#pragma once
// Writing files onto a card: each copied in chunks into the card's root folder opened once;
// then, batch by batch, the volume synced and every file read back past the page cache and
// compared with its source. Every failure is a CardCreationError that names the file that failed.
#include "platform/CardVolume.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class FileSystem;
struct FsStatus;

class CardCopy {
public:
    CardCopy(FileSystem& fs, const CardRoot& root, std::function<void()> betweenChunks)
        : fs_(fs), root_(root), betweenChunks_(std::move(betweenChunks)) {}

    // Read-back verification of each copy (on unless a benchmark measures without it).
    bool verify = true;
    // With verify, the files copied are synced and read back batch by batch, and at sync().
    // The first batch ends once syncFirst bytes were copied: little enough to stay in the
    // processor's cache, so that where a sync costs nothing (a volume in memory) the read-back
    // costs no read from memory either. A sync that takes longer (a real medium) makes the
    // batches after it four times larger, up to syncMost: few syncs then, each costing little
    // against the data it flushes.
    int64_t syncFirst = 1LL << 20;
    int64_t syncMost = 64LL << 20;
    // A source of at most holdSourceUpTo bytes is held in memory from its copy to its
    // read-back, which then compares the card with it instead of reading the source again,
    // while the sources held take at most that much or a batch; the others, which the
    // kernel copies, and sources changed in the last seconds are read again. A source changed
    // since its copy began fails the read-back either way.
    int64_t holdSourceUpTo = 64LL << 20;
    // A held source larger than partsAbove (0: none) is copied, synced and read back in parts
    // of a batch each, so that its held bytes and the card's copy of them stay in the
    // processor's cache until the comparison (or, on a slow medium, that a source larger
    // than a batch is still held).
    int64_t partsAbove = 8LL << 20;
    // Told the stage of the work: card_stage::SyncCard before each sync, then the stage each
    // file was copied in before its read-back.
    std::function<void(int stage)> stageChanged;

    // Copies source to name in the card's root folder (each name once until the next sync);
    // stage is what stageChanged is told at its read-back. shared, when given, is source
    // read once for several cards: written and compared instead of the source read here
    // while the source is still as it was read.
    void copy(const QString& source, const QString& name, int stage = 0,
              std::shared_ptr<const CardSourceBytes> shared = {});
    // Flushes everything written to the card volume, then reads back every file copied since
    // the last sync, in the order of their copies.
    void sync();

    // Raises a file-system failure of file: its errno is the number, the description the
    // file followed by the system's text.
    [[noreturn]] static void raise(const FsStatus& s, const QString& file);
    [[noreturn]] static void raise(int number, const QString& description);

private:
    // A file copied and not read back yet.
    struct Copied {
        QString source, name;
        int stage = 0;
        CardSourceCopy kept;
    };
    void readBack(const Copied& c);
    FileSystem& fs_;
    const CardRoot& root_;
    std::function<void()> betweenChunks_;
    std::vector<Copied> copied_;
    std::vector<QByteArray> spare_;  // the held buffers of the last batch, for the next
    int64_t spareBytes_ = 0;         // their capacity
    int64_t held_ = 0;      // bytes of the sources held in copied_
    int64_t unsynced_ = 0;  // bytes copied since the last sync
    int64_t batch_ = -1;    // the bytes of a batch, once syncFirst is known
};
