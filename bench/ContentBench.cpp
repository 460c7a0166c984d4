// Speed of the card totals and of filling a track list, headless, on real files.
#include "model/Cp1252.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "BenchCore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using Bench = BenchCore<>;

// refreshCardTotals over 3,600 items whose files exist in a temporary folder.
void BM_RefreshCardTotals(benchmark::State& state) {
    const int items = int(state.range(0));
    QTemporaryDir dir;
    Bench b;
    for (int i = 0; i < items; ++i) {
        const QString path = dir.filePath(QStringLiteral("%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.resize(1000 + i);
        CardRecord r;
        r.kind = CardValue(i % 2 ? "music" : "speech");
        r.name = CardValue(QStringLiteral("Item %1").arg(i));
        r.group = CardValue("G");
        r.value = CardValue(path);
        b.core.p.mediaItems.push_back(r);
    }
    for (auto _ : state) {
        b.core.mp3->refreshCardTotals();
        benchmark::DoNotOptimize(b.core.p.totalBytes);
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_RefreshCardTotals)->Arg(3600)->Unit(benchmark::kMillisecond);

// 2,000 tracks added to one list through "Add", as Open and the imports do.
void BM_AddTracks(benchmark::State& state) {
    const int tracks = int(state.range(0));
    const int distinct = int(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<Bench>();
        MusicControls& m = b->core.f.music;
        m.txtNewMuList.setText(QStringLiteral("Imported"));
        b->core.music->buttAddMuList_Click();
        state.ResumeTiming();
        for (int i = 0; i < tracks; ++i) {
            m.txtNewMuTrack.setText(QStringLiteral("Track %1").arg(i % distinct));
            b->core.music->buttAddMuTrack_Click();
        }
        benchmark::DoNotOptimize(b->core.p.lstMuTrack(b->core.p.curMuList).count());
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
}
// Second argument: how many distinct names the tracks have. 2,000 is the usual Open or
// import; 100 names repeat 20 times each (every repeat is numbered); with one name the
// numbering passes 99, after which each further clash makes the name one character longer.
// 10,000 of one name: a Mozart playlist, every name cut to "Wolfgang Amadeus", many times over.
BENCHMARK(BM_AddTracks)->Args({2000, 2000})->Args({2000, 100})->Args({2000, 1})->Args({10000, 1})->Unit(benchmark::kMillisecond);

// The MPEG check and the tags of a 200 MB file of zeros named .mp3 (no frame, no tag):
// only the start and the end of the file are read.
void BM_TagsOfALargeFileWithoutFrames(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zeros.mp3"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.resize(200LL * 1000 * 1000);
    }
    TagLibReader reader{cp1252::decode};
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.probe(path).kind);
        benchmark::DoNotOptimize(reader.read(path));
    }
}
BENCHMARK(BM_TagsOfALargeFileWithoutFrames)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
