#pragma once
// Reading a settings file back: the Intel HEX text is checked record by record, and the
// image is decoded for a person checking a card.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace imagedecode {

// True when the file is the text form (header line and records) rather than a raw image.
bool looksLikeHexText(const QByteArray& file);

struct HexCheck {
    QByteArray image;      // the data bytes, in address order
    QString headerLine;    // the first line as read
    int dataRecords = 0;
    QStringList problems;  // empty when the text is sound
};
// Checks the header line, every record (form, checksum, addresses without gaps, the short
// last data record, the end record) and the line ends.
HexCheck readImageHex(const QByteArray& text);

struct Description {
    QString text;          // the decoded image, one item a line
    QStringList problems;  // inconsistencies found while decoding
    // The card file numbers (NNNN of NNNN.mp3) the track and speech file tables refer to,
    // in the order of the tables.
    QList<int> fileNumbers;
};
Description describeImage(const QByteArray& image);

// A play reference or a file reference in words (without the names of the image).
QString playReferenceKind(uint16_t ref);
QString fileReferenceText(uint16_t ref);

}  // namespace imagedecode
