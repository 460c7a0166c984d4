#include "content/DropHandlers.h"
#include "model/RecordKinds.h"

#include "content/MediaFile.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "content/PlaylistReader.h"
#include "content/SpeechContent.h"
#include "model/Core.h"
#include "model/DesktopActions.h"
#include "platform/Dialogs.h"
#include "platform/TagReader.h"

#include <QFileInfo>

using namespace records;

DropHandlers::DropHandlers(Core& core) : c(core) {}

QString DropHandlers::noListMessage() {
    return QStringLiteral("Select a music list first; dropped MP3 files become tracks of the selected list.");
}

QString DropHandlers::noSpeechPairMessage() {
    return QStringLiteral("Select a speech title and a language first; a dropped MP3 file becomes the file of that title in that language.");
}

QString DropHandlers::oneSpeechFileMessage() {
    return QStringLiteral("Drop one MP3 file only: a speech title has one file per language.");
}

QString DropHandlers::trackNameOf(const QString& path) {
    QString name;
    QString ignored;
    if (const auto tags = c.pf.tags.read(path, &ignored)) name = Mp3Info::pickTag(tags->first.title, tags->second.title);
    if (name.trimmed().isEmpty()) {
        const QString file = QFileInfo(path).fileName();
        const int dot = int(file.toLower().indexOf(QLatin1String(".mp3")));
        name = dot > 0 ? file.left(dot) : QFileInfo(path).completeBaseName();
        if (name.isEmpty()) name = file;
    }
    return playlist::cardName(name);
}

// ---- Tracks ---------------------------------------------------------------------------------

void DropHandlers::lstMuTrack_OLEDragDrop(const QStringList& paths) {
    c.desktop->whenIdle([this, paths] { addTracks(paths); });
}

void DropHandlers::addTracks(const QStringList& paths) {
    Project& p = c.p;
    if (paths.isEmpty()) return;
    if (p.lstMuList.listIndex() < 0) {
        c.dialogs().message(noListMessage(), MsgIcon::Exclamation);
        return;
    }
    const QString list = p.lstMuList.selectedText();
    QStringList skipped;
    int added = 0;
    // The track shown and the totals are brought up to date once, at the end.
    c.mp3->beginBatch();
    for (const QString& path : paths) {
        if (!c.pf.tags.probe(path).isMpeg()) {
            skipped << path;
            continue;
        }
        const QString track = c.music->addTrack(list, trackNameOf(path));
        mediafile::assign(p.mediaItems, false, kMusic, track, list, path);
        ++added;
    }
    if (added > 0) {
        // The last track added is selected and shown, as after a folder import.
        ListBox& tracks = c.music->shownTracks();
        tracks.setListIndex(tracks.count() - 1);
    }
    c.mp3->endBatch();
    if (!skipped.isEmpty()) c.dialogs().message(mediafile::skippedFilesMessage(skipped), MsgIcon::Exclamation);
}

// ---- The speech file ------------------------------------------------------------------------

void DropHandlers::txtSpeechFile_OLEDragDrop(const QStringList& paths) {
    c.desktop->whenIdle([this, paths] { assignSpeechFile(paths); });
}

void DropHandlers::assignSpeechFile(const QStringList& paths) {
    SpeechControls& s = c.f.speech;
    if (paths.isEmpty()) return;
    // Browse is possible only with a title and a language selected.
    if (!s.buttAddSpFile.enabled() || c.p.lstSpTitles.listIndex() < 0 || c.p.lstLangs.listIndex() < 0) {
        c.dialogs().message(noSpeechPairMessage(), MsgIcon::Exclamation);
        return;
    }
    if (paths.size() > 1) {
        c.dialogs().message(oneSpeechFileMessage(), MsgIcon::Exclamation);
        return;
    }
    const QString& path = paths.first();
    if (!c.pf.tags.probe(path).isMpeg()) {
        c.dialogs().message(mediafile::skippedFilesMessage({path}), MsgIcon::Exclamation);
        return;
    }
    c.p.changed = true;
    mediafile::assign(c.p.mediaItems, !s.txtSpeechFile.text().isEmpty(), kSpeech,
                      c.p.lstSpTitles.selectedText(), c.p.lstLangs.selectedText(), path);
    c.speech->showSpeechFile();
}
