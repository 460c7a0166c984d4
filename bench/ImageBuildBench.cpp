// Speed of the card settings image build (numbering, layout, tmp.bin and tmp.hex) on
// projects opened from card files, headless. Beside the time, each run reports the time
// per MP3 file: a build that grows with the files keeps it flat from 1,024 to 4,080 files.
#include "BenchCore.h"
#include "ForgedCardFiles.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLanguagesOrTracks = 16;

// files / 16 speech titles in 16 languages, or files / 16 music lists of 16 tracks; every
// item's MP3 file exists. The card's limit of files fits the image as speech only: a track
// entry takes 18 bytes, so some 1,700 tracks fill the 32,766 bytes of the image.
void runBuild(benchmark::State& state, bool speech) {
    const int files = int(state.range(0));
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("mp3")));
    forged::Shape s;
    if (speech) {
        s.speechTitles = files / kLanguagesOrTracks;
        s.languages = kLanguagesOrTracks;
    } else {
        s.musicLists = files / kLanguagesOrTracks;
        s.tracksPerList = kLanguagesOrTracks;
    }
    s.pathOf = [&](int i) {
        const QString path = dir.filePath(QStringLiteral("mp3/%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
        forged::writeFile(path, QByteArray(1000 + i % 7, '\0'));
        return path;
    };
    const QString card = dir.filePath(QStringLiteral("card.crd3"));
    forged::writeFile(card, forged::cardFile(s));

    BenchCore<> b;
    b.core.p.workDir = dir.filePath(QStringLiteral("work"));
    const auto opened = b.core.cardFile->openPath(card);
    if (!opened.ok || opened.damaged) state.SkipWithError("open failed");
    for (auto _ : state) {
        CardImageBuilder builder = b.core.imageBuilder();
        try {
            builder.buildCardImage();
        } catch (const CardCreationError& e) {
            state.SkipWithError(e.messageText().toUtf8().constData());
            break;
        }
    }
    const int numbered = b.core.p.filesCopied.toInt();
    state.counters["files"] = numbered;
    state.counters["perFile"] = benchmark::Counter(numbered, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ImageBuildSpeech(benchmark::State& state) { runBuild(state, true); }
BENCHMARK(BM_ImageBuildSpeech)->Arg(1024)->Arg(2048)->Arg(4080)->Unit(benchmark::kMillisecond);

void BM_ImageBuildMusic(benchmark::State& state) { runBuild(state, false); }
BENCHMARK(BM_ImageBuildMusic)->Arg(320)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

}
BENCHMARK_MAIN();
