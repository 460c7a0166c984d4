#include "content/Mp3Info.h"
#include "model/RecordKinds.h"

#include "content/MusicControls.h"
#include "content/MusicLists.h"
#include "content/UniqueName.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/TagReader.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <algorithm>

using namespace records;

Mp3Info::Mp3Info(Project& project, MusicControls& controls, const Mp3InfoLabels& labels, Dialogs& dialogs,
                 FileSystem& fs, TagReader& tags, FolderWatcher* watcher, TagReader* playTimes)
    : project_(project), controls_(controls), labels_(labels), dialogs_(dialogs), fs_(fs), tags_(tags),
      sizes_(fs, watcher), wake_(std::make_unique<QObject>()),
      reader_(playTimes ? std::make_unique<PlayTimeReader>(*playTimes, [this] {
          // On the reader's thread: the readings are taken on the main thread, when its event
          // loop runs (without one, at the next count or settlePlayTimes).
          if (QCoreApplication::instance())
              QMetaObject::invokeMethod(wake_.get(), [this] { takePlayTimes(); }, Qt::QueuedConnection);
      }) : nullptr),
      times_(reader_.get()) {}

Mp3Info::~Mp3Info() = default;

QString Mp3Info::pickTag(const QString& first, const QString& second) {
    return first.trimmed().isEmpty() ? second : first;
}

void Mp3Info::beginBatch() { ++batchDepth_; }

void Mp3Info::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (trackAsked_) {
        trackAsked_ = false;
        ++batchDepth_;  // its own recount is the one below
        showMusicTrackNow();
        --batchDepth_;
    }
    refreshCardTotals();
}

void Mp3Info::showMusicTrack() {
    if (inBatch()) {
        trackAsked_ = true;
        return;
    }
    showMusicTrackNow();
}

void Mp3Info::showMusicTrackNow() {
    // Showing a track is no edit, although the file box passes through "" on its way.
    struct KeepMark { bool& mark; const bool was; ~KeepMark() { mark = was; } } keep{project_.changed, project_.changed};
    MusicControls& m = controls_;
    const ListBox& tracks = musiclists::shownTracks(project_);
    const QString track = tracks.selectedText();
    const QString list = project_.lstMuList.selectedText();
    const std::vector<CardRecord>& items = project_.mediaItems;
    const auto found = std::find_if(items.begin(), items.end(), [&](const CardRecord& item) {
        return item.group == list && item.name == track && item.kind == kMusic;
    });
    // Any item before the track's empties the file box on the way.
    if (found != items.begin()) {
        m.txtMuFile.setText(QString());
        m.lblMuFileSize.setCaption(QStringLiteral("0.0 MB"));
    }
    if (found != items.end()) {
        const QString path = found->value.toText();
        m.txtMuFile.setText(path);
        const FsSize size = fs_.fileSize(path);
        if (!size.ok()) {
            dialogs_.message(size.error + QStringLiteral("\r\n") + path, MsgIcon::Exclamation);
            refreshCardTotals();
            return;
        }
        m.lblMuFileSize.setCaption(sizeText(*size.bytes));
    }
    const QString path = m.txtMuFile.text();
    if (path.isEmpty() && tracks.listIndex() < 0) {
        // The labels of the track shown before must not stand beside an empty file box.
        showNoTrack();
    } else if (!path.isEmpty()) {
        const Result<Mp3Tags> tags = tags_.read(path);
        if (!tags) {
            dialogs_.message(tags.why + QStringLiteral("\r\n") + path, MsgIcon::Exclamation);
            refreshCardTotals();
            return;
        }
        m.lblMP3tagTitle.setCaption(pickTag(tags->first.title, tags->second.title));
        m.lblMP3tagArtist.setCaption(pickTag(tags->first.artist, tags->second.artist));
        m.lblMP3tagAlbum.setCaption(pickTag(tags->first.album, tags->second.album));
    }
    refreshCardTotals();
}

void Mp3Info::showNoTrack() {
    MusicControls& m = controls_;
    const bool wasChanged = project_.changed;
    m.txtMuFile.setText(QString());
    project_.changed = wasChanged;
    m.lblMuFileSize.setCaption(QStringLiteral("0 MB"));
    m.lblMP3tagTitle.setCaption(QString());
    m.lblMP3tagArtist.setCaption(QString());
    m.lblMP3tagAlbum.setCaption(QString());
}

QString Mp3Info::statusLine(int64_t totalBytes, int64_t tracks, const QString& firmwareVersion) {
    return QStringLiteral("Total card size: ") + megabytesText(totalBytes) +
           QStringLiteral(" MB        Total number of Tracks: ") + QString::number(tracks) +
           QStringLiteral("                 ZEV300 firmware version: ") + firmwareVersion;
}

void Mp3Info::refreshCardTotals() {
    if (inBatch()) return;  // endBatch recounts
    if (reader_) times_.take(reader_->take());
    Project& p = project_;
    int64_t total = 0;
    int64_t count = 0;
    unreadable_ = 0;
    p.missingFile = false;
    // What each file gives at this moment, asked of the disk where it may have changed; the
    // times of files new or changed are read after, in the background.
    sizes_.beginCount();
    times_.beginCount();
    if (sizes_.manyToAsk(p.mediaItems.size())) {
        std::vector<QString> paths;
        paths.reserve(p.mediaItems.size());
        for (const CardRecord& item : p.mediaItems)
            if (const QString kind = item.kind.toText(); kind == kMusic || kind == kSpeech) paths.push_back(item.value.toText());
        sizes_.askAll(paths);
    }
    for (const CardRecord& item : p.mediaItems) {
        if (!(item.kind == kMusic || item.kind == kSpeech)) {
            times_.pass();
            continue;
        }
        const QString path = item.value.toText();
        const CountedFile* status = nullptr;
        const FsSize size = sizes_.size(path, status);
        if (size.ok()) {
            total += *size.bytes;
            times_.count(path, *status);
        } else {
            p.missingFile = true;
            ++unreadable_;
            times_.pass();
        }
        ++count;
    }
    sizes_.endCount();
    times_.endCount();
    p.totalBytes = CardValue(QString::number(total));
    p.trackCount = CardValue(QString::number(count));
    labels_.statusBar.setCaption(statusLine(total, count, p.firmwareVersion));
    showAllPlayTimes();
}

void Mp3Info::showPlayTimes() {
    if (!reader_) return;
    controls_.lblMuPlayTime.setCaption(playTimeText(times_.known(controls_.txtMuFile.text())));
    labels_.speechPlayTime.setCaption(playTimeText(times_.known(labels_.speechFile.text())));
}

void Mp3Info::showAllPlayTimes() {
    if (!reader_) return;
    const PlayTimeCache::Totals& t = times_.totals();
    labels_.cardPlayTime.setCaption(totalPlayTimeText(t.ms, t.untimed + unreadable_, t.reading));
    showPlayTimes();
}

void Mp3Info::takePlayTimes() {
    if (!reader_) return;
    // While a batch runs its end shows what is known then.
    if (times_.take(reader_->take()) && !inBatch()) showAllPlayTimes();
}

void Mp3Info::settlePlayTimes() {
    if (!reader_) return;
    bool changed = false;
    // A reading of a file changed meanwhile asks for it again.
    while (reader_->busy()) changed = times_.take(reader_->takeAll()) || changed;
    if (changed && !inBatch()) showAllPlayTimes();
}

QString Mp3Info::playTimeText(std::optional<int64_t> ms) {
    if (!ms) return {};
    const int64_t seconds = (std::max<int64_t>(*ms, 0) + 500) / 1000;
    const int64_t hours = seconds / 3600;
    const QString mmss = QStringLiteral("%1:%2").arg(seconds / 60 % 60, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + mmss : mmss;
}

QString Mp3Info::totalPlayTimeText(int64_t ms, int64_t untimed, int64_t reading) {
    const QString unknown = untimed == 1 ? QStringLiteral("1 track of unknown length")
                                         : QStringLiteral("%1 tracks of unknown length").arg(untimed);
    QString known;
    if (untimed == 0) known = playTimeText(ms);
    else if (ms == 0) known = unknown;
    else known = playTimeText(ms) + QStringLiteral(" + ") + unknown;
    if (reading == 0) return known;
    const QString still = reading == 1 ? QStringLiteral("still reading 1 file")
                                       : QStringLiteral("still reading %1 files").arg(reading);
    // Until a first time is known the sum says nothing yet.
    if (ms == 0 && untimed == 0) return still;
    return known + QStringLiteral(" (") + still + QLatin1Char(')');
}
