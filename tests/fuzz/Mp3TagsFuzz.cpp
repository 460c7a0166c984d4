// The tag reader, the MPEG check and the playing time on any bytes given as an MP3 file, each
// alone and all from one opening. The reader reads only the parts of the file that TagLib
// looks at; its answers must be those of the same reading over all the bytes held in memory.
#include "model/Cp1252.h"
#include "platform/TagReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/tbytevectorstream.h>

namespace {

// TagLib's MPEG reader over bytes in memory, with the audio properties in the fast style
// when asked for.
struct MemoryMpeg {
    explicit MemoryMpeg(const TagLib::ByteVector& bytes, bool properties = false)
        : data(bytes), stream(data),
          file(&stream, TagLib::ID3v2::FrameFactory::instance(), properties, TagLib::MPEG::Properties::Fast) {}
    TagLib::ByteVector data;
    TagLib::ByteVectorStream stream;
    TagLib::MPEG::File file;
};

TagTexts textsOf(const TagLib::Tag* t) {
    auto q = [](const TagLib::String& s) { return QString::fromStdWString(s.toWString()); };
    return t ? TagTexts{q(t->title()), q(t->artist()), q(t->album())} : TagTexts{};
}

bool same(const TagTexts& a, const TagTexts& b) { return a.title == b.title && a.artist == b.artist && a.album == b.album; }

// The reading rules over the whole file in memory: the ID3v2 tag at the start (read at most
// 16 MiB far), the ID3v1 tag in the last 128 bytes, and the first frame looked for in the
// 256 KiB after the ID3v2 tag, which must be Layer III; the playing time from the audio
// properties of the bytes after the ID3v2 tag, when they are Layer III (inputs are shorter
// than the parts read at both ends together, so no byte is left out).
struct InMemory {
    Mp3Tags tags;
    bool mpeg = false;
    std::optional<int64_t> ms;
    explicit InMemory(const TagLib::ByteVector& all) {
        int64_t id3v2 = 0;
        if (all.size() >= 10 && all.startsWith("ID3")) {
            int64_t size = 0;
            for (unsigned i = 6; i < 10 && id3v2 >= 0; ++i) {
                const auto b = static_cast<unsigned char>(all[i]);
                if (b & 0x80) id3v2 = -1;
                size = (size << 7) | b;
            }
            id3v2 = id3v2 < 0 ? 0 : 10 + size + ((static_cast<unsigned char>(all[5]) & 0x10) ? 10 : 0);
        }
        const int64_t n = all.size();
        if (id3v2 > 0) {
            MemoryMpeg head(all.mid(0, unsigned(std::min<int64_t>(id3v2, 16 * 1024 * 1024))));
            if (head.file.isValid()) tags.first = textsOf(head.file.ID3v2Tag(false));
        }
        if (n >= 128 && all.mid(unsigned(n - 128), 3) == "TAG") {
            MemoryMpeg last(all.mid(unsigned(n - 128), 128));
            if (last.file.isValid()) tags.second = textsOf(last.file.ID3v1Tag(false));
        }
        if (id3v2 >= n) return;
        MemoryMpeg audio(all.mid(unsigned(id3v2)), true);
        const TagLib::MPEG::Properties* p = audio.file.audioProperties();
        if (audio.file.isValid() && p && p->layer() == 3 && p->lengthInMilliseconds() > 0) ms = p->lengthInMilliseconds();
        const TagLib::ByteVector window = all.mid(unsigned(id3v2), 256 * 1024);
        MemoryMpeg start(window);
        if (!start.file.isValid()) return;
        const long frame = start.file.firstFrameOffset();
        mpeg = frame >= 0 && frame + 1 < long(window.size()) &&
               ((static_cast<unsigned char>(window[unsigned(frame) + 1]) >> 1) & 0x03) == 0x01;
    }
};

}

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
    const InMemory expected(TagLib::ByteVector(reinterpret_cast<const char*>(data), unsigned(size)));
    if (!same(tags->first, expected.tags.first) || !same(tags->second, expected.tags.second)) __builtin_trap();
    if (probe.isMpeg() != expected.mpeg) __builtin_trap();
    // Both from one opening give the same answers.
    const Mp3Reading both = reader.readAndProbe(path);
    if (!both.tags || !same(both.tags->first, tags->first) || !same(both.tags->second, tags->second)) __builtin_trap();
    if (both.probe.kind != probe.kind || both.probe.error != probe.error) __builtin_trap();
    const Mp3Time time = reader.playingTime(path);
    if (size < 320 * 1024 && time.ms != expected.ms) __builtin_trap();
    return 0;
}
