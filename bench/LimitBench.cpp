// Speed at the card's limits, headless, on real tagged MP3 files: the operator's actions one
// at a time, Open, the card image, and the folder import against a bare loop of TagLib.
// Times are on the wall clock. Run with --benchmark_repetitions=5 and read the medians: the
// machine may be shared.
#include "LimitActions.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardCreationError.h"
#include "cardimage/CardImageBuilder.h"
#include "content/FolderImport.h"
#include "controls/Controls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

#include <taglib/mpegfile.h>
#include <taglib/tag.h>

namespace {

using namespace limits;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool opened(benchmark::State& state, Session& s, Kind kind) {
    QString error;
    if (s.open(kind, error)) return true;
    state.SkipWithError(error.toStdString().c_str());
    return false;
}

// One action per iteration, by the control itself: the selection of a row, a button's click.
void runAction(benchmark::State& state, const Action& a) {
    auto s = std::make_unique<Session>();
    if (!opened(state, *s, a.kind)) return;
    a.setUp(s->core);
    s->core.settlePlayTimes();  // the times of the project read in the background, before any action is timed
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (a.reopen && i > 0) {
            s = std::make_unique<Session>();
            if (!opened(state, *s, a.kind)) break;
            a.setUp(s->core);
            s->core.settlePlayTimes();
        }
        a.prepare(*s, i);
        const Target t = a.target(s->core, i);
        state.ResumeTiming();
        if (t.list) t.list->setListIndex(t.row);
        else t.button->click();
        ++i;
    }
    if (const QString error = checkTaken(a, s->core, i); !error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
    state.counters["files"] = double(s->core.p.mediaItems.size() - 1);
}

// File > Open of the project, its dialog answered.
void BM_Open(benchmark::State& state, Kind kind) {
    Session s;
    for (auto _ : state)
        if (!opened(state, s, kind)) break;
}
BENCHMARK_CAPTURE(BM_Open, speech, Kind::Speech)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Open, music, Kind::Music)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same in a core just made, which knows none of the project's files yet (their sizes,
// their playing times) and watches no folder: the first Open of a program just started, and
// window_bench's Open in a window just shown.
void BM_OpenInNewCore(benchmark::State& state, Kind kind) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>();
        state.ResumeTiming();
        if (!opened(state, *s, kind)) break;
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_OpenInNewCore, speech, Kind::Speech)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenInNewCore, music, Kind::Music)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole image (numbering, layout, tmp.bin and tmp.hex) of a project of speech titles in
// 16 languages; argument: the files (64, 128 and 255 titles).
void BM_ImageBuild(benchmark::State& state) {
    const QString card = speechCard(int(state.range(0)) / kLanguages);
    if (card.isEmpty()) {
        state.SkipWithError(why().toStdString().c_str());
        return;
    }
    QTemporaryDir work;
    LimitCore b;
    b.core.p.workDir = work.path();
    const auto r = b.core.cardFile->openPath(card);
    if (!r.ok || r.damaged) {
        state.SkipWithError(r.why.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        try {
            b.core.imageBuilder().buildCardImage();
        } catch (const CardCreationError& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["files"] = b.core.p.filesCopied.toInt();
}
BENCHMARK(BM_ImageBuild)->Arg(1024)->Arg(2048)->Arg(4080)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a plain program does with the folder: list it, open each MP3 file once with TagLib
// and read its title and artist (the tags only: no audio properties).
double bareTagLoop(const QString& folder) {
    const Clock::time_point t0 = Clock::now();
    size_t characters = 0;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name)) {
        TagLib::MPEG::File f(QFile::encodeName(folder + u'/' + name).constData(), false);
        if (const TagLib::Tag* tag = f.tag()) characters += tag->title().size() + tag->artist().size();
    }
    benchmark::DoNotOptimize(characters);
    return secondsSince(t0);
}

// Add Folder... of 1,000 tagged MP3 files into a new project, paired in each iteration with
// the bare loop over the same files: ratio is the median of import / loop.
void BM_FolderImportPaired(benchmark::State& state) {
    const QString folder = importFolder();
    if (folder.isEmpty()) {
        state.SkipWithError(why().toStdString().c_str());
        return;
    }
    std::vector<double> imports, loops, ratios;
    int tracks = 0;
    for (auto _ : state) {
        auto b = std::make_unique<LimitCore>();
        const Clock::time_point t0 = Clock::now();
        b->core.folderImport->importFolder(folder);
        const double import = secondsSince(t0);
        b->core.settlePlayTimes();  // read in the background after the import; the loop then runs alone
        const double loop = bareTagLoop(folder);
        tracks = b->core.p.lstMuTrack(b->core.p.curMuList).count();
        state.SetIterationTime(import);
        imports.push_back(import);
        loops.push_back(loop);
        ratios.push_back(import / loop);
    }
    state.counters["tracks"] = tracks;
    state.counters["import_ms"] = median(imports) * 1e3;
    state.counters["taglib_ms"] = median(loops) * 1e3;
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_FolderImportPaired)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return runActionBenchmarks(argc, argv, "BM_Action", runAction); }
