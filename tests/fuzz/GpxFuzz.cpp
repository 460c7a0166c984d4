// The GPX reader and the waypoint import on arbitrary bytes; what was imported is exported
// and imported again into a project like the first, and must come back the same.
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "triggers/GpsFormat.h"
#include "triggers/GpxImport.h"
#include "triggers/GpxPosition.h"
#include "triggers/GpxReader.h"
#include "triggers/GpxWriter.h"

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}

// Titles "A" and "B", the list "L" with the tracks "T" and "U/V", the list "L/T" without tracks.
void fill(Project& p) {
    p.lstSpTitles.addItem(QStringLiteral("A"));
    p.lstSpTitles.addItem(QStringLiteral("B"));
    for (const char* list : {"L", "L/T"}) {
        const size_t k = p.muListNames.size() - 1;
        p.lstMuList.addItem(QString::fromLatin1(list));
        p.muListNames[k] = QString::fromLatin1(list);
        p.muListNames.emplace_back();
        p.createMuTrack();
    }
    p.lstMuTrack(0).addItem(QStringLiteral("T"));
    p.lstMuTrack(0).addItem(QStringLiteral("U/V"));
}

bool same(const CardRecord& a, const CardRecord& b) {
    return a.kind == b.kind && a.name == b.name && a.group == b.group && a.value == b.value &&
           a.endlessLoop == b.endlessLoop && a.cancelOnInt == b.cancelOnInt && a.loudVolume == b.loudVolume && a.tag == b.tag;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const GpxRead read = gpxreader::read(bytes);
    check(read.gpx || (!read.why.isEmpty() && read.points.empty()));
    for (const GpxPoint& pt : read.points) {
        check(pt.line >= 1);
        check(pt.named || pt.name.isEmpty());
        for (const auto& [text, max] : {std::pair{pt.lat, gpxposition::kMaxLatitude}, std::pair{pt.lon, gpxposition::kMaxLongitude}}) {
            const gpxposition::Angle a = gpxposition::fromDecimal(text, max);
            if (a.status != gpxposition::Angle::Status::Ok) continue;
            check(gpsformat::inPattern(a.degrees, gpsformat::kLatDegrees) && gpsformat::inPattern(a.minutes, gpsformat::kLatMinutes));
            check(a.degrees.toInt() < max || (a.degrees.toInt() == max && a.minutes == QLatin1String("00.000")));
        }
    }

    Project p;
    fill(p);
    GpxImport import(p);
    GpxImport::Defaults defaults;
    if (size % 3 == 1) defaults = {QStringLiteral("2.5"), false};
    std::vector<GpxImport::Planned> plan = import.plan(read.points, defaults);
    if (size % 2 == 1) GpxImport::assignUnknown(plan, {records::kSpeechGroup, QStringLiteral("A")});
    const int taken = import.takenCount(plan);
    const GpxImport::Report report = import.apply(plan, size % 4 >= 2);
    check(report.added + report.replaced + int(report.left.size()) <= int(plan.size()));
    if (size % 4 < 2) check(report.replaced == 0 && int(report.left.size()) >= (report.stoppedAt.isEmpty() ? taken : 0));
    int count = 0;
    for (size_t j = 1; j < p.gpsTriggers.size(); ++j) {
        const CardRecord& g = p.gpsTriggers[j];
        check(g.kind == records::kGpsTrigger);
        check(gpsformat::isPosition(g.value.toText()));
        check(g.tag.size() == 4 && gpsformat::distanceTag(gpsformat::shownDistance(g.tag)) == g.tag.left(3));
        check(import.assignmentOf(gpxwriter::assignmentName(g)) == (GpsAssignment{g.group.toText(), g.name.toText()}));
        ++count;
    }
    check(count == report.added && count <= GpxImport::kMaxGpsTriggers);

    // Out and in again.
    const gpxwriter::Written out = gpxwriter::write(p.gpsTriggers);
    check(out.skipped.isEmpty() && out.count == count);
    const GpxRead again = gpxreader::read(out.bytes);
    check(again.gpx && int(again.points.size()) == count);
    Project q;
    fill(q);
    GpxImport back(q);
    const GpxImport::Report r2 = back.apply(back.plan(again.points, {QStringLiteral("50"), true}), false);
    check(r2.complete() && r2.added == count);
    for (size_t j = 1; j < p.gpsTriggers.size(); ++j) check(same(p.gpsTriggers[j], q.gpsTriggers[j]));
    return 0;
}
