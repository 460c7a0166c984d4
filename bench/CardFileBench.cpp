// Speed of Open and Save on large and forged card files, headless. Beside the time, each
// Open reports how many file-system queries it made per item of the file.
#include "BenchCore.h"
#include "ForgedCardFiles.h"
#include "cardfile/CardFileCommands.h"
#include "cardfile/CardFileData.h"
#include "content/MusicContent.h"
#include "content/MusicControls.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// The real file system, counting its queries (the card file's reading included).
class CountingFileSystem : public PosixFileSystem {
public:
    int64_t queries = 0;
    bool fileExists(const QString& path) override { ++queries; return PosixFileSystem::fileExists(path); }
    bool folderExists(const QString& path) override { ++queries; return PosixFileSystem::folderExists(path); }
    FsSize fileSize(const QString& path) override { ++queries; return PosixFileSystem::fileSize(path); }
    FsStatus readFile(const QString& path, QByteArray& bytes, int64_t maxBytes) override {
        ++queries;
        return PosixFileSystem::readFile(path, bytes, maxBytes);
    }
};

using Bench = BenchCore<CountingFileSystem>;

enum class Files { Present, Missing };

// A card file of the given shape in dir; with Files::Present every item's MP3 file exists.
QString makeCard(const QTemporaryDir& dir, forged::Shape shape, Files files) {
    QDir().mkpath(dir.filePath(QStringLiteral("mp3")));
    shape.pathOf = [&](int i) {
        const QString path = dir.filePath(QStringLiteral("mp3/%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
        if (files == Files::Present) forged::writeFile(path, QByteArray(1000 + i % 7, '\0'));
        return path;
    };
    const QString card = dir.filePath(QStringLiteral("card.crd3"));
    forged::writeFile(card, forged::cardFile(shape));
    return card;
}

int items(const forged::Shape& s) { return s.speechTitles * s.languages + s.musicLists * s.tracksPerList; }

void runOpen(benchmark::State& state, const forged::Shape& shape, Files files, int frontPage = 1) {
    QTemporaryDir dir;
    const QString card = makeCard(dir, shape, files);
    Bench b;
    b.core.f.Tabs.select(frontPage);
    int64_t queries = 0;
    for (auto _ : state) {
        b.fs.queries = 0;
        const auto r = b.core.cardFile->openPath(card);
        queries += b.fs.queries;
        if (!r.ok || r.damaged) state.SkipWithError(r.why.toUtf8().constData());
    }
    const int n = std::max(1, items(shape) + shape.gpsTriggers);
    state.counters["items"] = n;
    state.counters["fsQueriesPerItem"] =
        benchmark::Counter(double(queries) / n, benchmark::Counter::kAvgIterations);
}

forged::Shape shape(int titles, int languages, int lists, int tracks, int gps = 0) {
    forged::Shape s;
    s.speechTitles = titles;
    s.languages = languages;
    s.musicLists = lists;
    s.tracksPerList = tracks;
    s.gpsTriggers = gps;
    return s;
}

// A project of 3,600 items (100 titles in 6 languages, 200 lists of 15 tracks), files present.
void BM_Open3600Items(benchmark::State& state) { runOpen(state, shape(100, 6, 200, 15), Files::Present); }
BENCHMARK(BM_Open3600Items)->Unit(benchmark::kMillisecond);

// A project at the card's limits: 255 lists of 16 tracks, files present.
void BM_OpenCardLimits(benchmark::State& state) { runOpen(state, shape(0, 1, 255, 16), Files::Present); }
BENCHMARK(BM_OpenCardLimits)->Unit(benchmark::kMillisecond);

// Forged: many music lists of one track each (argument: the number of lists).
void BM_OpenOneTrackLists(benchmark::State& state) {
    runOpen(state, shape(0, 1, int(state.range(0)), 1), Files::Missing);
}
BENCHMARK(BM_OpenOneTrackLists)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The same card file read as data, as convert, image and import-old read it: no window to
// fill, no totals to count (argument: the number of lists).
void BM_OpenAsDataOneTrackLists(benchmark::State& state) {
    QTemporaryDir dir;
    const QString card = makeCard(dir, shape(0, 1, int(state.range(0)), 1), Files::Missing);
    CountingFileSystem fs;
    NoTags tags;
    CardFileData data;
    int64_t queries = 0;
    for (auto _ : state) {
        fs.queries = 0;
        const auto r = data.open(fs, tags, card);
        queries += fs.queries;
        if (!r.ok || r.damaged) state.SkipWithError(r.why.toUtf8().constData());
    }
    state.counters["items"] = int(state.range(0));
    state.counters["fsQueriesPerItem"] =
        benchmark::Counter(double(queries) / double(state.range(0)), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenAsDataOneTrackLists)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Forged: 4,000 speech items with a path, then 4,000 one-track lists.
void BM_OpenSpeechThenLists(benchmark::State& state) { runOpen(state, shape(4000, 1, 4000, 1), Files::Missing); }
BENCHMARK(BM_OpenSpeechThenLists)->Unit(benchmark::kMillisecond);

// Forged: 20,000 speech items and 20,000 GPS triggers that name nothing.
void BM_OpenSpeechAndDanglingGps(benchmark::State& state) {
    runOpen(state, shape(20000, 1, 0, 1, 20000), Files::Missing);
}
BENCHMARK(BM_OpenSpeechAndDanglingGps)->Unit(benchmark::kMillisecond);

// Forged: 20,000 languages, all default languages, opened with the Setup page in front
// (which shows the default-language list rebuilt).
void BM_OpenManyLanguagesOnTheSetupPage(benchmark::State& state) {
    forged::Shape s = shape(0, 20000, 0, 1);
    s.defaultLanguages = 20000;
    runOpen(state, s, Files::Missing, 4);
}
BENCHMARK(BM_OpenManyLanguagesOnTheSetupPage)->Unit(benchmark::kMillisecond);

// Save of the project opened from 8,000 one-track lists.
void BM_SaveOneTrackLists(benchmark::State& state) {
    QTemporaryDir dir;
    const QString card = makeCard(dir, shape(0, 1, int(state.range(0)), 1), Files::Missing);
    Bench b;
    if (!b.core.cardFile->openPath(card).ok) state.SkipWithError("open failed");
    const QString out = dir.filePath(QStringLiteral("saved.crd3"));
    for (auto _ : state) {
        const auto r = b.core.cardFile->savePath(out);
        if (!r.ok) state.SkipWithError(r.why.toUtf8().constData());
    }
}
BENCHMARK(BM_SaveOneTrackLists)->Arg(8000)->Unit(benchmark::kMillisecond);

// Opens the card file at path, timed, and reports the tracks read.
void runOpenFile(benchmark::State& state, const QString& card) {
    Bench b;
    for (auto _ : state) {
        const auto r = b.core.cardFile->openPath(card);
        if (!r.ok || r.damaged) state.SkipWithError(r.why.toUtf8().constData());
    }
    state.counters["items"] = double(b.core.p.mediaItems.size() - 1);
    state.counters["lists"] = b.core.p.lstMuList.count();
}

// Forged: one track name in every record of one list (argument: the records); every
// track after the first is numbered, past 99 with a name one character longer each time.
void BM_OpenOneTrackNameRepeated(benchmark::State& state) {
    QTemporaryDir dir;
    const QString card = dir.filePath(QStringLiteral("card.crd3"));
    forged::writeFile(card, forged::musicRecords(int(state.range(0)), [](int) { return QStringLiteral("Mozart"); },
                                                 [](int) { return QStringLiteral("Wolfgang Amadeus"); }));
    runOpenFile(state, card);
}
BENCHMARK(BM_OpenOneTrackNameRepeated)->Arg(10000)->Unit(benchmark::kMillisecond);

// Forged: the records of two lists in turns, so that each record starts a run and a list
// of its own (argument: the records); the list names are numbered as the track names above.
void BM_OpenListsInAlternatingRuns(benchmark::State& state) {
    QTemporaryDir dir;
    const QString card = dir.filePath(QStringLiteral("card.crd3"));
    forged::writeFile(card, forged::musicRecords(int(state.range(0)), [](int i) { return QString::fromLatin1(i % 2 ? "Bach" : "Mozart"); },
                                                 [](int) { return QStringLiteral("Track"); }));
    runOpenFile(state, card);
}
BENCHMARK(BM_OpenListsInAlternatingRuns)->Arg(10000)->Unit(benchmark::kMillisecond);

// The card file saved after 10,000 tracks of one name were added (as an import adds
// them): every item carries its numbered name, the longest about 19,000 characters.
QString savedAfterRepeats(const QTemporaryDir& dir, int tracks) {
    Bench b;
    MusicControls& m = b.core.f.music;
    m.txtNewMuList.setText(QStringLiteral("Mozart"));
    b.core.music->buttAddMuList_Click();
    for (int i = 0; i < tracks; ++i) {
        m.txtNewMuTrack.setText(QStringLiteral("Wolfgang Amadeus"));
        b.core.music->buttAddMuTrack_Click();
        CardRecord r;
        r.kind = CardValue(QStringLiteral("music"));
        r.name = b.core.p.lastTrackName;
        r.group = CardValue(QStringLiteral("Mozart"));
        r.value = CardValue(QStringLiteral("/cards/%1.mp3").arg(i));
        r.cancelOnInt = -1;
        b.core.p.mediaItems.push_back(r);
    }
    const QString card = dir.filePath(QStringLiteral("saved.crd3"));
    b.core.cardFile->savePath(card);
    return card;
}

void BM_OpenSavedAfterRepeats(benchmark::State& state) {
    QTemporaryDir dir;
    runOpenFile(state, savedAfterRepeats(dir, int(state.range(0))));
}
BENCHMARK(BM_OpenSavedAfterRepeats)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveAfterRepeats(benchmark::State& state) {
    QTemporaryDir dir;
    const QString card = savedAfterRepeats(dir, int(state.range(0)));
    Bench b;
    if (!b.core.cardFile->openPath(card).ok) state.SkipWithError("open failed");
    const QString out = dir.filePath(QStringLiteral("again.crd3"));
    for (auto _ : state) {
        const auto r = b.core.cardFile->savePath(out);
        if (!r.ok) state.SkipWithError(r.why.toUtf8().constData());
    }
    state.counters["bytes"] = double(QFileInfo(out).size());
}
BENCHMARK(BM_SaveAfterRepeats)->Arg(10000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
