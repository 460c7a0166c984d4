#include "triggers/GpsPlan.h"
#include "model/RecordKinds.h"
#include "triggers/GpsFormat.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

using namespace records;

namespace gpsplan {

namespace {
constexpr double kRad = kPi / 180.0;

// An angle in degrees brought into -180 to 180.
double wrapped(double degrees) {
    double d = std::fmod(degrees + 180.0, 360.0);
    if (d < 0) d += 360.0;
    return d - 180.0;
}

bool isGps(const CardRecord& r) { return r.kind != kEmpty && r.kind != QString(); }

// Degrees and minutes with the hemisphere letter: 45°30.500'N.
QString angleText(double degrees, char positive, char negative) {
    const double a = std::fabs(degrees);
    int whole = int(a);
    double minutes = std::round((a - whole) * 60.0 * 1000.0) / 1000.0;
    if (minutes >= 60.0) {
        ++whole;
        minutes -= 60.0;
    }
    return QStringLiteral("%1\u00B0%2'%3")
        .arg(whole)
        .arg(minutes, 6, 'f', 3, QLatin1Char('0'))
        .arg(QLatin1Char(degrees < 0 ? negative : positive));
}
}  // namespace

std::optional<LatLon> positionOf(const CardRecord& gps) {
    const QString text = gps.value.toText();
    if (!gpsformat::isPosition(text)) return std::nullopt;
    const auto parts = gpsformat::splitPosition(text);
    const double lat = parts[0].toDouble() + parts[1].toDouble() / 60.0;
    const double lon = parts[2].toDouble() + parts[3].toDouble() / 60.0;
    if (lat > 90.0 || lon > 180.0) return std::nullopt;
    // The record keeps South and East as flags beside the unsigned angles.
    return LatLon{gps.endlessLoop != 0 ? -lat : lat, gps.cancelOnInt != 0 ? lon : -lon};
}

std::optional<double> radiusOf(const CardRecord& gps) {
    // The leading number of the tag, as the card image reads it.
    static const QRegularExpression lead(QStringLiteral("^\\s*(\\d{1,9})"));
    const auto m = lead.match(gps.tag);
    if (!m.hasMatch()) return std::nullopt;
    const long long halves = m.captured(1).toLongLong();
    if (halves > gpsformat::kMaxRadius) return std::nullopt;
    return double(halves) / 2.0;
}

double distanceNm(LatLon a, LatLon b) {
    const double p1 = a.lat * kRad, p2 = b.lat * kRad;
    const double dp = p2 - p1, dl = (b.lon - a.lon) * kRad;
    const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2.0 * kEarthRadiusNm * std::asin(std::min(1.0, std::sqrt(h)));
}

QString assignmentLabel(const CardRecord& gps) {
    if (gps.group == kSpeechGroup) return gps.name.toText();
    if (gps.group == kContinuousMix) return kContinuousMix;
    return gps.group.toText() + QLatin1Char('/') + gps.name.toText();
}

QString nmText(double nm) {
    QString s = QString::number(nm, 'f', 2);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

GpsPlan GpsPlan::of(const std::vector<CardRecord>& gpsTriggers) {
    GpsPlan plan;
    for (size_t j = 0; j < gpsTriggers.size(); ++j) {
        const CardRecord& r = gpsTriggers[j];
        if (!isGps(r)) continue;
        const QString label = assignmentLabel(r);
        const auto at = positionOf(r);
        const auto radius = radiusOf(r);
        if (!at || !radius) {
            plan.unplaced.push_back({int(j), label,
                                     !at ? QStringLiteral("its position is not one the player can use")
                                         : QStringLiteral("its distance is not a number of nautical miles up to 127.5")});
            continue;
        }
        Circle c;
        c.slot = int(j);
        c.label = label;
        c.position = *at;
        c.radiusNm = *radius;
        plan.circles.push_back(c);
    }
    if (plan.circles.empty()) return plan;

    // The centre: the middle of the positions' range, the longitudes taken around the first
    // one so that a group across the 180th meridian stays together.
    const double lon0 = plan.circles.front().position.lon;
    double latLo = 90, latHi = -90, dLo = 180, dHi = -180;
    for (const Circle& c : plan.circles) {
        const double d = wrapped(c.position.lon - lon0);
        latLo = std::min(latLo, c.position.lat);
        latHi = std::max(latHi, c.position.lat);
        dLo = std::min(dLo, d);
        dHi = std::max(dHi, d);
    }
    plan.centre = {(latLo + latHi) / 2.0, wrapped(lon0 + (dLo + dHi) / 2.0)};

    const double cosCentre = std::max(std::cos(plan.centre.lat * kRad), 1e-9);
    plan.minX = plan.minY = 1e300;
    plan.maxX = plan.maxY = -1e300;
    for (Circle& c : plan.circles) {
        c.x = kEarthRadiusNm * wrapped(c.position.lon - plan.centre.lon) * kRad * cosCentre;
        c.y = kEarthRadiusNm * (c.position.lat - plan.centre.lat) * kRad;
        plan.scaleError = std::max(plan.scaleError, std::fabs(std::cos(c.position.lat * kRad) / cosCentre - 1.0));
        plan.minX = std::min(plan.minX, c.x - c.radiusNm);
        plan.maxX = std::max(plan.maxX, c.x + c.radiusNm);
        plan.minY = std::min(plan.minY, c.y - c.radiusNm);
        plan.maxY = std::max(plan.maxY, c.y + c.radiusNm);
    }

    for (size_t a = 0; a < plan.circles.size(); ++a) {
        Circle& ca = plan.circles[a];
        for (size_t b = a + 1; b < plan.circles.size(); ++b) {
            Circle& cb = plan.circles[b];
            const double reach = ca.radiusNm + cb.radiusNm;
            // The great circle is never shorter than the difference of latitude.
            if (std::fabs(ca.position.lat - cb.position.lat) * kRad * kEarthRadiusNm >= reach) continue;
            const double d = distanceNm(ca.position, cb.position);
            if (d >= reach) continue;
            plan.overlaps.push_back({int(a), int(b), d});
            ca.overlapping = cb.overlapping = true;
        }
    }
    return plan;
}

int GpsPlan::circleOfSlot(int slot) const {
    for (size_t i = 0; i < circles.size(); ++i)
        if (circles[i].slot == slot) return int(i);
    return -1;
}

QString GpsPlan::overlapLine(const Overlap& o) const {
    const Circle& a = circles[size_t(o.a)];
    const Circle& b = circles[size_t(o.b)];
    return QStringLiteral("%1 - %2: %3 nm apart, distances %4 and %5 nm")
        .arg(a.label, b.label, QString::number(o.distanceNm, 'f', 2), nmText(a.radiusNm), nmText(b.radiusNm));
}

QStringList GpsPlan::overlapLines() const {
    QStringList out;
    out.reserve(qsizetype(overlaps.size()));
    for (const Overlap& o : overlaps) out << overlapLine(o);
    return out;
}

QStringList GpsPlan::unplacedLines() const {
    QStringList out;
    for (const Unplaced& u : unplaced) out << u.label + QStringLiteral(": ") + u.why;
    return out;
}

QString GpsPlan::centreText() const {
    return angleText(centre.lat, 'N', 'S') + QLatin1Char(' ') + angleText(centre.lon, 'E', 'W');
}

PlanFrame PlanFrame::fit(const GpsPlan& plan, double left, double top, double width, double height) {
    // A lone point still gets a scale: one nautical mile across.
    const double spanX = std::max(plan.maxX - plan.minX, 1e-6);
    const double spanY = std::max(plan.maxY - plan.minY, 1e-6);
    const bool point = plan.maxX - plan.minX < 1e-6 && plan.maxY - plan.minY < 1e-6;
    PlanFrame f;
    f.pxPerNm = point ? std::min(width, height) : std::min(width / spanX, height / spanY);
    f.centreX = left + width / 2.0 - (plan.minX + plan.maxX) / 2.0 * f.pxPerNm;
    f.centreY = top + height / 2.0 + (plan.minY + plan.maxY) / 2.0 * f.pxPerNm;
    return f;
}

double scaleBarNm(double maxNm) {
    if (!(maxNm > 0)) return 0;
    double step = std::pow(10.0, std::floor(std::log10(maxNm)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * step <= maxNm) return m * step;
    return step / 2.0;
}

}  // namespace gpsplan
