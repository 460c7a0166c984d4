// Speed at the card's limits in the real window on the offscreen platform: each operator
// action is the mouse event on its widget, the handlers it runs, the events they post and a
// paint of the whole window; Open is File > Open with its dialog answered, then the same.
// Times are on the wall clock. Run with --benchmark_repetitions=5 and read the medians: the
// machine may be shared.
#include "LimitActions.h"
#include "app/MainWindow.h"
#include "controls/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace limits;

constexpr int kSpeechPage = 0, kMusicPage = 1;
int pageOf(Kind kind) { return kind == Kind::Speech ? kSpeechPage : kMusicPage; }

// The core and its window, shown, with the page given in front.
struct WindowSession {
    Session s;
    MainWindow w{s.core};
    explicit WindowSession(int page) {
        w.show();
        w.tabs()->setCurrentIndex(page);
        settle();
    }
    void settle() {
        QApplication::processEvents();
        w.repaint();
    }
    // File > Open through its menu action; false with the reason in error.
    bool open(Kind kind, QString& error) {
        const QString card = cardOf(kind);
        if (card.isEmpty()) {
            error = why();
            return false;
        }
        s.core.p.changed = false;
        s.b.dialogs.messages.clear();
        s.b.dialogs.files.push_back(card);
        w.action(s.core.f.mnuFileOpen)->trigger();
        settle();
        const int expected = kind == Kind::Speech ? kSpeechTitles * kLanguages : kMusicLists * kTracksPerList;
        if (!s.b.dialogs.messages.empty() || int(s.core.p.mediaItems.size()) - 1 != expected) {
            error = QStringLiteral("Open of %1: %2").arg(card, s.b.dialogs.lastText());
            return false;
        }
        return true;
    }
};

bool opened(benchmark::State& state, WindowSession& ws, Kind kind) {
    QString error;
    if (ws.open(kind, error)) return true;
    state.SkipWithError(error.toStdString().c_str());
    return false;
}

// Where the operator clicks for t, the row scrolled into view: null when the widget is
// not there or takes no click.
struct Aim {
    QWidget* widget = nullptr;
    QPoint at;  // null: the middle of the widget
};
// The widget of a list, by its name; the track lists of the music lists share the one
// widget "lstMuTrack".
QListWidget* listWidget(MainWindow& w, const ListBox& list) {
    const QString name = list.name();
    return w.findChild<QListWidget*>(name.startsWith(QLatin1String("lstMuTrack(")) ? QStringLiteral("lstMuTrack") : name);
}

Aim aim(MainWindow& w, const Target& t) {
    if (t.list) {
        auto* list = listWidget(w, *t.list);
        if (!list || t.row >= list->count()) return {};
        QListWidgetItem* item = list->item(t.row);
        list->scrollToItem(item);
        return {list->viewport(), list->visualItemRect(item).center()};
    }
    auto* button = w.findChild<QAbstractButton*>(t.button->name());
    if (!button || !button->isEnabled()) return {};
    return {button, QPoint()};
}

// Each action on the page of its project.
void runAction(benchmark::State& state, const Action& a) {
    auto ws = std::make_unique<WindowSession>(pageOf(a.kind));
    if (!opened(state, *ws, a.kind)) return;
    a.setUp(ws->s.core);
    ws->s.core.settlePlayTimes();  // the times of the project read in the background, before any action is timed
    ws->settle();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (a.reopen && i > 0) {
            ws = std::make_unique<WindowSession>(pageOf(a.kind));
            if (!opened(state, *ws, a.kind)) break;
            a.setUp(ws->s.core);
            ws->s.core.settlePlayTimes();
        }
        a.prepare(ws->s, i);
        const Aim target = aim(ws->w, a.target(ws->s.core, i));
        ws->settle();
        if (!target.widget) {
            state.SkipWithError("the widget to click is missing or disabled");
            break;
        }
        state.ResumeTiming();
        QTest::mouseClick(target.widget, Qt::LeftButton, {}, target.at);
        ws->settle();
        ++i;
    }
    if (const QString error = checkTaken(a, ws->s.core, i); !error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
    state.counters["files"] = double(ws->s.core.p.mediaItems.size() - 1);
}

// Open in a window just shown, with the page given in front: the Speech page (as at
// start-up) or the page of the project.
void BM_WindowOpen(benchmark::State& state, Kind kind, int page) {
    for (auto _ : state) {
        state.PauseTiming();
        auto ws = std::make_unique<WindowSession>(page);
        state.ResumeTiming();
        if (!opened(state, *ws, kind)) break;
        state.PauseTiming();
        ws.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_WindowOpen, speech, Kind::Speech, kSpeechPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowOpen, music, Kind::Music, kSpeechPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowOpen, music_on_music_page, Kind::Music, kMusicPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Open once more in the same window, the project of the same kind open: the core knows the
// project's files already, as the headless Open (limit_bench) does in each iteration.
void BM_WindowOpenAgain(benchmark::State& state, Kind kind, int page) {
    auto ws = std::make_unique<WindowSession>(page);
    if (!opened(state, *ws, kind)) return;
    for (auto _ : state)
        if (!opened(state, *ws, kind)) break;
}
BENCHMARK_CAPTURE(BM_WindowOpenAgain, speech, Kind::Speech, kSpeechPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowOpenAgain, music, Kind::Music, kSpeechPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowOpenAgain, music_on_music_page, Kind::Music, kMusicPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runActionBenchmarks(argc, argv, "BM_WindowAction", runAction);
}
