// Speed of the plan of the GPS triggers at the card's limit of 255: the plan itself (every
// pair compared), its picture file, and choosing a speech title on the trigger page, which
// refreshes the plan at every selection.
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/ScriptedDialogs.h"
#include "triggers/GpsPlan.h"
#include "triggers/GpsPlanSvg.h"
#include "triggers/TriggerControls.h"
#include "triggers/TriggerPage.h"

#include <benchmark/benchmark.h>

namespace {

// n triggers on a grid of 0.5 minutes around 54 N 10 E, each of 1 nm: most neighbours overlap.
std::vector<CardRecord> grid(int n) {
    std::vector<CardRecord> out(1);
    out[0].kind = CardValue(records::kEmpty);
    for (int i = 0; i < n; ++i) {
        CardRecord r;
        r.kind = CardValue(records::kGpsTrigger);
        r.name = CardValue(QStringLiteral("Title %1").arg(i));
        r.group = CardValue(records::kSpeechGroup);
        const double latMin = 0.5 * (i / 16), lonMin = 0.5 * (i % 16);
        r.value = CardValue(QStringLiteral("054") + QStringLiteral("%1").arg(latMin, 6, 'f', 3, QLatin1Char('0')) +
                            QStringLiteral("010") + QStringLiteral("%1").arg(lonMin, 6, 'f', 3, QLatin1Char('0')));
        r.cancelOnInt = -1;
        r.setTag(QStringLiteral("002"));
        out.push_back(r);
    }
    return out;
}

void BM_GpsPlanOf(benchmark::State& state) {
    const auto triggers = grid(int(state.range(0)));
    size_t overlaps = 0;
    for (auto _ : state) {
        const auto plan = gpsplan::GpsPlan::of(triggers);
        overlaps = plan.overlaps.size();
        benchmark::DoNotOptimize(overlaps);
    }
    state.counters["overlaps"] = double(overlaps);
}
BENCHMARK(BM_GpsPlanOf)->Arg(255)->Unit(benchmark::kMillisecond);

void BM_GpsPlanSvg(benchmark::State& state) {
    const auto plan = gpsplan::GpsPlan::of(grid(int(state.range(0))));
    if (plan.circles.size() != size_t(state.range(0))) state.SkipWithError("the plan does not show every trigger");
    for (auto _ : state) benchmark::DoNotOptimize(gpsplan::planSvg(plan, 1).size());
}
BENCHMARK(BM_GpsPlanSvg)->Arg(255)->Unit(benchmark::kMillisecond);

// Choosing another speech title on the trigger page with 255 GPS triggers.
void BM_SelectTitleWithGpsPlan(benchmark::State& state) {
    Project p;
    TriggerControls t;
    ScriptedDialogs dialogs;
    TriggerPage page(p, t, dialogs);
    p.resetToStartup();
    for (const char* side : {"N", "S"}) t.cmbLatNS.addItem(QString::fromLatin1(side));
    for (const char* side : {"W", "E"}) t.cmbLonEW.addItem(QString::fromLatin1(side));
    const int n = int(state.range(0));
    p.gpsTriggers = grid(n);
    for (int i = 0; i < n; ++i) p.lstSpTitles.addItem(QStringLiteral("Title %1").arg(i));
    page.enterPage();
    int i = 0;
    for (auto _ : state) {
        p.lstTrigLeft.setListIndex(i);
        i = (i + 1) % n;
    }
    if (t.lstGPSPlan.count() != n) state.SkipWithError("the plan does not show every trigger");
}
BENCHMARK(BM_SelectTitleWithGpsPlan)->Arg(255)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
