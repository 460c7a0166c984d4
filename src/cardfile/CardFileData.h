#pragma once
// A card file as data, without the window: the project and the card settings a card file
// holds, read as the window's Open and Import read them and written as its Save writes them.
// What the command line converts, images and imports works on this.
#include "cardfile/CardFileRecords.h"
#include "cardfile/CardFileResult.h"
#include "cardfile/ImportTarget.h"
#include "cardfile/ProjectRecordTarget.h"
#include "model/CardSettings.h"
#include "model/Project.h"
#include <QString>
#include <QStringList>

class FileSystem;
class TagReader;

class CardFileData : public ImportTarget {
public:
    // The project and the settings as the program's start-up leaves them: an empty
    // project, the display texts the original texts, the external chime before each
    // language, no card titles, no chime file, no jog mode.
    CardFileData();
    CardFileData(const CardFileData&) = delete;
    CardFileData& operator=(const CardFileData&) = delete;

    Project project;
    CardSettings settings;

    struct Opened : CardFileResult {
        // What the window says once it has read the file, as it shows the music list added
        // last: the file of its first track without a name that cannot be read.
        QStringList notices = {};
    };
    // What the window's Open does once its dialog has answered, with the same result: the
    // project as it was when the file cannot be opened or is no card file; the records read
    // into the project and the settings otherwise, the assignments checked.
    Opened open(FileSystem& fs, TagReader& tags, const QString& path);
    // What Save says before it writes when music lists will not be in the file; empty when
    // every list is stored.
    QString unsavedListsMessage() const;
    // What Save writes, whole or not at all.
    CardFileResult save(FileSystem& fs, const QString& path) const;

    // What the import of an older card file reads into. Once read, the window would show
    // the last music list; what it says then is left to the window.
    void beginReading() override;
    Outcome dispatchRecord(const CardRecord& r) override;
    void finishReading() override;
    void proposeName(const QString&) override {}

private:
    void clearProject();
    // The notices of the window's showing the track of the music list it shows.
    QStringList shownTrackNotices(FileSystem& fs, TagReader& tags) const;

    ProjectRecordTarget target_{project, settings};
    CardFileRecords records_{project, target_};
};
