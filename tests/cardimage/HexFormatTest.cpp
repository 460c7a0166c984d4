// The Intel HEX form of the settings image, the hex formatters, and reading it back.
#include "cardimage/HexFormat.h"
#include "cardimage/ImageDecoder.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

QList<QByteArray> linesOf(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    EXPECT_TRUE(lines.last().isEmpty());  // the last line ends too
    lines.removeLast();
    for (QByteArray& l : lines) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return lines;
}

QByteArray patterned(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char(i * 7 + 3);
    return b;
}

TEST(HexFormat, Formatters) {
    const struct { double num; const char *two, *three, *four; } cases[] = {
        {5, "05", "005", "0005"},
        {16, "10", "010", "0010"},
        {255, "FF", "0FF", "00FF"},
        {0, "00", "000", "0000"},
        {10, "0A", "00A", "000A"},
        {4660, "1234", "", "1234"},
        {4096, "1000", "", "1000"},
        {65536, "10000", "", ""},
        {31.5, "20", "020", "0020"},   // halves to the even neighbour
        {12.5, "0C", "00C", "000C"},
        {13.5, "0E", "00E", "000E"},
        {15.5, "10", "010", "0010"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(twohex(k.num), QLatin1String(k.two)) << k.num;
        EXPECT_EQ(threehex(k.num), QLatin1String(k.three)) << k.num;
        EXPECT_EQ(fourhex(k.num), QLatin1String(k.four)) << k.num;
    }
}

TEST(HexFormat, BlockCountsAndRecordCounts) {
    const struct { int size; const char* count; int fullRecords; int lastLength; const char* lastAddress; } cases[] = {
        {504, "020", 31, 8, "01F0"},
        {200, "00C", 12, 8, "00C0"},
        {216, "00E", 13, 8, "00D0"},
        {208, "00D", 13, 0, "00D0"},
        {32, "002", 2, 0, "0020"},
        {0, "000", 0, 0, "0000"},
    };
    for (const auto& k : cases) {
        const QByteArray img = patterned(k.size);
        const QList<QByteArray> lines = linesOf(encodeImageHexText(img));
        ASSERT_EQ(lines.size(), 1 + k.fullRecords + 1 + 1) << k.size;
        EXPECT_EQ(lines[0].mid(5), QByteArray(k.count)) << k.size;
        for (int r = 0; r < k.fullRecords; ++r)
            EXPECT_EQ(lines[1 + r].left(9), ":10" + fourhex(16 * r).toLatin1() + "00") << k.size << " record " << r;
        const QByteArray& last = lines[1 + k.fullRecords];
        EXPECT_EQ(last.left(9), ":" + twohex(k.lastLength).toLatin1() + k.lastAddress + "00") << k.size;
        EXPECT_EQ(lines.last(), QByteArray(":00000001FF"));
        // Read back: the same bytes, nothing wrong.
        const auto back = imagedecode::readImageHex(encodeImageHexText(img));
        EXPECT_TRUE(back.problems.isEmpty()) << k.size << ": " << back.problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(back.image, img);
    }
}

TEST(HexFormat, The32ByteImageWholeText) {
    QByteArray img(32, '\0');
    img[0] = char(0xAB);
    img[1] = char(0xCD);
    for (int i = 2; i < 32; ++i) img[i] = char(i);
    const QByteArray expected =
        "SABCD002\r\n"
        ":10000000ABCD02030405060708090A0B0C0D0E0F01\r\n"
        ":10001000101112131415161718191A1B1C1D1E1F68\r\n"
        ":00002000E0\r\n"
        ":00000001FF\r\n";
    EXPECT_EQ(encodeImageHexText(img), expected);
}

TEST(HexFormat, HeaderLineCarriesIdentifierAndBlockCount) {
    QByteArray img(1000, '\0');
    img[0] = char(0x1A);
    img[1] = char(0x2B);
    EXPECT_EQ(imageHexHeaderLine(img), QStringLiteral("S1A2B03E"));
    img[0] = char(0x00);
    img[1] = char(0x0F);
    EXPECT_EQ(imageHexHeaderLine(img), QStringLiteral("S000F03E"));
}

TEST(HexFormat, DamageIsFoundRecordByRecord) {
    const QByteArray good = encodeImageHexText(patterned(40));
    const auto damaged = [&](const std::function<void(QByteArray&)>& change) {
        QByteArray t = good;
        change(t);
        return imagedecode::readImageHex(t).problems.join(QLatin1Char('\n'));
    };
    const struct { const char* what; std::function<void(QByteArray&)> change; const char* found; } cases[] = {
        {"checksum", [](QByteArray& t) { const int e = t.indexOf("\r\n", 12); t[e - 1] = t[e - 1] == '0' ? '1' : '0'; }, "checksum"},
        {"data byte", [](QByteArray& t) { t[12 + 12] = t[12 + 12] == '0' ? '1' : '0'; }, "checksum"},
        {"gap", [](QByteArray& t) { t.replace(":10001000", ":10002000"); }, "address"},
        {"no end record", [](QByteArray& t) { t.chop(13); }, "end record"},
        {"LF only", [](QByteArray& t) { t.replace("\r\n", "\n"); }, "CR LF"},
        {"header", [](QByteArray& t) { t[0] = 'X'; }, "header line"},
        {"block count", [](QByteArray& t) { t[7] = '9'; }, "block count"},
        {"not a record", [](QByteArray& t) { t.insert(t.indexOf('\n') + 1, "hello\r\n"); }, "not an Intel HEX record"},
    };
    for (const auto& k : cases) {
        const QString problems = damaged(k.change);
        EXPECT_TRUE(problems.contains(QLatin1String(k.found))) << k.what << ": " << problems.toStdString();
    }
}

TEST(HexFormat, TextFormIsToldFromARawImage) {
    EXPECT_TRUE(imagedecode::looksLikeHexText(encodeImageHexText(patterned(200))));
    QByteArray raw(200, '\0');
    raw[0] = 'S';
    EXPECT_FALSE(imagedecode::looksLikeHexText(raw));
}

TEST(HexFormat, ReferencesInWords) {
    EXPECT_EQ(imagedecode::fileReferenceText(0xB00C),
              QStringLiteral("file 0012.mp3, endless loop, speech, resume if interrupted, loud volume"));
    EXPECT_EQ(imagedecode::fileReferenceText(0x4005),
              QStringLiteral("file 0005.mp3, cancel if interrupted, normal volume"));
    EXPECT_EQ(imagedecode::playReferenceKind(0xFE03), QStringLiteral("speech title 3"));
    EXPECT_EQ(imagedecode::playReferenceKind(0x0401), QStringLiteral("whole music list 2"));
    EXPECT_EQ(imagedecode::playReferenceKind(0x0402), QStringLiteral("track 1 of music list 2"));
    EXPECT_EQ(imagedecode::playReferenceKind(0x0000), QStringLiteral("continuous mix"));
}

}  // namespace
