// Speed of one operator action at a time on projects at the card's limits (255 speech
// titles in 16 languages; 255 music lists of 16 tracks), headless and in the offscreen
// window (the event, the handlers and the paint). The card totals are answered from sizes
// known beforehand, so that the figures show the actions themselves and not the recount
// of every file from the disk.
#include "BenchCore.h"
#include "ForgedCardFiles.h"
#include "app/MainWindow.h"
#include "cardcreate/CardChecks.h"
#include "cardfile/CardFileCommands.h"
#include "content/MusicControls.h"
#include "content/SpeechControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The real file system, but the size of every file of the projects is known: the totals
// cost what a recount costs when nothing on the disk changed.
class KnownSizes : public PosixFileSystem {
public:
    QHash<QString, int64_t> sizes;
    FsSize fileSize(const QString& path) override {
        const auto it = sizes.constFind(path);
        if (it != sizes.cend()) return FsSize{*it, {}};
        return PosixFileSystem::fileSize(path);
    }
};

using Bench = BenchCore<KnownSizes>;

constexpr int kLimit = 255, kPerGroup = 16;

// The two projects, forged once with their MP3 files present.
struct Projects {
    QTemporaryDir dir;
    QString speech, music;
    QHash<QString, int64_t> sizes;
    Projects() {
        speech = make(QStringLiteral("speech"), kLimit, kPerGroup, 0, 1);
        music = make(QStringLiteral("music"), 0, 1, kLimit, kPerGroup);
    }
    QString make(const QString& name, int titles, int languages, int lists, int tracks) {
        QDir().mkpath(dir.filePath(name));
        forged::Shape s;
        s.speechTitles = titles;
        s.languages = languages;
        s.musicLists = lists;
        s.tracksPerList = tracks;
        s.pathOf = [&](int i) {
            const QString path = dir.filePath(name + QStringLiteral("/%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
            const QByteArray bytes(1000 + i % 7, '\0');
            forged::writeFile(path, bytes);
            sizes.insert(path, bytes.size());
            return path;
        };
        const QString card = dir.filePath(name + QStringLiteral(".crd3"));
        forged::writeFile(card, forged::cardFile(s));
        return card;
    }
    static Projects& get() {
        static Projects p;
        return p;
    }
};

enum class Kind { Speech, Music };

// A core with one of the projects open and its page in front; with a window, the window
// shown on the offscreen platform.
struct Session {
    Bench b;
    std::unique_ptr<MainWindow> w;
    Kind kind;
    Session(Kind k, bool window, int front = 0) : kind(k) {
        b.fs.sizes = Projects::get().sizes;
        if (window) {
            w = std::make_unique<MainWindow>(b.core);
            w->show();
            settle();
        }
        page(front ? front : k == Kind::Speech ? 1 : 2);
        open();
    }
    Core& core() { return b.core; }
    Project& p() { return b.core.p; }
    QString card() const { return kind == Kind::Speech ? Projects::get().speech : Projects::get().music; }
    void open() {
        const auto r = b.core.cardFile->openPath(card());
        if (!r.ok || r.damaged) throw std::runtime_error(r.why.toStdString());
        settle();
    }
    void page(int i) {
        b.core.f.Tabs.select(i);
        settle();
    }
    // The window processes what the action posted, its paint included.
    void settle() {
        if (!w) return;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    template <class W>
    W* widget(const QString& name) {
        W* x = w->findChild<W*>(name);
        if (!x) throw std::runtime_error("no widget " + name.toStdString());
        return x;
    }
    // A click on a row of a list, as the operator does it (the row scrolled into view first).
    void clickRow(ListBox& list, int row) {
        if (!w) {
            list.setListIndex(row);
            return;
        }
        auto* lw = widget<QListWidget>(list.name());
        clickRow(lw, row);
    }
    void clickRow(QListWidget* lw, int row) {
        QListWidgetItem* it = lw->item(row);
        if (!it) throw std::runtime_error("no row");
        QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, lw->visualItemRect(it).center());
        settle();
    }
    void scrollTo(const QString& list, int row) {
        if (!w) return;
        auto* lw = widget<QListWidget>(list);
        lw->scrollToItem(lw->item(row));
        settle();
    }
    void click(Button& b) {
        if (!w) {
            b.click();
            return;
        }
        QTest::mouseClick(widget<QAbstractButton>(b.name()), Qt::LeftButton);
        settle();
    }
    // The track list widget shows whichever track list is shown.
    void clickTrack(int row) {
        if (!w) {
            p().lstMuTrack(p().curMuList).setListIndex(row);
            return;
        }
        clickRow(widget<QListWidget>(QStringLiteral("lstMuTrack")), row);
    }
    // Keeps the scripted dialogs from growing over many iterations.
    void forget() {
        b.dialogs.messages.clear();
        b.dialogs.beeps = 0;
    }
};

constexpr int kRow = 100;  // a row in the middle of the list, away from both ends

void untimed(benchmark::State& state, const std::function<void()>& f) {
    state.PauseTiming();
    f();
    state.ResumeTiming();
}

// ---- Speech ----

void BM_SelectSpeechTitle(benchmark::State& state) {
    Session s(Kind::Speech, state.range(0));
    s.scrollTo(QStringLiteral("lstSpTitles"), kRow);
    s.clickRow(s.p().lstLangs, 3);
    int i = 0;
    for (auto _ : state) s.clickRow(s.p().lstSpTitles, kRow + (i++ & 1));
}

void BM_SelectLanguage(benchmark::State& state) {
    Session s(Kind::Speech, state.range(0));
    s.scrollTo(QStringLiteral("lstSpTitles"), kRow);
    s.clickRow(s.p().lstSpTitles, kRow);
    int i = 0;
    for (auto _ : state) s.clickRow(s.p().lstLangs, 3 + (i++ & 1));
}

// Up and down in turns: the title goes back and forth between two rows.
void BM_MoveSpeechTitle(benchmark::State& state) {
    Session s(Kind::Speech, state.range(0));
    s.scrollTo(QStringLiteral("lstSpTitles"), kRow);
    s.clickRow(s.p().lstLangs, 3);
    s.clickRow(s.p().lstSpTitles, kRow);
    int i = 0;
    for (auto _ : state) {
        s.click(i++ & 1 ? s.core().f.speech.imgSpDn : s.core().f.speech.imgSpUp);
        s.forget();
    }
}

// The title renamed back and forth between two names.
void BM_RenameSpeechTitle(benchmark::State& state) {
    Session s(Kind::Speech, state.range(0));
    s.scrollTo(QStringLiteral("lstSpTitles"), kRow);
    s.clickRow(s.p().lstLangs, 3);
    int i = 0;
    for (auto _ : state) {
        untimed(state, [&] {
            s.clickRow(s.p().lstSpTitles, kRow);
            s.b.dialogs.inputs.push_back(i++ & 1 ? QStringLiteral("Title %1").arg(kRow) : QStringLiteral("Renamed"));
        });
        s.click(s.core().f.speech.buttEditSpTitle);
    }
}

void BM_RemoveSpeechTitle(benchmark::State& state) {
    Session s(Kind::Speech, state.range(0));
    for (auto _ : state) {
        untimed(state, [&] {
            s.open();
            s.scrollTo(QStringLiteral("lstSpTitles"), kRow);
            s.clickRow(s.p().lstLangs, 3);
            s.clickRow(s.p().lstSpTitles, kRow);
        });
        s.click(s.core().f.speech.buttDelSpTitle);
    }
}

// ---- Music ----

void BM_SelectMusicList(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    s.scrollTo(QStringLiteral("lstMuList"), kRow);
    int i = 0;
    for (auto _ : state) s.clickRow(s.p().lstMuList, kRow + (i++ & 1));
}

void BM_SelectMusicTrack(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    s.scrollTo(QStringLiteral("lstMuList"), kRow);
    s.clickRow(s.p().lstMuList, kRow);
    int i = 0;
    for (auto _ : state) s.clickTrack(3 + (i++ & 1));
}

void BM_MoveMusicList(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    s.scrollTo(QStringLiteral("lstMuList"), kRow);
    s.clickRow(s.p().lstMuList, kRow);
    int i = 0;
    for (auto _ : state) {
        s.click(i++ & 1 ? s.core().f.music.imgMuListDn : s.core().f.music.imgMuListUp);
        s.forget();
    }
}

void BM_MoveMusicTrack(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    s.scrollTo(QStringLiteral("lstMuList"), kRow);
    s.clickRow(s.p().lstMuList, kRow);
    s.clickTrack(5);
    int i = 0;
    for (auto _ : state) {
        s.click(i++ & 1 ? s.core().f.music.imgMuTrackDn : s.core().f.music.imgMuTrackUp);
        s.forget();
    }
}

void BM_RenameMusicList(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    s.scrollTo(QStringLiteral("lstMuList"), kRow);
    int i = 0;
    for (auto _ : state) {
        untimed(state, [&] {
            s.clickRow(s.p().lstMuList, kRow);
            s.b.dialogs.inputs.push_back(i++ & 1 ? QStringLiteral("List %1").arg(kRow) : QStringLiteral("Renamed"));
        });
        s.click(s.core().f.music.buttEditMuList);
    }
}

void BM_RenameMusicTrack(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    s.scrollTo(QStringLiteral("lstMuList"), kRow);
    s.clickRow(s.p().lstMuList, kRow);
    int i = 0;
    for (auto _ : state) {
        untimed(state, [&] {
            s.clickTrack(5);
            s.b.dialogs.inputs.push_back(i++ & 1 ? QStringLiteral("Track 5") : QStringLiteral("Renamed"));
        });
        s.click(s.core().f.music.buttEditMuTrack);
    }
}

// A new list added by name, which selects it (its track list is shown, empty).
void BM_AddMusicList(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    for (auto _ : state) {
        untimed(state, [&] {
            s.open();
            s.core().f.music.txtNewMuList.setText(QStringLiteral("New list"));
            s.settle();
        });
        s.click(s.core().f.music.buttAddMuList);
    }
}

void BM_RemoveMusicList(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    for (auto _ : state) {
        untimed(state, [&] {
            s.open();
            s.scrollTo(QStringLiteral("lstMuList"), kRow);
            s.clickRow(s.p().lstMuList, kRow);
        });
        s.click(s.core().f.music.buttDelMuList);
    }
}

// ---- Open ----

void BM_OpenSpeechProject(benchmark::State& state) {
    Session s(Kind::Speech, state.range(0));
    for (auto _ : state) s.open();
}

void BM_OpenMusicProject(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    for (auto _ : state) s.open();
}

// With the Speech page in front, the music lists are not on screen.
void BM_OpenMusicProjectFromSpeechPage(benchmark::State& state) {
    Session s(Kind::Music, state.range(0), 1);
    for (auto _ : state) s.open();
}

// ---- The Create Card page's checks, as each visit of the page runs them ----

void BM_CardChecksSpeechProject(benchmark::State& state) {
    Session s(Kind::Speech, state.range(0));
    for (auto _ : state) s.core().checks->refreshCardChecks();
}

void BM_CardChecksMusicProject(benchmark::State& state) {
    Session s(Kind::Music, state.range(0));
    for (auto _ : state) s.core().checks->refreshCardChecks();
}

// Argument: 0 headless, 1 in the offscreen window.
#define ACTION(name) BENCHMARK(name)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
ACTION(BM_SelectSpeechTitle);
ACTION(BM_SelectLanguage);
ACTION(BM_MoveSpeechTitle);
ACTION(BM_RenameSpeechTitle);
ACTION(BM_RemoveSpeechTitle);
ACTION(BM_SelectMusicList);
ACTION(BM_SelectMusicTrack);
ACTION(BM_MoveMusicList);
ACTION(BM_MoveMusicTrack);
ACTION(BM_RenameMusicList);
ACTION(BM_RenameMusicTrack);
ACTION(BM_AddMusicList);
ACTION(BM_RemoveMusicList);
ACTION(BM_OpenSpeechProject);
ACTION(BM_OpenMusicProject);
ACTION(BM_OpenMusicProjectFromSpeechPage);
BENCHMARK(BM_CardChecksSpeechProject)->ArgName("window")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardChecksMusicProject)->ArgName("window")->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
