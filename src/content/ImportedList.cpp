#include "content/ImportedList.h"

#include "content/MediaFile.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "content/PlaylistReader.h"
#include "model/Cp1252.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "platform/TagReader.h"

ImportedList::ImportedList(MusicImportParts& parts, const QString& name) : x_(parts) {
    x_.mp3.beginBatch();
    list_ = x_.music.addMusicList(playlist::cardName(name));
    noteUnshowable(list_);
}

ImportedList::~ImportedList() {
    if (batch_) x_.mp3.endBatch();
}

namespace {

// The track name tags give: the title of the first tag set, then the second's; a title of
// blanks only is none. Tags that could not be read give the file name.
QString nameFrom(const Result<Mp3Tags>& tags, const QString& fileName) {
    QString title;
    if (tags) title = Mp3Info::pickTag(tags->first.title, tags->second.title);
    return playlist::cardName(title.trimmed().isEmpty() ? fileName : title);
}

}

QString ImportedList::trackName(const QString& path, const QString& fileName) {
    return nameFrom(x_.tags.read(path), fileName);
}

void ImportedList::addTrack(const QString& trackName, const QString& path, const QString& shown) {
    const bool elsewhere = playlist::hasDriveLetter(path);
    add(trackName, path, shown, elsewhere || x_.tags.probe(path).isMpeg(), elsewhere);
}

void ImportedList::addFile(const QString& path, const QString& fileName) {
    if (playlist::hasDriveLetter(path)) {
        addTrack(trackName(path, fileName), path);
        return;
    }
    const Mp3Reading file = x_.tags.readAndProbe(path);
    add(nameFrom(file.tags, fileName), path, path, file.probe.isMpeg(), false);
}

void ImportedList::add(const QString& trackName, const QString& path, const QString& shown, bool mpeg, bool elsewhere) {
    if (!mpeg) {
        skipped_ << shown;
        return;
    }
    const QString added = x_.music.addTrack(list_, playlist::cardName(trackName));
    mediafile::assign(x_.p.mediaItems, false, records::kMusic, added, list_, path);
    if (elsewhere) elsewhere_ << shown;
    noteUnshowable(added);
}

void ImportedList::noteUnshowable(const QString& name) {
    if (!cp1252::canShow(name)) unshowable_ << name;
}

void ImportedList::selectLastRows(MusicImportParts& x) {
    x.p.lstMuList.setListIndex(x.p.lstMuList.count() - 1);
    ListBox& tracks = x.music.shownTracks();
    if (tracks.count() > 0) tracks.setListIndex(tracks.count() - 1);
}

void ImportedList::end(bool selectLast) {
    if (selectLast) selectLastRows(x_);
    if (batch_) {
        batch_ = false;
        x_.mp3.endBatch();
    }
}

void ImportedList::report() {
    if (const QString text = endMessage(); !text.isEmpty()) x_.dialogs.message(text, MsgIcon::Exclamation);
}

QString ImportedList::endMessage() const {
    const QString crlf = QStringLiteral("\r\n");
    QStringList parts;
    if (!skipped_.isEmpty()) parts << mediafile::skippedFilesMessage(skipped_);
    if (!elsewhere_.isEmpty())
        parts << QStringLiteral("These tracks were added, but their files are not on this computer (a path with a drive "
                                "letter names a file of another computer):") + crlf + elsewhere_.join(crlf);
    if (!unshowable_.isEmpty())
        parts << QStringLiteral("These names hold characters the card cannot show; the player shows \"?\" for each of "
                                "them:") + crlf + unshowable_.join(crlf);
    return parts.join(crlf + crlf);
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
