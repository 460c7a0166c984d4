#include "model/Project.h"
#include "model/RecordKinds.h"

using namespace records;

Project::Project() {
    muListNames.assign(1, QString());
    mediaItems = listRecords = defaultLangs = defaultLangsSaved = oneSlot();
    gpsTriggers = oneSlot();
    createMuTrack().setVisible(true);
}

ListBox& Project::createMuTrack() {
    const int k = int(muTracks_.size());
    auto list = std::make_unique<ListBox>(QStringLiteral("lstMuTrack(%1)").arg(k));
    list->setVisible(false);
    list->onClick = [this] { if (onMuTrackClick) onMuTrackClick(); };
    muTracks_.push_back(std::move(list));
    if (onMuTracksChanged) onMuTracksChanged(k);
    return *muTracks_.back();
}

void Project::clear() {
    // 1.
    gpsTriggers[0].kind = CardValue(kEmpty);
    powerUp.kind = CardValue(kEmpty);
    powerUp.group = CardValue("");
    ioRecord.kind = CardValue("");
    // 2. Names, groups and tags of the triggers stay.
    for (auto& t : triggers) t.value = CardValue(kEmpty);
    // 3.
    lstMuList.clear();
    for (auto& l : muTracks_) l->clear();
    if (muTracks_.size() > 1) {
        muTracks_.resize(1);
        if (onMuTracksChanged) onMuTracksChanged(-1);
    }
    // 4.
    lstSpTitles.clear();
    lstLangs.clear();
    // 5.
    cfDrive = CardValue("");
    totalBytes = CardValue("");
    filesCopied = CardValue("");
    curMuList = 0;
    // 6.
    lstTrigLeft.clear();
    lstTrigRight.clear();
    // 7. This reset leaves gpsTriggers(0).kind empty again.
    mediaItems = oneSlot();
    listRecords = oneSlot();
    defaultLangs = oneSlot();
    muListNames.assign(1, QString());
    defaultLangsSaved = oneSlot();
    gpsTriggers = oneSlot();
}

void Project::resetToStartup() {
    changed = false;
    piValue = 3.1415927f;
    mediaItems = oneSlot();
    listRecords = oneSlot();
    defaultLangs = oneSlot();
    muListNames.assign(1, QString());
    defaultLangsSaved = oneSlot();
    settingsOnly = false;
    powerUp.kind = CardValue(kEmpty);
    powerUp.group = CardValue("");
    ioRecord.kind = CardValue("");
    for (int i = 0; i < TriggerCount; ++i) {
        triggers[size_t(i)].kind = CardValue(kTrigger);
        triggers[size_t(i)].value = CardValue(kEmpty);
        triggers[size_t(i)].setTag(QString::number(i));
    }
    refreshingChecks = false;
    gpsTriggers = oneSlot(CardValue(kEmpty));
}
