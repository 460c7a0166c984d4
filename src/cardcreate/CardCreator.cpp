#include "cardcreate/CardCreator.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCopy.h"
#include "cardcreate/CardErrors.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"
#include "model/CardFileNames.h"
#include "form/Core.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QElapsedTimer>
#include <cerrno>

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

CardCreator::CardCreator(Core& core) : core_(core) {
    CreateCardControls& k = core_.f.create;
    k.buttCreateCard.onClick = [this] { buttCreateCard_Click(); };
    k.buttCreateXD3.onClick = [this] { buttCreateXD3_Click(); };
    k.buttEject.onClick = [this] { buttEject_Click(); };
}

void CardCreator::setStage(int stage) { core_.p.errorStage = CardValue::integer(int16_t(stage)); }

void CardCreator::buttCreateCard_Click() {
    if (running_) return;
    createCard();
}

void CardCreator::buttCreateXD3_Click() {
    if (running_) return;
    core_.p.settingsOnly = true;
    createCard();
}

bool CardCreator::confirm() {
    if (core_.p.settingsOnly)
        return core_.dialogs().message(QStringLiteral("This will only update card settings, attributes, triggers, and ZEV-300 firmware.  DO NOT continue if you have added or deleted MP3 tracks.  Continue?"),
                                   MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
    // Erasing is never the default answer.
    return core_.dialogs().message(QStringLiteral("This will erase the contents of the CF card.  Continue?"),
                               MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) == MsgAnswer::Yes;
}

void CardCreator::showProgressStart() {
    CreateCardControls& k = core_.f.create;
    k.Bar1.setVisible(true);
    k.lblCopyProgress.setVisible(true);
    k.lblCopyProgress.setCaption(QStringLiteral("Preparing to create card..."));
    k.Bar1.setValue(0);
    // Busy first: nothing from outside (a handed-over file) may run in the repaint.
    core_.dialogs().setBusy(true);
    core_.dialogs().processEvents();
}

void CardCreator::hideProgress() {
    core_.f.create.Bar1.setVisible(false);
    core_.f.create.lblCopyProgress.setVisible(false);
}

// A source that cannot be read now would fail its copy after the card was erased.
void CardCreator::checkReadable(const QString& path, int64_t* bytes) {
    if (const FsStatus s = core_.fs().checkCardSource(path, bytes); !s) CardCopy::raise(s, path);
}

void CardCreator::checkSources() {
    setStage(card_stage::Sources);
    auto checkFile = [this](const QString& path) {
        int64_t bytes = 0;
        checkReadable(path, &bytes);
        if (bytes >= kMaxCardFileBytes)
            CardCopy::raise(card_error::SourceTooLarge,
                            QStringLiteral("The file %1 is 4 GB or larger; a CompactFlash card cannot hold it.").arg(path));
    };
    QStringList files;
    for (size_t i = 1; i < core_.p.mediaItems.size(); ++i) {
        const CardRecord& r = core_.p.mediaItems[i];
        if (!records::isItem(r)) continue;
        const QString file = r.value.toText();
        if (!core_.fs().fileExists(file)) CardCopy::raise(card_error::SourceMissing, QStringLiteral("Cannot find file ") + file);
        checkFile(file);
        files << file;
    }
    const SetupControls& s = core_.f.setup;
    if (s.buttPlayIntChime.selected() && !s.txtChimeFileName.text().isEmpty()) {
        const QString chime = s.txtChimeFileName.text();
        if (!core_.fs().fileExists(chime))
            CardCopy::raise(card_error::ChimeMissing, QStringLiteral("Cannot find chime file ") + chime + QLatin1Char('.'));
        checkFile(chime);
        files << chime;
    }
    // The program's own files too: one kept on the card (through a link) is erased with it.
    files << joinPath(core_.p.firmwareDir, kFirmware) << joinPath(core_.p.filesDir, kCalibration) << joinPath(core_.p.filesDir, kConfig);
    checkSourcesOffCard(files);
}

// Erasing the card would take a file of the project kept on the card with it, before it
// is copied: such a file is refused while the card is still whole.
void CardCreator::checkSourcesOffCard(const QStringList& files) {
    if (core_.p.settingsOnly || folder_.isEmpty() || files.isEmpty()) return;
    const QStringList keepOff = core_.checks->keepOffFolders();
    // Whether the card is judged at all is the check right before writing.
    if (core_.checks->judgeDrive(folder_).state != CardVolume::State::Ready) return;
    if (core_.fs().cardVolume(folder_, keepOff + files).state != CardVolume::State::Refused) return;
    for (const QString& file : files)
        if (core_.fs().cardVolume(folder_, {file}).state == CardVolume::State::Refused)
            CardCopy::raise(card_error::SourceOnCard,
                            QStringLiteral("The file %1 is on the CF card, which is erased before it is copied; keep "
                                           "it on this computer.").arg(file));
}

void CardCreator::checkProgramFiles() {
    setStage(card_stage::Firmware);
    const QString firmware = joinPath(core_.p.firmwareDir, kFirmware);
    if (!core_.fs().fileExists(firmware))
        CardCopy::raise(card_error::FirmwareMissing, QStringLiteral("Cannot find firmware file ") + firmware + QLatin1Char('.'));
    checkReadable(firmware);
    setStage(card_stage::Calibration);
    const QString calibration = joinPath(core_.p.filesDir, kCalibration);
    if (!core_.fs().fileExists(calibration))
        CardCopy::raise(card_error::CalibrationMissing,
                        QStringLiteral("Cannot find calibration file ") + calibration + QLatin1Char('.'));
    checkReadable(calibration);
    // The configuration file has no number of its own: the stage of its copy tells it.
    setStage(card_stage::CopyConfig);
    checkReadable(joinPath(core_.p.filesDir, kConfig));
}

void CardCreator::buildImage() {
    core_.imageBuilder().buildCardImage();
    CreateCardControls& k = core_.f.create;
    k.Bar1.setMax(core_.p.filesCopied.toInt() + 1);
    k.Bar1.setVisible(true);
    k.lblCopyProgress.setVisible(true);
    k.Bar1.setValue(0);
}

// The card file for the card, in the work folder: written once the image has given every
// item its card number, so it carries them.
void CardCreator::writeCardFile() {
    const QString temp = joinPath(core_.p.workDir, kCardFileTemp);
    setStage(card_stage::NewCardFile);
    if (core_.fs().fileExists(temp))
        if (const FsStatus s = core_.fs().deleteFile(temp); !s) CardCopy::raise(s, temp);
    setStage(card_stage::WriteCardFile);
    const CardFileCommands::Result r = core_.cardFile->writePath(temp);
    if (!r.ok) CardCopy::raise(card_error::CardFileFailed, r.why);
    setStage(card_stage::CloseCardFile);
}

void CardCreator::openCard() {
    setStage(card_stage::DriveCheck);
    if (folder_.isEmpty()) CardCopy::raise(card_error::CardNotReady, QStringLiteral("No CF card drive is selected."));
    judged_ = core_.checks->openCard(folder_, card_);
}

void CardCreator::checkCardStillThere() {
    if (const QString why = core_.checks->cardChangedSince(card_, judged_); !why.isEmpty())
        CardCopy::raise(card_error::CardNotReady, QStringLiteral("The CF card was removed while it was written: ") + why);
}

void CardCreator::clearCard() {
    setStage(card_stage::ListCard);
    const FsListing l = core_.fs().listCardRoot(card_);
    if (!l.ok) CardCopy::raise(FsStatus::failure(l.error, l.code), card_.path());
    setStage(card_stage::DeleteFiles);
    for (const QString& f : l.files)
        if (const FsStatus s = core_.fs().deleteCardFile(card_, f); !s) CardCopy::raise(s, card_.pathOf(f));
    setStage(card_stage::DeleteFolders);
    for (const QString& f : l.folders)
        if (const auto d = core_.fs().deleteCardFolder(card_, f); !d.status) CardCopy::raise(d.status, d.failed);
}

void CardCreator::clearSettings() {
    // A folder in the place of a file this run writes would stop it halfway: it is found
    // while the card's settings are still whole.
    const std::pair<int, QString> written[] = {{card_stage::CopySettings, kSettings},   {card_stage::CopyFirmware, kFirmware},
                                               {card_stage::CopyCalibration, kCalibration}, {card_stage::CopyConfig, kConfig},
                                               {card_stage::CopyChime, kChime},          {card_stage::CopyCardFile, kCardFile}};
    setStage(card_stage::ListCard);
    const FsListing l = core_.fs().listCardRoot(card_);
    if (!l.ok) CardCopy::raise(FsStatus::failure(l.error, l.code), card_.path());
    const SetupControls& s = core_.f.setup;
    const bool chime = s.buttPlayIntChime.selected() && !s.txtChimeFileName.text().isEmpty();
    for (const auto& [stage, name] : written)
        if (l.folders.contains(name) && (chime || name != kChime)) {
            setStage(stage);
            CardCopy::raise(FsStatus::fromErrno(EISDIR), card_.pathOf(name));
        }
    const std::pair<int, QString> files[] = {{card_stage::DeleteSettings, kSettings},
                                             {card_stage::DeleteFirmware, kFirmware},
                                             {card_stage::DeleteCalibration, kCalibration}};
    for (const auto& [stage, name] : files) {
        setStage(stage);
        if (!core_.fs().cardFileExists(card_, name)) continue;
        if (const FsStatus s = core_.fs().deleteCardFile(card_, name); !s) CardCopy::raise(s, card_.pathOf(name));
    }
}

void CardCreator::copyTracks(CardCopy& copy) {
    setStage(card_stage::CopyTracks);
    CreateCardControls& k = core_.f.create;
    const QString total = core_.p.filesCopied.toText();
    QElapsedTimer sinceCheck;
    sinceCheck.start();
    for (size_t i = 1; i < core_.p.mediaItems.size(); ++i) {
        const CardRecord& r = core_.p.mediaItems[i];
        if (!records::isItem(r)) continue;
        if (k.Bar1.value() > 0) {
            k.lblCopyProgress.setCaption(QLatin1Char(' ') + QString::number(k.Bar1.value()) + QStringLiteral(" of ") +
                                         total + QStringLiteral(" files transferred"));
            k.lblCopyProgress.setVisible(true);
        }
        k.Bar1.setValue(k.Bar1.value() + 1);
        core_.dialogs().processEvents();
        if (sinceCheck.elapsed() >= recheckMs) {
            checkCardStillThere();
            sinceCheck.restart();
        }
        copy.copy(r.value.toText(), r.tag.trimmed() + QStringLiteral(".mp3"));
    }
}

void CardCreator::copyFixedFiles(CardCopy& copy) {
    CardImageBuilder image = core_.imageBuilder();
    setStage(card_stage::CopySettings);
    copy.copy(image.hexPath(), kSettings);
    setStage(card_stage::CopyFirmware);
    copy.copy(joinPath(core_.p.firmwareDir, kFirmware), kFirmware);
    setStage(card_stage::CopyCalibration);
    copy.copy(joinPath(core_.p.filesDir, kCalibration), kCalibration);
    setStage(card_stage::CopyConfig);
    copy.copy(joinPath(core_.p.filesDir, kConfig), kConfig);
    setStage(card_stage::CopyChime);
    const SetupControls& s = core_.f.setup;
    if (s.buttPlayIntChime.selected() && !s.txtChimeFileName.text().isEmpty())
        copy.copy(s.txtChimeFileName.text(), kChime);
}

void CardCreator::copyCardFile(CardCopy& copy) {
    setStage(card_stage::CopyCardFile);
    copy.copy(joinPath(core_.p.workDir, kCardFileTemp), kCardFile);
}

// Erases and writes the card opened as card_. A failure of a card that is gone by then is
// reported as the pulled card it is, not as what the system said about the failed file.
void CardCreator::writeCard() {
    try {
        if (core_.p.settingsOnly) {
            clearSettings();
        } else {
            erasesOperatorFile_ = operatorFileOnCard();
            clearCard();
        }
        CardCopy copy(core_.fs(), card_, [this] { core_.dialogs().processEvents(); });
        copy.verify = verify;
        if (!core_.p.settingsOnly) copyTracks(copy);
        copyFixedFiles(copy);
        copyCardFile(copy);
        setStage(card_stage::SyncCard);
        copy.sync();
    } catch (const CardCreationError& e) {
        bool gone = false;
        if (e.number() != card_error::CardNotReady)
            if (const QString why = core_.checks->cardChangedSince(card_, judged_, &gone); gone)
                CardCopy::raise(card_error::CardNotReady, QStringLiteral("The CF card was removed while it was written: ") + why);
        throw;
    }
    setStage(card_stage::CardCheckAfter);
    checkCardStillThere();
}

void CardCreator::finish() {
    hideProgress();
    core_.dialogs().setBusy(false);
    core_.f.create.buttEject.setEnabled(true);
    core_.dialogs().message(QStringLiteral("Card successfully created!"), MsgIcon::Information);
    // The card is whole by now: a temporary file that cannot be deleted is left behind
    // (the next run replaces it) rather than reported as a failed card.
    CardImageBuilder image = core_.imageBuilder();
    const std::pair<int, QString> temps[] = {{card_stage::DeleteBin, image.binPath()},
                                             {card_stage::DeleteHex, image.hexPath()},
                                             {card_stage::DeleteCardFile, joinPath(core_.p.workDir, kCardFileTemp)}};
    for (const auto& [stage, path] : temps) {
        setStage(stage);
        if (core_.fs().fileExists(path)) (void)core_.fs().deleteFile(path);
    }
}

bool CardCreator::createCard() {
    const bool unsaved = core_.p.changed;  // a card made is no save of the operator's file
    // While the card is written the project counts as changed (the items get their card
    // numbers); at the end the mark is put back as it was.
    core_.p.changed = true;
    bool done = false;
    try {
        if (confirm()) {
            Running guard(running_);
            core_.f.create.buttEject.setEnabled(false);
            showProgressStart();
            // The drive is followed to its folder once: every check and write is on that folder.
            folder_ = core_.p.cfDrive.toText().isEmpty() ? QString() : core_.fs().resolveCardDrive(core_.p.cfDrive.toText());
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
        core_.dialogs().setBusy(false);
        hideProgress();
        core_.dialogs().message(e.messageText(), MsgIcon::Exclamation, MsgButtons::Ok,
                            CardCreationError::title(core_.p.errorStage.toInt()));
        core_.dialogs().message(QStringLiteral("Card has NOT been created"), MsgIcon::Information);
    }
    // Made, declined or failed: the operator's file is as saved or unsaved as before, unless
    // it lay on the card that was erased. Then only the card's own card file, once written
    // whole, holds the project as a Save would.
    core_.p.changed = unsaved;
    if (erasesOperatorFile_) {
        const QString cardFile = joinPath(folder_, kCardFile);
        core_.p.changed = !(done && core_.fs().resolveCardDrive(core_.cardFile->fileName()) == cardFile);
    }
    erasesOperatorFile_ = false;
    card_ = CardRoot();
    // The next run is a whole card again unless its button says otherwise.
    core_.p.settingsOnly = false;
    return done;
}

// Whether the file Save writes to lies below the card's folder: the erase removes it.
bool CardCreator::operatorFileOnCard() const {
    const QString file = core_.cardFile->fileName();
    if (file.isEmpty() || folder_.isEmpty()) return false;
    const QString at = core_.fs().resolveCardDrive(file);
    return at.startsWith(folder_.endsWith(QLatin1Char('/')) ? folder_ : folder_ + QLatin1Char('/'));
}

void CardCreator::buttEject_Click() {
    const QString drive = core_.p.cfDrive.toText();
    const CardVolume v = core_.checks->judgeDrive(drive);
    const QString mountPoint = v.mount.mountPoint.isEmpty() ? drive : v.mount.mountPoint;
    const EjectResult r = core_.fs().ejectVolume(mountPoint);
    switch (r.state) {
    case EjectResult::State::Ejected:
        core_.f.create.buttEject.setEnabled(false);
        core_.dialogs().message(QStringLiteral("The CF card at %1 was unmounted.  It can be removed now.").arg(mountPoint),
                            MsgIcon::Information);
        break;
    case EjectResult::State::NoService:
        core_.dialogs().message(QStringLiteral("The CF card at %1 can be removed once it is unmounted (for example with \"umount %1\").")
                                .arg(mountPoint),
                            MsgIcon::Information);
        break;
    case EjectResult::State::Failed:
        core_.dialogs().message(QStringLiteral("The CF card at %1 could not be ejected: %2").arg(mountPoint, r.error),
                            MsgIcon::Exclamation);
        break;
    }
}
