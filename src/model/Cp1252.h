#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Windows-1252, the single-byte code page of card files and card images.
namespace cp1252 {
// True when every character of s has a Windows-1252 byte.
bool canEncode(const QString& s);
// One byte per character; a character without a Windows-1252 byte becomes '?'.
QByteArray encode(const QString& s);
QString decode(const QByteArray& bytes);
QString decodeBytes(QByteArrayView bytes);
// The byte of one character, or -1 when the code page lacks it.
int byteOf(char32_t c);

// What the player's display shows: a character it has no glyph for, a control character
// included, is shown as '?'. The card file keeps such characters; only the image shows them so.
int shownByteOf(char32_t c);
bool canShow(const QString& s);
QByteArray encodeShown(const QString& s);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);
