#include "cardcreate/CardCopy.h"

#include "cardcreate/CardErrors.h"
#include "cardimage/CardCreationError.h"
#include "model/ProgramName.h"
#include "platform/FileSystem.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>

namespace {
// A sync that takes longer than this wrote to a medium, not to memory.
constexpr qint64 kSlowSyncNs = 1'000'000;
}

void CardCopy::raise(int number, const QString& description) {
    throw CardCreationError(number, programName(), description);
}

void CardCopy::raise(const FsStatus& s, const QString& file) {
    // A failure without a number of its own is reported as an input/output error.
    raise(s.code > 0 ? s.code : EIO, file + QStringLiteral(": ") + (s.error.isEmpty() ? systemError(EIO) : s.error));
}

void CardCopy::copy(const QString& source, const QString& name, int stage, std::shared_ptr<const CardSourceBytes> shared) {
    if (batch_ < 0) batch_ = syncFirst;
    // A large source goes in parts of a batch each: every part is synced and read back
    // before the next is copied.
    constexpr int64_t kPage = 4096;
    CardSourceCopy goOn;  // what the part before left for the next
    for (;;) {
        const int64_t part = (std::max(batch_, kPage) + kPage - 1) / kPage * kPage;
        Copied c{source, name, stage, {}};
        // Fresh pages for each file would cost more than its copy: the buffers of the last
        // batch are used again.
        if (!spare_.empty()) {
            c.kept.bytes = std::move(spare_.back());
            spare_.pop_back();
            spareBytes_ -= c.kept.bytes.capacity();
        }
        c.kept.holdUpTo = std::min(holdSourceUpTo, std::max(batch_, holdSourceUpTo) - held_);
        c.kept.partsAbove = partsAbove;
        c.kept.partBytes = partsAbove > 0 ? part : 0;
        c.kept.from = goOn.from;
        c.kept.cardInode = goOn.cardInode;
        c.kept.stamp = goOn.stamp;
        if (goOn.from == 0) c.kept.shared = std::move(shared);
        const FileSystem::CardWrite w = fs_.copyToCard(source, root_, name, [this](int64_t) {
            if (betweenChunks_) betweenChunks_();
        }, verify ? &c.kept : nullptr);
        if (!w.status) {
            const QString cardFile = root_.pathOf(name);
            if (w.atFlush)
                raise(card_error::FlushFailed,
                      QStringLiteral("%1 could not be flushed to the card: %2").arg(cardFile, w.status.error));
            raise(w.status, w.atSource ? source : cardFile);
        }
        if (!verify) return;
        const bool ended = c.kept.ended;
        if (c.kept.held) held_ += c.kept.heldSize();
        unsynced_ += ended ? std::max<int64_t>(c.kept.stamp.size - c.kept.from, 0) : c.kept.heldSize();
        goOn.from = c.kept.from + c.kept.heldSize();
        goOn.cardInode = c.kept.cardInode;
        goOn.stamp = c.kept.stamp;
        copied_.push_back(std::move(c));
        if (unsynced_ >= batch_ || !ended) sync();
        if (ended) return;
    }
}

void CardCopy::sync() {
    if (stageChanged) stageChanged(card_stage::SyncCard);
    QElapsedTimer took;
    took.start();
    if (const FsStatus s = fs_.syncVolume(root_); !s)
        raise(card_error::SyncFailed, QStringLiteral("The card at %1 could not be synced: %2").arg(root_.path(), s.error));
    if (took.nsecsElapsed() > kSlowSyncNs) batch_ = std::min(std::max(batch_, syncFirst) * 4, std::max(syncMost, syncFirst));
    // One sync for a batch of files, then each read back from the medium: as safe as a flush
    // of each file before its read-back, and much cheaper on a slow card.
    std::vector<Copied> copied = std::move(copied_);
    copied_.clear();
    held_ = 0;
    unsynced_ = 0;
    for (Copied& c : copied) {
        if (stageChanged) stageChanged(c.stage);
        readBack(c);
        // Kept for the next batch as far as it would hold them too.
        const int64_t capacity = c.kept.bytes.capacity();
        if (capacity > 0 && spareBytes_ + capacity <= std::max(batch_, holdSourceUpTo)) {
            spareBytes_ += capacity;
            spare_.push_back(std::move(c.kept.bytes));
        }
    }
}

void CardCopy::readBack(const Copied& c) {
    const QString cardFile = root_.pathOf(c.name);
    FsCompare cmp;
    if (const FsStatus s = fs_.compareWithSource(c.source, root_, c.name, &c.kept, &cmp); !s)
        raise(s, cmp.sourceFailed ? c.source : cardFile);
    // A source changed while it was copied cannot vouch for the card's copy of it.
    if (cmp.sourceChanged)
        raise(card_error::ReadBackDiffers,
              QStringLiteral("%1 changed or was removed while it was copied to the card as %2.").arg(c.source, cardFile));
    if (!cmp.equal)
        raise(card_error::ReadBackDiffers,
              QStringLiteral("%1 read back from the card differs from %2 at byte %3.")
                  .arg(cardFile, c.source, QString::number(cmp.firstDifference)));
}
