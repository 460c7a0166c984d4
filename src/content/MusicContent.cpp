#include "content/MusicContent.h"
#include "model/RecordKinds.h"

#include "content/MediaFile.h"
#include "content/Mp3Info.h"
#include "content/UniqueName.h"
#include "form/Core.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <utility>

using namespace records;

namespace {

bool isMusicItem(const CardRecord& r) { return r.kind.toText() == kMusic; }
bool isLiveGps(const CardRecord& g) { return g.kind.toText() != kEmpty; }
}

MusicContent::MusicContent(Core& core) : core_(core) {
    MusicControls& m = core_.f.music;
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
    core_.p.lstMuList.onClick = [this] { lstMuList_Click(); };
    core_.p.onMuTrackClick = [this] { lstMuTrack_Click(); };
}

void MusicContent::ensureTrackLists() {
    // One track list per slot of muListNames.
    while (core_.p.muTrackCount() < int(core_.p.muListNames.size())) core_.p.createMuTrack();
    if (!core_.p.hasMuTrack(core_.p.curMuList)) core_.p.curMuList = 0;
}

ListBox& MusicContent::shownTracks() {
    ensureTrackLists();
    return core_.p.lstMuTrack(core_.p.curMuList);
}

QString MusicContent::shownListName() {
    if (core_.p.lstMuList.listIndex() >= 0) return core_.p.lstMuList.selectedText();
    const auto k = size_t(core_.p.curMuList);
    return k < core_.p.muListNames.size() ? core_.p.muListNames[k] : QString();
}

// ---- Adding ----

QString MusicContent::addMusicList(const QString& name) {
    MusicControls& m = core_.f.music;
    Project& p = core_.p;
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
    ensureTrackLists();  // creates lstMuTrack(k + 1), hidden
    m.txtNewMuList.setText(QString());
    // The selection finds the new list at slot k without searching every slot.
    addedSlot_ = int(k);
    p.lstMuList.setListIndex(p.lstMuList.count() - 1);
    addedSlot_ = -1;
    return added;
}

QString MusicContent::addTrack(const QString& list, const QString& name) {
    MusicControls& m = core_.f.music;
    if (list != shownListName()) {
        const int row = core_.p.lstMuList.indexOf(list);
        if (row < 0) return {};
        core_.p.lstMuList.setListIndex(row);
    }
    m.txtNewMuTrack.setText(name);
    core_.p.changed = true;
    ListBox& tracks = shownTracks();
    trackNamer_.unique(m.txtNewMuTrack.text(), tracks, [&](const QString& n) { m.txtNewMuTrack.setText(n); });
    const QString added = m.txtNewMuTrack.text();
    tracks.addItem(added);
    core_.p.lastTrackName = CardValue(added);
    m.txtNewMuTrack.setText(QString());
    m.buttAddMuTrack.setEnabled(false);
    return added;
}

void MusicContent::buttAddMuList_Click() { addMusicList(core_.f.music.txtNewMuList.text()); }

void MusicContent::buttAddMuTrack_Click() { addTrack(shownListName(), core_.f.music.txtNewMuTrack.text()); }

// ---- Renaming ----

void MusicContent::buttEditMuList_Click() {
    Project& p = core_.p;
    const int k = p.lstMuList.listIndex();
    if (k < 0) return;  // no row to rename
    p.changed = true;
    const QString answer = core_.dialogs().inputBox(QStringLiteral("Enter new name of Music List:"), QString(), p.lstMuList.text(k));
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
    Project& p = core_.p;
    ListBox& tracks = shownTracks();
    const int k = tracks.listIndex();
    if (k < 0) return;  // no row to rename
    p.changed = true;
    const QString answer = core_.dialogs().inputBox(QStringLiteral("Enter new text for Music Track:"), QString(), tracks.text(k));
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
    Project& p = core_.p;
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
    MusicControls& m = core_.f.music;
    Project& p = core_.p;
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
    ListBox& lists = core_.p.lstMuList;
    const int a = lists.listIndex();
    if (a <= 0) { core_.dialogs().beep(); return; }
    const QString ta = lists.text(a), tb = lists.text(a - 1);
    lists.setItemText(a, tb);
    lists.setItemText(a - 1, ta);
    core_.p.changed = true;  // the player's order, which Save writes
    lists.setListIndex(a - 1);
}

void MusicContent::imgMuListDn_Click() {
    ListBox& lists = core_.p.lstMuList;
    const int a = lists.listIndex();
    if (a < 0 || a >= lists.count() - 1) { core_.dialogs().beep(); return; }
    const QString ta = lists.text(a), tb = lists.text(a + 1);
    lists.setItemText(a, tb);
    lists.setItemText(a + 1, ta);
    core_.p.changed = true;  // the player's order, which Save writes
    lists.setListIndex(a + 1);
}

void MusicContent::moveTrack(int step) {
    ListBox& tracks = shownTracks();
    const int a = tracks.listIndex();
    const int b = a + step;
    if (a < 0 || b < 0 || b >= tracks.count()) {
        core_.dialogs().beep();
        return;
    }
    // The item goes along with its row when its neighbouring slot holds the neighbouring
    // track's item, so that the table keeps the play order where it can (the files are
    // numbered in table order). Save writes each list's items in the order of its rows
    // whatever the table order. An item in the first or last slot has no neighbour on the
    // far side; then only the rows change places.
    auto& items = core_.p.mediaItems;
    const QString list = shownListName();
    const QString track = tracks.text(a);
    const QString file = core_.f.music.txtMuFile.text();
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
    core_.p.changed = true;  // the play order, which Save writes
    tracks.setListIndex(b);
}

void MusicContent::imgMuTrackUp_Click() { moveTrack(-1); }
void MusicContent::imgMuTrackDn_Click() { moveTrack(+1); }

// ---- Selection ----

void MusicContent::lstMuList_Click() {
    MusicControls& m = core_.f.music;
    Project& p = core_.p;
    ensureTrackLists();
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
    core_.mp3->showMusicTrack();
}

int MusicContent::slotOf(const QString& name) const {
    const auto& names = core_.p.muListNames;
    for (size_t k = names.size() - 1; k-- > 0;)
        if (names[k] == name) return int(k);
    return -1;
}

void MusicContent::syncBrowse() {
    core_.f.music.buttAddMuFile.setEnabled(core_.p.lstMuList.listIndex() >= 0 && shownTracks().listIndex() >= 0);
}

void MusicContent::clearShownTrack() {
    MusicControls& m = core_.f.music;
    const bool wasChanged = core_.p.changed;
    m.txtMuFile.setText(QString());
    core_.p.changed = wasChanged;
    m.lblMuFileSize.setCaption(QStringLiteral("0 MB"));
    m.lblMP3tagTitle.setCaption(QString());
    m.lblMP3tagArtist.setCaption(QString());
    m.lblMP3tagAlbum.setCaption(QString());
    syncBrowse();
}

void MusicContent::lstMuTrack_Click() {
    MusicControls& m = core_.f.music;
    if (core_.p.lstMuList.listIndex() >= 0) {
        m.buttDelMuTrack.setEnabled(true);
        m.buttEditMuTrack.setEnabled(true);
        syncBrowse();
        core_.mp3->showMusicTrack();
    } else {
        m.buttAddMuFile.setEnabled(false);
        m.txtMuFile.setText(QString());
    }
}

// ---- The file of the selected track ----

void MusicContent::buttAddMuFile_Click() {
    MusicControls& m = core_.f.music;
    core_.p.changed = true;
    ListBox& tracks = shownTracks();
    // A file needs a selected track of a selected list; otherwise the item would
    // belong to no track.
    if (tracks.listIndex() < 0 || core_.p.lstMuList.listIndex() < 0) return;
    const std::optional<QString> chosen = mediafile::choose(core_.dialogs());
    if (!chosen) return;
    if (!mediafile::acceptMp3(core_.dialogs(), core_.pf.tags, *chosen)) return;
    mediafile::assign(core_.p.mediaItems, !m.txtMuFile.text().isEmpty(), kMusic,
                      tracks.selectedText(), core_.p.lstMuList.selectedText(), *chosen);
    core_.mp3->showMusicTrack();
}

// ---- Entry boxes ----

void MusicContent::txtNewMuList_Change() {
    MusicControls& m = core_.f.music;
    core_.p.changed = true;
    const bool any = !m.txtNewMuList.text().isEmpty();
    m.buttAddMuList.setEnabled(any);
    m.buttAddMuList.setDefault(any);
    m.buttEditMuList.setEnabled(false);
    m.buttDelMuList.setEnabled(false);
    core_.p.lstMuList.setListIndex(-1);
    syncBrowse();
}

void MusicContent::txtNewMuTrack_Change() {
    MusicControls& m = core_.f.music;
    core_.p.changed = true;
    m.buttAddMuTrack.setEnabled(true);
    m.buttAddMuTrack.setDefault(true);
}

// The box shows the file of the selected track; showing it is no edit, so only a text that
// differs from that item's file marks the project.
void MusicContent::txtMuFile_Change() {
    const QString list = core_.p.lstMuList.selectedText();
    const QString track = shownTracks().selectedText();
    QString held;
    for (const CardRecord& item : core_.p.mediaItems) {
        if (item.kind.toText() == kMusic && item.name == track && item.group == list) {
            held = item.value.toText();
            break;
        }
    }
    if (core_.f.music.txtMuFile.text() != held) core_.p.changed = true;
}
