#include "cardcreate/CardErase.h"

#include "cardcreate/CardCopy.h"
#include "cardcreate/CardErrors.h"
#include "model/CardFileNames.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <utility>

using namespace cardfiles;

void CardErase::clearCard(FileSystem& fs, const CardRoot& card, const StageSet& setStage) {
    setStage(card_stage::ListCard);
    const FsListing l = fs.listCardRoot(card);
    if (!l.ok) CardCopy::raise(FsStatus::failure(l.error, l.code), card.path());
    setStage(card_stage::DeleteFiles);
    for (const QString& f : l.files)
        if (const FsStatus s = fs.deleteCardFile(card, f); !s) CardCopy::raise(s, card.pathOf(f));
    setStage(card_stage::DeleteFolders);
    for (const QString& f : l.folders)
        if (const auto d = fs.deleteCardFolder(card, f); !d.status) CardCopy::raise(d.status, d.failed);
}

void CardErase::clearSettings(FileSystem& fs, const CardRoot& card, bool chime, const StageSet& setStage) {
    // A folder in the place of a file this run writes would stop it halfway: it is found
    // while the card's settings are still whole.
    const std::pair<int, QString> written[] = {{card_stage::CopySettings, kSettings},   {card_stage::CopyFirmware, kFirmware},
                                               {card_stage::CopyCalibration, kCalibration}, {card_stage::CopyConfig, kConfig},
                                               {card_stage::CopyChime, kChime},          {card_stage::CopyCardFile, kCardFile}};
    setStage(card_stage::ListCard);
    const FsListing l = fs.listCardRoot(card);
    if (!l.ok) CardCopy::raise(FsStatus::failure(l.error, l.code), card.path());
    for (const auto& [stage, name] : written)
        if (l.folders.contains(name) && (chime || name != kChime)) {
            setStage(stage);
            CardCopy::raise(FsStatus::fromErrno(EISDIR), card.pathOf(name));
        }
    const std::pair<int, QString> files[] = {{card_stage::DeleteSettings, kSettings},
                                             {card_stage::DeleteFirmware, kFirmware},
                                             {card_stage::DeleteCalibration, kCalibration}};
    for (const auto& [stage, name] : files) {
        setStage(stage);
        if (!fs.cardFileExists(card, name)) continue;
        if (const FsStatus s = fs.deleteCardFile(card, name); !s) CardCopy::raise(s, card.pathOf(name));
    }
}
