#include "triggers/GpxImport.h"

#include "model/Project.h"
#include "model/RecordKinds.h"
#include "triggers/GpsFormat.h"
#include "triggers/GpxPosition.h"
#include "triggers/GpxWriter.h"

#include <QSet>

using namespace records;

namespace {
bool isGpsTrigger(const CardRecord& g) { return g.kind != kEmpty && g.kind != QString(); }

QString angleRefusal(const GpxPoint& pt, bool latitude, const gpxposition::Angle& a) {
    const QString what = latitude ? QStringLiteral("latitude") : QStringLiteral("longitude");
    if (!(latitude ? pt.hasLat : pt.hasLon)) return QStringLiteral("it has no %1").arg(what);
    if (a.status == gpxposition::Angle::Status::NotANumber)
        return QStringLiteral("its %1 \"%2\" is not a number").arg(what, latitude ? pt.lat : pt.lon);
    if (a.status == gpxposition::Angle::Status::OutOfRange)
        return latitude ? QStringLiteral("its latitude is outside -90 to 90") : QStringLiteral("its longitude is outside -180 to 180");
    return {};
}
}  // namespace

QString GpxImport::label(const GpxPoint& pt) {
    if (pt.name.isEmpty()) return QStringLiteral("the waypoint at line %1").arg(pt.line);
    return QStringLiteral("\"%1\" (line %2)").arg(pt.name, QString::number(pt.line));
}

const QString& GpxImport::unknownReason() {
    static const QString s = QStringLiteral("no speech title or music track has this name");
    return s;
}

const QString& GpxImport::takenReason() {
    static const QString s = QStringLiteral("its selection already has a GPS trigger");
    return s;
}

QString GpxImport::stopText(const Report& r) {
    return QStringLiteral("The import stopped at %1, the first waypoint not added: a card holds at most %2 GPS triggers.")
        .arg(r.stoppedAt, QString::number(kMaxGpsTriggers));
}

// ---- What the names play ----

std::optional<GpsAssignment> GpxImport::assignmentOf(const QString& name) const {
    if (name.isEmpty()) return std::nullopt;
    if (p_.lstSpTitles.contains(name)) return GpsAssignment{kSpeechGroup, name};
    if (p_.lstMuList.count() == 0) return std::nullopt;
    if (name == kContinuousMix) return GpsAssignment{kContinuousMix, QString()};
    // A list's name may hold "/" itself: every split is tried, the first that names a list
    // and one of its rows wins.
    for (qsizetype at = name.indexOf(QLatin1Char('/')); at >= 0; at = name.indexOf(QLatin1Char('/'), at + 1)) {
        const QString list = name.left(at), track = name.mid(at + 1);
        for (size_t k = 0; k + 1 < p_.muListNames.size(); ++k) {
            if (p_.muListNames[k] != list || !p_.hasMuTrack(int(k))) continue;
            const ListBox& tracks = p_.lstMuTrack(int(k));
            if (tracks.contains(track) || (track == kPlayFullList && tracks.count() > 0))
                return GpsAssignment{list, track};
        }
    }
    return std::nullopt;
}

QStringList GpxImport::assignmentNames() const {
    QStringList out = p_.lstSpTitles.rows();
    if (p_.lstMuList.count() == 0) return out;
    out << kContinuousMix;
    for (size_t k = 0; k + 1 < p_.muListNames.size(); ++k) {
        if (!p_.hasMuTrack(int(k)) || !p_.lstMuList.contains(p_.muListNames[k])) continue;
        const ListBox& tracks = p_.lstMuTrack(int(k));
        const QString prefix = p_.muListNames[k] + QLatin1Char('/');
        if (tracks.count() > 0) out << prefix + kPlayFullList;
        for (const QString& t : tracks.rows()) out << prefix + t;
    }
    return out;
}

// ---- Planning ----

QString GpxImport::refusal(const GpxPoint& pt, const Defaults& defaults, CardRecord& g) const {
    const auto lat = gpxposition::fromDecimal(pt.lat, gpxposition::kMaxLatitude);
    if (const QString why = angleRefusal(pt, true, lat); !why.isEmpty()) return why;
    const auto lon = gpxposition::fromDecimal(pt.lon, gpxposition::kMaxLongitude);
    if (const QString why = angleRefusal(pt, false, lon); !why.isEmpty()) return why;
    QString distance = defaults.distance;
    bool everyTime = defaults.everyTime;
    if (const auto d = gpxwriter::readDescription(pt.desc)) {
        distance = d->distance;
        everyTime = d->everyTime;
    }
    const auto tag = gpsformat::distanceTag(distance);
    if (!tag) return QStringLiteral("its distance must be a number of nautical miles from 0.25 to 127.5");
    g.kind = CardValue(kGpsTrigger);
    g.value = CardValue(lat.degrees + lat.minutes + lon.degrees + lon.minutes);
    g.endlessLoop = lat.negative ? -1 : 0;   // south
    g.cancelOnInt = lon.negative ? 0 : -1;   // east
    g.loudVolume = everyTime ? -1 : 0;       // "Trigger every time"
    g.setTag(*tag);
    return {};
}

std::vector<GpxImport::Planned> GpxImport::plan(const std::vector<GpxPoint>& points, const Defaults& defaults) const {
    std::vector<Planned> out;
    out.reserve(points.size());
    for (const GpxPoint& pt : points) {
        Planned w;
        w.label = label(pt);
        w.refusal = refusal(pt, defaults, w.record);
        if (w.refusal.isEmpty()) w.play = assignmentOf(pt.name);
        out.push_back(std::move(w));
    }
    return out;
}

int GpxImport::unknownCount(const std::vector<Planned>& plan) {
    int n = 0;
    for (const Planned& w : plan) n += w.refusal.isEmpty() && !w.play;
    return n;
}

void GpxImport::assignUnknown(std::vector<Planned>& plan, const GpsAssignment& play) {
    for (Planned& w : plan)
        if (w.refusal.isEmpty() && !w.play) w.play = play;
}

int GpxImport::takenCount(const std::vector<Planned>& plan) const {
    QSet<QPair<QString, QString>> taken;
    for (const CardRecord& g : p_.gpsTriggers)
        if (isGpsTrigger(g)) taken.insert({g.group.toText(), g.name.toText()});
    int n = 0;
    for (const Planned& w : plan) {
        if (!w.refusal.isEmpty() || !w.play) continue;
        const QPair<QString, QString> key{w.play->group, w.play->name};
        if (taken.contains(key)) ++n;
        else taken.insert(key);
    }
    return n;
}

// ---- Adding ----

int GpxImport::slotOf(const GpsAssignment& play) const {
    // The last slot of the selection, the one the GPS frame shows.
    int found = -1;
    for (size_t j = 1; j < p_.gpsTriggers.size(); ++j) {
        const CardRecord& g = p_.gpsTriggers[j];
        if (isGpsTrigger(g) && g.group == play.group && g.name == play.name) found = int(j);
    }
    return found;
}

int GpxImport::gpsTriggerCount() const {
    int n = 0;
    for (size_t j = 1; j < p_.gpsTriggers.size(); ++j) n += isGpsTrigger(p_.gpsTriggers[j]);
    return n;
}

GpxImport::Report GpxImport::apply(const std::vector<Planned>& plan, bool replace) {
    Report r;
    int count = gpsTriggerCount();
    for (const Planned& w : plan) {
        if (!w.refusal.isEmpty()) {
            r.left << w.label + QStringLiteral(": ") + w.refusal;
            continue;
        }
        if (!w.play) {
            r.left << w.label + QStringLiteral(": ") + unknownReason();
            continue;
        }
        CardRecord g = w.record;
        g.group = CardValue(w.play->group);
        g.name = CardValue(w.play->name);
        if (const int j = slotOf(*w.play); j >= 0) {
            if (!replace) {
                r.left << w.label + QStringLiteral(": ") + takenReason();
                continue;
            }
            p_.gpsTriggers[size_t(j)] = g;
            ++r.replaced;
            continue;
        }
        if (count >= kMaxGpsTriggers) {
            r.stoppedAt = w.label;
            break;
        }
        if (p_.gpsTriggers.empty()) p_.gpsTriggers = Project::oneSlot();
        p_.gpsTriggers.push_back(g);
        ++count;
        ++r.added;
    }
    if (r.added + r.replaced > 0) p_.changed = true;
    return r;
}
