// The card totals on a project at the card's limits (255 music lists of 16 tracks, 4,080
// files in 255 folders): the recount alone and a track selection on the Music page (which
// shows the track and recounts), asking every file each time (no watcher) and asking only
// what the folder watcher reports changed. BM_AfterOneChange rewrites one file before
// every count.
#include "BenchCore.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "platform/InotifyFolderWatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kLists = 255;
constexpr int kTracks = 16;

struct TotalsBench {
    explicit TotalsBench(bool watched) {
        if (watched) watcher = std::make_unique<InotifyFolderWatcher>();
        core = std::make_unique<Core>(Platform{dialogs, fs, tags, nullptr, QString(), watcher.get()});
        core->p.resetToStartup();
        core->p.firmwareVersion = QStringLiteral("3.04");
        for (int l = 0; l < kLists; ++l) {
            const QString list = core->music->addMusicList(QStringLiteral("List %1").arg(l));
            const QString folder = dir.filePath(QStringLiteral("album%1").arg(l, 3, 10, QLatin1Char('0')));
            QDir().mkpath(folder);
            for (int t = 0; t < kTracks; ++t) {
                const QString track = core->music->addTrack(list, QStringLiteral("Track %1").arg(t));
                const QString path = folder + QStringLiteral("/%1.mp3").arg(t, 2, 10, QLatin1Char('0'));
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write(QByteArray(4000 + l + t, '\0'));
                CardRecord r;
                r.kind = CardValue("music");
                r.name = CardValue(track);
                r.group = CardValue(list);
                r.value = CardValue(path);
                core->p.mediaItems.push_back(r);
            }
        }
        // Files as a project finds them: older than the few seconds in which a further
        // change could still carry the same change time (their readability is then kept).
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        core->mp3->refreshCardTotals();
    }
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    PosixFileSystem fs;
    NoTags tags;
    std::unique_ptr<FolderWatcher> watcher;
    std::unique_ptr<Core> core;
};

void report(benchmark::State& state, const TotalsBench& b) {
    state.counters["files"] = double(kLists * kTracks);
    state.SetLabel(b.watcher ? "watched" : "every file asked");
}

void BM_RefreshCardTotals(benchmark::State& state) {
    TotalsBench b(state.range(0) != 0);
    for (auto _ : state) {
        b.core->mp3->refreshCardTotals();
        benchmark::DoNotOptimize(b.core->p.totalBytes);
    }
    report(state, b);
}
BENCHMARK(BM_RefreshCardTotals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Clicks the tracks of the shown list in turn: showMusicTrack, then the totals.
void BM_SelectTrack(benchmark::State& state) {
    TotalsBench b(state.range(0) != 0);
    ListBox& tracks = b.core->p.lstMuTrack(b.core->p.curMuList);
    int row = 0;
    for (auto _ : state) {
        tracks.setListIndex(row);
        row = (row + 1) % kTracks;
        benchmark::DoNotOptimize(b.core->p.totalBytes);
    }
    report(state, b);
}
BENCHMARK(BM_SelectTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One file grows between two counts: the watched count asks that file again.
void BM_AfterOneChange(benchmark::State& state) {
    TotalsBench b(state.range(0) != 0);
    const QString path = b.dir.filePath(QStringLiteral("album100/07.mp3"));
    for (auto _ : state) {
        state.PauseTiming();
        {
            QFile f(path);
            f.open(QIODevice::Append);
            f.write("x", 1);
        }
        state.ResumeTiming();
        b.core->mp3->refreshCardTotals();
    }
    if (b.core->p.totalBytes.toText().toLongLong() <= 0) state.SkipWithError("no total");
    report(state, b);
}
BENCHMARK(BM_AfterOneChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
