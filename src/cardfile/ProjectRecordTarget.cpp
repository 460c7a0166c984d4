#include "cardfile/ProjectRecordTarget.h"

#include "model/CardSettings.h"
#include "model/Project.h"

ProjectRecordTarget::ProjectRecordTarget(Project& project, CardSettings& settings)
    : project_(project), settings_(settings) {}

QString ProjectRecordTarget::addMusicList(const QString& name) {
    Project& p = project_;
    const size_t k = p.muListNames.size() - 1;
    const QString added = listNamer_.unique(name, p.lstMuList);
    p.lstMuList.addItem(added);
    p.muListNames[k] = added;
    p.muListNames.emplace_back();
    // One track list per slot of muListNames, the spare last slot included.
    while (p.muTrackCount() < int(p.muListNames.size())) p.createMuTrack();
    // The new list is the one selected, its track list the one shown.
    addedSlot_ = int(k);
    p.curMuList = int16_t(k);
    p.lstMuList.setListIndex(p.lstMuList.count() - 1);
    p.changed = true;
    return added;
}

void ProjectRecordTarget::addTrack(const QString& list, const QString& name) {
    Project& p = project_;
    // Open adds each track to the list it added last; a list not there gets nothing.
    if (addedSlot_ < 0 || size_t(addedSlot_) + 1 >= p.muListNames.size() || p.muListNames[size_t(addedSlot_)] != list)
        return;
    ListBox& tracks = p.lstMuTrack(addedSlot_);
    const QString added = trackNamer_.unique(name, tracks);
    tracks.addItem(added);
    p.lastTrackName = CardValue(added);
    p.changed = true;
}

void ProjectRecordTarget::setSetupText(SetupText which, const QString& text) {
    switch (which) {
    case SetupText::CardTitle1: settings_.cardTitle1 = text; break;
    case SetupText::CardTitle2: settings_.cardTitle2 = text; break;
    case SetupText::ChimeFile: settings_.chimeFile = text; break;
    }
}

void ProjectRecordTarget::setSetupOption(SetupOption which, bool selected) {
    CardSettings& s = settings_;
    // The two groups of option buttons: how often the chime plays, and which one.
    bool* const repeat[] = {&s.chimeAlways, &s.chimeOnce};
    bool* const source[] = {&s.playExtChime, &s.playIntChime, &s.disableChime};
    bool* option = nullptr;
    switch (which) {
    case SetupOption::ChimeAlways: option = &s.chimeAlways; break;
    case SetupOption::ChimeOnce: option = &s.chimeOnce; break;
    case SetupOption::PlayExtChime: option = &s.playExtChime; break;
    case SetupOption::PlayIntChime: option = &s.playIntChime; break;
    case SetupOption::DisableChime: option = &s.disableChime; break;
    }
    if (selected) {
        const bool inRepeat = option == repeat[0] || option == repeat[1];
        if (inRepeat)
            for (bool* o : repeat) *o = false;
        else
            for (bool* o : source) *o = false;
    }
    *option = selected;
}

void ProjectRecordTarget::setDisplayText(int i, const QString& text) { settings_.displayTexts[size_t(i)] = text; }

void ProjectRecordTarget::setJogMode(bool on) { settings_.jogMode = on; }
