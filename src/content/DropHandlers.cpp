#include "content/DropHandlers.h"
#include "model/RecordKinds.h"

#include "content/MediaFile.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "content/PlaylistReader.h"
#include "content/SpeechContent.h"
#include "form/Core.h"
#include "form/DesktopActions.h"
#include "platform/Dialogs.h"
#include "platform/TagReader.h"

#include <QFileInfo>

using namespace records;

DropHandlers::DropHandlers(Core& core) : core_(core) {}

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
    if (const auto tags = core_.pf.tags.read(path)) name = Mp3Info::pickTag(tags->first.title, tags->second.title);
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
    core_.desktop->whenIdle([this, paths] { addTracks(paths); });
}

void DropHandlers::addTracks(const QStringList& paths) {
    Project& p = core_.p;
    if (paths.isEmpty()) return;
    if (p.lstMuList.listIndex() < 0) {
        core_.dialogs().message(noListMessage(), MsgIcon::Exclamation);
        return;
    }
    const QString list = p.lstMuList.selectedText();
    QStringList skipped;
    int added = 0;
    // The track shown and the totals are brought up to date once, at the end.
    core_.mp3->beginBatch();
    for (const QString& path : paths) {
        if (!core_.pf.tags.probe(path).isMpeg()) {
            skipped << path;
            continue;
        }
        const QString track = core_.music->addTrack(list, trackNameOf(path));
        mediafile::assign(p.mediaItems, false, kMusic, track, list, path);
        ++added;
    }
    if (added > 0) {
        // The last track added is selected and shown, as after a folder import.
        ListBox& tracks = core_.music->shownTracks();
        tracks.setListIndex(tracks.count() - 1);
    }
    core_.mp3->endBatch();
    if (!skipped.isEmpty()) core_.dialogs().message(mediafile::skippedFilesMessage(skipped), MsgIcon::Exclamation);
}

// ---- The speech file ------------------------------------------------------------------------

void DropHandlers::txtSpeechFile_OLEDragDrop(const QStringList& paths) {
    core_.desktop->whenIdle([this, paths] { assignSpeechFile(paths); });
}

void DropHandlers::assignSpeechFile(const QStringList& paths) {
    SpeechControls& s = core_.f.speech;
    if (paths.isEmpty()) return;
    // Browse is possible only with a title and a language selected.
    if (!s.buttAddSpFile.enabled() || core_.p.lstSpTitles.listIndex() < 0 || core_.p.lstLangs.listIndex() < 0) {
        core_.dialogs().message(noSpeechPairMessage(), MsgIcon::Exclamation);
        return;
    }
    if (paths.size() > 1) {
        core_.dialogs().message(oneSpeechFileMessage(), MsgIcon::Exclamation);
        return;
    }
    const QString& path = paths.first();
    if (!core_.pf.tags.probe(path).isMpeg()) {
        core_.dialogs().message(mediafile::skippedFilesMessage({path}), MsgIcon::Exclamation);
        return;
    }
    core_.p.changed = true;
    mediafile::assign(core_.p.mediaItems, !s.txtSpeechFile.text().isEmpty(), kSpeech,
                      core_.p.lstSpTitles.selectedText(), core_.p.lstLangs.selectedText(), path);
    core_.speech->showSpeechFile();
}
