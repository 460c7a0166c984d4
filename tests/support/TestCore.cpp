#include "support/TestCore.h"
#include "model/RecordKinds.h"
#include "form/StartUp.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <cerrno>

Result<Mp3Tags> ScriptedTagReader::read(const QString& path) {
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
    core = std::make_unique<Core>(Platform{dialogs, fs, tags, nullptr, dir.path()});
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

Mp3Reading ScriptedTagReader::readAndProbe(const QString& path) { return {read(path), probe(path)}; }

Mp3Probe ScriptedTagReader::probe(const QString& path) {
    if (auto it = probes.find(path); it != probes.end()) return it->second;
    if (!QFile::exists(path)) return {Mp3Probe::Kind::Unreadable, systemError(ENOENT)};
    return {Mp3Probe::Kind::Mpeg, {}};
}
