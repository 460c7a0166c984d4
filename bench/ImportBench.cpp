// Speed of the playlist reader and of whole playlist and folder imports, headless.
#include "content/FolderImport.h"
#include "content/PlaylistImport.h"
#include "content/PlaylistReader.h"
#include "form/Core.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TagReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

class NoTags : public TagReader {
public:
    Result<Mp3Tags> read(const QString&) override { return Mp3Tags{}; }
    Mp3Probe probe(const QString&) override { return {Mp3Probe::Kind::Mpeg, {}}; }
    Mp3Reading readAndProbe(const QString&) override { return {Mp3Tags{}, {Mp3Probe::Kind::Mpeg, {}}}; }
};

struct Bench {
    ScriptedDialogs dialogs;
    PosixFileSystem fs;
    NoTags tags;
    Core core{Platform{dialogs, fs, tags, nullptr, QString()}};
    Bench() { core.p.resetToStartup(); }
};

// An extended M3U of n tracks with relative paths, as players write it.
QByteArray extM3u(int n) {
    QByteArray b = "#EXTM3U\r\n";
    for (int i = 0; i < n; ++i)
        b += "#EXTINF:215,Artist " + QByteArray::number(i) + " - Title\r\n../Music/Album " +
             QByteArray::number(i / 12) + "/" + QByteArray::number(i) + " Track.mp3\r\n";
    return b;
}

void BM_ReadExtM3u(benchmark::State& state) {
    const QByteArray bytes = extM3u(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(playlist::read(bytes, QStringLiteral("/home/op/Lists")));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadExtM3u)->Arg(4000);

// A whole import: the list, every track through the add operations, and the final selection.
// Track names repeat (each four times), so names are made unique as the list grows.
void BM_ImportPlaylist(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Big.m3u"));
    QByteArray b = "#EXTM3U\n";
    for (int i = 0; i < state.range(0); ++i) b += "#EXTINF:1,Title " + QByteArray::number(i % 500) + "\n" + QByteArray::number(i) + ".mp3\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(b);
    f.close();
    for (auto _ : state) {
        state.PauseTiming();
        Bench bench;
        state.ResumeTiming();
        bench.core.playlistImport->importFile(path);
    }
}
BENCHMARK(BM_ImportPlaylist)->Arg(2000)->Unit(benchmark::kMillisecond);

// A Mozart playlist: every title cut to 16 characters is "Wolfgang Amadeus", so each track
// after the first is numbered, past 99 with a name one character longer each time.
// "tracks" counts the tracks the import added.
void BM_ImportOneNameRepeated(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mozart.m3u"));
    QByteArray b = "#EXTM3U\n";
    for (int i = 0; i < state.range(0); ++i)
        b += "#EXTINF:300,Wolfgang Amadeus Mozart - Symphony " + QByteArray::number(i) + "\n" + QByteArray::number(i) + ".mp3\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(b);
    f.close();
    int tracks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        state.ResumeTiming();
        bench->core.playlistImport->importFile(path);
        state.PauseTiming();
        tracks = int(bench->core.p.mediaItems.size()) - 1;
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["tracks"] = tracks;
}
BENCHMARK(BM_ImportOneNameRepeated)->Arg(10000)->Unit(benchmark::kMillisecond);

// Natural order of a large folder listing.
void BM_NaturalOrder(benchmark::State& state) {
    QStringList names;
    for (int i = 0; i < state.range(0); ++i) names << QStringLiteral("%1 Track %2.mp3").arg(i % 97).arg(i);
    for (auto _ : state) benchmark::DoNotOptimize(FolderImport::mp3Names(names));
}
BENCHMARK(BM_NaturalOrder)->Arg(4000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
