#pragma once
// The byte encoding of card file records: tagged values with a 2-byte type code, 16-bit
// little-endian numbers, texts with a 2-byte byte count, and the 4-byte tag.
#include "model/CardRecord.h"
#include "platform/Outcome.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace cardfile {

// The longest text a value can hold, in bytes.
constexpr int MaxTextBytes = 65535;
// The smallest record: four empty values, three numbers and the tag.
constexpr int MinRecordBytes = 18;

// The bytes of a text: Windows-1252 when the code page holds every character and the bytes
// cannot be taken for UTF-8 when read back; UTF-8 otherwise, so that nothing is lost.
QByteArray encodeText(const QString& text, bool* asUtf8 = nullptr);
// A text that is valid UTF-8 and holds a byte of 0x80 or more is UTF-8; any other is
// Windows-1252.
QString decodeText(QByteArrayView bytes, bool* asUtf8 = nullptr);

// The four tag bytes: one Windows-1252 byte per character, blank-padded to four.
QByteArray encodeTag(const QString& tag);
QString decodeTag(QByteArrayView bytes);

// Appends one value or one record. A failure (with a message naming the text) when a text
// is longer than MaxTextBytes; out is then left as it was.
Outcome appendValue(QByteArray& out, const CardValue& v);
Outcome appendRecord(QByteArray& out, const CardRecord& r);

}
