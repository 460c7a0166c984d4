#include "cardimage/ImageDecoder.h"

#include "cardimage/HexFormat.h"
#include "model/Cp1252.h"

#include <QList>
#include <cmath>
#include <cstdint>
#include <vector>

namespace imagedecode {

namespace {
constexpr int kMaxProblems = 20;

bool isHexDigit(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}
int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return ch - 'a' + 10;
}
QString hex2(unsigned v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }
QString hex4(unsigned v) { return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper(); }
QString ref4(unsigned v) { return QStringLiteral("0x") + hex4(v); }

// A line for a message: printable ASCII as it is, anything else as \xNN, long lines cut.
QString shown(const QByteArray& line) {
    QString s;
    for (int i = 0; i < line.size() && i < 60; ++i) {
        const unsigned char b = uint8_t(line[i]);
        s += (b >= 0x20 && b < 0x7F) ? QString(QChar(b)) : QStringLiteral("\\x") + hex2(b);
    }
    if (line.size() > 60) s += QStringLiteral("...");
    return s;
}

class Problems {
public:
    explicit Problems(QStringList& out) : out_(out) {}
    void add(const QString& p) {
        ++count_;
        if (count_ <= kMaxProblems) out_ << p;
    }
    void finish() {
        if (count_ > kMaxProblems) out_ << QStringLiteral("... and %1 more problems").arg(count_ - kMaxProblems);
    }

private:
    QStringList& out_;
    int count_ = 0;
};
}  // namespace

bool looksLikeHexText(const QByteArray& file) {
    if (file.isEmpty() || (file[0] != 'S' && file[0] != ':')) return false;
    // A header line settles it, whatever damage follows.
    bool header = file.size() >= 9;
    for (int i = 1; header && i < 8; ++i) header = isHexDigit(file[i]);
    if (header && (file[8] == '\r' || file[8] == '\n')) return true;
    // A raw image always holds zero bytes in its header; the text form only printable ASCII.
    for (char ch : file) {
        const unsigned char b = uint8_t(ch);
        if (b != '\r' && b != '\n' && (b < 0x20 || b > 0x7E)) return false;
    }
    return true;
}

HexCheck readImageHex(const QByteArray& text) {
    HexCheck r;
    Problems problems(r.problems);

    // Lines with their line ends.
    struct Line { QByteArray text; bool crlf; bool ended; };
    std::vector<Line> lines;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype nl = text.indexOf('\n', start);
        if (nl < 0) {
            lines.push_back({text.mid(start), false, false});
            break;
        }
        const bool cr = nl > start && text[nl - 1] == '\r';
        lines.push_back({text.mid(start, nl - start - (cr ? 1 : 0)), cr, true});
        start = nl + 1;
    }
    if (lines.empty()) {
        problems.add(QStringLiteral("The file is empty."));
        problems.finish();
        return r;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].ended)
            problems.add(QStringLiteral("Line %1 has no line end (CR LF).").arg(i + 1));
        else if (!lines[i].crlf)
            problems.add(QStringLiteral("Line %1 ends with LF alone instead of CR LF.").arg(i + 1));
    }

    // The header line: "S", two bytes of the identifier, the block count.
    const QByteArray& head = lines[0].text;
    r.headerLine = QString::fromLatin1(head);
    bool headOk = head.size() == 8 && head[0] == 'S';
    for (int i = 1; headOk && i < 8; ++i) headOk = isHexDigit(head[i]);
    if (!headOk)
        problems.add(QStringLiteral("Line 1 is not a header line of the form S and seven hex digits: \"%1\".").arg(shown(head)));
    else if (head != head.toUpper())
        problems.add(QStringLiteral("Line 1 has lower-case hex digits."));

    unsigned expected = 0;
    bool shortSeen = false, endSeen = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const QByteArray& l = lines[i].text;
        const int no = int(i) + 1;
        if (endSeen) {
            problems.add(QStringLiteral("Line %1 follows the end record.").arg(no));
            break;
        }
        bool form = l.size() >= 11 && l[0] == ':' && (l.size() - 1) % 2 == 0;
        for (int k = 1; form && k < l.size(); ++k) form = isHexDigit(l[k]);
        if (!form) {
            problems.add(QStringLiteral("Line %1 is not an Intel HEX record: \"%2\".").arg(no).arg(shown(l)));
            continue;
        }
        if (l != l.toUpper()) problems.add(QStringLiteral("Line %1 has lower-case hex digits.").arg(no));
        QByteArray bytes;
        for (int k = 1; k + 1 < l.size(); k += 2) bytes.append(char(hexValue(l[k]) * 16 + hexValue(l[k + 1])));
        const unsigned len = uint8_t(bytes[0]);
        const unsigned addr = unsigned(uint8_t(bytes[1])) << 8 | uint8_t(bytes[2]);
        const unsigned type = uint8_t(bytes[3]);
        if (int(len) != bytes.size() - 5) {
            problems.add(QStringLiteral("Line %1: the record announces %2 data bytes but holds %3.").arg(no).arg(len).arg(bytes.size() - 5));
            continue;
        }
        unsigned sum = 0;
        for (int k = 0; k + 1 < bytes.size(); ++k) sum += uint8_t(bytes[k]);
        const unsigned need = (256 - sum % 256) % 256;
        const unsigned have = uint8_t(bytes[bytes.size() - 1]);
        if (need != have)
            problems.add(QStringLiteral("Line %1 (address %2): the checksum is %3, but the record's bytes give %4.")
                             .arg(no).arg(hex4(addr), hex2(have), hex2(need)));
        if (type == 1) {
            if (l != ":00000001FF")
                problems.add(QStringLiteral("Line %1: the end record is \"%2\" instead of :00000001FF.").arg(no).arg(shown(l)));
            if (!shortSeen)
                problems.add(QStringLiteral("Line %1: the end record comes before a data record of 0 to 15 bytes that ends the data.").arg(no));
            endSeen = true;
            continue;
        }
        if (type != 0) {
            problems.add(QStringLiteral("Line %1: record type %2 has no place in this file (only 00 and 01).").arg(no).arg(hex2(type)));
            continue;
        }
        ++r.dataRecords;
        if (shortSeen)
            problems.add(QStringLiteral("Line %1: a data record follows the last data record (the one of fewer than 16 bytes).").arg(no));
        if (len > 16)
            problems.add(QStringLiteral("Line %1: a data record of %2 bytes; records hold 16 bytes, the last one 0 to 15.").arg(no).arg(len));
        if (addr != expected)
            problems.add(QStringLiteral("Line %1: the record starts at address %2, but the previous one ended at %3 (a gap or an overlap).")
                             .arg(no).arg(hex4(addr), hex4(expected)));
        if (len < 16) shortSeen = true;
        r.image.append(bytes.mid(4, int(len)));
        expected = (addr + len) & 0xFFFF;
        if (addr + len > 0xFFFF) expected = addr + len;
    }
    if (!endSeen) problems.add(QStringLiteral("The end record :00000001FF is missing."));

    if (headOk) {
        const unsigned id = unsigned(hexValue(head[1]) * 16 + hexValue(head[2])) << 8 |
                            unsigned(hexValue(head[3]) * 16 + hexValue(head[4]));
        const QString count = QString::fromLatin1(head.mid(5, 3)).toUpper();
        if (r.image.size() >= 2) {
            const unsigned imageId = unsigned(uint8_t(r.image[0])) << 8 | uint8_t(r.image[1]);
            if (id != imageId)
                problems.add(QStringLiteral("The header line carries the identifier %1, but the image begins with %2.")
                                 .arg(hex4(id), hex4(imageId)));
        }
        const QString want = threehex(double(r.image.size()) / 16.0);
        if (count != want)
            problems.add(QStringLiteral("The header line gives the block count %1, but %2 bytes of data give %3.")
                             .arg(count).arg(r.image.size()).arg(want));
    }
    problems.finish();
    return r;
}

QString fileReferenceText(uint16_t ref) {
    if (ref == 0xFFFF) return QStringLiteral("no file");
    QStringList parts;
    parts << QStringLiteral("file %1.mp3").arg(ref & 0x0FFF, 4, 10, QLatin1Char('0'));
    if (ref & 0x1000) parts << QStringLiteral("endless loop");
    if (ref & 0x2000) parts << QStringLiteral("speech");
    parts << ((ref & 0x4000) ? QStringLiteral("cancel if interrupted") : QStringLiteral("resume if interrupted"));
    parts << ((ref & 0x8000) ? QStringLiteral("loud volume") : QStringLiteral("normal volume"));
    return parts.join(QStringLiteral(", "));
}

QString playReferenceKind(uint16_t ref) {
    if (ref == 0xFFFF) return QStringLiteral("nothing assigned");
    if (ref == 0) return QStringLiteral("continuous mix");
    if ((ref >> 9) == 127) return QStringLiteral("speech title %1").arg(ref & 0x1FF);
    const unsigned low = ref & 0x1FF;
    if (low == 1) return QStringLiteral("whole music list %1").arg(ref >> 9);
    if (low >= 2) return QStringLiteral("track %1 of music list %2").arg(low - 1).arg(ref >> 9);
    return QStringLiteral("no valid reference");
}

namespace {
class Decoder {
public:
    Decoder(const QByteArray& img, Description& d) : img_(img), d_(d), problems_(d.problems) {}

    void run();

private:
    bool has(int off, int n) const { return off >= 0 && off + n <= img_.size(); }
    unsigned u8(int off) {
        if (!has(off, 1)) { outside(off); return 0; }
        return uint8_t(img_[off]);
    }
    unsigned u16(int off) {
        if (!has(off, 2)) { outside(off); return 0xFFFF; }
        return unsigned(uint8_t(img_[off])) << 8 | uint8_t(img_[off + 1]);
    }
    QString text(int off, int width) {
        if (!has(off, width)) { outside(off); return QString(); }
        return cp1252::decode(img_.mid(off, width));
    }
    void outside(int off) {
        if (!outsideReported_) problems_.add(QStringLiteral("A table reaches past the end of the image (offset %1 of %2 bytes).").arg(off).arg(img_.size()));
        outsideReported_ = true;
    }
    // A text field for a person: trailing blanks dropped, control characters as \xNN.
    static QString readable(const QString& field) {
        QString s;
        QString t = field;
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        for (QChar ch : t)
            s += (ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() < 0xA0))
                     ? QStringLiteral("\\x") + hex2(ch.unicode()) : QString(ch);
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    void line(const QString& s) { d_.text += s + QLatin1Char('\n'); }
    void expectOffset(const char* what, int at, unsigned want) {
        const unsigned have = u16(at);
        if (have != want)
            problems_.add(QStringLiteral("The offset of the %1 (at %2) is %3, but the tables before it end at %4.")
                              .arg(QLatin1String(what)).arg(at).arg(have).arg(want));
    }
    QString playReference(uint16_t ref, const QString& who);

    const QByteArray& img_;
    Description& d_;
    Problems problems_;
    bool outsideReported_ = false;
    QStringList langs_, titles_, lists_;
    std::vector<QStringList> tracks_;
};

QString Decoder::playReference(uint16_t ref, const QString& who) {
    QString s = ref4(ref) + QStringLiteral(" = ") + playReferenceKind(ref);
    const unsigned low = ref & 0x1FF, m = ref >> 9;
    bool dangling = false;
    if (ref == 0xFFFF || ref == 0) return s;
    if (m == 127) {
        if (low >= 1 && int(low) <= titles_.size()) s += QLatin1Char(' ') + readable(titles_[int(low) - 1]);
        else dangling = true;
    } else if (low == 0 || m == 0 || int(m) > lists_.size()) {
        dangling = true;
    } else {
        s += QStringLiteral(" ") + readable(lists_[int(m) - 1]);
        if (low >= 2) {
            const QStringList& t = tracks_.size() >= m ? tracks_[m - 1] : QStringList();
            if (int(low - 1) <= t.size()) s = ref4(ref) + QStringLiteral(" = track %1 %2 of music list %3 %4")
                                                         .arg(low - 1).arg(readable(t[int(low) - 2])).arg(m).arg(readable(lists_[int(m) - 1]));
            else dangling = true;
        }
    }
    if (dangling) {
        s += QStringLiteral(" (which is not in the image)");
        problems_.add(QStringLiteral("%1 plays %2, which is not in the image.").arg(who, ref4(ref)));
    }
    return s;
}

void Decoder::run() {
    const int size = int(img_.size());
    if (size < 144) {
        problems_.add(QStringLiteral("The image has %1 bytes, fewer than its 144-byte header.").arg(size));
        problems_.finish();
        return;
    }
    const unsigned id = u16(0);
    line(QStringLiteral("Image: %1 bytes, identifier %2 (%3)").arg(size).arg(ref4(id)).arg(id));
    if (id == 0) problems_.add(QStringLiteral("The image identifier is 0; it is 1 to 65535."));

    for (int i = 0; i < 2; ++i) {
        const int off = 4 + 16 * i;
        const QByteArray raw = img_.mid(off, 16);
        const QString v = uint8_t(raw[0]) == 0xFF && raw.mid(1) == QByteArray(15, ' ')
                              ? QStringLiteral("(empty)")
                              : readable(cp1252::decode(raw));
        line(QStringLiteral("Card title line %1: %2").arg(i + 1).arg(v));
    }

    const unsigned flags = u8(38);
    QStringList f;
    f << ((flags & 0x01) ? QStringLiteral("jog mode on") : QStringLiteral("jog mode off"));
    if (flags & 0x20) f << QStringLiteral("chime disabled");
    if (flags & 0x40) f << QStringLiteral("internal chime");
    if (!(flags & 0x60)) f << QStringLiteral("external chime");
    f << ((flags & 0x80) ? QStringLiteral("chime before each language") : QStringLiteral("chime before the first language only"));
    line(QStringLiteral("Option flags: 0x%1 = %2").arg(hex2(flags), f.join(QStringLiteral(", "))));
    if (flags & 0x1E) problems_.add(QStringLiteral("The option flags have unused bits set (0x%1).").arg(hex2(flags & 0x1E)));
    if ((flags & 0x60) == 0x60) problems_.add(QStringLiteral("The option flags select both \"chime disabled\" and \"internal chime\"."));
    for (int off = 39; off < 64; ++off)
        if (u8(off)) { problems_.add(QStringLiteral("Reserved header byte %1 is not 0.").arg(off)); break; }
    for (int off = 129; off < 144; ++off)
        if (u8(off)) { problems_.add(QStringLiteral("Reserved header byte %1 is not 0.").arg(off)); break; }

    int n = int(u8(106));
    const int t = int(u16(107));
    const int m = int(u8(109));
    const int g = int(u8(128));
    line(QStringLiteral("Counts: %1 languages, %2 speech titles, %3 music lists, %4 GPS triggers").arg(n).arg(t).arg(m).arg(g));
    if (n > 16) {
        problems_.add(QStringLiteral("The image claims %1 languages; it can describe at most 16.").arg(n));
        n = 16;
    }

    // Name tables, each behind the one before.
    if (u16(64) != 144) problems_.add(QStringLiteral("The offset of the language name table (at 64) is %1 instead of 144.").arg(u16(64)));
    const int langOff = int(u16(64));
    expectOffset("speech title name table", 66, unsigned(144 + 8 * (n + 1)));
    expectOffset("music list name table", 68, u16(66) + unsigned(16 * (t + 1)));
    expectOffset("track tables", 70, u16(68) + unsigned(16 * (m + 1)));
    for (int i = 0; i <= n; ++i) langs_ << text(langOff + 8 * i, 8);
    for (int i = 0; i <= t; ++i) titles_ << text(int(u16(66)) + 16 * i, 16);
    for (int i = 0; i <= m; ++i) lists_ << text(int(u16(68)) + 16 * i, 16);
    if (!langs_.isEmpty() && langs_[0] != QStringLiteral("Invalid ")) problems_.add(QStringLiteral("Entry 0 of the language names is not \"Invalid \"."));
    if (!titles_.isEmpty() && titles_[0] != QStringLiteral("Invalid Data    ")) problems_.add(QStringLiteral("Entry 0 of the speech title names is not \"Invalid Data    \"."));
    if (!lists_.isEmpty() && lists_[0] != QStringLiteral("Invalid Data    ")) problems_.add(QStringLiteral("Entry 0 of the music list names is not \"Invalid Data    \"."));
    // From here on the lists hold the real entries only.
    if (!langs_.isEmpty()) langs_.removeFirst();
    if (!titles_.isEmpty()) titles_.removeFirst();
    if (!lists_.isEmpty()) lists_.removeFirst();

    const unsigned mask = u16(2);
    QStringList defaults;
    for (int b = 0; b < 16; ++b) {
        if (!(mask & (1u << b))) continue;
        if (b < langs_.size()) defaults << QStringLiteral("%1 %2").arg(b + 1).arg(readable(langs_[b]));
        else {
            defaults << QStringLiteral("%1 (no such language)").arg(b + 1);
            problems_.add(QStringLiteral("The default-language mask names language %1, which is not in the image.").arg(b + 1));
        }
    }
    line(QStringLiteral("Default languages: 0x%1 = %2").arg(hex4(mask), defaults.isEmpty() ? QStringLiteral("none") : defaults.join(QStringLiteral(", "))));

    line(QStringLiteral("Languages:"));
    for (int i = 0; i < langs_.size(); ++i) line(QStringLiteral("  %1 %2").arg(i + 1).arg(readable(langs_[i])));
    line(QStringLiteral("Speech titles:"));
    for (int i = 0; i < titles_.size(); ++i) line(QStringLiteral("  %1 %2").arg(i + 1).arg(readable(titles_[i])));
    line(QStringLiteral("Music lists:"));
    for (int i = 0; i < lists_.size(); ++i) line(QStringLiteral("  %1 %2").arg(i + 1).arg(readable(lists_[i])));

    // Track blocks, walked by their counts.
    line(QStringLiteral("Track tables:"));
    int off = int(u16(70));
    for (int i = 0; i < m && has(off, 2); ++i) {
        const int e = int(u16(off));
        QStringList names;
        line(QStringLiteral("  Music list %1 %2: %3 entries, %4 tracks").arg(i + 1).arg(i < lists_.size() ? readable(lists_[i]) : QString())
                 .arg(e).arg(std::max(0, e - 2)));
        if (e < 2) problems_.add(QStringLiteral("The track block of music list %1 has %2 entries; it needs at least 2.").arg(i + 1).arg(e));
        for (int k = 0; k < e && has(off + 2 + 18 * k, 18); ++k) {
            const int at = off + 2 + 18 * k;
            const QString name = text(at, 16);
            const unsigned ref = u16(at + 16);
            if (k < 2) {
                if (name != QStringLiteral("Invalid Data    ") || ref != 0xFFFF)
                    problems_.add(QStringLiteral("Entry %1 of the track block of music list %2 is not the placeholder.").arg(k).arg(i + 1));
                continue;
            }
            names << name;
            line(QStringLiteral("    track %1 %2: %3 = %4").arg(k - 1).arg(readable(name), ref4(ref), fileReferenceText(uint16_t(ref))));
            if (ref != 0xFFFF && (ref & 0x2000))
                problems_.add(QStringLiteral("Track %1 of music list %2 has the speech bit set in its file reference.").arg(k - 1).arg(i + 1));
            if (ref != 0xFFFF && (ref & 0x0FFF) == 0)
                problems_.add(QStringLiteral("Track %1 of music list %2 refers to file number 0.").arg(k - 1).arg(i + 1));
        }
        tracks_.push_back(names);
        off += 2 + 18 * std::max(e, 0);
    }
    expectOffset("speech file table of language 0", 72, unsigned(off));
    for (int s = 0; s <= t; ++s)
        if (u16(int(u16(72)) + 2 * s) != 0xFFFF) { problems_.add(QStringLiteral("The speech file table of language 0 holds a word other than 0xFFFF.")); break; }

    line(QStringLiteral("Speech file tables:"));
    unsigned next = u16(72) + unsigned(2 * (t + 1));
    for (int L = 1; L <= 16; ++L) {
        const int at = 74 + 2 * (L - 1);
        if (L > n) {
            if (u16(at) != 0) problems_.add(QStringLiteral("The offset slot of language %1 (at %2) is not 0, but the image has %3 languages.").arg(L).arg(at).arg(n));
            continue;
        }
        expectOffset(QStringLiteral("speech file table of language %1").arg(L).toLatin1().constData(), at, next);
        const int table = int(u16(at));
        line(QStringLiteral("  Language %1 %2:").arg(L).arg(L - 1 < langs_.size() ? readable(langs_[L - 1]) : QString()));
        if (u16(table) != 0xFFFF) problems_.add(QStringLiteral("Word 0 of the speech file table of language %1 is not 0xFFFF.").arg(L));
        for (int s = 1; s <= t; ++s) {
            const unsigned ref = u16(table + 2 * s);
            line(QStringLiteral("    speech title %1 %2: %3 = %4").arg(s).arg(s - 1 < titles_.size() ? readable(titles_[s - 1]) : QString(),
                                                                    ref4(ref), fileReferenceText(uint16_t(ref))));
            if (ref != 0xFFFF && !(ref & 0x2000))
                problems_.add(QStringLiteral("Speech title %1 in language %2 lacks the speech bit in its file reference.").arg(s).arg(L));
            if (ref != 0xFFFF && (ref & 0x0FFF) == 0)
                problems_.add(QStringLiteral("Speech title %1 in language %2 refers to file number 0.").arg(s).arg(L));
        }
        next = unsigned(table + 2 * (t + 1));
    }
    expectOffset("display text table", 110, next);

    line(QStringLiteral("Display texts:"));
    const int texts = int(u16(110));
    for (int i = 0; i < 18; ++i) line(QStringLiteral("  %1 %2").arg(i, 2).arg(readable(text(texts + 16 * i, 16))));

    line(QStringLiteral("Triggers:"));
    for (int k = 1; k <= 7; ++k) {
        const QString who = QStringLiteral("Trigger %1").arg(k);
        line(QStringLiteral("  %1: %2").arg(who, playReference(uint16_t(u16(112 + 2 * (k - 1))), who)));
    }
    line(QStringLiteral("Power-up: %1").arg(playReference(uint16_t(u16(36)), QStringLiteral("The power-up assignment"))));

    expectOffset("GPS trigger table", 126, unsigned(texts + 18 * 16));
    const int gps = int(u16(126));
    line(QStringLiteral("GPS triggers:"));
    for (int i = 0; i < g && has(gps + 20 * i, 20); ++i) {
        const int at = gps + 20 * i;
        QStringList angle;
        for (int a = 0; a < 2; ++a) {
            const QString field = text(at + 8 * a, 8);
            const QChar sign = field.isEmpty() ? QChar() : field[0];
            bool ok = false;
            const double rad = field.mid(1).toDouble(&ok);
            QString words;
            if ((sign != QLatin1Char('-') && sign != QLatin1Char('0')) || !ok) {
                words = QStringLiteral("not a position");
                problems_.add(QStringLiteral("GPS trigger %1: the %2 field %3 is not a sign and a number.").arg(i + 1)
                                  .arg(a ? QStringLiteral("longitude") : QStringLiteral("latitude"), readable(field)));
            } else {
                const double deg = rad * 180.0 / M_PI;
                const double whole = std::floor(deg + 1e-9);
                const QString hemi = a == 0 ? (sign == QLatin1Char('-') ? QStringLiteral("S") : QStringLiteral("N"))
                                            : (sign == QLatin1Char('-') ? QStringLiteral("E") : QStringLiteral("W"));
                // Five decimals of a radian are about 0.03 minutes of arc.
                words = QStringLiteral("about %1 deg %2 min %3").arg(int(whole)).arg(QString::number(std::max(0.0, (deg - whole) * 60.0), 'f', 1), hemi);
            }
            angle << QStringLiteral("%1 %2 (%3)").arg(a ? QStringLiteral("longitude") : QStringLiteral("latitude"), readable(field), words);
        }
        const unsigned radius = u8(at + 18);
        const unsigned gflags = u8(at + 19);
        if (gflags != 0 && gflags != 0x80) problems_.add(QStringLiteral("GPS trigger %1 has the flags 0x%2 (only 0x80 is used).").arg(i + 1).arg(hex2(gflags)));
        const QString who = QStringLiteral("GPS trigger %1").arg(i + 1);
        line(QStringLiteral("  %1: %2, %3, within %4 half nm (%5 nm), %6, plays %7")
                 .arg(i + 1).arg(angle[0], angle[1]).arg(radius).arg(QString::number(radius / 2.0))
                 .arg((gflags & 0x80) ? QStringLiteral("trigger every time") : QStringLiteral("trigger first time only"),
                      playReference(uint16_t(u16(at + 16)), who)));
    }
    const int end = gps + 20 * g;
    if (end != size)
        problems_.add(QStringLiteral("The GPS trigger table ends at %1, but the image has %2 bytes.").arg(end).arg(size));
    problems_.finish();
}
}  // namespace

Description describeImage(const QByteArray& image) {
    Description d;
    Decoder(image, d).run();
    return d;
}

}  // namespace imagedecode
