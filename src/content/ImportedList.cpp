#include "content/ImportedList.h"

#include "content/MediaFile.h"
#include "content/MusicContent.h"
#include "content/MusicControls.h"
#include "content/PlaylistReader.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "platform/TagReader.h"

ImportedList::ImportedList(MusicImportParts& parts, const QString& name) : x_(parts) {
    x_.m.txtNewMuList.setText(playlist::cutName(name));
    x_.music.buttAddMuList_Click();
    list_ = x_.p.lstMuList.selectedText();
}

QString ImportedList::tagTitle(const QString& path) {
    QString error;
    const std::optional<Mp3Tags> tags = x_.tags.read(path, &error);
    if (!tags) return {};
    return tags->first.title.isEmpty() ? tags->second.title : tags->first.title;
}

bool ImportedList::addTrack(const QString& trackName, const QString& path, QString* why) {
    if (!playlist::hasDriveLetter(path) && !x_.tags.probe(path).isMpeg()) {
        skipped_ << path;
        return true;
    }
    if (++repeats_[trackName] > MaxNameRepeats) {
        *why = QStringLiteral("the track name \"%1\" was given more than %2 times").arg(trackName, QString::number(MaxNameRepeats));
        return false;
    }
    x_.m.txtNewMuTrack.setText(trackName);
    x_.music.buttAddMuTrack_Click();
    mediafile::assign(x_.p.mediaItems, false, records::kMusic, x_.p.lastTrackName.toText(), list_, path);
    return true;
}

void ImportedList::selectLastRows(MusicImportParts& x) {
    x.p.lstMuList.setListIndex(x.p.lstMuList.count() - 1);
    ListBox& tracks = x.music.shownTracks();
    if (tracks.count() > 0) tracks.setListIndex(tracks.count() - 1);
}

void ImportedList::reportSkipped() {
    if (!skipped_.isEmpty()) x_.dialogs.message(mediafile::skippedFilesMessage(skipped_), MsgIcon::Exclamation);
}

ImportWork::ImportWork(Dialogs& dialogs, int total) : dialogs_(dialogs), total_(total) {
    // Busy first: nothing from outside (a handed-over file) may run in the repaint.
    dialogs_.setBusy(true);
    dialogs_.progress(0, total_);
    dialogs_.processEvents();
}

void ImportWork::fileDone() {
    ++done_;
    if (done_ % RepaintEvery != 0 && done_ != total_) return;
    dialogs_.progress(done_, total_);
    dialogs_.processEvents();
}

void ImportWork::message(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) {
    if (busy_) dialogs_.setBusy(false);
    dialogs_.message(text, icon, buttons, title);
    if (busy_) dialogs_.setBusy(true);
}

void ImportWork::end() {
    if (!busy_) return;
    busy_ = false;
    dialogs_.setBusy(false);
}
