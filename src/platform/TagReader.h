#pragma once
// MP3 tags: the first tag set is ID3v2, the second ID3v1. Read only; files are never written.
#include "platform/Outcome.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

struct TagTexts { QString title, artist, album; };
struct Mp3Tags { TagTexts first; TagTexts second; };

// What a file chosen as an MP3 file is: MP3 audio (MPEG audio Layer III, what the player
// plays), a readable file that is not (other audio, MPEG Layer I or II included, or no audio),
// something that is no file at all (a named pipe, a device, a folder), or a file that cannot
// be read (missing, no rights), the last two with the reason.
struct Mp3Probe {
    enum class Kind { Mpeg, NotMpeg, NotAFile, Unreadable } kind = Kind::Unreadable;
    QString error;  // the reason when NotAFile or Unreadable
    bool isMpeg() const { return kind == Kind::Mpeg; }
};

// Which file a reading was taken of, and when: whoever keeps the reading can tell whether
// the file a path names later is still that one (the same status as a count of file sizes
// keeps, see CountedFile).
struct FileStamp {
    bool known = false;     // false: nothing was opened
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t bytes = 0;
    int64_t changedNs = 0;  // the file's status change time
    int64_t takenNs = 0;    // when it was opened (the real-time clock)
};

// How long an MP3 file plays, as TagLib's audio properties give it in their fast read
// style: from the first frame and the VBR header in it (Xing, Info or VBRI), or for a
// stream without one from its first and last frame; the audio between is never read.
struct Mp3Time {
    std::optional<int64_t> ms;  // none: not MP3 audio, no frames to tell by, or unreadable
    FileStamp stamp;
};

// The answers about one file, as read and probe give them.
struct Mp3Reading {
    Result<Mp3Tags> tags;
    Mp3Probe probe;
};

class TagReader {
public:
    virtual ~TagReader() = default;
    // A failure with the system's description when the file cannot be read.
    // A file without tags gives empty texts.
    virtual Result<Mp3Tags> read(const QString& path) = 0;
    // Whether path is a regular file holding an MPEG audio Layer III stream.
    virtual Mp3Probe probe(const QString& path) = 0;
    // How long the file plays; a reader that cannot tell gives no time.
    virtual Mp3Time playingTime(const QString&) { return {}; }
    // read and probe of one file together, from one opening of it where the reader can (this
    // default asks each in turn). The playing time is not read: the audio properties cost
    // more than the tags, and are read apart (see PlayTimeReader).
    virtual Mp3Reading readAndProbe(const QString& path) {
        Mp3Probe found = probe(path);
        return {read(path), std::move(found)};
    }
};

// Text fields of a single-byte code page that are no UTF-8 are read with singleByte, the code
// page of the card (which the tag reader does not know by itself); TagLib keeps one decoder
// for the whole program, the one of the first reader made. Each reader keeps nothing between
// two files: readers on different threads are independent, while one reader is for one
// thread at a time.
class TagLibReader : public TagReader {
public:
    using SingleByteDecoder = QString (*)(const QByteArray& bytes);
    explicit TagLibReader(SingleByteDecoder singleByte);
    Result<Mp3Tags> read(const QString& path) override;
    Mp3Probe probe(const QString& path) override;
    Mp3Time playingTime(const QString& path) override;
    Mp3Reading readAndProbe(const QString& path) override;
};
