#include "triggers/AttributeWriter.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "triggers/CurrentSelection.h"
#include "triggers/TriggerControls.h"

using namespace records;

namespace {
int16_t flag(bool on) { return on ? int16_t(-1) : int16_t(0); }
}

AttributeWriter::AttributeWriter(Project& project, TriggerControls& controls, const CurrentSelection& selection)
    : p(project), t(controls), sel(selection) {
    t.buttPlayLoudVolume.onClick = [this] { setLoudVolume(true); };
    t.buttPlayNormVolume.onClick = [this] { setLoudVolume(false); };
    t.buttCancelOnInt.onClick = [this] { setCancelOnInt(true); };
    t.buttResumeOnInt.onClick = [this] { setCancelOnInt(false); };
    t.chkEndlessLoop.onClick = [this] { chkEndlessLoop_Click(); };
}

void AttributeWriter::forSelectedItems(const std::function<void(CardRecord&)>& write) {
    if (showing_) return;
    const QString L = sel.L();
    if (sel.musicMode()) {
        const QString R = sel.R();
        for (CardRecord& item : p.mediaItems)
            if (isMusic(item) && item.group == L && item.name == R) write(item);
    } else {
        for (CardRecord& item : p.mediaItems)
            if (isSpeech(item) && item.name == L) write(item);
    }
}

// Showing an item selects its options, which writes them back: only a value that changes is
// an edit that marks the project.
void AttributeWriter::setLoudVolume(bool loud) {
    forSelectedItems([this, loud](CardRecord& item) {
        if (item.loudVolume == flag(loud)) return;
        item.loudVolume = flag(loud);
        p.changed = true;
    });
}

void AttributeWriter::setCancelOnInt(bool cancel) {
    forSelectedItems([this, cancel](CardRecord& item) {
        if (item.cancelOnInt == flag(cancel)) return;
        item.cancelOnInt = flag(cancel);
        p.changed = true;
    });
}

void AttributeWriter::chkEndlessLoop_Click() {
    if (!sel.musicMode()) return;  // endless loop is an attribute of tracks only
    const bool on = t.chkEndlessLoop.checked();
    // Showing a track sets the box from its item: only a value that changes is an edit.
    forSelectedItems([this, on](CardRecord& item) {
        if (item.endlessLoop == flag(on)) return;
        item.endlessLoop = flag(on);
        p.changed = true;
    });
}

const CardRecord* AttributeWriter::firstItem() const {
    const QString L = sel.L();
    const QString R = sel.R();
    for (const CardRecord& item : p.mediaItems) {
        if (sel.musicMode() ? (isMusic(item) && item.group == L && item.name == R)
                            : (isSpeech(item) && item.name == L))
            return &item;
    }
    return nullptr;
}

void AttributeWriter::showVolumeAndInterrupt(const CardRecord& item) {
    // Copied first: selecting an option writes into the items.
    const bool loud = item.loudVolume != 0;
    const bool cancel = item.cancelOnInt != 0;
    showing_ = true;
    (loud ? t.buttPlayLoudVolume : t.buttPlayNormVolume).setSelected(true);
    (cancel ? t.buttCancelOnInt : t.buttResumeOnInt).setSelected(true);
    showing_ = false;
}

void AttributeWriter::showSpeechTitle() {
    if (const CardRecord* item = firstItem()) showVolumeAndInterrupt(*item);
}

void AttributeWriter::showTrack() {
    const CardRecord* item = firstItem();
    if (!item) return;
    const bool endless = item->endlessLoop != 0;
    showVolumeAndInterrupt(*item);
    showing_ = true;
    t.chkEndlessLoop.setChecked(endless);
    showing_ = false;
}
