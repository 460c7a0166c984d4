#include "cardcreate/FirmwareUpdate.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCopy.h"
#include "cardcreate/CardErrors.h"
#include "cardimage/CardCreationError.h"
#include "model/CardFileNames.h"
#include "form/Core.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <cerrno>

namespace {
using cardfiles::kFirmware;
}

FirmwareUpdate::FirmwareUpdate(Core& core) : core_(core) {
    core_.f.create.buttUpdateFirmware.onClick = [this] { buttUpdateFirmware_Click(); };
}

FirmwareUpdate::Relation FirmwareUpdate::compareVersions(const QString& card, const QString& program) {
    const int cmp = card.compare(program, Qt::CaseSensitive);
    return cmp == 0 ? Relation::Same : cmp > 0 ? Relation::Newer : Relation::Older;
}

void FirmwareUpdate::checkProgramFirmware() {
    core_.p.errorStage = CardValue::integer(card_stage::Firmware);
    const QString source = joinPath(core_.p.firmwareDir, kFirmware);
    if (!core_.fs().fileExists(source))
        CardCopy::raise(card_error::FirmwareMissing, QStringLiteral("Cannot find firmware file ") + source + QLatin1Char('.'));
    if (const FsStatus s = core_.fs().checkCardSource(source, nullptr); !s) CardCopy::raise(s, source);
}

void FirmwareUpdate::install(const CardRoot& root, const CardVolume& v) {
    CardCopy copy(core_.fs(), root, [this] { core_.dialogs().processEvents(); });
    core_.p.errorStage = CardValue::integer(card_stage::CopyFirmware);
    try {
        copy.copy(joinPath(core_.p.firmwareDir, kFirmware), kFirmware);
        core_.p.errorStage = CardValue::integer(card_stage::SyncCard);
        copy.sync();
    } catch (const CardCreationError&) {
        // A card pulled meanwhile is reported as such.
        bool gone = false;
        if (const QString why = core_.checks->cardChangedSince(root, v, &gone); gone) cardRemoved(why);
        throw;
    }
    core_.p.errorStage = CardValue::integer(card_stage::CardCheckAfter);
    if (const QString why = core_.checks->cardChangedSince(root, v); !why.isEmpty()) cardRemoved(why);
}

void FirmwareUpdate::cardRemoved(const QString& why) {
    CardCopy::raise(card_error::CardNotReady, QStringLiteral("The CF card was removed while it was written: ") + why);
}

bool FirmwareUpdate::buttUpdateFirmware_Click() {
    try {
        // The drive is followed to its folder once and judged there; the card's firmware is
        // read and replaced in that folder opened once, never through a link on the card.
        const QString drive = core_.p.cfDrive.toText();
        core_.p.errorStage = CardValue::integer(card_stage::DriveCheck);
        if (drive.isEmpty()) CardCopy::raise(card_error::CardNotReady, QStringLiteral("No CF card drive is selected."));
        CardRoot root;
        const CardVolume v = core_.checks->openCard(core_.fs().resolveCardDrive(drive), root);
        // A card without a firmware file of its own was never made by this program.
        QString line;
        const FsStatus read = core_.fs().readCardFirstLine(root, kFirmware, line);
        if (!read && (read.code == ENOENT || read.code == EINVAL)) {
            core_.dialogs().message(QStringLiteral("Card does not have a valid ZEV300 format."), MsgIcon::Critical);
            return false;
        }
        // Without the program's own firmware there is nothing to offer.
        checkProgramFirmware();
        core_.p.errorStage = CardValue::integer(card_stage::ReadCardFirmware);
        if (!read) CardCopy::raise(read, root.pathOf(kFirmware));
        const QString cardVersion = versionOfLine(line);
        const QString& ours = core_.p.firmwareVersion;
        const Relation rel = compareVersions(cardVersion, ours);
        if (rel == Relation::Same) {
            core_.dialogs().message(QStringLiteral("Your card already contains ZEV300 firmware version ") + cardVersion +
                                    QStringLiteral(".  No update has been done."),
                                MsgIcon::Information);
            return true;
        }
        // A downgrade and an update each ask first.
        const MsgAnswer a = rel == Relation::Newer
            ? core_.dialogs().message(QStringLiteral("Your card  contains ZEV300 firmware version ") + cardVersion +
                                      QStringLiteral(" but Loadwise is about to install version ") + ours +
                                      QStringLiteral(".  Do you really want to downgrade?"),
                                  MsgIcon::Question, MsgButtons::YesNo)
            : core_.dialogs().message(QStringLiteral("Do you want to update your card from ZEV300 firmware version ") +
                                      cardVersion + QStringLiteral(" to version ") + ours + QLatin1Char('?'),
                                  MsgIcon::Information, MsgButtons::YesNo);
        if (a == MsgAnswer::No) return false;
        core_.dialogs().setBusy(true);
        install(root, v);
        core_.dialogs().setBusy(false);
        core_.f.create.buttEject.setEnabled(true);
        core_.dialogs().message(QStringLiteral("Card successfully updated."), MsgIcon::Information);
        return true;
    } catch (const CardCreationError& e) {
        core_.dialogs().setBusy(false);
        core_.dialogs().message(e.messageText(), MsgIcon::Exclamation, MsgButtons::Ok,
                            CardCreationError::title(core_.p.errorStage.toInt()));
        core_.dialogs().message(QStringLiteral("Card has NOT been updated"), MsgIcon::Information);
        return false;
    }
}
