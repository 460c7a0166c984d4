#include "triggers/GpxWriter.h"

#include "model/CardRecord.h"
#include "model/ProgramName.h"
#include "model/RecordKinds.h"
#include "triggers/GpsFormat.h"
#include "triggers/GpxPosition.h"
#include "triggers/GpxReader.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

using namespace records;

namespace gpxwriter {

namespace {
const QString kEveryTime = QStringLiteral("Trigger every time");
const QString kFirstTimeOnly = QStringLiteral("Trigger first time only");

// XML 1.0 holds no control characters but tab, line feed and carriage return, and a
// reader turns the last two into one line feed: a name holding any of them would not
// come back as written.
bool writable(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF || c.isSurrogate()) return false;
    return true;
}
}  // namespace

QString assignmentName(const CardRecord& g) {
    const QString group = g.group.toText();
    if (group == kSpeechGroup) return g.name.toText();
    if (group == kContinuousMix) return kContinuousMix;
    return group + QLatin1Char('/') + g.name.toText();
}

QString description(const QString& distance, bool everyTime) {
    return QStringLiteral("Within ") + distance + QStringLiteral(" nm; ") + (everyTime ? kEveryTime : kFirstTimeOnly);
}

std::optional<Described> readDescription(const QString& desc) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*Within (\\S+) nm; (Trigger every time|Trigger first time only)\\s*$"));
    const auto m = form.match(desc);
    if (!m.hasMatch()) return std::nullopt;
    return Described{m.captured(1), m.captured(2) == kEveryTime};
}

Written write(const std::vector<CardRecord>& gpsTriggers) {
    Written out;
    QXmlStreamWriter xml(&out.bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(gpxreader::kGpx11);
    xml.writeStartElement(gpxreader::kGpx11, QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), programName());
    for (size_t j = 1; j < gpsTriggers.size(); ++j) {
        const CardRecord& g = gpsTriggers[j];
        if (g.kind == kEmpty || g.kind == QString()) continue;
        const QString name = assignmentName(g);
        const QString position = g.value.toText();
        const auto parts = gpsformat::splitPosition(position);
        const auto lat = gpsformat::isPosition(position)
                             ? gpxposition::toDecimal(parts[0], parts[1], g.endlessLoop != 0, gpxposition::kMaxLatitude)
                             : std::nullopt;
        const auto lon = gpsformat::isPosition(position)
                             ? gpxposition::toDecimal(parts[2], parts[3], g.cancelOnInt == 0, gpxposition::kMaxLongitude)
                             : std::nullopt;
        const auto tag = gpsformat::distanceTag(gpsformat::shownDistance(g.tag));
        QString why;
        if (!lat || !lon) why = QStringLiteral("its position %1 is no latitude and longitude").arg(position);
        else if (!tag) why = QStringLiteral("its distance is outside 0.25 to 127.5 nautical miles");
        else if (!writable(name)) why = QStringLiteral("what it plays holds control characters");
        if (!why.isEmpty()) {
            out.skipped << QStringLiteral("\"%1\": %2").arg(writable(name) ? name : name.simplified(), why);
            continue;
        }
        xml.writeStartElement(gpxreader::kGpx11, QStringLiteral("wpt"));
        xml.writeAttribute(QStringLiteral("lat"), *lat);
        xml.writeAttribute(QStringLiteral("lon"), *lon);
        xml.writeTextElement(gpxreader::kGpx11, QStringLiteral("name"), name);
        xml.writeTextElement(gpxreader::kGpx11, QStringLiteral("desc"),
                             description(gpsformat::shownDistance(g.tag), g.loudVolume != 0));
        xml.writeEndElement();
        ++out.count;
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

}  // namespace gpxwriter
