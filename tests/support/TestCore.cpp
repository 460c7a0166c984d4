#include "support/TestCore.h"
#include "model/RecordKinds.h"
#include "form/StartUp.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <time.h>
#include <utility>

Result<Mp3Tags> ScriptedTagReader::read(const QString& path) {
    ++calls.read;
    return tagsOf(path);
}

Mp3Probe ScriptedTagReader::probe(const QString& path) {
    ++calls.probe;
    return probeOf(path);
}

Mp3Time ScriptedTagReader::playingTime(const QString& path) {
    ++calls.playingTime;
    return timeOf(path);
}

Mp3Reading ScriptedTagReader::readAndProbe(const QString& path) {
    ++calls.readAndProbe;
    Mp3Probe found = probeOf(path);
    return {tagsOf(path), std::move(found)};
}

Mp3Time ScriptedTagReader::timeOf(const QString& path) const {
    Mp3Time t;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return t;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    t.stamp = {true, uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), changed,
               settledStamps ? changed + kStatusSettledNs : int64_t(now.tv_sec) * 1000000000 + now.tv_nsec};
    if (auto it = times.find(path); it != times.end()) t.ms = it->second;
    return t;
}

Result<Mp3Tags> ScriptedTagReader::tagsOf(const QString& path) const {
    if (!QFile::exists(path)) return Outcome::failure(systemError(ENOENT));
    auto it = table.find(path);
    return it == table.end() ? Mp3Tags{} : it->second;
}

TestCore::TestCore(const QString& firmwareLine, bool load) {
    QDir d(dir.path());
    d.mkpath(QStringLiteral("files"));
    d.mkpath(QStringLiteral("firmware"));
    d.mkpath(QStringLiteral("Chimes"));
    if (!firmwareLine.isNull()) {
        QFile fw(dir.filePath(QStringLiteral("firmware/0002.hex")));
        fw.open(QIODevice::WriteOnly);
        fw.write(firmwareLine.toLatin1() + "\r\n:00000001FF\r\n");
    }
    core = std::make_unique<Core>(Platform{dialogs, fs, tags, nullptr, dir.path(), nullptr, &times});
    core->p.workDir = dir.filePath(QStringLiteral("work"));
    if (load) core->startUp->Form_Load();
}

QString TestCore::makeFile(const QString& name, qint64 bytes) const {
    const QString p = dir.filePath(name);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.resize(bytes);
    return p;
}

int addMusicList(Project& pr, const QString& name, const QStringList& tracks) {
    const int k = int(pr.muListNames.size()) - 1;
    pr.lstMuList.addItem(name);
    pr.muListNames[size_t(k)] = name;
    pr.muListNames.push_back(QString());
    pr.createMuTrack();
    for (const QString& tr : tracks) pr.lstMuTrack(k).addItem(tr);
    return k;
}

CardRecord& addGpsTrigger(Project& p, const QString& group, const QString& name, const QString& position,
                          const QString& tag) {
    CardRecord r;
    r.kind = CardValue(records::kGpsTrigger);
    r.group = CardValue(group);
    r.name = CardValue(name);
    r.value = CardValue(position);
    r.setTag(tag);
    p.gpsTriggers.push_back(r);
    return p.gpsTriggers.back();
}

Mp3Probe ScriptedTagReader::probeOf(const QString& path) const {
    if (auto it = probes.find(path); it != probes.end()) return it->second;
    if (!QFile::exists(path)) return {Mp3Probe::Kind::Unreadable, systemError(ENOENT)};
    return {Mp3Probe::Kind::Mpeg, {}};
}
