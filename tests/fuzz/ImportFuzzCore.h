#pragma once
// A core for the import harnesses: the "file" read is the fuzz input, no tag or MPEG test
// touches a real file, and every folder question is cancelled, so nothing is written.
#include "form/Core.h"
#include "form/StartUp.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TagReader.h"

struct InputFileSystem : PosixFileSystem {
    QByteArray input;
    FsStatus readFile(const QString&, QByteArray& bytes, int64_t limit) override {
        if (input.size() > limit) return FsStatus::fromErrno(27 /* EFBIG */);
        bytes = input;
        return FsStatus::success();
    }
};

struct NoFileTags : TagReader {
    Result<Mp3Tags> read(const QString&) override { return Outcome::failure(QStringLiteral("not read")); }
    Mp3Probe probe(const QString&) override { return {Mp3Probe::Kind::Unreadable, QStringLiteral("not read")}; }
    Mp3Reading readAndProbe(const QString& path) override { return {read(path), probe(path)}; }
};

struct ImportFuzzCore {
    ScriptedDialogs dialogs;
    InputFileSystem fs;
    NoFileTags tags;
    Core core{Platform{dialogs, fs, tags, nullptr, QStringLiteral("/nonexistent/loadwise")}};
    ImportFuzzCore() { core.startUp->Form_Load(); }

    // The same core for every input; what each import shows is forgotten.
    static ImportFuzzCore& get(const uint8_t* data, size_t size) {
        static ImportFuzzCore c;
        c.fs.input = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
        c.dialogs.messages.clear();
        c.dialogs.folderCaptions.clear();
        return c;
    }
};
