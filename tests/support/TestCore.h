#pragma once
// A core with scripted dialogs and a program folder of its own in a temporary folder.
#include "form/Core.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TagReader.h"
#include "support/ScriptedFileSystem.h"

#include <QTemporaryDir>
#include <map>
#include <memory>

// Tags from a table; a path not in the table reads as a file without tags, a path that
// does not exist fails with the system's description.
class ScriptedTagReader : public TagReader {
public:
    std::map<QString, Mp3Tags> table;
    std::map<QString, Mp3Probe> probes;  // a path not in it is MPEG audio when it exists
    std::map<QString, int64_t> times;    // playing times in ms; a path not in it has none
    // Readings are stamped as if the files had been opened long after their last change
    // (a file just written is otherwise read again until its status has settled).
    bool settledStamps = false;
    // How many times each was asked (readAndProbe counts only itself).
    struct Calls {
        int read = 0, probe = 0, playingTime = 0, readAndProbe = 0;
        int all() const { return read + probe + playingTime + readAndProbe; }
    } calls;
    Result<Mp3Tags> read(const QString& path) override;
    Mp3Probe probe(const QString& path) override;
    Mp3Time playingTime(const QString& path) override;
    Mp3Reading readAndProbe(const QString& path) override;

private:
    Result<Mp3Tags> tagsOf(const QString& path) const;
    Mp3Probe probeOf(const QString& path) const;
    Mp3Time timeOf(const QString& path) const;
};

// Adds a music list the way the music page keeps it: its name in the last slot of
// muListNames, then a new empty slot and track list for the next one. Returns its slot.
int addMusicList(Project& p, const QString& name, const QStringList& tracks = {});
// Adds a GPS trigger playing `name` of `group` (a music list, or the speech marker) at
// `position`; returns it for the attributes.
CardRecord& addGpsTrigger(Project& p, const QString& group, const QString& name, const QString& position,
                          const QString& tag);

struct TestCore {
    // With firmwareLine set, firmware/0002.hex is made with it as the first line.
    explicit TestCore(const QString& firmwareLine = QStringLiteral(":03.04 placeholder"), bool load = true);

    QTemporaryDir dir;         // the program's folder, with files/, firmware/, Chimes/
    ScriptedDialogs dialogs;
    ScriptedFileSystem fs;     // the real file system unless a test scripts a fault
    ScriptedTagReader tags;
    ScriptedTagReader times;   // the playing times, read on their own thread (its table: times.times)
    std::unique_ptr<Core> core;

    Core& operator*() { return *core; }
    Core* operator->() { return core.get(); }
    Project& p() { return core->p; }
    MainForm& f() { return core->f; }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes a file of the given size below the temporary folder; returns its path.
    QString makeFile(const QString& name, qint64 bytes = 0) const;
    // addMusicList and addGpsTrigger on the core's project.
    int addMusicList(const QString& name, const QStringList& tracks = {}) { return ::addMusicList(p(), name, tracks); }
    CardRecord& addGpsTrigger(const QString& group, const QString& name, const QString& position, const QString& tag) {
        return ::addGpsTrigger(p(), group, name, position, tag);
    }
};
