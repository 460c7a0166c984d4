// A whole card of 200 files of 1 MB written to a tmpfs card, against cp of the same files
// followed by sync; with and without the read-back check. Needs root (a private mount
// namespace with a tmpfs card); otherwise every benchmark reports the reason and skips.
//
// Each run's time is the median of its iterations (other work on the machine makes some
// iterations slow). The counters compare the runs: x_cp_sync is a creation's time over that
// of cp + sync; readback_reads is what the read-back adds over a creation without it, in
// plain reads of the written bytes right after they were written (readback_reads_again: in
// reads of bytes read before). Run them in the order below (the later ones use the
// earlier medians).
//
// BM_CreateCardSet pairs a whole creation with its read-back against cp + sync -f + one
// read of the card with its pages dropped, on each of the sets of kSets (tmpfs cards and
// ext4 on a loop device): x_cp_sync_read is the median of the ratios. With
// LW_BENCH_KEEP_PROJECTS set, each set's project is saved and kept, and the loadwise-cli
// command that writes it is printed (for counting its system calls).
#include "cardcreate/CardCopy.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/TmpfsCard.h"
#include "cardfile/CardFileCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 200;
constexpr qint64 kFileBytes = 1000000;

// Times the measured part of each iteration by hand; the run reports their median.
class Timings {
public:
    using Clock = std::chrono::steady_clock;
    void start() { t0_ = Clock::now(); }
    void stop(benchmark::State& state) { record(state, std::chrono::duration<double>(Clock::now() - t0_).count()); }
    void record(benchmark::State& state, double s) {
        state.SetIterationTime(s);
        seconds_.push_back(s);
    }
    // Records the median under name and reports it (and the fastest) as counters.
    double finish(benchmark::State& state, const std::string& name) {
        if (seconds_.empty()) return 0;
        std::sort(seconds_.begin(), seconds_.end());
        const double median = seconds_[seconds_.size() / 2];
        medians()[name] = median;
        state.counters["median_ms"] = median * 1e3;
        state.counters["fastest_ms"] = seconds_.front() * 1e3;
        state.SetBytesProcessed(state.iterations() * kFiles * kFileBytes);
        return median;
    }
    static double median(const std::string& name) {
        const auto it = medians().find(name);
        return it == medians().end() ? 0 : it->second;
    }

private:
    static std::map<std::string, double>& medians() {
        static std::map<std::string, double> m;
        return m;
    }
    Clock::time_point t0_;
    std::vector<double> seconds_;
};

// Sets counter to part / whole when whole was measured.
void ratio(benchmark::State& state, const char* counter, double part, double whole) {
    if (whole > 0) state.counters[counter] = part / whole;
}

// What the run of median with the read-back adds over the run named without, in reads of
// freshly written bytes (and in reads of bytes read before).
void readbackReads(benchmark::State& state, double median, const char* without) {
    if (Timings::median(without) <= 0) return;
    ratio(state, "readback_reads", median - Timings::median(without), Timings::median("read"));
    ratio(state, "readback_reads_again", median - Timings::median(without), Timings::median("read_again"));
}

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
        // The read-back holds only sources left alone for a few seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(3200));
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

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The buffer of the plain reads, at the start of a page as cat's and cp's are: the kernel
// copies into a buffer out of step with its pages at a fraction of the speed.
struct ReadBuffer {
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> p{static_cast<char*>(std::aligned_alloc(4096, 1 << 20))};
    char* get() const { return p.get(); }
};

double readCard(BenchCard* b, char* buf) {
    const Clock::time_point t0 = Clock::now();
    for (const QString& f : QDir(b->card->root()).entryList({QStringLiteral("0*.mp3")}, QDir::Files)) {
        QFile in(b->card->path(f));
        in.open(QIODevice::ReadOnly);
        while (in.read(buf, 1 << 20) > 0) {}
    }
    return secondsSince(t0);
}

std::string cpCommand(BenchCard* b) {
    QString command = QStringLiteral("cp -f");
    for (const QString& s : b->cp->sources) command += QStringLiteral(" '") + s + QLatin1Char('\'');
    command += QStringLiteral(" '") + b->card->root() + QStringLiteral("/' && sync");
    return command.toStdString();
}

void createCard(benchmark::State& state, bool verify) {
    BenchCard* b = shared(state);
    if (!b) return;
    b->cp->t->creator->verify = verify;
    Timings t;
    for (auto _ : state) {
        b->clearCard();
        b->cp->t.dialogs.answers = {MsgAnswer::Yes};
        b->cp->t.dialogs.messages.clear();
        t.start();
        const bool ok = b->cp->t->creator->createCard();
        t.stop(state);
        if (!ok) {
            state.SkipWithError(b->cp->t.dialogs.lastText().toStdString().c_str());
            return;
        }
    }
    const double median = t.finish(state, verify ? "verified" : "create");
    ratio(state, "x_cp_sync", median, Timings::median("cp"));
    if (verify) readbackReads(state, median, "create");
}

void BM_CreateCard(benchmark::State& state) { createCard(state, false); }
void BM_CreateCardVerified(benchmark::State& state) { createCard(state, true); }

// The same MP3 files copied by cp, then sync.
void BM_CpAndSync(benchmark::State& state) {
    BenchCard* b = shared(state);
    if (!b) return;
    const std::string cmd = cpCommand(b);
    Timings t;
    for (auto _ : state) {
        b->clearCard();
        t.start();
        const int rc = std::system(cmd.c_str());
        t.stop(state);
        if (rc != 0) {
            state.SkipWithError("cp failed");
            return;
        }
    }
    t.finish(state, "cp");
}

// The reference for the read-back: one plain read of the written bytes. Argument 0 reads
// them as the read-back does, right after they were written (the card is created again,
// untimed, before each read); 1 reads the same bytes over and over, which the kernel
// serves faster (their pages are already marked as in use).
void BM_ReadWrittenBytesOnce(benchmark::State& state) {
    BenchCard* b = shared(state);
    if (!b) return;
    const bool fresh = state.range(0) == 0;
    b->cp->t->creator->verify = false;
    auto create = [&] {
        b->clearCard();
        b->cp->t.dialogs.answers = {MsgAnswer::Yes};
        b->cp->t.dialogs.messages.clear();
        return b->cp->t->creator->createCard();
    };
    if (!create()) {
        state.SkipWithError("the card was not created");
        return;
    }
    const ReadBuffer buf;
    Timings t;
    for (auto _ : state) {
        if (fresh && !create()) {
            state.SkipWithError("the card was not created");
            return;
        }
        t.record(state, readCard(b, buf.get()));
    }
    t.finish(state, fresh ? "read" : "read_again");
}

// The copying stage alone: the 200 files through the card copy, then the volume sync.
// Argument: 0 without the read-back, 1 with it comparing against the bytes held from the
// copy, 2 with it reading each source again (as for files too large to hold).
void BM_CardCopyStage(benchmark::State& state) {
    BenchCard* b = shared(state);
    if (!b) return;
    CardRoot root;
    if (!PosixFileSystem::openCardFolder(b->card->root(), root)) {
        state.SkipWithError("the card cannot be opened");
        return;
    }
    CardCopy copy(b->cp->t.fs, root, nullptr);
    copy.verify = state.range(0) != 0;
    if (state.range(0) == 2) copy.holdSourceUpTo = 0;
    QStringList targets;
    for (int i = 0; i < b->cp->sources.size(); ++i) targets << QStringLiteral("%1.mp3").arg(i + 1, 4, 10, QLatin1Char('0'));
    Timings t;
    for (auto _ : state) {
        b->clearCard();
        t.start();
        try {
            for (int i = 0; i < b->cp->sources.size(); ++i) copy.copy(b->cp->sources[i], targets[i]);
            copy.sync();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        t.stop(state);
    }
    const char* names[] = {"stage", "stage_held", "stage_reread"};
    const double median = t.finish(state, names[state.range(0)]);
    ratio(state, "x_cp_sync", median, Timings::median("cp"));
    if (state.range(0) != 0) readbackReads(state, median, "stage");
}

// The runs above, one after another, see different loads when the machine is shared. The
// paired runs measure every variant in each iteration, so under the same load, and report
// medians over the iterations of the ratios. R is one plain read of the bytes just
// written, R2 the same read once more.
// A creation without the read-back (A), R, R2, one with it (V), cp + sync (C): x_cp_sync
// is A / C, x_cp_sync_verified V / C, readback_reads (V - A) / R, readback_reads_again
// (V - A) / R2.
void BM_CreateCardPaired(benchmark::State& state) {
    BenchCard* b = shared(state);
    if (!b) return;
    const std::string cmd = cpCommand(b);
    const ReadBuffer buf;
    auto create = [&](bool verify) {
        b->clearCard();
        b->cp->t->creator->verify = verify;
        b->cp->t.dialogs.answers = {MsgAnswer::Yes};
        b->cp->t.dialogs.messages.clear();
        const Clock::time_point t0 = Clock::now();
        if (!b->cp->t->creator->createCard()) return -1.0;
        return secondsSince(t0);
    };
    std::vector<double> plain, verified, readback, readbackAgain;
    for (auto _ : state) {
        const double a = create(false);
        const double r = readCard(b, buf.get());
        const double r2 = readCard(b, buf.get());
        const double v = create(true);
        b->clearCard();
        const Clock::time_point t0 = Clock::now();
        const int rc = std::system(cmd.c_str());
        const double c = secondsSince(t0);
        if (a < 0 || v < 0 || rc != 0) {
            state.SkipWithError("a card was not written");
            return;
        }
        state.SetIterationTime(a + r + r2 + v + c);
        plain.push_back(a / c);
        verified.push_back(v / c);
        readback.push_back((v - a) / r);
        readbackAgain.push_back((v - a) / r2);
    }
    state.counters["x_cp_sync"] = median(plain);
    state.counters["x_cp_sync_verified"] = median(verified);
    state.counters["readback_reads"] = median(readback);
    state.counters["readback_reads_again"] = median(readbackAgain);
}

// The copying stage (as BM_CardCopyStage) without the read-back (S0), R, R2, with it
// comparing against the held bytes (S1) and reading each source again (S2): held_reads is
// (S1 - S0) / R, reread_reads (S2 - S0) / R, and the _again counters the same over R2.
void BM_CardCopyStagePaired(benchmark::State& state) {
    BenchCard* b = shared(state);
    if (!b) return;
    const ReadBuffer buf;
    CardRoot root;
    if (!PosixFileSystem::openCardFolder(b->card->root(), root)) {
        state.SkipWithError("the card cannot be opened");
        return;
    }
    QStringList targets;
    for (int i = 0; i < b->cp->sources.size(); ++i) targets << QStringLiteral("%1.mp3").arg(i + 1, 4, 10, QLatin1Char('0'));
    auto stage = [&](bool verify, int64_t holdUpTo) {
        CardCopy copy(b->cp->t.fs, root, nullptr);
        copy.verify = verify;
        copy.holdSourceUpTo = holdUpTo;
        b->clearCard();
        const Clock::time_point t0 = Clock::now();
        try {
            for (int i = 0; i < b->cp->sources.size(); ++i) copy.copy(b->cp->sources[i], targets[i]);
            copy.sync();
        } catch (const std::exception&) {
            return -1.0;
        }
        return secondsSince(t0);
    };
    std::vector<double> held, reread, heldAgain, rereadAgain;
    for (auto _ : state) {
        const double s0 = stage(false, 0);
        const double r = readCard(b, buf.get());
        const double r2 = readCard(b, buf.get());
        const double s1 = stage(true, 64LL << 20);
        const double s2 = stage(true, 0);
        if (s0 < 0 || s1 < 0 || s2 < 0) {
            state.SkipWithError("a card copy failed");
            return;
        }
        state.SetIterationTime(s0 + r + r2 + s1 + s2);
        held.push_back((s1 - s0) / r);
        reread.push_back((s2 - s0) / r);
        heldAgain.push_back((s1 - s0) / r2);
        rereadAgain.push_back((s2 - s0) / r2);
    }
    state.counters["held_reads"] = median(held);
    state.counters["reread_reads"] = median(reread);
    state.counters["held_reads_again"] = median(heldAgain);
    state.counters["reread_reads_again"] = median(rereadAgain);
}

// ---- The sets, each paired with cp + sync -f + one read of the card with its pages dropped ----

struct CardSet {
    const char* name;
    int files;
    qint64 bytes;  // of each file
    bool ext4;     // on ext4 on a loop device rather than on tmpfs
    const char* cardSize;
};
// 255 speech titles in 16 languages and the card project's two music tracks: the card's
// limits, in small files.
constexpr int kSmallTitles = 255, kSmallLanguages = 16;
const CardSet kSets[] = {
    {"tmpfs 200 x 1 MB", 200, 1000000, false, "400m"},
    {"tmpfs 10 x 50 MB", 10, 50000000, false, "700m"},
    {"tmpfs 4,082 small files", kSmallTitles * kSmallLanguages + 2, 4500, false, "200m"},
    {"ext4 200 x 1 MB", 200, 1000000, true, "450m"},
    {"ext4 10 x 50 MB", 10, 50000000, true, "750m"},
};

// Runs a shell command; its standard output, trimmed, or "" with ok false when it failed.
QString shell(const QString& command, bool* ok) {
    FILE* p = ::popen(command.toLocal8Bit().constData(), "r");
    QByteArray out;
    char buf[256];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    *ok = p && ::pclose(p) == 0;
    return QString::fromLocal8Bit(out).trimmed();
}

// An ext4 volume on a loop device over a sparse image in the temporary folder, mounted in the
// private mount namespace of the tmpfs cards (TmpfsCard::unavailable() makes it).
class LoopExt4Card {
public:
    explicit LoopExt4Card(const char* size) {
        QTemporaryFile image(QDir::tempPath() + QStringLiteral("/lwext4-XXXXXX.img"));
        image.setAutoRemove(false);
        if (!image.open()) { error_ = QStringLiteral("no image file"); return; }
        image_ = image.fileName();
        image.close();
        bool ok = false;
        shell(QStringLiteral("truncate -s %1 '%2'").arg(QString::fromLatin1(size), image_), &ok);
        if (ok) device_ = shell(QStringLiteral("losetup -f --show '%1'").arg(image_), &ok);
        if (ok) shell(QStringLiteral("mkfs.ext4 -q -F -E lazy_itable_init=0,lazy_journal_init=0 '%1'").arg(device_), &ok);
        QByteArray templ = QFile::encodeName(QDir::tempPath() + QStringLiteral("/lwcard-XXXXXX"));
        if (ok && ::mkdtemp(templ.data())) root_ = QFile::decodeName(templ);
        if (!ok || root_.isEmpty() ||
            ::mount(QFile::encodeName(device_).constData(), templ.constData(), "ext4", MS_NOSUID | MS_NODEV, nullptr) != 0) {
            error_ = QStringLiteral("no ext4 volume on a loop device");
            return;
        }
        mounted_ = true;
    }
    ~LoopExt4Card() {
        bool ok = false;
        if (mounted_) ::umount2(QFile::encodeName(root_).constData(), 0);
        if (!root_.isEmpty()) ::rmdir(QFile::encodeName(root_).constData());
        if (!device_.isEmpty()) shell(QStringLiteral("losetup -d '%1'").arg(device_), &ok);
        if (!image_.isEmpty()) QFile::remove(image_);
    }
    bool ok() const { return mounted_; }
    QString root() const { return root_; }
    QString error() const { return error_; }

private:
    QString image_, device_, root_, error_;
    bool mounted_ = false;
};

// The project of a set on its card.
struct SetCard {
    std::unique_ptr<CardProject> cp;
    std::unique_ptr<TmpfsCard> tmpfs;
    std::unique_ptr<LoopExt4Card> ext4;
    QString root, error;
    explicit SetCard(const CardSet& set) {
        cp = std::make_unique<CardProject>(set.bytes);
        const QString bench = QStringLiteral("Bench");
        int made = 3;
        if (set.files > kSmallTitles) {
            // The card project's speech title "Welcome" in "English", and 254 titles more, each
            // in 16 languages.
            for (int l = 1; l < kSmallLanguages; ++l) cp->p.lstLangs.addItem(QStringLiteral("Language %1").arg(l));
            for (int t = 1; t < kSmallTitles; ++t) cp->p.lstSpTitles.addItem(QStringLiteral("Title %1").arg(t));
            for (int t = 0; t < kSmallTitles; ++t)
                for (int l = 0; l < kSmallLanguages; ++l)
                    if (t > 0 || l > 0)
                        cp->item(records::kSpeech, cp->p.lstSpTitles.text(t), cp->p.lstLangs.text(l), set.bytes, char(made++));
        } else {
            QStringList tracks;
            for (int i = 0; i < set.files - 3; ++i) tracks << QStringLiteral("T%1").arg(i);
            cp->list(bench, tracks);
            for (const QString& t : tracks) cp->item(records::kMusic, t, bench, set.bytes, char(made++));
        }
        if (set.ext4) {
            ext4 = std::make_unique<LoopExt4Card>(set.cardSize);
            root = ext4->root();
            error = ext4->error();
        } else {
            tmpfs = std::make_unique<TmpfsCard>(QString::fromLatin1(set.cardSize));
            root = tmpfs->root();
            error = tmpfs->error();
        }
        // The read-back holds only sources left alone for a few seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(3200));
        cp->p.cfDrive = CardValue(root);
        if (qEnvironmentVariableIsSet("LW_BENCH_KEEP_PROJECTS")) {
            const QString crd = cp->t.path(QStringLiteral("bench.crd3"));
            if (cp->t->cardFile->savePath(crd).ok) {
                cp->t.dir.setAutoRemove(false);
                std::fprintf(stderr, "%s: loadwise-cli create '%s' --drive CARD --yes --program-dir '%s'\n", set.name,
                             qPrintable(crd), qPrintable(cp->t.dir.path()));
            }
        }
    }
    bool ok() const { return error.isEmpty() && !root.isEmpty(); }
    void clearCard() {
        QDir d(root);
        for (const QString& f : d.entryList(QDir::Files)) d.remove(f);
    }
};

// One set's card at a time: the sets together would not fit in memory. Released before the
// program's statics go (its core needs them).
std::unique_ptr<SetCard>& currentSetCard() {
    static std::unique_ptr<SetCard> card;
    return card;
}

SetCard* setCard(benchmark::State& state, int set) {
    static const QString why = TmpfsCard::unavailable();
    if (!why.isEmpty()) {
        state.SkipWithError(("no card volume: " + why.toStdString()).c_str());
        return nullptr;
    }
    std::unique_ptr<SetCard>& card = currentSetCard();
    static int made = -1;
    if (made != set) {
        card.reset();
        card = std::make_unique<SetCard>(kSets[set]);
        made = set;
    }
    if (!card->ok()) {
        state.SkipWithError(card->error.toStdString().c_str());
        return nullptr;
    }
    return card.get();
}

// Every file of the card read once, its pages dropped first (they are clean after the sync):
// the bytes come from the medium where the volume has one.
void readDropped(const QString& root, char* buf) {
    for (const QString& f : QDir(root).entryList(QDir::Files)) {
        const int fd = ::open(QFile::encodeName(root + QLatin1Char('/') + f).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        while (::read(fd, buf, 1 << 20) > 0) {}
        ::close(fd);
    }
}

// A whole creation with its read-back (V) and cp + sync -f + one read of the card with its
// pages dropped (C), each iteration under the same load: x_cp_sync_read is the median of
// V / C, creation_ms and reference_ms the medians of V and C.
void BM_CreateCardSet(benchmark::State& state) {
    const int set = int(state.range(0));
    state.SetLabel(kSets[set].name);
    SetCard* b = setCard(state, set);
    if (!b) return;
    // Every source lies in the project's media folder (named one by one, 4,082 of them would
    // be longer than a command line takes).
    const std::string cmd =
        QStringLiteral("cp -f '%1'/*.mp3 '%2/' && sync -f '%2'").arg(b->cp->t.path(QStringLiteral("media")), b->root).toStdString();
    const ReadBuffer buf;
    b->cp->t->creator->verify = true;
    std::vector<double> ratios, created, reference;
    for (auto _ : state) {
        b->clearCard();
        b->cp->t.dialogs.answers = {MsgAnswer::Yes};
        b->cp->t.dialogs.messages.clear();
        Clock::time_point t0 = Clock::now();
        const bool ok = b->cp->t->creator->createCard();
        const double v = secondsSince(t0);
        if (!ok) {
            const auto& m = b->cp->t.dialogs.messages;
            state.SkipWithError((m.size() >= 2 ? m[m.size() - 2].request.text : QStringLiteral("no message")).toStdString().c_str());
            return;
        }
        b->clearCard();
        t0 = Clock::now();
        const int rc = std::system(cmd.c_str());
        readDropped(b->root, buf.get());
        const double c = secondsSince(t0);
        if (rc != 0) {
            state.SkipWithError("cp failed");
            return;
        }
        state.SetIterationTime(v);
        ratios.push_back(v / c);
        created.push_back(v);
        reference.push_back(c);
    }
    state.counters["x_cp_sync_read"] = median(ratios);
    state.counters["creation_ms"] = median(created) * 1e3;
    state.counters["reference_ms"] = median(reference) * 1e3;
}

}  // namespace

BENCHMARK(BM_ReadWrittenBytesOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_CpAndSync)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_CreateCard)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_CreateCardVerified)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_CardCopyStage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_CreateCardPaired)->Unit(benchmark::kMillisecond)->MinTime(8.0)->UseManualTime();
BENCHMARK(BM_CardCopyStagePaired)->Unit(benchmark::kMillisecond)->MinTime(8.0)->UseManualTime();
BENCHMARK(BM_CreateCardSet)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseManualTime();
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    currentSetCard().reset();
    return 0;
}
