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
// command line; without, they ask every file at every recount. With timed, the playing times
// are read in the background as in the window (with a reader of their own).
template <class FS = PosixFileSystem, class Tags = NoTags, bool watched = false, bool timed = false>
struct BenchCore {
    ScriptedDialogs dialogs;
    FS fs;
    Tags tags;
    Tags timeTags;
    InotifyFolderWatcher watcher;
    Core core{Platform{dialogs, fs, tags, nullptr, QString(), watched ? &watcher : nullptr, timed ? &timeTags : nullptr}};
    BenchCore() {
        core.p.resetToStartup();
        core.p.firmwareVersion = QStringLiteral("3.04");
    }
};

// The core of the benchmarks at the card's limits: the program's tag reader on real tagged
// files, the card totals watched as the program watches them, and the playing times read
// in the background as the window reads them.
using LimitCore = BenchCore<PosixFileSystem, RealTags, true, true>;
