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
    // The filler GPS slot, the power-up assignment and the I/O record.
    gpsTriggers[0].kind = CardValue(kEmpty);
    powerUp.kind = CardValue(kEmpty);
    powerUp.group = CardValue("");
    ioRecord.kind = CardValue("");
    // Only the triggers' assignments go; their names, groups and tags stay.
    for (auto& t : triggers) t.value = CardValue(kEmpty);
    // The music lists and their track lists; one track list stays.
    lstMuList.clear();
    for (auto& l : muTracks_) l->clear();
    if (muTracks_.size() > 1) {
        muTracks_.resize(1);
        if (onMuTracksChanged) onMuTracksChanged(-1);
    }
    // Speech titles and languages.
    lstSpTitles.clear();
    lstLangs.clear();
    // The card, its totals and the music list in view.
    cfDrive = CardValue("");
    totalBytes = CardValue("");
    filesCopied = CardValue("");
    curMuList = 0;
    // The trigger page's lists.
    lstTrigLeft.clear();
    lstTrigRight.clear();
    // The record tables back to their one filler slot; this leaves gpsTriggers(0).kind
    // empty again. The items keep their room for the project read next.
    mediaItems.assign(1, CardRecord());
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
