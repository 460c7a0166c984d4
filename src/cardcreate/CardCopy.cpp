#include "cardcreate/CardCopy.h"

#include "cardcreate/CardErrors.h"
#include "cardimage/CardCreationError.h"
#include "model/ProgramName.h"
#include "platform/FileSystem.h"

#include <cerrno>

void CardCopy::raise(int number, const QString& description) {
    throw CardCreationError(number, programName(), description);
}

void CardCopy::raise(const FsStatus& s, const QString& file) {
    // A failure without a number of its own is reported as an input/output error.
    raise(s.code > 0 ? s.code : EIO, file + QStringLiteral(": ") + (s.error.isEmpty() ? systemError(EIO) : s.error));
}

void CardCopy::copy(const QString& source, const QString& name) {
    kept_.holdUpTo = holdSourceUpTo;
    const QString cardFile = root_.pathOf(name);
    const FileSystem::CardWrite w = fs_.copyToCard(source, root_, name, [this](int64_t) {
        if (betweenChunks_) betweenChunks_();
    }, verify ? &kept_ : nullptr);
    if (!w.status) {
        if (w.atFlush)
            raise(card_error::FlushFailed,
                  QStringLiteral("%1 could not be flushed to the card: %2").arg(cardFile, w.status.error));
        raise(w.status, w.atSource ? source : cardFile);
    }
    if (!verify) return;
    FsCompare cmp;
    if (const FsStatus s = fs_.compareWithSource(source, root_, name, &kept_, &cmp); !s)
        raise(s, cmp.sourceFailed ? source : cardFile);
    // A source changed while it was copied cannot vouch for the card's copy of it.
    if (cmp.sourceChanged)
        raise(card_error::ReadBackDiffers,
              QStringLiteral("%1 changed or was removed while it was copied to the card as %2.").arg(source, cardFile));
    if (!cmp.equal)
        raise(card_error::ReadBackDiffers,
              QStringLiteral("%1 read back from the card differs from %2 at byte %3.")
                  .arg(cardFile, source, QString::number(cmp.firstDifference)));
}

void CardCopy::sync() {
    if (const FsStatus s = fs_.syncVolume(root_); !s)
        raise(card_error::SyncFailed, QStringLiteral("The card at %1 could not be synced: %2").arg(root_.path(), s.error));
}
