// The Intel HEX settings file read back, record by record.
#include "cardimage/ImageDecoder.h"

#include "cardimage/DecodeText.h"
#include "cardimage/HexFormat.h"

#include <vector>

namespace imagedecode {

namespace {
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

struct Line {
    QByteArray text;  // without its line end
    bool crlf;
    bool ended;
};

std::vector<Line> splitLines(const QByteArray& text) {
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
    return lines;
}

void checkLineEnds(const std::vector<Line>& lines, Problems& problems) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].ended)
            problems.add(QStringLiteral("Line %1 has no line end (CR LF).").arg(i + 1));
        else if (!lines[i].crlf)
            problems.add(QStringLiteral("Line %1 ends with LF alone instead of CR LF.").arg(i + 1));
    }
}

// "S", two bytes of the identifier, the block count.
bool checkHeaderForm(const QByteArray& head, Problems& problems) {
    bool ok = head.size() == 8 && head[0] == 'S';
    for (int i = 1; ok && i < 8; ++i) ok = isHexDigit(head[i]);
    if (!ok)
        problems.add(QStringLiteral("Line 1 is not a header line of the form S and seven hex digits: \"%1\".").arg(shown(head)));
    else if (head != head.toUpper())
        problems.add(QStringLiteral("Line 1 has lower-case hex digits."));
    return ok;
}

// The records after the header line, in order.
class RecordWalk {
public:
    RecordWalk(HexCheck& r, Problems& problems) : r_(r), problems_(problems) {}
    // False once the end record was seen and a line follows it.
    bool take(const QByteArray& l, int no);
    void finish() {
        if (!endSeen_) problems_.add(QStringLiteral("The end record :00000001FF is missing."));
    }

private:
    void endRecord(const QByteArray& l, int no);
    void dataRecord(const QByteArray& bytes, int no);

    HexCheck& r_;
    Problems& problems_;
    unsigned expected_ = 0;
    bool shortSeen_ = false, endSeen_ = false;
};

bool RecordWalk::take(const QByteArray& l, int no) {
    if (endSeen_) {
        problems_.add(QStringLiteral("Line %1 follows the end record.").arg(no));
        return false;
    }
    bool form = l.size() >= 11 && l[0] == ':' && (l.size() - 1) % 2 == 0;
    for (int k = 1; form && k < l.size(); ++k) form = isHexDigit(l[k]);
    if (!form) {
        problems_.add(QStringLiteral("Line %1 is not an Intel HEX record: \"%2\".").arg(no).arg(shown(l)));
        return true;
    }
    if (l != l.toUpper()) problems_.add(QStringLiteral("Line %1 has lower-case hex digits.").arg(no));
    QByteArray bytes;
    for (int k = 1; k + 1 < l.size(); k += 2) bytes.append(char(hexValue(l[k]) * 16 + hexValue(l[k + 1])));
    const unsigned len = uint8_t(bytes[0]);
    const unsigned addr = unsigned(uint8_t(bytes[1])) << 8 | uint8_t(bytes[2]);
    const unsigned type = uint8_t(bytes[3]);
    if (int(len) != bytes.size() - 5) {
        problems_.add(QStringLiteral("Line %1: the record announces %2 data bytes but holds %3.").arg(no).arg(len).arg(bytes.size() - 5));
        return true;
    }
    unsigned sum = 0;
    for (int k = 0; k + 1 < bytes.size(); ++k) sum += uint8_t(bytes[k]);
    const unsigned need = (256 - sum % 256) % 256;
    const unsigned have = uint8_t(bytes[bytes.size() - 1]);
    if (need != have)
        problems_.add(QStringLiteral("Line %1 (address %2): the checksum is %3, but the record's bytes give %4.")
                          .arg(no).arg(hex4(addr), hex2(have), hex2(need)));
    if (type == 1)
        endRecord(l, no);
    else if (type != 0)
        problems_.add(QStringLiteral("Line %1: record type %2 has no place in this file (only 00 and 01).").arg(no).arg(hex2(type)));
    else
        dataRecord(bytes, no);
    return true;
}

void RecordWalk::endRecord(const QByteArray& l, int no) {
    if (l != HexEndRecord)
        problems_.add(QStringLiteral("Line %1: the end record is \"%2\" instead of :00000001FF.").arg(no).arg(shown(l)));
    if (!shortSeen_)
        problems_.add(QStringLiteral("Line %1: the end record comes before a data record of 0 to 15 bytes that ends the data.").arg(no));
    endSeen_ = true;
}

void RecordWalk::dataRecord(const QByteArray& bytes, int no) {
    const unsigned len = uint8_t(bytes[0]);
    const unsigned addr = unsigned(uint8_t(bytes[1])) << 8 | uint8_t(bytes[2]);
    ++r_.dataRecords;
    if (shortSeen_)
        problems_.add(QStringLiteral("Line %1: a data record follows the last data record (the one of fewer than 16 bytes).").arg(no));
    if (len > unsigned(HexRecordBytes))
        problems_.add(QStringLiteral("Line %1: a data record of %2 bytes; records hold 16 bytes, the last one 0 to 15.").arg(no).arg(len));
    if (addr != expected_)
        problems_.add(QStringLiteral("Line %1: the record starts at address %2, but the previous one ended at %3 (a gap or an overlap).")
                          .arg(no).arg(hex4(addr), hex4(expected_)));
    if (len < unsigned(HexRecordBytes)) shortSeen_ = true;
    r_.image.append(bytes.mid(4, int(len)));
    expected_ = (addr + len) & 0xFFFF;
    if (addr + len > 0xFFFF) expected_ = addr + len;
}

// The identifier and the block count of the header line against the data read.
void checkHeaderAgainstData(const QByteArray& head, const QByteArray& image, Problems& problems) {
    const unsigned id = unsigned(hexValue(head[1]) * 16 + hexValue(head[2])) << 8 |
                        unsigned(hexValue(head[3]) * 16 + hexValue(head[4]));
    const QString count = QString::fromLatin1(head.mid(5, 3)).toUpper();
    if (image.size() >= 2) {
        const unsigned imageId = unsigned(uint8_t(image[0])) << 8 | uint8_t(image[1]);
        if (id != imageId)
            problems.add(QStringLiteral("The header line carries the identifier %1, but the image begins with %2.")
                             .arg(hex4(id), hex4(imageId)));
    }
    const QString want = threehex(double(image.size()) / HexRecordBytes);
    if (count != want)
        problems.add(QStringLiteral("The header line gives the block count %1, but %2 bytes of data give %3.")
                         .arg(count).arg(image.size()).arg(want));
}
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
    const std::vector<Line> lines = splitLines(text);
    if (lines.empty()) {
        problems.add(QStringLiteral("The file is empty."));
        problems.finish();
        return r;
    }
    checkLineEnds(lines, problems);
    const QByteArray& head = lines[0].text;
    r.headerLine = QString::fromLatin1(head);
    const bool headOk = checkHeaderForm(head, problems);
    RecordWalk walk(r, problems);
    for (size_t i = 1; i < lines.size(); ++i)
        if (!walk.take(lines[i].text, int(i) + 1)) break;
    walk.finish();
    if (headOk) checkHeaderAgainstData(head, r.image, problems);
    problems.finish();
    return r;
}

}  // namespace imagedecode
