#pragma once
// Open: what each kind of card file record does to the project. The records that are more
// than the project's own go through a RecordTarget, so that the window and a converter
// without it read a file alike.
#include "cardfile/CardFileResult.h"
#include "cardfile/RecordTarget.h"
#include "model/CardRecord.h"
#include "platform/Outcome.h"
#include <QString>
#include <functional>

class CardFileReader;
class FileSystem;
class Project;

class CardFileRecords {
public:
    CardFileRecords(Project& project, RecordTarget& target);

    // Open of the file at path: a file that cannot be read, or whose first record cannot
    // be read (it is no card file), loads nothing and leaves the project as it was (ok
    // false). Otherwise clear empties the project, the records are read, the assignments
    // checked, refresh shows the result; a file read whole is the project as saved.
    CardFileResult open(FileSystem& fs, const QString& path, const std::function<void()>& clear,
                    const std::function<void()>& refresh);

    // One record read from a card file, acted on by its kind.
    // A failure when the record is an error that ends reading (a bad trigger or text index).
    Outcome dispatchRecord(const CardRecord& r);
    // Forgets the music records of the file read before; run before reading a new file.
    void resetReadState();
    // Removes assignments whose target is not in mediaItems.
    static void postLoadCheck(Project& p);

    // Why a card file could not be read at all, with the system's reason.
    static QString notOpenedMessage(const QString& path, const QString& why);
    // What Open says of a file whose first record does not read (an MP3, a text, an empty file).
    static QString notACardFileMessage(const QString& path);

private:
    CardFileResult loadRecords(const QString& path, CardFileReader& reader, const CardRecord& first);
    // One reader per record kind; a failure ends reading.
    void readMusicRecord(const CardRecord& r);
    Outcome readDisplayText(const CardRecord& r);
    void readSetupRecord(const CardRecord& r);
    void readPowerUp(const CardRecord& r);
    Outcome readTrigger(const CardRecord& r);

    Project& project_;
    RecordTarget& target_;
    bool musicSeen_ = false;  // a "music" record was read from this file already
    CardValue lastMusicGroup_;
    QString addedList_;  // the name the music list of lastMusicGroup_ was given
};
