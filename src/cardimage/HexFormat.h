#pragma once
// The Intel HEX form of the card settings image and the hex number formatters.
#include <QByteArray>
#include <QString>

// Hex digits are upper case. A number with a fraction is first rounded to the nearest
// whole number, halves to the even neighbour.
// At least two digits: "05", "10", "FF" (more digits above 255).
QString twohex(double num);
// Exactly three digits, or "" when the number needs more.
QString threehex(double num);
// Exactly four digits, or "" when the number needs more.
QString fourhex(double num);

// The whole text of the settings file: the line "S" + identifier (two bytes) + block count,
// 16-byte data records from address 0000, a last data record of 0 to 15 bytes, the end
// record; every line ends with CR LF.
QByteArray encodeImageHexText(const QByteArray& image);
// The data bytes of a full record; the header's block count counts such blocks.
constexpr int HexRecordBytes = 16;
// The record that closes the settings file.
constexpr const char* HexEndRecord = ":00000001FF";

// The first line of the settings file for an image.
QString imageHexHeaderLine(const QByteArray& image);
