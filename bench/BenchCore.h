#pragma once
// A headless core for the benchmarks: scripted dialogs, no tags, the file system given.
#include "form/Core.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TagReader.h"

// Every file is MPEG audio without tags: the benchmarks time the core, not TagLib.
class NoTags : public TagReader {
public:
    Result<Mp3Tags> read(const QString&) override { return Mp3Tags{}; }
    Mp3Probe probe(const QString&) override { return {Mp3Probe::Kind::Mpeg, {}}; }
    Mp3Reading readAndProbe(const QString&) override { return {Mp3Tags{}, {Mp3Probe::Kind::Mpeg, {}}}; }
};

template <class FS = PosixFileSystem>
struct BenchCore {
    ScriptedDialogs dialogs;
    FS fs;
    NoTags tags;
    Core core{Platform{dialogs, fs, tags, nullptr, QString()}};
    BenchCore() {
        core.p.resetToStartup();
        core.p.firmwareVersion = QStringLiteral("3.04");
    }
};
