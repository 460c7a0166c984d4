#pragma once
// A core for one fuzz input: scripted dialogs (every question gets its default answer), the
// real file system, and a tag reader that reads no file (the paths in a fuzzed card file
// name anything on the machine). The program folder is made once per process.
#include "form/Core.h"
#include "form/StartUp.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TagReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

class NoTags : public TagReader {
public:
    Result<Mp3Tags> read(const QString&) override { return Mp3Tags{}; }
    Mp3Probe probe(const QString&) override { return {Mp3Probe::Kind::Mpeg, {}}; }
    Mp3Reading readAndProbe(const QString&) override { return {Mp3Tags{}, {Mp3Probe::Kind::Mpeg, {}}}; }
};

// The process's temporary folder, with the program's data folders in it.
inline const QTemporaryDir& programDir() {
    static QTemporaryDir dir;
    static const bool made = [] {
        QDir d(dir.path());
        for (const char* sub : {"files", "firmware", "Chimes"}) d.mkpath(QString::fromLatin1(sub));
        QFile fw(dir.filePath(QStringLiteral("firmware/0002.hex")));
        fw.open(QIODevice::WriteOnly);
        fw.write(":03.04 fuzz\r\n:00000001FF\r\n");
        return true;
    }();
    (void)made;
    return dir;
}

inline QString tempPath(const char* name) { return programDir().filePath(QString::fromLatin1(name)); }

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stops the run with a message: the harness found a fault.
[[noreturn]] inline void fault(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "FAULT: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

struct FuzzCore {
    ScriptedDialogs dialogs;
    PosixFileSystem fs;
    NoTags tags;
    std::unique_ptr<Core> core;

    FuzzCore() {
        core = std::make_unique<Core>(Platform{dialogs, fs, tags, nullptr, programDir().path()});
        core->p.workDir = programDir().filePath(QStringLiteral("work"));
        core->startUp->Form_Load();
    }
    Core& operator*() { return *core; }
    Core* operator->() { return core.get(); }
};

}  // namespace fuzz
