#pragma once
// A headless core for the benchmarks: scripted dialogs, the file system and the tag reader
// given (by default no tags).
#include "form/Core.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "platform/InotifyFolderWatcher.h"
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

// With watched, the card totals learn of changes from the kernel, as in the window and the
// command line; without, they ask every file at every recount.
template <class FS = PosixFileSystem, class Tags = NoTags, bool watched = false>
struct BenchCore {
    ScriptedDialogs dialogs;
    FS fs;
    Tags tags;
    InotifyFolderWatcher watcher;
    Core core{Platform{dialogs, fs, tags, nullptr, QString(), watched ? &watcher : nullptr}};
    BenchCore() {
        core.p.resetToStartup();
        core.p.firmwareVersion = QStringLiteral("3.04");
    }
};

// The core of the benchmarks at the card's limits: the program's tag reader on real tagged
// files, and the card totals watched as the program watches them.
using LimitCore = BenchCore<PosixFileSystem, RealTags, true>;
