#include "cardcreate/FirmwareUpdate.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCopy.h"
#include "cardcreate/CardErrors.h"
#include "cardcreate/CreateCardControls.h"
#include "cardimage/CardCreationError.h"
#include "model/CardFileNames.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <cerrno>

namespace {
using cardfiles::kFirmware;
}

FirmwareUpdate::FirmwareUpdate(Project& project, CreateCardControls& controls, Dialogs& dialogs, FileSystem& fs,
                               CardChecks& checks)
    : project_(project), controls_(controls), dialogs_(dialogs), fs_(fs), checks_(checks) {
    controls_.buttUpdateFirmware.onClick = [this] { buttUpdateFirmware_Click(); };
}

FirmwareUpdate::Relation FirmwareUpdate::compareVersions(const QString& card, const QString& program) {
    const int cmp = card.compare(program, Qt::CaseSensitive);
    return cmp == 0 ? Relation::Same : cmp > 0 ? Relation::Newer : Relation::Older;
}

void FirmwareUpdate::checkProgramFirmware() {
    project_.errorStage = CardValue::integer(card_stage::Firmware);
    const QString source = joinPath(project_.firmwareDir, kFirmware);
    if (!fs_.fileExists(source))
        CardCopy::raise(card_error::FirmwareMissing, QStringLiteral("Cannot find firmware file ") + source + QLatin1Char('.'));
    if (const FsStatus s = fs_.checkCardSource(source, nullptr); !s) CardCopy::raise(s, source);
}

void FirmwareUpdate::install(const CardRoot& root, const CardVolume& v) {
    CardCopy copy(fs_, root, [this] { dialogs_.processEvents(); });
    // The read-back after the sync carries the stage of the copy.
    copy.stageChanged = [this](int stage) { project_.errorStage = CardValue::integer(int16_t(stage)); };
    project_.errorStage = CardValue::integer(card_stage::CopyFirmware);
    try {
        copy.copy(joinPath(project_.firmwareDir, kFirmware), kFirmware, card_stage::CopyFirmware);
        project_.errorStage = CardValue::integer(card_stage::SyncCard);
        copy.sync();
    } catch (const CardCreationError&) {
        // A card pulled meanwhile is reported as such.
        bool gone = false;
        if (const QString why = checks_.cardChangedSince(root, v, &gone); gone) cardRemoved(why);
        throw;
    }
    project_.errorStage = CardValue::integer(card_stage::CardCheckAfter);
    if (const QString why = checks_.cardChangedSince(root, v); !why.isEmpty()) cardRemoved(why);
}

void FirmwareUpdate::cardRemoved(const QString& why) {
    CardCopy::raise(card_error::CardNotReady, QStringLiteral("The CF card was removed while it was written: ") + why);
}

bool FirmwareUpdate::buttUpdateFirmware_Click() {
    try {
        // The drive is followed to its folder once and judged there; the card's firmware is
        // read and replaced in that folder opened once, never through a link on the card.
        const QString drive = project_.cfDrive.toText();
        project_.errorStage = CardValue::integer(card_stage::DriveCheck);
        if (drive.isEmpty()) CardCopy::raise(card_error::CardNotReady, QStringLiteral("No CF card drive is selected."));
        CardRoot root;
        const CardVolume v = checks_.openCard(fs_.resolveCardDrive(drive), root);
        // A card without a firmware file of its own was never made by this program.
        QString line;
        const FsStatus read = fs_.readCardFirstLine(root, kFirmware, line);
        if (!read && (read.code == ENOENT || read.code == EINVAL)) {
            dialogs_.message(QStringLiteral("Card does not have a valid ZEV300 format."), MsgIcon::Critical);
            return false;
        }
        // Without the program's own firmware there is nothing to offer.
        checkProgramFirmware();
        project_.errorStage = CardValue::integer(card_stage::ReadCardFirmware);
        if (!read) CardCopy::raise(read, root.pathOf(kFirmware));
        const QString cardVersion = versionOfLine(line);
        const QString& ours = project_.firmwareVersion;
        const Relation rel = compareVersions(cardVersion, ours);
        if (rel == Relation::Same) {
            dialogs_.message(QStringLiteral("Your card already contains ZEV300 firmware version ") + cardVersion +
                                 QStringLiteral(".  No update has been done."),
                             MsgIcon::Information);
            return true;
        }
        // A downgrade and an update each ask first.
        const MsgAnswer a = rel == Relation::Newer
            ? dialogs_.message(QStringLiteral("Your card  contains ZEV300 firmware version ") + cardVersion +
                                   QStringLiteral(" but Loadwise is about to install version ") + ours +
                                   QStringLiteral(".  Do you really want to downgrade?"),
                               MsgIcon::Question, MsgButtons::YesNo)
            : dialogs_.message(QStringLiteral("Do you want to update your card from ZEV300 firmware version ") +
                                   cardVersion + QStringLiteral(" to version ") + ours + QLatin1Char('?'),
                               MsgIcon::Information, MsgButtons::YesNo);
        if (a == MsgAnswer::No) return false;
        dialogs_.setBusy(true);
        install(root, v);
        dialogs_.setBusy(false);
        controls_.buttEject.setEnabled(true);
        dialogs_.message(QStringLiteral("Card successfully updated."), MsgIcon::Information);
        return true;
    } catch (const CardCreationError& e) {
        dialogs_.setBusy(false);
        dialogs_.message(e.messageText(), MsgIcon::Exclamation, MsgButtons::Ok,
                         CardCreationError::title(project_.errorStage.toInt()));
        dialogs_.message(QStringLiteral("Card has NOT been updated"), MsgIcon::Information);
        return false;
    }
}
