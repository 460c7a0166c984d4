#pragma once
// Card files of the older model (*.crd): the same tagged values as a card file, with a tag
// of three characters. Each record comes out converted to the current record.
#include "cardfile/CardFileReader.h"
#include <optional>

class OldCardReader {
public:
    // Reads from a byte array (kept by the caller while reading).
    explicit OldCardReader(const QByteArray& bytes) : reader_(bytes, TagBytes) {}

    static constexpr int TagBytes = 3;

    // The next converted record; see CardFileReader::next.
    CardFileReader::Status next(CardRecord& r);
    qint64 recordOffset() const { return reader_.recordOffset(); }
    const QString& problem() const { return reader_.problem(); }

    // The current record of an older one: every item cancels when interrupted, a GPS trigger
    // keeps its second attribute (its East flag), and the tag is a blank followed by the
    // three old characters.
    static CardRecord convert(const CardRecord& old);
    // The three characters of the old tag (the card file number of a music item's file).
    static QString oldTag(const CardRecord& converted) { return converted.tag.mid(1); }

    // The part of an older item's path kept below the folder that receives its file: the
    // track's folder and file name ("A/F.mp3"), or only the file name when the path has a
    // single separator or none. "\" and "/" both separate. nullopt when a kept part is not
    // a plain name (empty, ".", "..", or holding a NUL): such a path could lead elsewhere.
    static std::optional<QString> keptPath(const QString& value);

private:
    CardFileReader reader_;
};
