#pragma once
// A headless core for the benchmarks: scripted dialogs, the file system and the tag reader
// given (by default no tags).
#include "form/Core.h"
#include "model/Cp1252.h"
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

// The program's own tag reader, for the benchmarks on real tagged files.
class RealTags : public TagLibReader {
public:
    RealTags() : TagLibReader(cp1252::decode) {}
};

template <class FS = PosixFileSystem, class Tags = NoTags>
struct BenchCore {
    ScriptedDialogs dialogs;
    FS fs;
    Tags tags;
    Core core{Platform{dialogs, fs, tags, nullptr, QString()}};
    BenchCore() {
        core.p.resetToStartup();
        core.p.firmwareVersion = QStringLiteral("3.04");
    }
};
