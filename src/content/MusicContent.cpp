#include "content/MusicContent.h"
#include "model/RecordKinds.h"

#include "content/MediaFile.h"
#include "content/Mp3Info.h"
#include "content/MusicControls.h"
#include "content/MusicLists.h"
#include "content/UniqueName.h"
#include "model/Project.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <utility>

using namespace records;

namespace {

bool isMusicItem(const CardRecord& r) { return r.kind.toText() == kMusic; }
bool isLiveGps(const CardRecord& g) { return g.kind.toText() != kEmpty; }
}

MusicContent::MusicContent(Project& project, MusicControls& controls, Dialogs& dialogs, TagReader& tags, Mp3Info& mp3)
    : project_(project), controls_(controls), dialogs_(dialogs), tags_(tags), mp3_(mp3) {
    MusicControls& m = controls_;
    m.buttAddMuList.onClick = [this] { buttAddMuList_Click(); };
    m.buttAddMuTrack.onClick = [this] { buttAddMuTrack_Click(); };
    m.buttEditMuList.onClick = [this] { buttEditMuList_Click(); };
    m.buttEditMuTrack.onClick = [this] { buttEditMuTrack_Click(); };
    m.buttDelMuList.onClick = [this] { buttDelMuList_Click(); };
    m.buttDelMuTrack.onClick = [this] { buttDelMuTrack_Click(); };
    m.imgMuListUp.onClick = [this] { imgMuListUp_Click(); };
    m.imgMuListDn.onClick = [this] { imgMuListDn_Click(); };
    m.imgMuTrackUp.onClick = [this] { imgMuTrackUp_Click(); };
    m.imgMuTrackDn.onClick = [this] { imgMuTrackDn_Click(); };
    m.buttAddMuFile.onClick = [this] { buttAddMuFile_Click(); };
    m.txtNewMuList.onChange = [this] { txtNewMuList_Change(); };
    m.txtNewMuTrack.onChange = [this] { txtNewMuTrack_Change(); };
    m.txtMuFile.onChange = [this] { txtMuFile_Change(); };
    project_.lstMuList.onClick = [this] { lstMuList_Click(); };
    project_.onMuTrackClick = [this] { lstMuTrack_Click(); };
}

ListBox& MusicContent::shownTracks() { return musiclists::shownTracks(project_); }

QString MusicContent::shownListName() {
    if (project_.lstMuList.listIndex() >= 0) return project_.lstMuList.selectedText();
    const auto k = size_t(project_.curMuList);
    return k < project_.muListNames.size() ? project_.muListNames[k] : QString();
}

// ---- Adding ----

QString MusicContent::addMusicList(const QString& name) {
    MusicControls& m = controls_;
    Project& p = project_;
    m.txtNewMuList.setText(name);
    p.changed = true;
    const size_t k = p.muListNames.size() - 1;
    // The box shows the name the list gets, until it is emptied.
    listNamer_.unique(m.txtNewMuList.text(), p.lstMuList, [&](const QString& n) { m.txtNewMuList.setText(n); });
    const QString added = m.txtNewMuList.text();
    p.lstMuList.addItem(added);
    m.buttAddMuList.setEnabled(false);
    p.muListNames[k] = added;
    p.muListNames.emplace_back();
    musiclists::ensureTrackLists(p);  // creates lstMuTrack(k + 1), hidden
    m.txtNewMuList.setText(QString());
    // The selection finds the new list at slot k without searching every slot.
    addedSlot_ = int(k);
    p.lstMuList.setListIndex(p.lstMuList.count() - 1);
    addedSlot_ = -1;
    return added;
}

QString MusicContent::addTrack(const QString& list, const QString& name) {
    MusicControls& m = controls_;
    if (list != shownListName()) {
        const int row = project_.lstMuList.indexOf(list);
        if (row < 0) return {};
        project_.lstMuList.setListIndex(row);
    }
    m.txtNewMuTrack.setText(name);
    project_.changed = true;
    ListBox& tracks = shownTracks();
    trackNamer_.unique(m.txtNewMuTrack.text(), tracks, [&](const QString& n) { m.txtNewMuTrack.setText(n); });
    const QString added = m.txtNewMuTrack.text();
    tracks.addItem(added);
    project_.lastTrackName = CardValue(added);
    m.txtNewMuTrack.setText(QString());
    m.buttAddMuTrack.setEnabled(false);
    return added;
}

void MusicContent::buttAddMuList_Click() { addMusicList(controls_.txtNewMuList.text()); }

void MusicContent::buttAddMuTrack_Click() {
    addTrack(shownListName(), controls_.txtNewMuTrack.text());
    // The operator adds one track, most often to give it its file next: the new row is
    // selected as a click on it selects it.
    ListBox& tracks = shownTracks();
    if (tracks.count() > 0) tracks.setListIndex(tracks.count() - 1);
}

// ---- Renaming ----

void MusicContent::buttEditMuList_Click() {
    Project& p = project_;
    const int k = p.lstMuList.listIndex();
    if (k < 0) return;  // no row to rename
    p.changed = true;
    const QString answer = dialogs_.inputBox(QStringLiteral("Enter new name of Music List:"), QString(), p.lstMuList.text(k));
    if (answer.isEmpty()) return;  // cancelled
    const QString name = listNamer_.unique(answer, p.lstMuList);
    if (name.isEmpty()) return;
    const QString old = p.lstMuList.text(k);
    const CardValue renamed(name);
    for (CardRecord& r : p.mediaItems)
        if (isMusicItem(r) && r.group == old) r.group = renamed;
    // The spare last slot keeps "" for the next list, whatever the old name was.
    for (size_t i = 0; i + 1 < p.muListNames.size(); ++i)
        if (p.muListNames[i] == old) p.muListNames[i] = name;
    for (CardRecord& t : p.triggers)
        if (t.value == kMusic && t.group == old) t.group = renamed;
    for (CardRecord& g : p.gpsTriggers)
        if (isLiveGps(g) && g.group == old) g.group = renamed;
    if (p.powerUp.kind == kMusic && p.powerUp.group == old) p.powerUp.group = renamed;
    p.lstMuList.removeItem(k);
    p.lstMuList.insertItem(k, name);
    syncBrowse();  // no list is selected now
}

void MusicContent::buttEditMuTrack_Click() {
    Project& p = project_;
    ListBox& tracks = shownTracks();
    const int k = tracks.listIndex();
    if (k < 0) return;  // no row to rename
    p.changed = true;
    const QString answer = dialogs_.inputBox(QStringLiteral("Enter new text for Music Track:"), QString(), tracks.text(k));
    if (answer.isEmpty()) return;  // cancelled
    const QString name = trackNamer_.unique(answer, tracks);
    if (name.isEmpty()) return;
    const QString list = shownListName();
    const QString old = tracks.text(k);
    const CardValue renamed(name);
    for (CardRecord& r : p.mediaItems)
        if (isMusicItem(r) && r.group == list && r.name == old) r.name = renamed;
    for (CardRecord& t : p.triggers)
        if (t.value == kMusic && t.group == list && t.name == old) t.name = renamed;
    for (CardRecord& g : p.gpsTriggers)
        if (isLiveGps(g) && g.group == list && g.name == old) g.name = renamed;
    if (p.powerUp.kind == kMusic && p.powerUp.group == list && p.powerUp.name == old) p.powerUp.name = renamed;
    tracks.removeItem(k);
    tracks.insertItem(k, name);
    tracks.setListIndex(k);
}

// ---- Removing ----

void MusicContent::buttDelMuList_Click() {
    Project& p = project_;
    p.changed = true;
    const int k = p.lstMuList.listIndex();
    if (k < 0) return;
    const QString list = p.lstMuList.text(k);
    const CardValue empty(kEmpty);
    for (CardRecord& r : p.mediaItems)
        if (isMusicItem(r) && r.group == list) r.kind = empty;
    for (QString& n : p.muListNames)
        if (n == list) n.clear();
    for (CardRecord& t : p.triggers)
        if (t.value == kMusic && t.group == list) t.value = empty;
    for (CardRecord& g : p.gpsTriggers)
        if (isLiveGps(g) && g.group == list) g.kind = empty;
    if (p.powerUp.kind == kMusic && p.powerUp.group == list) p.powerUp.kind = empty;
    p.lstMuList.removeItem(k);
    if (p.lstMuList.count() > 0) p.lstMuList.setListIndex(std::min(k, p.lstMuList.count() - 1));
    else lstMuList_Click();
}

void MusicContent::buttDelMuTrack_Click() {
    MusicControls& m = controls_;
    Project& p = project_;
    p.changed = true;
    ListBox& tracks = shownTracks();
    const int k = tracks.listIndex();
    if (k >= 0) {
        const QString list = shownListName();
        const QString track = tracks.text(k);
        const CardValue empty(kEmpty);
        for (CardRecord& r : p.mediaItems)
            if (isMusicItem(r) && r.group == list && r.name == track) r.kind = empty;
        for (CardRecord& t : p.triggers)
            if (t.value == kMusic && t.group == list && t.name == track) t.value = empty;
        for (CardRecord& g : p.gpsTriggers)
            if (isLiveGps(g) && g.group == list && g.name == track) g.kind = empty;
        if (p.powerUp.kind == kMusic && p.powerUp.group == list && p.powerUp.name == track) p.powerUp.kind = empty;
        tracks.removeItem(k);
        if (tracks.count() > 0) tracks.setListIndex(std::min(k, tracks.count() - 1));
    }
    if (tracks.count() == 0) {
        m.buttDelMuTrack.setEnabled(false);
        m.buttEditMuTrack.setEnabled(false);
        m.buttAddMuFile.setEnabled(false);
        m.txtMuFile.setText(QString());
    }
}

// ---- Moving ----

void MusicContent::imgMuListUp_Click() {
    ListBox& lists = project_.lstMuList;
    const int a = lists.listIndex();
    if (a <= 0) { dialogs_.beep(); return; }
    const QString ta = lists.text(a), tb = lists.text(a - 1);
    lists.setItemText(a, tb);
    lists.setItemText(a - 1, ta);
    project_.changed = true;  // the player's order, which Save writes
    lists.setListIndex(a - 1);
}

void MusicContent::imgMuListDn_Click() {
    ListBox& lists = project_.lstMuList;
    const int a = lists.listIndex();
    if (a < 0 || a >= lists.count() - 1) { dialogs_.beep(); return; }
    const QString ta = lists.text(a), tb = lists.text(a + 1);
    lists.setItemText(a, tb);
    lists.setItemText(a + 1, ta);
    project_.changed = true;  // the player's order, which Save writes
    lists.setListIndex(a + 1);
}

void MusicContent::moveTrack(int step) {
    ListBox& tracks = shownTracks();
    const int a = tracks.listIndex();
    const int b = a + step;
    if (a < 0 || b < 0 || b >= tracks.count()) {
        dialogs_.beep();
        return;
    }
    // The item goes along with its row when its neighbouring slot holds the neighbouring
    // track's item, so that the table keeps the play order where it can (the files are
    // numbered in table order). Save writes each list's items in the order of its rows
    // whatever the table order. An item in the first or last slot has no neighbour on the
    // far side; then only the rows change places.
    auto& items = project_.mediaItems;
    const QString list = shownListName();
    const QString track = tracks.text(a);
    const QString file = controls_.txtMuFile.text();
    for (size_t i = 0; i < items.size(); ++i) {
        const CardRecord& r = items[i];
        if (isMusicItem(r) && r.name == track && r.group == list && r.value == file) {
            const long j = long(i) + step;
            if (j >= 0 && j < long(items.size())) std::swap(items[i], items[size_t(j)]);
            break;
        }
    }
    const QString tb = tracks.text(b);
    tracks.setItemText(a, tb);
    tracks.setItemText(b, track);
    project_.changed = true;  // the play order, which Save writes
    tracks.setListIndex(b);
}

void MusicContent::imgMuTrackUp_Click() { moveTrack(-1); }
void MusicContent::imgMuTrackDn_Click() { moveTrack(+1); }

// ---- Selection ----

void MusicContent::lstMuList_Click() {
    MusicControls& m = controls_;
    Project& p = project_;
    musiclists::ensureTrackLists(p);
    m.buttDelMuList.setEnabled(true);
    m.buttEditMuList.setEnabled(true);
    p.lstMuTrack(p.curMuList).setVisible(false);
    const QString selected = p.lstMuList.selectedText();
    // The spare slot is no list: a list named "" must not take its track list, or the
    // next list added would show this list's tracks as its own.
    const int k = addedSlot_ >= 0 && size_t(addedSlot_) < p.muListNames.size() && p.muListNames[size_t(addedSlot_)] == selected
                      ? addedSlot_ : slotOf(selected);
    if (k >= 0) p.curMuList = int16_t(k);
    ListBox& tracks = p.lstMuTrack(p.curMuList);
    if (p.lstMuList.count() == 0) tracks.clear();
    tracks.setVisible(true);
    syncBrowse();
    mp3_.showMusicTrack();
}

int MusicContent::slotOf(const QString& name) const {
    const auto& names = project_.muListNames;
    for (size_t k = names.size() - 1; k-- > 0;)
        if (names[k] == name) return int(k);
    return -1;
}

void MusicContent::syncBrowse() {
    controls_.buttAddMuFile.setEnabled(project_.lstMuList.listIndex() >= 0 && shownTracks().listIndex() >= 0);
}

void MusicContent::clearShownTrack() {
    mp3_.showNoTrack();
    syncBrowse();
}

void MusicContent::lstMuTrack_Click() {
    MusicControls& m = controls_;
    if (project_.lstMuList.listIndex() >= 0) {
        m.buttDelMuTrack.setEnabled(true);
        m.buttEditMuTrack.setEnabled(true);
        syncBrowse();
        mp3_.showMusicTrack();
    } else {
        // A track of no selected list has no file to show, nor the labels of another.
        clearShownTrack();
    }
}

// ---- The file of the selected track ----

void MusicContent::buttAddMuFile_Click() {
    MusicControls& m = controls_;
    project_.changed = true;
    ListBox& tracks = shownTracks();
    // A file needs a selected track of a selected list; otherwise the item would
    // belong to no track.
    if (tracks.listIndex() < 0 || project_.lstMuList.listIndex() < 0) return;
    const std::optional<QString> chosen = mediafile::choose(dialogs_, project_.startDir);
    if (!chosen) return;
    if (!mediafile::acceptMp3(dialogs_, tags_, *chosen)) return;
    mediafile::assign(project_.mediaItems, !m.txtMuFile.text().isEmpty(), kMusic,
                      tracks.selectedText(), project_.lstMuList.selectedText(), *chosen);
    mp3_.showMusicTrack();
}

// ---- Entry boxes ----

void MusicContent::txtNewMuList_Change() {
    MusicControls& m = controls_;
    project_.changed = true;
    const bool any = !m.txtNewMuList.text().isEmpty();
    m.buttAddMuList.setEnabled(any);
    m.buttAddMuList.setDefault(any);
    m.buttEditMuList.setEnabled(false);
    m.buttDelMuList.setEnabled(false);
    project_.lstMuList.setListIndex(-1);
    syncBrowse();
}

void MusicContent::txtNewMuTrack_Change() {
    MusicControls& m = controls_;
    project_.changed = true;
    m.buttAddMuTrack.setEnabled(true);
    m.buttAddMuTrack.setDefault(true);
}

// The box shows the file of the selected track; showing it is no edit, so only a text that
// differs from that item's file marks the project.
void MusicContent::txtMuFile_Change() {
    mp3_.showPlayTimes();
    const QString list = project_.lstMuList.selectedText();
    const QString track = shownTracks().selectedText();
    QString held;
    for (const CardRecord& item : project_.mediaItems) {
        if (item.kind.toText() == kMusic && item.name == track && item.group == list) {
            held = item.value.toText();
            break;
        }
    }
    if (controls_.txtMuFile.text() != held) project_.changed = true;
}
