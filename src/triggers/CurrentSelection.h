#pragma once
// What the trigger page acts on: a speech title (speech mode), or a music list with a
// track, "<Play Full List>" or nothing chosen (music mode). L is the text of the chosen
// row of the left list, R that of the right list ("" when no row is chosen).
#include <QString>

class Project;
struct CardRecord;
struct TriggerControls;

class CurrentSelection {
public:
    CurrentSelection(const Project& p, const TriggerControls& t) : p_(p), t_(t) {}

    bool musicMode() const;
    QString L() const;
    // The right list counts in music mode only; in speech mode R is "".
    QString R() const;
    // A row of the left list is chosen, so there is something to assign.
    bool any() const;

    // Whether a record is assigned to the current selection. A trigger keeps what it plays
    // in value, the power-up assignment in kind; a GPS trigger names a speech title by the
    // group "!speech!" and is deleted when its kind is "empty" (or empty).
    bool triggerBelongs(const CardRecord& trigger) const;
    bool powerUpBelongs(const CardRecord& powerUp) const;
    bool gpsBelongs(const CardRecord& gps) const;

private:
    bool playsSelection(const QString& what, const CardRecord& r) const;
    const Project& p_;
    const TriggerControls& t_;
};
