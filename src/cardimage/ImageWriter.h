#pragma once
// The byte image under construction. Header fields have fixed places; the data area grows
// behind the header, never beyond the largest image the player reads.
#include "cardimage/ImageLayout.h"
#include <QByteArray>
#include <QString>

// A text in its fixed width: one Windows-1252 byte per character, cut or blank-padded; a
// character the player cannot show, a control character included, is written as '?'.
QByteArray fixedText(const QString& text, int width);

class ImageWriter {
public:
    ImageWriter() : img_(imagelayout::HeaderSize, '\0') {}

    int position() const { return int(img_.size()); }
    void put8(int offset, unsigned v) { img_[offset] = char(v & 0xFF); }
    void put16(int offset, unsigned v) {
        img_[offset] = char(v >> 8 & 0xFF);
        img_[offset + 1] = char(v & 0xFF);
    }
    void putBytes(int offset, const QByteArray& b) {
        for (int i = 0; i < b.size(); ++i) img_[offset + i] = b[i];
    }
    // Writes the data-area position at header offset h.
    void recordOffset(int h) { put16(h, unsigned(position())); }

    // Raises ImageTooLarge when the image would pass MaxImageSize.
    void append(const QByteArray& b);
    void append16(unsigned v) {
        const char b[2] = {char(v >> 8 & 0xFF), char(v & 0xFF)};
        append(QByteArray(b, 2));
    }
    void appendText(const QString& text, int width) { append(fixedText(text, width)); }

    const QByteArray& bytes() const { return img_; }

private:
    QByteArray img_;
};
