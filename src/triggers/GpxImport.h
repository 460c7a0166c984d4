#pragma once
// Waypoints of a GPX file made GPS triggers of the project: each plays the speech title or
// "LIST/TRACK" its name gives, at its position converted to degrees and minutes, with the
// distance and repeat option of its description (as the export writes them) or the ones
// given. One GPS trigger per selection, as on the trigger page; at most 255 on a card.
#include "model/CardRecord.h"
#include "triggers/GpxReader.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Project;

// What a GPS trigger plays, as its record names it.
struct GpsAssignment {
    QString group, name;
    bool operator==(const GpsAssignment&) const = default;
};

class GpxImport {
public:
    static constexpr int kMaxGpsTriggers = 255;  // the card image counts them in one byte

    explicit GpxImport(Project& p) : p_(p) {}

    // For the waypoints without a distance and repeat option of their own. The distance
    // is a text the distance box would take ("0.5"); an invalid one refuses them.
    struct Defaults {
        QString distance = QStringLiteral("0.5");
        bool everyTime = true;
    };

    struct Planned {
        QString label;                      // the waypoint as messages name it
        QString refusal;                    // why it cannot be a GPS trigger; empty when it can
        std::optional<GpsAssignment> play;  // none: its name plays nothing of this project
        CardRecord record;                  // position, hemispheres, distance, repeat
    };
    std::vector<Planned> plan(const std::vector<GpxPoint>& points, const Defaults& defaults) const;

    // What a waypoint's name plays in this project: a speech title; else "<Continuous Mix>"
    // or "LIST/TRACK" ("LIST/<Play Full List>") of the music lists.
    std::optional<GpsAssignment> assignmentOf(const QString& name) const;
    // Every name assignmentOf takes, in the order of the trigger page's lists.
    QStringList assignmentNames() const;

    // The waypoints that can be added but play nothing, and giving them all one assignment.
    static int unknownCount(const std::vector<Planned>& plan);
    static void assignUnknown(std::vector<Planned>& plan, const GpsAssignment& play);
    // The waypoints whose selection has a GPS trigger, in the project or from a waypoint
    // before them.
    int takenCount(const std::vector<Planned>& plan) const;

    struct Report {
        int added = 0, replaced = 0;
        QStringList left;  // "<label>: <why>", one per waypoint not added, in file order
        QString stoppedAt;  // the first waypoint not added once there are 255 GPS triggers
        bool complete() const { return left.isEmpty() && stoppedAt.isEmpty(); }
    };
    // Adds the planned GPS triggers; with replace, one for a selection that has a GPS
    // trigger takes its place, without it the waypoint is left out.
    Report apply(const std::vector<Planned>& plan, bool replace);

    static QString label(const GpxPoint& pt);
    static const QString& unknownReason();
    static const QString& takenReason();
    // The end of the message that tells a stop at 255 GPS triggers.
    static QString stopText(const Report& r);

private:
    QString refusal(const GpxPoint& pt, const Defaults& defaults, CardRecord& record) const;
    int slotOf(const GpsAssignment& play) const;  // -1 when the selection has no GPS trigger
    int gpsTriggerCount() const;
    Project& p_;
};
