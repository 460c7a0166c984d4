// The tag reader and the MPEG check on any bytes given as an MP3 file, each alone and both
// from one opening.
#include "model/Cp1252.h"
#include "platform/TagReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static TagLibReader reader{cp1252::decode};
    const QString path = dir.filePath(QStringLiteral("input.mp3"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const Mp3Probe probe = reader.probe(path);
    const auto tags = reader.read(path);
    // A regular file always reads, with or without tags.
    if (!tags || probe.kind == Mp3Probe::Kind::Unreadable) __builtin_trap();
    // Both from one opening give the same answers.
    const Mp3Reading both = reader.readAndProbe(path);
    auto same = [](const TagTexts& a, const TagTexts& b) { return a.title == b.title && a.artist == b.artist && a.album == b.album; };
    if (!both.tags || !same(both.tags->first, tags->first) || !same(both.tags->second, tags->second)) __builtin_trap();
    if (both.probe.kind != probe.kind || both.probe.error != probe.error) __builtin_trap();
    return 0;
}
