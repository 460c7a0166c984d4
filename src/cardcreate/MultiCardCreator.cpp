#include "cardcreate/MultiCardCreator.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardErrors.h"
#include "cardcreate/CardSourceShare.h"
#include "cardcreate/CreateCardControls.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardCreationError.h"
#include "cardimage/CardImageBuilder.h"
#include "model/CardFileNames.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "triggers/SetupControls.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

namespace {
using namespace cardfiles;

// The largest source read once for every card, and how much of them is held at most.
constexpr int64_t kSharedFileBytes = 8LL << 20;
constexpr int64_t kSharedBytes = 64LL << 20;

// Sets a flag for as long as it lives.
struct Raised {
    bool& flag;
    explicit Raised(bool& f) : flag(f) { flag = true; }
    ~Raised() { flag = false; }
};

// The stages of a card before its first file is copied.
bool preparingStage(int stage) {
    switch (stage) {
    case card_stage::DriveCheck:
    case card_stage::ListCard:
    case card_stage::DeleteFiles:
    case card_stage::DeleteFolders:
    case card_stage::DeleteSettings:
    case card_stage::DeleteFirmware:
    case card_stage::DeleteCalibration: return true;
    default: return false;
    }
}
}  // namespace

void MultiCardCreator::fail(Card& card, int error, int stage, const QString& description) {
    card.outcome = Outcome{false, error, stage, description};
}

bool MultiCardCreator::createCards() {
    Project& p = c_.project_;
    const bool unsaved = p.changed;  // a card made is no save of the operator's file
    p.changed = true;
    std::vector<Card> cards;
    for (CardReadiness& r : c_.checks_.selection().judge(p.totalBytes.toText().toLongLong() + CardChecks::kSpareBytes)) {
        Card card;
        card.readiness = std::move(r);
        if (!card.readiness.ready())
            fail(card, card.readiness.error, card_stage::DriveCheck, card.readiness.description);
        cards.push_back(std::move(card));
    }
    const bool anyReady = std::any_of(cards.begin(), cards.end(), [](const Card& c) { return c.readiness.ready(); });
    bool allCreated = false;
    int operatorCard = -1;  // the card that holds the operator's card file, erased with it
    // Without a card that can be written there is nothing to ask: the summary says why.
    if (!anyReady || confirm(cards)) {
        Raised running(c_.running_);
        CreateCardControls& k = c_.controls_;
        k.buttEject.setEnabled(false);
        k.Bar1.setVisible(false);
        k.lblCopyProgress.setVisible(true);
        k.lblCopyProgress.setCaption(QStringLiteral("Preparing to create %1 cards...").arg(cards.size()));
        c_.dialogs_.setBusy(true);
        c_.dialogs_.processEvents();
        if (anyReady) prepare(cards);
        for (size_t i = 0; i < cards.size() && !p.settingsOnly; ++i) {
            if (cards[i].outcome.error != 0) continue;
            c_.folder_ = cards[i].folder;
            if (c_.operatorFileOnCard()) operatorCard = int(i);
        }
        c_.folder_.clear();
        if (std::any_of(cards.begin(), cards.end(), [](const Card& c) { return c.outcome.error == 0; })) writeCards(cards);
        hideProgress();
        c_.dialogs_.setBusy(false);
        allCreated = std::all_of(cards.begin(), cards.end(), [](const Card& c) { return c.outcome.created; });
        if (std::any_of(cards.begin(), cards.end(), [](const Card& c) { return c.outcome.created; }))
            k.buttEject.setEnabled(true);
        c_.dialogs_.message(summary(cards), allCreated ? MsgIcon::Information : MsgIcon::Exclamation);
        // As for one card: after a failure the temporary files stay for a look.
        if (allCreated) deleteTemporaryFiles(cards);
    }
    // The operator's file is as saved or unsaved as before, unless it lay on a card that
    // was erased: then only that card's own card file, written whole, holds the project, and
    // only when it names the drive the project names.
    p.changed = unsaved;
    if (operatorCard >= 0) {
        const Card& card = cards[size_t(operatorCard)];
        p.changed = !(card.outcome.created && card.readiness.drive == p.cfDrive.toText() &&
                      c_.fs_.resolveCardDrive(c_.cardFile_.fileName()) == joinPath(card.folder, kCardFile));
    }
    p.settingsOnly = false;
    return allCreated;
}

bool MultiCardCreator::confirm(const std::vector<Card>& cards) {
    const Project& p = c_.project_;
    int ready = 0;
    const std::vector<VolumeChoice> volumes = c_.fs_.listVolumes(c_.checks_.keepOffFolders());
    QStringList lines;
    for (const Card& card : cards) {
        const QString& drive = card.readiness.drive;
        if (!card.readiness.ready()) {
            lines << QStringLiteral("Not written: %1 - %2").arg(drive, card.readiness.why);
            continue;
        }
        ++ready;
        // Each volume as the drive picker lists it: label, size, mount point.
        const QString folder = c_.fs_.resolveCardDrive(drive);
        const auto v = std::find_if(volumes.begin(), volumes.end(), [&](const VolumeChoice& c) { return c.mountPoint == folder; });
        const QString what = p.settingsOnly ? QStringLiteral("update") : QStringLiteral("erase");
        if (v == volumes.end()) lines << QStringLiteral("The folder to %1: %2").arg(what, drive);
        else
            lines << QStringLiteral("The volume to %1: %2, %3, mounted at %4")
                         .arg(what, v->label.isEmpty() ? QStringLiteral("(no label)") : v->label, volumeSizeText(v->totalBytes),
                              v->mountPoint);
    }
    MessageRequest q;
    q.text = p.settingsOnly ? QStringLiteral("This will only update card settings, attributes, triggers, and ZEV-300 firmware.  DO NOT continue if you have added or deleted MP3 tracks.  Continue?")
                            : QStringLiteral("This will erase the contents of %1 CF cards.  Continue?").arg(ready);
    q.icon = MsgIcon::Exclamation;
    q.buttons = MsgButtons::YesNo;
    q.defaultButton = MsgAnswer::No;  // several cards changed is never the default answer
    q.detail = lines.join(QLatin1Char('\n'));
    return c_.dialogs_.messageBox(q) == MsgAnswer::Yes;
}

// On the main thread, once for every card: the files on this computer, the image, and each
// card's own card file, which names its drive. A failure here fails every card still to be
// written; a file of the project kept on one card fails only that card.
void MultiCardCreator::prepare(std::vector<Card>& cards) {
    Project& p = c_.project_;
    const CardValue drive = p.cfDrive;
    try {
        c_.folder_.clear();
        const QStringList files = c_.checkSources();
        c_.checkProgramFiles();
        c_.buildImage();
        c_.controls_.Bar1.setVisible(false);  // a bar per card instead
        for (Card& card : cards) {
            if (card.outcome.error != 0) continue;
            card.folder = c_.fs_.resolveCardDrive(card.readiness.drive);
            c_.folder_ = card.folder;
            try {
                c_.checkSourcesOffCard(files);
            } catch (const CardCreationError& e) {
                fail(card, e.number(), p.errorStage.toInt(), e.description());
            }
        }
        c_.folder_.clear();
        for (size_t i = 0; i < cards.size(); ++i) {
            Card& card = cards[i];
            if (card.outcome.error != 0) continue;
            card.cardFile = joinPath(p.workDir, QStringLiteral("tmp-%1.crd").arg(i + 1));
            c_.setStage(card_stage::NewCardFile);
            if (c_.fs_.fileExists(card.cardFile))
                if (const FsStatus s = c_.fs_.deleteFile(card.cardFile); !s) {
                    fail(card, s.code > 0 ? s.code : EIO, card_stage::NewCardFile, card.cardFile + QStringLiteral(": ") + s.error);
                    continue;
                }
            c_.setStage(card_stage::WriteCardFile);
            p.cfDrive = CardValue(card.readiness.drive);
            const auto r = c_.cardFile_.writePath(card.cardFile);
            p.cfDrive = drive;
            if (!r.ok) fail(card, card_error::CardFileFailed, card_stage::WriteCardFile, r.why);
        }
        c_.setStage(card_stage::CloseCardFile);
    } catch (const CardCreationError& e) {
        p.cfDrive = drive;
        c_.folder_.clear();
        for (Card& card : cards)
            if (card.outcome.error == 0) fail(card, e.number(), p.errorStage.toInt(), e.description());
    }
}

CardWorkPlan MultiCardCreator::sharedPlan() {
    const Project& p = c_.project_;
    CardWorkPlan plan;
    plan.settingsOnly = p.settingsOnly;
    const SetupControls& s = c_.setup_;
    plan.chime = s.buttPlayIntChime.selected() && !s.txtChimeFileName.text().isEmpty();
    plan.verify = c_.verify;
    plan.recheckMs = c_.recheckMs;
    if (!p.settingsOnly)
        for (size_t i = 1; i < p.mediaItems.size(); ++i) {
            const CardRecord& r = p.mediaItems[i];
            if (records::isItem(r))
                plan.files.push_back({r.value.toText(), r.tag.trimmed() + QStringLiteral(".mp3"), card_stage::CopyTracks});
        }
    const CardImageBuilder image = c_.hooks_.imageBuilder();
    plan.files.push_back({image.hexPath(), kSettings, card_stage::CopySettings});
    plan.files.push_back({joinPath(p.firmwareDir, kFirmware), kFirmware, card_stage::CopyFirmware});
    plan.files.push_back({joinPath(p.filesDir, kCalibration), kCalibration, card_stage::CopyCalibration});
    plan.files.push_back({joinPath(p.filesDir, kConfig), kConfig, card_stage::CopyConfig});
    if (plan.chime) plan.files.push_back({s.txtChimeFileName.text(), kChime, card_stage::CopyChime});
    return plan;
}

// One worker per card, all started at once. They take the files in the same order, close
// behind one another: each source the cards share is read once, by the first to reach it,
// and written and compared by every card from that memory.
void MultiCardCreator::writeCards(std::vector<Card>& cards) {
    const CardWorkPlan shared = sharedPlan();
    std::vector<CardWorkPlan> plans(cards.size(), shared);
    std::vector<int> totals(cards.size(), 0);
    for (size_t i = 0; i < cards.size(); ++i) {
        plans[i].files.push_back({cards[i].cardFile, kCardFile, card_stage::CopyCardFile});
        totals[i] = int(plans[i].files.size());
    }
    const std::vector<CardChecks::KeptFolder> kept = c_.checks_.keptFolders();
    CardWorkBoard board(cards.size());
    const size_t writing = size_t(std::count_if(cards.begin(), cards.end(), [](const Card& c) { return c.outcome.error == 0; }));
    // Files copied whole by a card copy are shared; a larger one goes in parts of its own.
    QStringList sources;
    for (const CardFileCopy& f : shared.files) sources << f.source;
    CardSourceShare share(sources, writing, kSharedFileBytes, kSharedBytes);
    std::vector<std::unique_ptr<CardWorker>> workers;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].outcome.error != 0) continue;
        cards[i].writing = true;
        workers.push_back(std::make_unique<CardWorker>(c_.fs_.forCardWorker(), cards[i].folder, kept, plans[i], board, i));
        if (writing > 1) workers.back()->shareSources(share, workers.size() - 1);
    }
    c_.controls_.lblCopyProgress.setCaption(QStringLiteral("Writing %1 cards at once...").arg(workers.size()));
    showStates(cards, board.states(), totals);
    c_.dialogs_.processEvents();
    std::vector<std::thread> threads;
    for (auto& w : workers) {
        try {
            threads.emplace_back([worker = w.get()] { worker->run(); });
        } catch (const std::system_error&) {
            w->run();  // no thread to be had: this card is written here, the others meanwhile
        }
    }
    // The main thread follows the workers: a card that ends wakes it at once, and the
    // window shows the progress of every card every few milliseconds meanwhile.
    uint64_t ended = 0;
    std::vector<CardWorkState> states;
    for (;;) {
        states = board.wait(ended, 20);
        showStates(cards, states, totals);
        c_.dialogs_.processEvents();
        bool running = false;
        for (size_t i = 0; i < cards.size(); ++i) running = running || (cards[i].writing && !states[i].finished);
        if (!running) break;
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i].writing) continue;
        const CardWorkState& s = states[i];
        if (s.created) cards[i].outcome.created = true;
        else fail(cards[i], s.error, s.stage, s.description);
    }
}

void MultiCardCreator::showStates(const std::vector<Card>& cards, const std::vector<CardWorkState>& states,
                                  const std::vector<int>& totals) {
    CreateCardControls& k = c_.controls_;
    for (size_t i = 0; i < cards.size() && i < size_t(CreateCardControls::MaxCards); ++i) {
        const Card& card = cards[i];
        const CardWorkState& s = states[i];
        const QString& drive = card.readiness.drive;
        const int max = totals[i] + 1;  // the last step: the card synced and read back
        int value = 0;
        QString caption;
        if (!card.writing) {
            caption = QStringLiteral("%1: not written - Error # %2").arg(drive).arg(card.outcome.error);
        } else if (s.finished) {
            value = s.created ? max : s.filesDone;
            caption = s.created ? drive + QStringLiteral(": created")
                                : QStringLiteral("%1: NOT created - Error # %2").arg(drive).arg(s.error);
        } else if (s.filesDone == 0 && preparingStage(s.stage)) {
            caption = drive + QStringLiteral(": preparing the card");
        } else if (s.filesDone < totals[i]) {
            value = s.filesDone;
            caption = QStringLiteral("%1: %2 of %3 files transferred").arg(drive).arg(s.filesDone).arg(totals[i]);
        } else {
            value = s.filesDone;
            caption = drive + QStringLiteral(": reading back");
        }
        ProgressBar& bar = k.barCard[i];
        Label& label = k.lblCardProgress[i];
        if (bar.max() != max) bar.setMax(max);
        if (bar.value() != value) bar.setValue(value);
        if (!bar.visible()) bar.setVisible(true);
        if (label.caption() != caption) label.setCaption(caption);
        if (!label.visible()) label.setVisible(true);
    }
}

void MultiCardCreator::hideProgress() {
    CreateCardControls& k = c_.controls_;
    k.Bar1.setVisible(false);
    k.lblCopyProgress.setVisible(false);
    for (int i = 0; i < CreateCardControls::MaxCards; ++i) {
        k.barCard[size_t(i)].setVisible(false);
        k.lblCardProgress[size_t(i)].setVisible(false);
    }
}

QString MultiCardCreator::summary(const std::vector<Card>& cards) const {
    QStringList created, failed;
    for (const Card& card : cards) {
        const Outcome& o = card.outcome;
        if (o.created) created << QStringLiteral("  ") + card.readiness.drive;
        else
            failed << QStringLiteral("  %1: Error # %2 (%3): %4")
                          .arg(card.readiness.drive)
                          .arg(o.error)
                          .arg(CardCreationError::title(o.stage), o.description);
    }
    QStringList lines;
    if (failed.isEmpty()) lines << QStringLiteral("All %1 cards successfully created!").arg(cards.size());
    else lines << QStringLiteral("%1 of %2 cards created.").arg(created.size()).arg(cards.size());
    if (!created.isEmpty()) lines << QString() << QStringLiteral("Created:") << created;
    if (!failed.isEmpty()) lines << QString() << QStringLiteral("NOT created:") << failed;
    return lines.join(QLatin1Char('\n'));
}

void MultiCardCreator::deleteTemporaryFiles(const std::vector<Card>& cards) {
    // The cards are whole by now: a temporary file that cannot be deleted is left behind.
    const CardImageBuilder image = c_.hooks_.imageBuilder();
    QStringList temps{image.binPath(), image.hexPath()};
    for (const Card& card : cards)
        if (!card.cardFile.isEmpty()) temps << card.cardFile;
    for (const QString& path : temps)
        if (c_.fs_.fileExists(path)) (void)c_.fs_.deleteFile(path);
}

void MultiCardCreator::ejectCards() {
    QStringList lines;
    bool allEjected = true, anyFailed = false;
    for (const QString& drive : c_.checks_.selection().drives()) {
        const CardVolume v = c_.checks_.judgeDrive(drive);
        const QString mountPoint = v.mount.mountPoint.isEmpty() ? drive : v.mount.mountPoint;
        const EjectResult r = c_.fs_.ejectVolume(mountPoint);
        allEjected = allEjected && r.state == EjectResult::State::Ejected;
        anyFailed = anyFailed || r.state == EjectResult::State::Failed;
        lines << CardCreator::ejectMessage(mountPoint, r);
    }
    if (allEjected) c_.controls_.buttEject.setEnabled(false);
    c_.dialogs_.message(lines.join(QLatin1Char('\n')), anyFailed ? MsgIcon::Exclamation : MsgIcon::Information);
}
