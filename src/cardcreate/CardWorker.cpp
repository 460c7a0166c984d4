#include "cardcreate/CardWorker.h"

#include "cardcreate/CardCopy.h"
#include "cardcreate/CardErase.h"
#include "cardcreate/CardErrors.h"
#include "cardcreate/CardSourceShare.h"
#include "cardimage/CardCreationError.h"
#include "platform/FileSystem.h"

#include <QElapsedTimer>
#include <cerrno>
#include <chrono>

void CardWorkBoard::update(size_t card, const std::function<void(CardWorkState&)>& change) {
    bool finished = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        change(states_.at(card));
        finished = states_[card].finished;
        if (finished) ++ends_;
    }
    // Progress is read on the watcher's next round; only a card's end wakes it at once (a
    // wake for every file would keep a core busy following the others).
    if (finished) changed_.notify_all();
}

std::vector<CardWorkState> CardWorkBoard::wait(uint64_t& ended, int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return ends_ != ended; });
    ended = ends_;
    return states_;
}

std::vector<CardWorkState> CardWorkBoard::states() {
    std::lock_guard<std::mutex> lock(mutex_);
    return states_;
}

CardWorker::CardWorker(std::unique_ptr<FileSystem> fs, QString folder, std::vector<CardChecks::KeptFolder> kept,
                       const CardWorkPlan& plan, CardWorkBoard& board, size_t card)
    : fs_(std::move(fs)), folder_(std::move(folder)), kept_(std::move(kept)), plan_(plan), board_(board), card_(card) {
    for (const CardChecks::KeptFolder& k : kept_) keepOff_ << k.path;
}

CardWorker::~CardWorker() = default;

void CardWorker::setStage(int stage) {
    stage_ = stage;
    board_.update(card_, [stage](CardWorkState& s) { s.stage = stage; });
}

void CardWorker::checkStillThere(const CardRoot& root, const CardVolume& judged) {
    if (const QString why = CardChecks::cardChangedWith(*fs_, keepOff_, root, judged); !why.isEmpty())
        CardCopy::raise(card_error::CardNotReady, QStringLiteral("The CF card was removed while it was written: ") + why);
}

void CardWorker::recheck(const CardRoot& root, const CardVolume& judged) {
    if (sinceCheck_.elapsed() < plan_.recheckMs) return;
    checkStillThere(root, judged);
    sinceCheck_.restart();
}

void CardWorker::write(CardRoot& root, CardVolume& judged) {
    setStage(card_stage::DriveCheck);
    judged = CardChecks::openCardWith(*fs_, kept_, folder_, root);
    const auto stage = [this](int s) { setStage(s); };
    if (plan_.settingsOnly) CardErase::clearSettings(*fs_, root, plan_.chime, stage);
    else CardErase::clearCard(*fs_, root, stage);
    CardCopy copy(*fs_, root, nullptr);
    copy.verify = plan_.verify;
    // As for one card: a failed sync carries the sync's stage, a failed read-back the stage
    // of its file's copy; the card is judged again between MP3 files, copies and read-backs.
    copy.stageChanged = [&](int s) {
        setStage(s);
        if (s == card_stage::CopyTracks) recheck(root, judged);
    };
    sinceCheck_.start();
    for (size_t i = 0; i < plan_.files.size(); ++i) {
        const CardFileCopy& f = plan_.files[i];
        setStage(f.stage);
        if (f.stage == card_stage::CopyTracks) recheck(root, judged);
        // The bytes read once for every card are compared with this card's read-back too.
        std::shared_ptr<const CardSourceBytes> bytes;
        if (share_ && plan_.verify) bytes = share_->take(*fs_, i, shareWorker_);
        copy.copy(f.source, f.name, f.stage, std::move(bytes));
        if (share_) share_->pass(i, shareWorker_);
        board_.update(card_, [](CardWorkState& s) { ++s.filesDone; });
    }
    setStage(card_stage::SyncCard);
    copy.sync();
    setStage(card_stage::CardCheckAfter);
    checkStillThere(root, judged);
}

void CardWorker::run() {
    CardRoot root;
    CardVolume judged;
    int number = 0;
    QString description;
    try {
        write(root, judged);
    } catch (const CardCreationError& e) {
        number = e.number();
        description = e.description();
        // A failure of a card that is gone by then is the pulled card it is.
        bool gone = false;
        if (number != card_error::CardNotReady && root.isOpen())
            if (const QString why = CardChecks::cardChangedWith(*fs_, keepOff_, root, judged, &gone); gone) {
                number = card_error::CardNotReady;
                description = QStringLiteral("The CF card was removed while it was written: ") + why;
            }
    } catch (const std::exception& e) {
        // Out of memory, say: the card is as far as it came.
        number = EIO;
        description = QString::fromLocal8Bit(e.what());
    }
    // Failed or created, this card holds up no other's sources.
    if (share_) share_->leave(shareWorker_);
    board_.update(card_, [&](CardWorkState& s) {
        s.finished = true;
        s.created = number == 0;
        s.error = number;
        s.description = description;
    });
}
