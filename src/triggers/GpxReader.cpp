#include "triggers/GpxReader.h"

#include <QXmlStreamReader>

namespace gpxreader {

namespace {

// The name and desc of a wpt or rtept, its other children skipped; the reader ends on
// the point's end element.
GpxPoint readPoint(QXmlStreamReader& xml, const QString& ns) {
    GpxPoint pt;
    pt.line = xml.lineNumber();
    const QXmlStreamAttributes a = xml.attributes();
    pt.hasLat = a.hasAttribute(QStringLiteral("lat"));
    pt.hasLon = a.hasAttribute(QStringLiteral("lon"));
    pt.lat = a.value(QStringLiteral("lat")).toString();
    pt.lon = a.value(QStringLiteral("lon")).toString();
    while (xml.readNextStartElement()) {
        const bool own = xml.namespaceUri() == ns;
        if (own && xml.name() == QLatin1String("name")) {
            pt.name = xml.readElementText(QXmlStreamReader::SkipChildElements);
            pt.named = true;
        } else if (own && xml.name() == QLatin1String("desc")) {
            pt.desc = xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else {
            xml.skipCurrentElement();
        }
    }
    return pt;
}

QString notXml(const QXmlStreamReader& xml) {
    return QStringLiteral("it is no well-formed XML (%1, line %2)").arg(xml.errorString(), QString::number(xml.lineNumber()));
}

}  // namespace

GpxRead read(const QByteArray& bytes) {
    GpxRead out;
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement()) {
        out.why = xml.hasError() ? notXml(xml) : QStringLiteral("it holds no XML element");
        return out;
    }
    const QString ns = xml.namespaceUri().toString();
    if (xml.name() != QLatin1String("gpx")) {
        out.why = QStringLiteral("its outermost element is <%1>, not <gpx>").arg(xml.qualifiedName().toString());
        return out;
    }
    if (ns != kGpx11 && ns != kGpx10 && !ns.isEmpty()) {
        out.why = QStringLiteral("its <gpx> element belongs to the namespace %1, not to GPX 1.1").arg(ns);
        return out;
    }
    std::vector<GpxPoint> routePoints;
    while (xml.readNextStartElement()) {
        const bool own = xml.namespaceUri() == ns;
        if (own && xml.name() == QLatin1String("wpt")) {
            out.points.push_back(readPoint(xml, ns));
        } else if (own && xml.name() == QLatin1String("rte")) {
            while (xml.readNextStartElement()) {
                if (xml.namespaceUri() == ns && xml.name() == QLatin1String("rtept")) routePoints.push_back(readPoint(xml, ns));
                else xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // Nothing may follow the document's element but comments and processing instructions.
    while (!xml.atEnd() && !xml.hasError()) xml.readNext();
    if (xml.hasError()) {
        out.points.clear();
        out.why = notXml(xml);
        return out;
    }
    out.gpx = true;
    if (out.points.empty()) {
        out.points = std::move(routePoints);
        out.routePoints = !out.points.empty();
    }
    return out;
}

}  // namespace gpxreader
