// A GPS trigger record as a card file brings it (position text, distance tag, flags) shown
// on the trigger page, then applied again, with texts typed or pasted into the boxes.
// Input: fields separated by '\n': position, tag, distance box, then the four position
// boxes; the first byte holds the hemisphere and repeat flags.
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/ScriptedDialogs.h"
#include "triggers/GpsFormat.h"
#include "triggers/TriggerControls.h"
#include "triggers/TriggerPage.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const QStringList parts = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), int(size - 1)).split(QLatin1Char('\n'));
    auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };

    // The text functions on their own.
    for (int i = 0; i < parts.size(); ++i) {
        for (const gpsformat::Field& f : gpsformat::kFields)
            if (const auto out = gpsformat::field(parts[i], f)) check(out->size() <= f.width);
        if (const auto tag = gpsformat::distanceTag(parts[i])) {
            check(tag->size() == 3);
            const int radius = tag->toInt();
            check(radius >= 1 && radius <= gpsformat::kMaxRadius);
        }
        gpsformat::shownDistance(parts[i]);
        gpsformat::splitPosition(parts[i]);
    }

    // The page shows the record, then Apply stores what the boxes hold.
    Project p;
    TriggerControls t;
    ScriptedDialogs dialogs;
    TriggerPage page(p, t, dialogs);
    p.resetToStartup();
    for (const char* side : {"N", "S"}) t.cmbLatNS.addItem(QString::fromLatin1(side));
    for (const char* side : {"W", "E"}) t.cmbLonEW.addItem(QString::fromLatin1(side));
    t.cmbLatNS.setListIndex(0);
    t.cmbLonEW.setListIndex(0);
    p.lstSpTitles.addItem(QStringLiteral("T"));
    CardRecord g;
    g.kind = CardValue(records::kGpsTrigger);
    g.name = CardValue(QStringLiteral("T"));
    g.group = CardValue(records::kSpeechGroup);
    g.value = CardValue(part(0));
    g.tag = part(1).left(4).leftJustified(4, QLatin1Char(' '));
    g.endlessLoop = (flags & 1) ? -1 : 0;
    g.cancelOnInt = (flags & 2) ? -1 : 0;
    g.loudVolume = (flags & 4) ? -1 : 0;
    p.gpsTriggers.push_back(g);
    page.selectSpeechMode();
    check(p.gpsSelected && p.gpsIndex == 1);

    if (flags & 8) t.cmbGPSDist.setText(part(2));
    TextBox* boxes[4] = {&t.txtGPSLatDeg, &t.txtGPSLatMin, &t.txtGPSLonDeg, &t.txtGPSLonMin};
    for (int i = 0; i < 4; ++i)
        if (flags & (16 << (i % 4))) boxes[i]->type(part(3 + i));
    t.txtGPSLatMin.lostFocus();
    t.txtGPSLonMin.lostFocus();
    const bool refused = page.gps().refusal().has_value();
    t.buttGPSapply.click();
    check(p.gpsTriggers.size() == 2);
    const CardRecord& stored = p.gpsTriggers[1];
    if (!refused) {
        // Every box filled: the card image reads the fields at their fixed places.
        check(gpsformat::isPosition(stored.value.toText()));
        check(stored.tag.size() == 4 && stored.tag[3] == QLatin1Char(' '));
        check(gpsformat::isNumber(stored.tag));
    }
    return 0;
}
