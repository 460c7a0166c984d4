#include "content/DropHandlers.h"
#include "model/RecordKinds.h"

#include "content/MediaFile.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "content/PlaylistReader.h"
#include "content/SpeechContent.h"
#include "content/SpeechControls.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/TagReader.h"

#include <QFileInfo>
#include <utility>

using namespace records;

DropHandlers::DropHandlers(const DropHandlersParts& parts, DropHandlersHooks hooks)
    : project_(parts.project),
      speechControls_(parts.speechControls),
      dialogs_(parts.dialogs),
      tags_(parts.tags),
      music_(parts.music),
      speech_(parts.speech),
      mp3_(parts.mp3),
      hooks_(std::move(hooks)) {}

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
    if (const auto tags = tags_.read(path)) name = Mp3Info::pickTag(tags->first.title, tags->second.title);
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
    hooks_.whenIdle([this, paths] { addTracks(paths); });
}

void DropHandlers::addTracks(const QStringList& paths) {
    Project& p = project_;
    if (paths.isEmpty()) return;
    if (p.lstMuList.listIndex() < 0) {
        dialogs_.message(noListMessage(), MsgIcon::Exclamation);
        return;
    }
    const QString list = p.lstMuList.selectedText();
    QStringList skipped;
    int added = 0;
    // The track shown and the totals are brought up to date once, at the end.
    mp3_.beginBatch();
    for (const QString& path : paths) {
        if (!tags_.probe(path).isMpeg()) {
            skipped << path;
            continue;
        }
        const QString track = music_.addTrack(list, trackNameOf(path));
        mediafile::assign(p.mediaItems, false, kMusic, track, list, path);
        ++added;
    }
    if (added > 0) {
        // The last track added is selected and shown, as after a folder import.
        ListBox& tracks = music_.shownTracks();
        tracks.setListIndex(tracks.count() - 1);
    }
    mp3_.endBatch();
    if (!skipped.isEmpty()) dialogs_.message(mediafile::skippedFilesMessage(skipped), MsgIcon::Exclamation);
}

// ---- The speech file ------------------------------------------------------------------------

void DropHandlers::txtSpeechFile_OLEDragDrop(const QStringList& paths) {
    hooks_.whenIdle([this, paths] { assignSpeechFile(paths); });
}

void DropHandlers::assignSpeechFile(const QStringList& paths) {
    SpeechControls& s = speechControls_;
    if (paths.isEmpty()) return;
    // Browse is possible only with a title and a language selected.
    if (!s.buttAddSpFile.enabled() || project_.lstSpTitles.listIndex() < 0 || project_.lstLangs.listIndex() < 0) {
        dialogs_.message(noSpeechPairMessage(), MsgIcon::Exclamation);
        return;
    }
    if (paths.size() > 1) {
        dialogs_.message(oneSpeechFileMessage(), MsgIcon::Exclamation);
        return;
    }
    const QString& path = paths.first();
    if (!tags_.probe(path).isMpeg()) {
        dialogs_.message(mediafile::skippedFilesMessage({path}), MsgIcon::Exclamation);
        return;
    }
    project_.changed = true;
    mediafile::assign(project_.mediaItems, !s.txtSpeechFile.text().isEmpty(), kSpeech,
                      project_.lstSpTitles.selectedText(), project_.lstLangs.selectedText(), path);
    speech_.showSpeechFile();
}
