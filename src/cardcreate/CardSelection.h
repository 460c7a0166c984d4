#pragma once
// The cards the Create Card page writes: the drive of cfDrive alone, or several picked at
// once. cfDrive then holds the first of them (the drive a saved card file keeps); the others
// follow it only while cfDrive is still that drive, so New, Open or another pick drops them.
#include "platform/CardVolume.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class CardChecks;
class Dialogs;
class Project;
struct CreateCardControls;

// One card's own readiness, by the rules the page applies to a single card.
struct CardReadiness {
    QString drive;
    CardVolume volume;    // as judged
    int error = 0;        // 0 when the card can be written, else its card error
    QString why;          // the page's words for a card that cannot be written
    QString description;  // the error's description for the summary of a creation
    bool ready() const { return error == 0; }
};

class CardSelection {
public:
    CardSelection(Project& project, CreateCardControls& controls, const CardChecks& checks);

    // The drives chosen, cfDrive first; empty when none is.
    QStringList drives() const;
    bool several() const { return drives().size() > 1; }
    // Takes drives as chosen: cfDrive := the first (another drive than before is an edit).
    void take(const QStringList& drives);
    // Several drives picked at once: each is judged as a single pick is; the volumes that
    // are never a card (or too large for one) are named in one message and left out.
    void pick(const QStringList& picked, Dialogs& dialogs);

    // Every chosen card judged on its own: present, a volume that may be a card, not too
    // large, larger than bytesNeeded, and not the volume of a card before it.
    std::vector<CardReadiness> judge(int64_t bytesNeeded) const;

    // The drive panels for several cards (blocked only when no card can be written); true
    // when at least one can.
    bool showChecks(int64_t totalBytesBefore);
    // One card: the list of cards that cannot be written is not shown.
    void hideCardList();

private:
    Project& project_;
    CreateCardControls& controls_;
    const CardChecks& checks_;
    QStringList drives_;
};
