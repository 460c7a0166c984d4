#pragma once
// MP3 tags: the first tag set is ID3v2, the second ID3v1. Read only; files are never written.
#include <QString>
#include <optional>

struct TagTexts { QString title, artist, album; };
struct Mp3Tags { TagTexts first; TagTexts second; };

class TagReader {
public:
    virtual ~TagReader() = default;
    // nullopt with the system's description when the file cannot be read.
    // A file without tags gives empty texts.
    virtual std::optional<Mp3Tags> read(const QString& path, QString* error) = 0;
};

class TagLibReader : public TagReader {
public:
    TagLibReader();
    std::optional<Mp3Tags> read(const QString& path, QString* error) override;
};
