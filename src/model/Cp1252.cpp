#include "model/Cp1252.h"
#include <QList>

namespace {
// Characters of the bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined.
constexpr char16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}

namespace cp1252 {

int byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == c) return 0x80 + i;
    // The undefined bytes map to the C1 controls of the same value.
    if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0) return int(c);
    return -1;
}

namespace {
// Whether every character has a byte, and the bytes with '?' for those without, by one rule.
bool allHaveBytes(const QString& s, int (*byte)(char32_t)) {
    for (char32_t c : s.toUcs4())
        if (byte(c) < 0) return false;
    return true;
}

QByteArray bytesOf(const QString& s, int (*byte)(char32_t)) {
    QByteArray out;
    out.reserve(s.size());
    for (char32_t c : s.toUcs4()) {
        const int b = byte(c);
        out.append(char(b < 0 ? '?' : b));
    }
    return out;
}
}  // namespace

bool canEncode(const QString& s) { return allHaveBytes(s, byteOf); }

QByteArray encode(const QString& s) { return bytesOf(s, byteOf); }

int shownByteOf(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    return control ? -1 : byteOf(c);
}

bool canShow(const QString& s) { return allHaveBytes(s, shownByteOf); }

QByteArray encodeShown(const QString& s) { return bytesOf(s, shownByteOf); }

QString decode(const QByteArray& bytes) { return decodeBytes(bytes); }

QString decodeBytes(QByteArrayView bytes) {
    if (bytes.isEmpty()) return QString(0, Qt::Uninitialized);
    // Without a byte of 0x80..0x9F the code page is Latin-1, which Qt converts fastest.
    bool latin1 = true;
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) { latin1 = false; break; }
    }
    if (latin1) return QString::fromLatin1(bytes);
    // One character per byte, written in place.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        *to++ = b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

}

bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) { ++i; continue; }
        int len;
        uint32_t cp;
        if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) { len = 3; cp = b & 0x0F; }
        else if (b >= 0xF0 && b <= 0xF4) { len = 4; cp = b & 0x07; }
        else return false;
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cb = p[i + k];
            if ((cb & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cb & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}
