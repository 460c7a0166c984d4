#pragma once
// The plan of the GPS triggers: every trigger as a circle of its distance around its
// position, drawn to scale on a flat map around the triggers' centre, and the pairs whose
// circles overlap (both fire at the same place).
//
// Distances are great-circle distances (haversine) on the sphere on which one minute of arc
// is one nautical mile (radius 10800/pi nm). The flat map is equirectangular around the
// centre's latitude: north-south distances are true, east-west ones are true at the centre's
// latitude and off by cos(lat)/cos(centre lat) - 1 elsewhere (scaleError). The overlaps are
// computed on the sphere, never on the map.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct CardRecord;

namespace gpsplan {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kEarthRadiusNm = 10800.0 / kPi;  // 3437.747 nm

// Colours shared by the picture file and the window (RGB text).
inline constexpr const char* kCircleColour = "#1f5fbf";
inline constexpr const char* kOverlapColour = "#d9480f";
inline constexpr const char* kSelectedColour = "#111111";

// Degrees, north and east positive.
struct LatLon {
    double lat = 0;
    double lon = 0;
};

// The position a GPS trigger record holds; nullopt when its text is not a position the
// card can hold (18 characters in the pattern, latitude at most 90, longitude at most 180
// degrees).
std::optional<LatLon> positionOf(const CardRecord& gps);
// The distance (radius) in nautical miles its tag holds; nullopt when the tag holds no
// number of half miles from 1 to 255.
std::optional<double> radiusOf(const CardRecord& gps);
// The great-circle distance in nautical miles.
double distanceNm(LatLon a, LatLon b);
// What the trigger plays: the speech title, "LIST/TRACK", or "<Continuous Mix>".
QString assignmentLabel(const CardRecord& gps);
// A distance as the plan writes it: "0.5", "1", "2.25" (at most two decimals).
QString nmText(double nm);

struct Circle {
    int slot = 0;  // index in gpsTriggers
    QString label;
    LatLon position;
    double radiusNm = 0;
    double x = 0, y = 0;  // nautical miles east and north of the plan's centre
    bool overlapping = false;
};

// Two circles (indexes into circles, a < b) whose centres are closer than their radii
// together.
struct Overlap {
    int a = 0, b = 0;
    double distanceNm = 0;
};

// A trigger the plan cannot draw, and why.
struct Unplaced {
    int slot = 0;
    QString label;
    QString why;
};

class GpsPlan {
public:
    // Every record whose kind is neither "empty" nor empty text, in index order.
    static GpsPlan of(const std::vector<CardRecord>& gpsTriggers);

    std::vector<Circle> circles;
    std::vector<Overlap> overlaps;
    std::vector<Unplaced> unplaced;
    LatLon centre;
    // The largest relative error of east-west distances on the map (at the trigger farthest
    // from the centre's latitude).
    double scaleError = 0;
    // The area the circles cover, in nautical miles from the centre.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;

    // The circle of a gpsTriggers slot, or -1.
    int circleOfSlot(int slot) const;
    // One line per overlap: "A - B: 0.40 nm apart, distances 1 and 0.5 nm".
    QStringList overlapLines() const;
    QString overlapLine(const Overlap& o) const;
    // One line per trigger that is not drawn: "A: why".
    QStringList unplacedLines() const;
    // The centre as degrees and minutes: 45°30.500'N 9°07.250'E.
    QString centreText() const;
};

// Where the plan stands in a picture: nautical miles to pixels, east to the right and north
// up.
struct PlanFrame {
    double pxPerNm = 1;
    double centreX = 0, centreY = 0;  // the pixel of the plan's centre
    // The largest scale at which the circles fit the box.
    static PlanFrame fit(const GpsPlan& plan, double left, double top, double width, double height);
    double px(double xNm) const { return centreX + xNm * pxPerNm; }
    double py(double yNm) const { return centreY - yNm * pxPerNm; }
};

// The length of a scale bar: 1, 2 or 5 times a power of ten nautical miles, at most maxNm.
double scaleBarNm(double maxNm);

}  // namespace gpsplan
