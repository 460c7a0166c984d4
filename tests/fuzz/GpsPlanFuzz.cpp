// The plan of the GPS triggers a card file brings: the circles, the overlaps, the picture
// file, and a click on every circle of the trigger page's plan.
// Input: one GPS trigger record per line: a flags byte (bit 0 south, 1 east, 2 cleared,
// 3 a music list's track), then the name, the position text and the tag separated by tabs.
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/ScriptedDialogs.h"
#include "triggers/GpsPlan.h"
#include "triggers/GpsPlanSvg.h"
#include "triggers/TriggerControls.h"
#include "triggers/TriggerPage.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)).split(QLatin1Char('\n'));
    Project p;
    TriggerControls t;
    ScriptedDialogs dialogs;
    TriggerPage page(p, t, dialogs);
    p.resetToStartup();
    int live = 0;
    for (const QString& line : lines.mid(0, 64)) {
        if (line.isEmpty()) continue;
        const ushort flags = line[0].unicode();
        const QStringList f = line.mid(1).split(QLatin1Char('\t'));
        auto part = [&](int i) { return i < f.size() ? f[i] : QString(); };
        CardRecord g;
        g.kind = CardValue((flags & 4) ? records::kEmpty : records::kGpsTrigger);
        g.name = CardValue(part(0));
        g.group = CardValue((flags & 8) ? QStringLiteral("Rock") : records::kSpeechGroup);
        g.value = CardValue(part(1));
        g.setTag(part(2));
        g.endlessLoop = (flags & 1) ? -1 : 0;
        g.cancelOnInt = (flags & 2) ? -1 : 0;
        p.gpsTriggers.push_back(g);
        if (!(flags & 4)) ++live;
        if (!p.lstSpTitles.contains(part(0))) p.lstSpTitles.addItem(part(0));
    }

    const gpsplan::GpsPlan plan = gpsplan::GpsPlan::of(p.gpsTriggers);
    check(int(plan.circles.size() + plan.unplaced.size()) == live);
    check(std::isfinite(plan.scaleError) && plan.scaleError >= 0);
    for (const gpsplan::Circle& c : plan.circles) {
        check(c.radiusNm >= 0 && c.radiusNm <= 127.5);
        check(std::fabs(c.position.lat) <= 90 && std::fabs(c.position.lon) <= 180);
        check(std::isfinite(c.x) && std::isfinite(c.y));
        check(c.x - c.radiusNm >= plan.minX - 1e-9 && c.x + c.radiusNm <= plan.maxX + 1e-9);
        check(c.y - c.radiusNm >= plan.minY - 1e-9 && c.y + c.radiusNm <= plan.maxY + 1e-9);
    }
    for (const gpsplan::Overlap& o : plan.overlaps) {
        check(o.a < o.b && size_t(o.b) < plan.circles.size());
        const gpsplan::Circle &a = plan.circles[size_t(o.a)], &b = plan.circles[size_t(o.b)];
        check(a.overlapping && b.overlapping);
        check(o.distanceNm >= 0 && o.distanceNm < a.radiusNm + b.radiusNm);
    }
    check(plan.overlapLines().size() == qsizetype(plan.overlaps.size()));

    // The picture file is well-formed whatever the names, with one outline per circle.
    QXmlStreamReader x(gpsplan::planSvg(plan, plan.circles.empty() ? -1 : plan.circles.back().slot));
    size_t outlines = 0;
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("circle") &&
            x.attributes().value(QLatin1String("id")).startsWith(QLatin1String("gps-")))
            ++outlines;
    check(!x.hasError());
    check(outlines == plan.circles.size());

    // The page's plan has a row per circle; a click on each chooses a row of the page's
    // lists and leaves the plan's rows as they were.
    page.selectSpeechMode();
    check(t.lstGPSPlan.count() == int(plan.circles.size()));
    for (int i = 0; i < t.lstGPSPlan.count(); ++i) {
        t.lstGPSPlan.setListIndex(i);
        check(t.lstGPSPlan.count() == int(plan.circles.size()));
        check(t.lstGPSPlan.listIndex() >= -1 && t.lstGPSPlan.listIndex() < t.lstGPSPlan.count());
    }
    return 0;
}
