// A whole card of 200 files of 1 MB written to a tmpfs card, against cp of the same files
// followed by sync; with and without the read-back check. Needs root (a private mount
// namespace with a tmpfs card); otherwise every benchmark reports the reason and skips.
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/TmpfsCard.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kFiles = 200;
constexpr qint64 kFileBytes = 1000000;

// The project (three items of its own and 197 more tracks) and a card big enough for it.
struct BenchCard {
    std::unique_ptr<CardProject> cp;
    std::unique_ptr<TmpfsCard> card;
    BenchCard() {
        cp = std::make_unique<CardProject>(kFileBytes);
        QStringList tracks;
        for (int i = 0; i < kFiles - 3; ++i) tracks << QStringLiteral("T%1").arg(i);
        cp->list(QStringLiteral("Bench"), tracks);
        for (int i = 0; i < kFiles - 3; ++i) cp->item(records::kMusic, tracks[i], QStringLiteral("Bench"), kFileBytes, char(i));
        card = std::make_unique<TmpfsCard>(QStringLiteral("400m"));
        cp->p.cfDrive = CardValue(card->root());
    }
    void clearCard() {
        QDir d(card->root());
        for (const QString& f : d.entryList(QDir::Files)) d.remove(f);
    }
};

BenchCard* shared(benchmark::State& state) {
    static const QString why = TmpfsCard::unavailable();
    if (!why.isEmpty()) {
        state.SkipWithError(("no card volume: " + why.toStdString()).c_str());
        return nullptr;
    }
    static BenchCard b;
    return &b;
}

void createCard(benchmark::State& state, bool verify) {
    BenchCard* b = shared(state);
    if (!b) return;
    b->cp->t->creator->verify = verify;
    for (auto _ : state) {
        state.PauseTiming();
        b->clearCard();
        b->cp->t.dialogs.answers = {MsgAnswer::Yes};
        b->cp->t.dialogs.messages.clear();
        state.ResumeTiming();
        if (!b->cp->t->creator->createCard()) {
            state.SkipWithError(b->cp->t.dialogs.lastText().toStdString().c_str());
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFiles * kFileBytes);
}

void BM_CreateCard(benchmark::State& state) { createCard(state, false); }
void BM_CreateCardVerified(benchmark::State& state) { createCard(state, true); }

// The same MP3 files copied by cp, then sync.
void BM_CpAndSync(benchmark::State& state) {
    BenchCard* b = shared(state);
    if (!b) return;
    QString command = QStringLiteral("cp -f");
    for (const QString& s : b->cp->sources) command += QStringLiteral(" '") + s + QLatin1Char('\'');
    command += QStringLiteral(" '") + b->card->root() + QStringLiteral("/' && sync");
    const std::string cmd = command.toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        b->clearCard();
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("cp failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFiles * kFileBytes);
}

// The reference for the read-back: one plain read of the written bytes.
void BM_ReadWrittenBytesOnce(benchmark::State& state) {
    BenchCard* b = shared(state);
    if (!b) return;
    b->clearCard();
    b->cp->t.dialogs.answers = {MsgAnswer::Yes};
    b->cp->t->creator->verify = false;
    if (!b->cp->t->creator->createCard()) {
        state.SkipWithError("the card was not created");
        return;
    }
    QStringList files;
    for (const QString& f : QDir(b->card->root()).entryList({QStringLiteral("0*.mp3")}, QDir::Files))
        files << b->card->path(f);
    std::unique_ptr<char[]> buf(new char[1 << 20]);
    for (auto _ : state) {
        for (const QString& f : files) {
            QFile in(f);
            in.open(QIODevice::ReadOnly);
            while (in.read(buf.get(), 1 << 20) > 0) {}
        }
    }
    state.SetBytesProcessed(state.iterations() * kFiles * kFileBytes);
}

}  // namespace

BENCHMARK(BM_ReadWrittenBytesOnce)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_CpAndSync)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_CreateCard)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_CreateCardVerified)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK_MAIN();
