#include "cardcreate/CardCreator.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCopy.h"
#include "cardcreate/CardErase.h"
#include "cardcreate/CardErrors.h"
#include "cardcreate/CardSelection.h"
#include "cardcreate/CreateCardControls.h"
#include "cardcreate/MultiCardCreator.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"
#include "model/CardFileNames.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "triggers/SetupControls.h"

#include <QElapsedTimer>

namespace {
using namespace cardfiles;
const QString kCardFileTemp = QStringLiteral("tmp.crd");

// Clears a flag when the procedure ends, however it ends.
struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
};
}  // namespace

CardCreator::CardCreator(CardCreatorParts parts)
    : project_(parts.project),
      controls_(parts.controls),
      setup_(parts.setup),
      dialogs_(parts.dialogs),
      fs_(parts.fs),
      checks_(parts.checks),
      cardFile_(parts.cardFile),
      hooks_(std::move(parts.hooks)),
      several_(std::make_unique<MultiCardCreator>(*this)) {
    CreateCardControls& k = controls_;
    k.buttCreateCard.onClick = [this] { buttCreateCard_Click(); };
    k.buttCreateXD3.onClick = [this] { buttCreateXD3_Click(); };
    k.buttEject.onClick = [this] { buttEject_Click(); };
}

CardCreator::~CardCreator() = default;

void CardCreator::setStage(int stage) { project_.errorStage = CardValue::integer(int16_t(stage)); }

void CardCreator::buttCreateCard_Click() {
    if (running_) return;
    createCard();
}

void CardCreator::buttCreateXD3_Click() {
    if (running_) return;
    project_.settingsOnly = true;
    createCard();
}

bool CardCreator::confirm() {
    if (project_.settingsOnly)
        return dialogs_.message(QStringLiteral("This will only update card settings, attributes, triggers, and ZEV-300 firmware.  DO NOT continue if you have added or deleted MP3 tracks.  Continue?"),
                                MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
    MessageRequest q;
    q.text = QStringLiteral("This will erase the contents of the CF card.  Continue?");
    q.icon = MsgIcon::Exclamation;
    q.buttons = MsgButtons::YesNo;
    q.defaultButton = MsgAnswer::No;  // erasing is never the default answer
    q.detail = volumeToErase();
    return dialogs_.messageBox(q) == MsgAnswer::Yes;
}

QString CardCreator::volumeToErase() const {
    const QString drive = project_.cfDrive.toText();
    if (drive.isEmpty()) return {};
    // As the drive picker lists it: label, size, mount point.
    const QString folder = fs_.resolveCardDrive(drive);
    for (const VolumeChoice& v : fs_.listVolumes(checks_.keepOffFolders())) {
        if (v.mountPoint != folder) continue;
        return QStringLiteral("The volume to erase: %1, %2, mounted at %3")
            .arg(v.label.isEmpty() ? QStringLiteral("(no label)") : v.label, volumeSizeText(v.totalBytes), v.mountPoint);
    }
    return QStringLiteral("The folder to erase: ") + drive;
}

void CardCreator::showProgressStart() {
    CreateCardControls& k = controls_;
    k.Bar1.setVisible(true);
    k.lblCopyProgress.setVisible(true);
    k.lblCopyProgress.setCaption(QStringLiteral("Preparing to create card..."));
    k.Bar1.setValue(0);
    // Busy first: nothing from outside (a handed-over file) may run in the repaint.
    dialogs_.setBusy(true);
    dialogs_.processEvents();
}

void CardCreator::hideProgress() {
    controls_.Bar1.setVisible(false);
    controls_.lblCopyProgress.setVisible(false);
}

// A source that cannot be read now would fail its copy after the card was erased.
void CardCreator::checkReadable(const QString& path, int64_t* bytes) {
    if (const FsStatus s = fs_.checkCardSource(path, bytes); !s) CardCopy::raise(s, path);
}

QStringList CardCreator::checkSources() {
    setStage(card_stage::Sources);
    // A file that cannot be read is looked up only then: one that is not there is missing.
    auto checkFile = [this](const QString& path, int missing, const QString& missingText) {
        int64_t bytes = 0;
        if (const FsStatus s = fs_.checkCardSource(path, &bytes); !s) {
            if (!fs_.fileExists(path)) CardCopy::raise(missing, missingText);
            CardCopy::raise(s, path);
        }
        if (bytes >= kMaxCardFileBytes)
            CardCopy::raise(card_error::SourceTooLarge,
                            QStringLiteral("The file %1 is 4 GB or larger; a CompactFlash card cannot hold it.").arg(path));
    };
    QStringList files;
    for (size_t i = 1; i < project_.mediaItems.size(); ++i) {
        const CardRecord& r = project_.mediaItems[i];
        if (!records::isItem(r)) continue;
        const QString file = r.value.toText();
        checkFile(file, card_error::SourceMissing, QStringLiteral("Cannot find file ") + file);
        files << file;
    }
    const SetupControls& s = setup_;
    if (s.buttPlayIntChime.selected() && !s.txtChimeFileName.text().isEmpty()) {
        const QString chime = s.txtChimeFileName.text();
        checkFile(chime, card_error::ChimeMissing, QStringLiteral("Cannot find chime file ") + chime + QLatin1Char('.'));
        files << chime;
    }
    // The program's own files too: one kept on the card (through a link) is erased with it.
    files << joinPath(project_.firmwareDir, kFirmware) << joinPath(project_.filesDir, kCalibration) << joinPath(project_.filesDir, kConfig);
    checkSourcesOffCard(files);
    return files;
}

// Erasing the card would take a file of the project kept on the card with it, before it
// is copied: such a file is refused while the card is still whole.
void CardCreator::checkSourcesOffCard(const QStringList& files) {
    if (project_.settingsOnly || folder_.isEmpty() || files.isEmpty()) return;
    const QStringList keepOff = checks_.keepOffFolders();
    // Whether the card is judged at all is the check right before writing.
    if (checks_.judgeDrive(folder_).state != CardVolume::State::Ready) return;
    if (fs_.cardVolume(folder_, keepOff + files).state != CardVolume::State::Refused) return;
    for (const QString& file : files)
        if (fs_.cardVolume(folder_, {file}).state == CardVolume::State::Refused)
            CardCopy::raise(card_error::SourceOnCard,
                            QStringLiteral("The file %1 is on the CF card, which is erased before it is copied; keep "
                                           "it on this computer.").arg(file));
}

void CardCreator::checkProgramFiles() {
    setStage(card_stage::Firmware);
    const QString firmware = joinPath(project_.firmwareDir, kFirmware);
    if (!fs_.fileExists(firmware))
        CardCopy::raise(card_error::FirmwareMissing, QStringLiteral("Cannot find firmware file ") + firmware + QLatin1Char('.'));
    checkReadable(firmware);
    setStage(card_stage::Calibration);
    const QString calibration = joinPath(project_.filesDir, kCalibration);
    if (!fs_.fileExists(calibration))
        CardCopy::raise(card_error::CalibrationMissing,
                        QStringLiteral("Cannot find calibration file ") + calibration + QLatin1Char('.'));
    checkReadable(calibration);
    // The configuration file has no number of its own: the stage of its copy tells it.
    setStage(card_stage::CopyConfig);
    checkReadable(joinPath(project_.filesDir, kConfig));
}

void CardCreator::buildImage() {
    hooks_.imageBuilder().buildCardImage();
    CreateCardControls& k = controls_;
    k.Bar1.setMax(project_.filesCopied.toInt() + 1);
    k.Bar1.setVisible(true);
    k.lblCopyProgress.setVisible(true);
    k.Bar1.setValue(0);
}

// The card file for the card, in the work folder: written once the image has given every
// item its card number, so it carries them.
void CardCreator::writeCardFile() {
    const QString temp = joinPath(project_.workDir, kCardFileTemp);
    setStage(card_stage::NewCardFile);
    if (fs_.fileExists(temp))
        if (const FsStatus s = fs_.deleteFile(temp); !s) CardCopy::raise(s, temp);
    setStage(card_stage::WriteCardFile);
    const auto r = cardFile_.writePath(temp);
    if (!r.ok) CardCopy::raise(card_error::CardFileFailed, r.why);
    setStage(card_stage::CloseCardFile);
}

void CardCreator::openCard() {
    setStage(card_stage::DriveCheck);
    if (folder_.isEmpty()) CardCopy::raise(card_error::CardNotReady, QStringLiteral("No CF card drive is selected."));
    judged_ = checks_.openCard(folder_, card_);
}

void CardCreator::checkCardStillThere() {
    if (const QString why = checks_.cardChangedSince(card_, judged_); !why.isEmpty())
        CardCopy::raise(card_error::CardNotReady, QStringLiteral("The CF card was removed while it was written: ") + why);
}

void CardCreator::clearCard() {
    CardErase::clearCard(fs_, card_, [this](int stage) { setStage(stage); });
}

void CardCreator::clearSettings() {
    const SetupControls& s = setup_;
    CardErase::clearSettings(fs_, card_, s.buttPlayIntChime.selected() && !s.txtChimeFileName.text().isEmpty(),
                             [this](int stage) { setStage(stage); });
}

void CardCreator::copyTracks(CardCopy& copy) {
    setStage(card_stage::CopyTracks);
    CreateCardControls& k = controls_;
    const QString total = project_.filesCopied.toText();
    for (size_t i = 1; i < project_.mediaItems.size(); ++i) {
        const CardRecord& r = project_.mediaItems[i];
        if (!records::isItem(r)) continue;
        if (k.Bar1.value() > 0) {
            k.lblCopyProgress.setCaption(QLatin1Char(' ') + QString::number(k.Bar1.value()) + QStringLiteral(" of ") +
                                         total + QStringLiteral(" files transferred"));
            k.lblCopyProgress.setVisible(true);
        }
        k.Bar1.setValue(k.Bar1.value() + 1);
        dialogs_.processEvents();
        recheckCard();
        copy.copy(r.value.toText(), r.tag.trimmed() + QStringLiteral(".mp3"), card_stage::CopyTracks);
    }
}

void CardCreator::recheckCard() {
    if (sinceCheck_.elapsed() < recheckMs) return;
    checkCardStillThere();
    sinceCheck_.restart();
}

void CardCreator::copyFixedFiles(CardCopy& copy) {
    CardImageBuilder image = hooks_.imageBuilder();
    setStage(card_stage::CopySettings);
    copy.copy(image.hexPath(), kSettings, card_stage::CopySettings);
    setStage(card_stage::CopyFirmware);
    copy.copy(joinPath(project_.firmwareDir, kFirmware), kFirmware, card_stage::CopyFirmware);
    setStage(card_stage::CopyCalibration);
    copy.copy(joinPath(project_.filesDir, kCalibration), kCalibration, card_stage::CopyCalibration);
    setStage(card_stage::CopyConfig);
    copy.copy(joinPath(project_.filesDir, kConfig), kConfig, card_stage::CopyConfig);
    setStage(card_stage::CopyChime);
    const SetupControls& s = setup_;
    if (s.buttPlayIntChime.selected() && !s.txtChimeFileName.text().isEmpty())
        copy.copy(s.txtChimeFileName.text(), kChime, card_stage::CopyChime);
}

void CardCreator::copyCardFile(CardCopy& copy) {
    setStage(card_stage::CopyCardFile);
    copy.copy(joinPath(project_.workDir, kCardFileTemp), kCardFile, card_stage::CopyCardFile);
}

// The last sync of the volume, and the read-back of the files written since.
void CardCreator::syncAndReadBack(CardCopy& copy) {
    setStage(card_stage::SyncCard);
    copy.sync();
}

// Erases and writes the card opened as card_. A failure of a card that is gone by then is
// reported as the pulled card it is, not as what the system said about the failed file.
void CardCreator::writeCard() {
    try {
        if (project_.settingsOnly) {
            clearSettings();
        } else {
            erasesOperatorFile_ = operatorFileOnCard();
            clearCard();
        }
        CardCopy copy(fs_, card_, [this] { dialogs_.processEvents(); });
        copy.verify = verify;
        // The files are synced and read back from the medium batch by batch, in the order
        // written: a failed sync carries the sync's stage, a failed read-back the stage of
        // its file's copy. The card is judged again between the read-backs of MP3 files as
        // between their copies.
        copy.stageChanged = [this](int stage) {
            setStage(stage);
            if (stage == card_stage::SyncCard) return;
            dialogs_.processEvents();
            if (stage == card_stage::CopyTracks) recheckCard();
        };
        sinceCheck_.start();
        if (!project_.settingsOnly) copyTracks(copy);
        copyFixedFiles(copy);
        copyCardFile(copy);
        syncAndReadBack(copy);
    } catch (const CardCreationError& e) {
        bool gone = false;
        if (e.number() != card_error::CardNotReady)
            if (const QString why = checks_.cardChangedSince(card_, judged_, &gone); gone)
                CardCopy::raise(card_error::CardNotReady, QStringLiteral("The CF card was removed while it was written: ") + why);
        throw;
    }
    setStage(card_stage::CardCheckAfter);
    checkCardStillThere();
}

void CardCreator::finish() {
    hideProgress();
    dialogs_.setBusy(false);
    controls_.buttEject.setEnabled(true);
    dialogs_.message(QStringLiteral("Card successfully created!"), MsgIcon::Information);
    // The card is whole by now: a temporary file that cannot be deleted is left behind
    // (the next run replaces it) rather than reported as a failed card.
    CardImageBuilder image = hooks_.imageBuilder();
    const std::pair<int, QString> temps[] = {{card_stage::DeleteBin, image.binPath()},
                                             {card_stage::DeleteHex, image.hexPath()},
                                             {card_stage::DeleteCardFile, joinPath(project_.workDir, kCardFileTemp)}};
    for (const auto& [stage, path] : temps) {
        setStage(stage);
        if (fs_.fileExists(path)) (void)fs_.deleteFile(path);
    }
}

bool CardCreator::createCard() {
    if (checks_.selection().several()) return several_->createCards();
    const bool unsaved = project_.changed;  // a card made is no save of the operator's file
    // While the card is written the project counts as changed (the items get their card
    // numbers); at the end the mark is put back as it was.
    project_.changed = true;
    bool done = false;
    try {
        if (confirm()) {
            Running guard(running_);
            controls_.buttEject.setEnabled(false);
            showProgressStart();
            // The drive is followed to its folder once: every check and write is on that folder.
            folder_ = project_.cfDrive.toText().isEmpty() ? QString() : fs_.resolveCardDrive(project_.cfDrive.toText());
            checkSources();
            checkProgramFiles();
            buildImage();
            writeCardFile();
            openCard();
            writeCard();
            finish();
            done = true;
        }
    } catch (const CardCreationError& e) {
        dialogs_.setBusy(false);
        hideProgress();
        dialogs_.message(e.messageText(), MsgIcon::Exclamation, MsgButtons::Ok,
                         CardCreationError::title(project_.errorStage.toInt()));
        dialogs_.message(QStringLiteral("Card has NOT been created"), MsgIcon::Information);
    }
    // Made, declined or failed: the operator's file is as saved or unsaved as before, unless
    // it lay on the card that was erased. Then only the card's own card file, once written
    // whole, holds the project as a Save would.
    project_.changed = unsaved;
    if (erasesOperatorFile_) {
        const QString cardFile = joinPath(folder_, kCardFile);
        project_.changed = !(done && fs_.resolveCardDrive(cardFile_.fileName()) == cardFile);
    }
    erasesOperatorFile_ = false;
    card_ = CardRoot();
    // The next run is a whole card again unless its button says otherwise.
    project_.settingsOnly = false;
    return done;
}

// Whether the file Save writes to lies below the card's folder: the erase removes it.
bool CardCreator::operatorFileOnCard() const {
    const QString file = cardFile_.fileName();
    if (file.isEmpty() || folder_.isEmpty()) return false;
    const QString at = fs_.resolveCardDrive(file);
    return at.startsWith(folder_.endsWith(QLatin1Char('/')) ? folder_ : folder_ + QLatin1Char('/'));
}

void CardCreator::buttEject_Click() {
    if (checks_.selection().several()) {
        several_->ejectCards();
        return;
    }
    const QString drive = project_.cfDrive.toText();
    const CardVolume v = checks_.judgeDrive(drive);
    const QString mountPoint = v.mount.mountPoint.isEmpty() ? drive : v.mount.mountPoint;
    const EjectResult r = fs_.ejectVolume(mountPoint);
    if (r.state == EjectResult::State::Ejected) controls_.buttEject.setEnabled(false);
    dialogs_.message(ejectMessage(mountPoint, r),
                     r.state == EjectResult::State::Failed ? MsgIcon::Exclamation : MsgIcon::Information);
}

QString CardCreator::ejectMessage(const QString& mountPoint, const EjectResult& r) {
    switch (r.state) {
    case EjectResult::State::Ejected:
        return QStringLiteral("The CF card at %1 was unmounted.  It can be removed now.").arg(mountPoint);
    case EjectResult::State::NoService:
        return QStringLiteral("The CF card at %1 can be removed once it is unmounted (for example with \"umount %1\").")
            .arg(mountPoint);
    case EjectResult::State::Failed:
        break;
    }
    return QStringLiteral("The CF card at %1 could not be ejected: %2").arg(mountPoint, r.error);
}
