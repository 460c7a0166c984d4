#pragma once
// The GPS triggers of a project as a GPX 1.1 file: one waypoint per trigger with its
// position, what it plays as its name, and its distance and repeat option in its
// description, so that a map application shows the tour and the import reads it back.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct CardRecord;

namespace gpxwriter {

struct Written {
    QByteArray bytes;
    int count = 0;        // waypoints written
    QStringList skipped;  // "what it plays: why", for the triggers that could not be written
};

Written write(const std::vector<CardRecord>& gpsTriggers);

// What a GPS trigger plays, as a waypoint's name: the speech title, "<Continuous Mix>", or
// the music list and the track (or "<Play Full List>") as "LIST/TRACK".
QString assignmentName(const CardRecord& gps);

// The description of a waypoint: "Within 2.5 nm; Trigger every time" (or "Trigger first
// time only"), with the distance as the GPS frame shows it.
QString description(const QString& distance, bool everyTime);
struct Described {
    QString distance;  // as written, to be checked as Apply checks the distance box
    bool everyTime = true;
};
// The distance and repeat option of a description in the form above; nullopt for any
// other text.
std::optional<Described> readDescription(const QString& desc);

}  // namespace gpxwriter
