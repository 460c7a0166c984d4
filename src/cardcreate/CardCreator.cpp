#include "cardcreate/CardCreator.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCopy.h"
#include "cardcreate/CardErrors.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"
#include "model/CardFileNames.h"
#include "model/Core.h"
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

CardCreator::CardCreator(Core& core) : c(core) {
    CreateCardControls& k = c.f.create;
    k.buttCreateCard.onClick = [this] { buttCreateCard_Click(); };
    k.buttCreateXD3.onClick = [this] { buttCreateXD3_Click(); };
    k.buttEject.onClick = [this] { buttEject_Click(); };
}

void CardCreator::setStage(int stage) { c.p.errorStage = CardValue::integer(int16_t(stage)); }

void CardCreator::buttCreateCard_Click() {
    if (running_) return;
    createCard();
}

void CardCreator::buttCreateXD3_Click() {
    if (running_) return;
    c.p.settingsOnly = true;
    createCard();
}

bool CardCreator::confirm() {
    if (c.p.settingsOnly)
        return c.dialogs().message(QStringLiteral("This will only update card settings, attributes, triggers, and ZEV-300 firmware.  DO NOT continue if you have added or deleted MP3 tracks.  Continue?"),
                                   MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
    // Erasing is never the default answer.
    return c.dialogs().message(QStringLiteral("This will erase the contents of the CF card.  Continue?"),
                               MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) == MsgAnswer::Yes;
}

void CardCreator::showProgressStart() {
    CreateCardControls& k = c.f.create;
    k.Bar1.setVisible(true);
    k.lblCopyProgress.setVisible(true);
    k.lblCopyProgress.setCaption(QStringLiteral("Preparing to create card..."));
    k.Bar1.setValue(0);
    // Busy first: nothing from outside (a handed-over file) may run in the repaint.
    c.dialogs().setBusy(true);
    c.dialogs().processEvents();
}

void CardCreator::hideProgress() {
    c.f.create.Bar1.setVisible(false);
    c.f.create.lblCopyProgress.setVisible(false);
}

// A source that cannot be read now would fail its copy after the card was erased.
void CardCreator::checkReadable(const QString& path, int64_t* bytes) {
    if (const FsStatus s = c.fs().checkCardSource(path, bytes); !s) CardCopy::raise(s, path);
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
    for (size_t i = 1; i < c.p.mediaItems.size(); ++i) {
        const CardRecord& r = c.p.mediaItems[i];
        if (!records::isItem(r)) continue;
        const QString file = r.value.toText();
        if (!c.fs().fileExists(file)) CardCopy::raise(card_error::SourceMissing, QStringLiteral("Cannot find file ") + file);
        checkFile(file);
        files << file;
    }
    const SetupControls& s = c.f.setup;
    if (s.buttPlayIntChime.selected() && !s.txtChimeFileName.text().isEmpty()) {
        const QString chime = s.txtChimeFileName.text();
        if (!c.fs().fileExists(chime))
            CardCopy::raise(card_error::ChimeMissing, QStringLiteral("Cannot find chime file ") + chime + QLatin1Char('.'));
        checkFile(chime);
        files << chime;
    }
    // The program's own files too: one kept on the card (through a link) is erased with it.
    files << joinPath(c.p.firmwareDir, kFirmware) << joinPath(c.p.filesDir, kCalibration) << joinPath(c.p.filesDir, kConfig);
    checkSourcesOffCard(files);
}

// Erasing the card would take a file of the project kept on the card with it, before it
// is copied: such a file is refused while the card is still whole.
void CardCreator::checkSourcesOffCard(const QStringList& files) {
    if (c.p.settingsOnly || folder_.isEmpty() || files.isEmpty()) return;
    const QStringList keepOff = c.checks->keepOffFolders();
    // Whether the card is judged at all is the check right before writing.
    if (c.checks->judgeDrive(folder_).state != CardVolume::State::Ready) return;
    if (c.fs().cardVolume(folder_, keepOff + files).state != CardVolume::State::Refused) return;
    for (const QString& file : files)
        if (c.fs().cardVolume(folder_, {file}).state == CardVolume::State::Refused)
            CardCopy::raise(card_error::SourceOnCard,
                            QStringLiteral("The file %1 is on the CF card, which is erased before it is copied; keep "
                                           "it on this computer.").arg(file));
}

void CardCreator::checkProgramFiles() {
    setStage(card_stage::Firmware);
    const QString firmware = joinPath(c.p.firmwareDir, kFirmware);
    if (!c.fs().fileExists(firmware))
        CardCopy::raise(card_error::FirmwareMissing, QStringLiteral("Cannot find firmware file ") + firmware + QLatin1Char('.'));
    checkReadable(firmware);
    setStage(card_stage::Calibration);
    const QString calibration = joinPath(c.p.filesDir, kCalibration);
    if (!c.fs().fileExists(calibration))
        CardCopy::raise(card_error::CalibrationMissing,
                        QStringLiteral("Cannot find calibration file ") + calibration + QLatin1Char('.'));
    checkReadable(calibration);
    // The configuration file has no number of its own: the stage of its copy tells it.
    setStage(card_stage::CopyConfig);
    checkReadable(joinPath(c.p.filesDir, kConfig));
}

void CardCreator::buildImage() {
    c.imageBuilder().buildCardImage();
    CreateCardControls& k = c.f.create;
    k.Bar1.setMax(c.p.filesCopied.toInt() + 1);
    k.Bar1.setVisible(true);
    k.lblCopyProgress.setVisible(true);
    k.Bar1.setValue(0);
}

// The card file for the card, in the work folder: written once the image has given every
// item its card number, so it carries them.
void CardCreator::writeCardFile() {
    const QString temp = joinPath(c.p.workDir, kCardFileTemp);
    setStage(card_stage::NewCardFile);
    if (c.fs().fileExists(temp))
        if (const FsStatus s = c.fs().deleteFile(temp); !s) CardCopy::raise(s, temp);
    setStage(card_stage::WriteCardFile);
    const CardFileCommands::Result r = c.cardFile->writePath(temp);
    if (!r.ok) CardCopy::raise(card_error::CardFileFailed, r.error);
    setStage(card_stage::CloseCardFile);
}

void CardCreator::openCard() {
    setStage(card_stage::DriveCheck);
    if (folder_.isEmpty()) CardCopy::raise(card_error::CardNotReady, QStringLiteral("No CF card drive is selected."));
    judged_ = c.checks->openCard(folder_, card_);
}

void CardCreator::checkCardStillThere() {
    if (const QString why = c.checks->cardChangedSince(card_, judged_); !why.isEmpty())
        CardCopy::raise(card_error::CardNotReady, QStringLiteral("The CF card was removed while it was written: ") + why);
}

void CardCreator::clearCard() {
    setStage(card_stage::ListCard);
    const FsListing l = c.fs().listCardRoot(card_);
    if (!l.ok) CardCopy::raise(FsStatus::failure(l.error, l.code), card_.path());
    setStage(card_stage::DeleteFiles);
    for (const QString& f : l.files)
        if (const FsStatus s = c.fs().deleteCardFile(card_, f); !s) CardCopy::raise(s, card_.pathOf(f));
    setStage(card_stage::DeleteFolders);
    for (const QString& f : l.folders) {
        QString failed = card_.pathOf(f);
        if (const FsStatus s = c.fs().deleteCardFolder(card_, f, &failed); !s) CardCopy::raise(s, failed);
    }
}

void CardCreator::clearSettings() {
    // A folder in the place of a file this run writes would stop it halfway: it is found
    // while the card's settings are still whole.
    const std::pair<int, QString> written[] = {{card_stage::CopySettings, kSettings},   {card_stage::CopyFirmware, kFirmware},
                                               {card_stage::CopyCalibration, kCalibration}, {card_stage::CopyConfig, kConfig},
                                               {card_stage::CopyChime, kChime},          {card_stage::CopyCardFile, kCardFile}};
    setStage(card_stage::ListCard);
    const FsListing l = c.fs().listCardRoot(card_);
    if (!l.ok) CardCopy::raise(FsStatus::failure(l.error, l.code), card_.path());
    const SetupControls& s = c.f.setup;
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
        if (!c.fs().cardFileExists(card_, name)) continue;
        if (const FsStatus s = c.fs().deleteCardFile(card_, name); !s) CardCopy::raise(s, card_.pathOf(name));
    }
}

void CardCreator::copyTracks(CardCopy& copy) {
    setStage(card_stage::CopyTracks);
    CreateCardControls& k = c.f.create;
    const QString total = c.p.filesCopied.toText();
    QElapsedTimer sinceCheck;
    sinceCheck.start();
    for (size_t i = 1; i < c.p.mediaItems.size(); ++i) {
        const CardRecord& r = c.p.mediaItems[i];
        if (!records::isItem(r)) continue;
        if (k.Bar1.value() > 0) {
            k.lblCopyProgress.setCaption(QLatin1Char(' ') + QString::number(k.Bar1.value()) + QStringLiteral(" of ") +
                                         total + QStringLiteral(" files transferred"));
            k.lblCopyProgress.setVisible(true);
        }
        k.Bar1.setValue(k.Bar1.value() + 1);
        c.dialogs().processEvents();
        if (sinceCheck.elapsed() >= recheckMs) {
            checkCardStillThere();
            sinceCheck.restart();
        }
        copy.copy(r.value.toText(), r.tag.trimmed() + QStringLiteral(".mp3"));
    }
}

void CardCreator::copyFixedFiles(CardCopy& copy) {
    CardImageBuilder image = c.imageBuilder();
    setStage(card_stage::CopySettings);
    copy.copy(image.hexPath(), kSettings);
    setStage(card_stage::CopyFirmware);
    copy.copy(joinPath(c.p.firmwareDir, kFirmware), kFirmware);
    setStage(card_stage::CopyCalibration);
    copy.copy(joinPath(c.p.filesDir, kCalibration), kCalibration);
    setStage(card_stage::CopyConfig);
    copy.copy(joinPath(c.p.filesDir, kConfig), kConfig);
    setStage(card_stage::CopyChime);
    const SetupControls& s = c.f.setup;
    if (s.buttPlayIntChime.selected() && !s.txtChimeFileName.text().isEmpty())
        copy.copy(s.txtChimeFileName.text(), kChime);
}

void CardCreator::copyCardFile(CardCopy& copy) {
    setStage(card_stage::CopyCardFile);
    copy.copy(joinPath(c.p.workDir, kCardFileTemp), kCardFile);
}

// Erases and writes the card opened as card_. A failure of a card that is gone by then is
// reported as the pulled card it is, not as what the system said about the failed file.
void CardCreator::writeCard() {
    try {
        if (c.p.settingsOnly) clearSettings();
        else clearCard();
        CardCopy copy(c.fs(), card_, [this] { c.dialogs().processEvents(); });
        copy.verify = verify;
        if (!c.p.settingsOnly) copyTracks(copy);
        copyFixedFiles(copy);
        copyCardFile(copy);
        setStage(card_stage::SyncCard);
        copy.sync();
    } catch (const CardCreationError& e) {
        bool gone = false;
        if (e.number() != card_error::CardNotReady)
            if (const QString why = c.checks->cardChangedSince(card_, judged_, &gone); gone)
                CardCopy::raise(card_error::CardNotReady, QStringLiteral("The CF card was removed while it was written: ") + why);
        throw;
    }
    setStage(card_stage::CardCheckAfter);
    checkCardStillThere();
}

void CardCreator::finish() {
    hideProgress();
    c.dialogs().setBusy(false);
    c.f.create.buttEject.setEnabled(true);
    c.dialogs().message(QStringLiteral("Card successfully created!"), MsgIcon::Information);
    // The card is whole by now: a temporary file that cannot be deleted is left behind
    // (the next run replaces it) rather than reported as a failed card.
    CardImageBuilder image = c.imageBuilder();
    const std::pair<int, QString> temps[] = {{card_stage::DeleteBin, image.binPath()},
                                             {card_stage::DeleteHex, image.hexPath()},
                                             {card_stage::DeleteCardFile, joinPath(c.p.workDir, kCardFileTemp)}};
    for (const auto& [stage, path] : temps) {
        setStage(stage);
        if (c.fs().fileExists(path)) (void)c.fs().deleteFile(path);
    }
}

bool CardCreator::createCard() {
    const bool unsaved = c.p.changed;  // a card made is no save of the operator's file
    // While the card is written the project counts as changed (the items get their card
    // numbers); at the end the mark is put back as it was.
    c.p.changed = true;
    bool done = false;
    try {
        if (confirm()) {
            Running guard(running_);
            c.f.create.buttEject.setEnabled(false);
            showProgressStart();
            // The drive is followed to its folder once: every check and write is on that folder.
            folder_ = c.p.cfDrive.toText().isEmpty() ? QString() : c.fs().resolveCardDrive(c.p.cfDrive.toText());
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
        c.dialogs().setBusy(false);
        hideProgress();
        c.dialogs().message(e.messageText(), MsgIcon::Exclamation, MsgButtons::Ok,
                            CardCreationError::title(c.p.errorStage.toInt()));
        c.dialogs().message(QStringLiteral("Card has NOT been created"), MsgIcon::Information);
    }
    // Made, declined or failed: the operator's file is as saved or unsaved as before.
    c.p.changed = unsaved;
    card_ = CardRoot();
    // The next run is a whole card again unless its button says otherwise.
    c.p.settingsOnly = false;
    return done;
}

void CardCreator::buttEject_Click() {
    const QString drive = c.p.cfDrive.toText();
    const CardVolume v = c.checks->judgeDrive(drive);
    const QString mountPoint = v.mount.mountPoint.isEmpty() ? drive : v.mount.mountPoint;
    const EjectResult r = c.fs().ejectVolume(mountPoint);
    switch (r.state) {
    case EjectResult::State::Ejected:
        c.f.create.buttEject.setEnabled(false);
        c.dialogs().message(QStringLiteral("The CF card at %1 was unmounted.  It can be removed now.").arg(mountPoint),
                            MsgIcon::Information);
        break;
    case EjectResult::State::NoService:
        c.dialogs().message(QStringLiteral("The CF card at %1 can be removed once it is unmounted (for example with \"umount %1\").")
                                .arg(mountPoint),
                            MsgIcon::Information);
        break;
    case EjectResult::State::Failed:
        c.dialogs().message(QStringLiteral("The CF card at %1 could not be ejected: %2").arg(mountPoint, r.error),
                            MsgIcon::Exclamation);
        break;
    }
}
