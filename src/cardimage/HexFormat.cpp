#include "cardimage/HexFormat.h"

#include <cmath>
#include <cstdint>

namespace {
QString hexForm(double num) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const auto n = static_cast<long long>(std::nearbyint(num));
    // A negative number shows its 32-bit two's complement.
    const auto u = n < 0 ? static_cast<unsigned long long>(static_cast<uint32_t>(n))
                         : static_cast<unsigned long long>(n);
    return QString::number(u, 16).toUpper();
}

QString padded(double num, int digits) {
    const QString h = hexForm(num);
    if (h.size() > digits) return QString();
    return h.rightJustified(digits, QLatin1Char('0'));
}

void appendHexByte(QByteArray& out, unsigned b) {
    static const char digits[] = "0123456789ABCDEF";
    out.append(digits[(b >> 4) & 0xF]);
    out.append(digits[b & 0xF]);
}
}  // namespace

QString twohex(double num) {
    const QString h = hexForm(num);
    return std::nearbyint(num) > 15 ? h : QStringLiteral("0") + h;
}

QString threehex(double num) { return padded(num, 3); }

QString fourhex(double num) { return padded(num, 4); }

QString imageHexHeaderLine(const QByteArray& image) {
    const auto byteAt = [&](int i) { return i < image.size() ? unsigned(uint8_t(image[i])) : 0u; };
    return QStringLiteral("S") + twohex(byteAt(0)) + twohex(byteAt(1)) + threehex(double(image.size()) / HexRecordBytes);
}

QByteArray encodeImageHexText(const QByteArray& image) {
    QByteArray out;
    out.reserve(image.size() * 2 + image.size() / HexRecordBytes * 13 + 40);
    out.append(imageHexHeaderLine(image).toLatin1());
    out.append("\r\n");
    int p = 0;
    for (;;) {
        const int c = std::min(HexRecordBytes, int(image.size()) - p);
        // The end of the image is met in a record that holds fewer than 16 bytes.
        const bool end = c < HexRecordBytes;
        unsigned sum = unsigned(c) + unsigned(p >> 8 & 0xFF) + unsigned(p & 0xFF);
        out.append(':');
        appendHexByte(out, unsigned(c));
        appendHexByte(out, unsigned(p >> 8 & 0xFF));
        appendHexByte(out, unsigned(p & 0xFF));
        out.append("00");
        for (int i = 0; i < c; ++i) {
            const unsigned b = uint8_t(image[p + i]);
            sum += b;
            appendHexByte(out, b);
        }
        appendHexByte(out, (256 - sum % 256) % 256);
        out.append("\r\n");
        p += c;
        if (end) break;
    }
    out.append(HexEndRecord).append("\r\n");
    return out;
}
