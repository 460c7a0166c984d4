#pragma once
// The waypoints of a GPX file (the exchange format of map and GPS applications, versions
// 1.1 and 1.0): every wpt of the file, or, when it has none, every rtept of its routes.
#include <QByteArray>
#include <QString>
#include <vector>

struct GpxPoint {
    QString name;        // the text of its name element; empty when it has none
    bool named = false;  // it has a name element
    QString desc;        // the text of its desc element
    QString lat, lon;    // the attribute texts as written
    bool hasLat = false, hasLon = false;
    qint64 line = 0;     // where the point's element starts
};

struct GpxRead {
    bool gpx = false;  // the bytes are a GPX document
    QString why;       // when not: what they are instead, for "... is not a GPX file: <why>."
    std::vector<GpxPoint> points;
    bool routePoints = false;  // the points are route points (the file has no waypoint)
};

namespace gpxreader {
// The GPX namespaces taken: 1.1, and 1.0 (which many converters still write by default).
inline const QString kGpx11 = QStringLiteral("http://www.topografix.com/GPX/1/1");
inline const QString kGpx10 = QStringLiteral("http://www.topografix.com/GPX/1/0");

GpxRead read(const QByteArray& bytes);
}  // namespace gpxreader
