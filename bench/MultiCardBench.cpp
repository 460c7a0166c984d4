// Four tmpfs cards written at once against one card, in the same run: a project of 100
// files of 1 MB, each card verified by its own read-back. Needs root (a private mount
// namespace with tmpfs cards); otherwise every benchmark reports the reason and skips.
//
// Each run's time is the median of its iterations. BM_OneCard writes one card as the program
// writes a single card; BM_FourCards writes four cards chosen at once (one worker each);
// its x_one_card counter is its median over BM_OneCard's (the goal: at most 1.5). Run them
// in this order (the second uses the first's median).
#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/CardSelection.h"
#include "cardcreate/TmpfsCard.h"

#include <QDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kFiles = 100;
constexpr qint64 kFileBytes = 1000000;
constexpr int kCards = 4;

struct BenchCards {
    std::unique_ptr<CardProject> cp;
    std::vector<std::unique_ptr<TmpfsCard>> cards;
    QStringList roots;
    BenchCards() {
        cp = std::make_unique<CardProject>(kFileBytes);
        QStringList tracks;
        for (int i = 0; i < kFiles - 3; ++i) tracks << QStringLiteral("T%1").arg(i);
        cp->list(QStringLiteral("Bench"), tracks);
        for (int i = 0; i < kFiles - 3; ++i) cp->item(records::kMusic, tracks[i], QStringLiteral("Bench"), kFileBytes, char(i));
        for (int i = 0; i < kCards; ++i) {
            cards.push_back(std::make_unique<TmpfsCard>(QStringLiteral("200m")));
            roots << cards.back()->root();
        }
        // The read-back holds only sources left alone for a few seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    }
    void clearCards() {
        for (const QString& root : roots) {
            QDir d(root);
            for (const QString& f : d.entryList(QDir::Files)) d.remove(f);
        }
    }
};

BenchCards* shared(benchmark::State& state) {
    static const QString why = TmpfsCard::unavailable();
    if (!why.isEmpty()) {
        state.SkipWithError(("no card volume: " + why.toStdString()).c_str());
        return nullptr;
    }
    static BenchCards b;
    return &b;
}

double& oneCardMedian() {
    static double m = 0;
    return m;
}

double write(benchmark::State& state, const QStringList& drives) {
    BenchCards* b = shared(state);
    if (!b) return 0;
    CardProject& cp = *b->cp;
    cp.t->checks->selection().take(drives);
    cp.t->checks->refreshCardChecks();
    cp.t->checks->refreshCardChecks();
    std::vector<double> seconds;
    for (auto _ : state) {
        b->clearCards();
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        cp.t.dialogs.messages.clear();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = cp.t->creator->createCard();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds.push_back(s);
        if (!ok) {
            state.SkipWithError(cp.t.dialogs.lastText().toStdString().c_str());
            return 0;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds.empty() ? 0 : seconds[seconds.size() / 2];
    state.counters["median_ms"] = median * 1e3;
    state.SetBytesProcessed(state.iterations() * int64_t(drives.size()) * kFiles * kFileBytes);
    return median;
}

void BM_OneCard(benchmark::State& state) {
    BenchCards* b = shared(state);
    if (!b) return;
    oneCardMedian() = write(state, {b->roots.first()});
}

void BM_FourCards(benchmark::State& state) {
    BenchCards* b = shared(state);
    if (!b) return;
    const double median = write(state, b->roots);
    if (oneCardMedian() > 0) state.counters["x_one_card"] = median / oneCardMedian();
}

}  // namespace

BENCHMARK(BM_OneCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_FourCards)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_MAIN();
