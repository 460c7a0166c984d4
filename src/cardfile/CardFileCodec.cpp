#include "cardfile/CardFileCodec.h"
#include "model/Cp1252.h"

#include <QList>
#include <QStringDecoder>
#include <cstdint>
#include <cstring>

namespace cardfile {

namespace {
void put16(QByteArray& out, uint16_t v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Whether some byte is 0x80 or more; eight bytes at a time, as most texts are ASCII.
bool hasHighByte(QByteArrayView b) {
    const char* p = b.data();
    const qsizetype n = b.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) return true;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return true;
    return false;
}

QString shortened(const QString& s) {
    return s.size() <= 40 ? s : s.left(40) + QStringLiteral("...");
}
}

QByteArray encodeText(const QString& text, bool* asUtf8) {
    if (cp1252::canEncode(text)) {
        QByteArray b = cp1252::encode(text);
        // Bytes such as "Ã©" would read back as UTF-8 ("é"); such a text goes as UTF-8.
        if (!(hasHighByte(b) && isValidUtf8(b))) {
            if (asUtf8) *asUtf8 = false;
            return b;
        }
    }
    if (asUtf8) *asUtf8 = true;
    return text.toUtf8();
}

QString decodeText(QByteArrayView bytes, bool* asUtf8) {
    if (!hasHighByte(bytes)) {
        // ASCII, the same in both encodings.
        if (asUtf8) *asUtf8 = false;
        return bytes.isEmpty() ? QString(0, Qt::Uninitialized) : QString::fromLatin1(bytes);
    }
    const bool utf8 = isValidUtf8(bytes);
    if (asUtf8) *asUtf8 = utf8;
    if (!utf8) return cp1252::decodeBytes(bytes);
    // A leading U+FEFF is part of the text: the decoder must not take it for a byte-order mark.
    QStringDecoder utf8Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8Decoder.decode(bytes);
}

QByteArray encodeTag(const QString& tag) {
    QByteArray out;
    const auto chars = tag.toUcs4();
    for (int i = 0; i < 4; ++i) {
        if (i >= chars.size()) { out.append(' '); continue; }
        const int b = cp1252::byteOf(chars[i]);
        out.append(char(b < 0 ? '?' : b));
    }
    return out;
}

QString decodeTag(QByteArrayView bytes) { return cp1252::decodeBytes(bytes); }

Outcome appendValue(QByteArray& out, const CardValue& v) {
    switch (v.type()) {
    case CardValue::Type::Empty:
        put16(out, 0);
        return Outcome::success();
    case CardValue::Type::Integer:
        put16(out, 2);
        put16(out, uint16_t(v.rawInt()));
        return Outcome::success();
    case CardValue::Type::Boolean:
        put16(out, 11);
        put16(out, v.rawInt() ? 0xFFFF : 0x0000);
        return Outcome::success();
    case CardValue::Type::Text: {
        const QByteArray b = encodeText(v.toText());
        if (b.size() > MaxTextBytes)
            return Outcome::failure(
                QStringLiteral("the text \"%1\" is %2 bytes long; a card file holds at most 65,535 bytes per text")
                    .arg(shortened(v.toText()), QString::number(b.size())));
        put16(out, 8);
        put16(out, uint16_t(b.size()));
        out.append(b);
        return Outcome::success();
    }
    }
    return Outcome::failure(QString());
}

Outcome appendRecord(QByteArray& out, const CardRecord& r) {
    const qsizetype start = out.size();
    for (const CardValue* v : {&r.kind, &r.name, &r.group, &r.value}) {
        if (Outcome o = appendValue(out, *v); !o) {
            out.truncate(start);
            return o;
        }
    }
    put16(out, uint16_t(r.endlessLoop));
    put16(out, uint16_t(r.cancelOnInt));
    put16(out, uint16_t(r.loudVolume));
    out.append(encodeTag(r.tag));
    return Outcome::success();
}

}
