#pragma once
// MP3 tags: the first tag set is ID3v2, the second ID3v1. Read only; files are never written.
#include "platform/Outcome.h"
#include <QString>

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

// Both answers about one file, as read and probe give them.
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
    // read and probe of one file together, from one opening of it where the reader can (this
    // default asks read, then probe).
    virtual Mp3Reading readAndProbe(const QString& path) { return {read(path), probe(path)}; }
};

// Text fields of a single-byte code page that are no UTF-8 are read with singleByte, the code
// page of the card (which the tag reader does not know by itself).
class TagLibReader : public TagReader {
public:
    using SingleByteDecoder = QString (*)(const QByteArray& bytes);
    explicit TagLibReader(SingleByteDecoder singleByte);
    Result<Mp3Tags> read(const QString& path) override;
    Mp3Probe probe(const QString& path) override;
    Mp3Reading readAndProbe(const QString& path) override;
};
