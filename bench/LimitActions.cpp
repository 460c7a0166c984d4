#include "LimitActions.h"
#include "content/MusicContent.h"
#include "content/MusicControls.h"
#include "content/SpeechControls.h"
#include "controls/Controls.h"

#include <benchmark/benchmark.h>
#include <string>

namespace limits {

QString cardOf(Kind kind) { return kind == Kind::Speech ? speechCard() : musicCard(); }

bool Session::open(Kind kind, QString& error) {
    const QString card = cardOf(kind);
    if (card.isEmpty()) {
        error = why();
        return false;
    }
    core.p.changed = false;  // no question about unsaved work
    b.dialogs.messages.clear();
    b.dialogs.files.push_back(card);
    core.f.mnuFileOpen.click();
    const int expected = kind == Kind::Speech ? kSpeechTitles * kLanguages : kMusicLists * kTracksPerList;
    if (!b.dialogs.messages.empty() || int(core.p.mediaItems.size()) - 1 != expected) {
        error = QStringLiteral("Open of %1: %2").arg(card, b.dialogs.lastText());
        return false;
    }
    return true;
}

namespace {

constexpr int kRow = 100;  // the title, list or track acted on, well inside its list

// The first language selected, so that a title's selection shows its file.
void firstLanguage(Core& c) { c.p.lstLangs.setListIndex(0); }
void title(Core& c) {
    firstLanguage(c);
    c.p.lstSpTitles.setListIndex(kRow);
}
void listAndTrack(Core& c) {
    c.p.lstMuList.setListIndex(kRow);
    c.music->shownTracks().setListIndex(5);
}
void nothing(Session&, int) {}

Target row(ListBox& list, int r) { return {&list, r, nullptr}; }
Target press(Button& b) { return {nullptr, -1, &b}; }

}  // namespace

const std::vector<Action>& actions() {
    static const std::vector<Action> all{
        {"SelectSpeechTitle", Kind::Speech, false, firstLanguage, nothing,
         [](Core& c, int i) { return row(c.p.lstSpTitles, kRow + i % 2); },
         [](Core& c, int n) { return c.p.lstSpTitles.listIndex() == kRow + (n - 1) % 2 && !c.f.speech.txtSpeechFile.text().isEmpty(); }},
        {"SelectMusicList", Kind::Music, false, [](Core&) {}, nothing,
         [](Core& c, int i) { return row(c.p.lstMuList, kRow + i % 2); },
         [](Core& c, int n) { return c.p.lstMuList.listIndex() == kRow + (n - 1) % 2 && c.music->shownTracks().count() == kTracksPerList; }},
        {"SelectTrack", Kind::Music, false, [](Core& c) { c.p.lstMuList.setListIndex(kRow); }, nothing,
         [](Core& c, int i) { return row(c.music->shownTracks(), 5 + i % 2); },
         [](Core& c, int n) { return c.music->shownTracks().listIndex() == 5 + (n - 1) % 2 && !c.f.music.txtMuFile.text().isEmpty(); }},
        {"MoveSpeechTitle", Kind::Speech, false, title, nothing,
         [](Core& c, int i) { return press(i % 2 ? c.f.speech.imgSpUp : c.f.speech.imgSpDn); },
         [](Core& c, int n) { return c.p.lstSpTitles.indexOf(QStringLiteral("Title %1").arg(kRow)) == kRow + n % 2; }},
        {"MoveTrack", Kind::Music, false, listAndTrack, nothing,
         [](Core& c, int i) { return press(i % 2 ? c.f.music.imgMuTrackUp : c.f.music.imgMuTrackDn); },
         [](Core& c, int n) { return c.music->shownTracks().indexOf(QStringLiteral("Track 5")) == 5 + n % 2; }},
        // The rename leaves no title selected: the title is selected again before each.
        {"RenameSpeechTitle", Kind::Speech, false, firstLanguage,
         [](Session& s, int i) {
             s.core.p.lstSpTitles.setListIndex(kRow);
             s.b.dialogs.inputs = {i % 2 ? QStringLiteral("Title %1").arg(kRow) : QStringLiteral("Renamed")};
         },
         [](Core& c, int) { return press(c.f.speech.buttEditSpTitle); },
         [](Core& c, int n) { return c.p.lstSpTitles.text(kRow) == ((n - 1) % 2 ? QStringLiteral("Title %1").arg(kRow) : QStringLiteral("Renamed")); }},
        {"RemoveSpeechTitle", Kind::Speech, true, title, nothing,
         [](Core& c, int) { return press(c.f.speech.buttDelSpTitle); },
         [](Core& c, int) { return c.p.lstSpTitles.count() == kSpeechTitles - 1; }},
        {"AddMusicList", Kind::Music, true, [](Core&) {},
         [](Session& s, int) { s.core.f.music.txtNewMuList.setText(QStringLiteral("Added list")); },
         [](Core& c, int) { return press(c.f.music.buttAddMuList); },
         [](Core& c, int) { return c.p.lstMuList.count() == kMusicLists + 1 && c.p.lstMuList.selectedText() == QStringLiteral("Added list"); }},
    };
    return all;
}

QString checkTaken(const Action& a, Core& c, int done) {
    if (done == 0 || a.took(c, done)) return {};
    return QStringLiteral("%1 did not take").arg(QString::fromLatin1(a.name));
}

int runActionBenchmarks(int argc, char** argv, const char* prefix, void (*run)(benchmark::State&, const Action&)) {
    for (const Action& a : actions())
        benchmark::RegisterBenchmark((std::string(prefix) + '/' + a.name).c_str(), [&a, run](benchmark::State& state) { run(state, a); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace limits
