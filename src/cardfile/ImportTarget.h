#pragma once
// What the import of an older model's card file reads into: the window's card file
// commands, or a card file as data. The records go through the target's Open dispatch.
#include "model/CardRecord.h"
#include "platform/Outcome.h"
#include <QString>

class ImportTarget {
public:
    virtual ~ImportTarget() = default;
    // The project gives way to the file: it is emptied and the reading of records begins.
    virtual void beginReading() = 0;
    // One record, acted on as Open acts on it; a failure ends reading.
    virtual Outcome dispatchRecord(const CardRecord& r) = 0;
    // After the last record: what Open refreshes once it has read a file, and the project
    // counts as unsaved (it is no card file of this program until it is saved as one).
    virtual void finishReading() = 0;
    // The first Save asks where, proposing path (a full path).
    virtual void proposeName(const QString& path) = 0;
};
