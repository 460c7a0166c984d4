// The settings file readers: any bytes are checked as Intel HEX and decoded as an image
// without a crash; a text found sound is exactly the encoding of its image; the decoded
// description stays in proportion to the image.
#include "cardimage/HexFormat.h"
#include "cardimage/ImageDecoder.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "FAULT: %s\n", what);
    std::abort();
}

void describe(const QByteArray& image) {
    const auto d = imagedecode::describeImage(image);
    // Every line stands for at least one byte of a table, besides a few header lines.
    if (d.text.count(QLatin1Char('\n')) > 100 + image.size()) fault("the description outgrows the image");
    if (d.problems.size() > 21) fault("more problems listed than are shown");
    // Every file an image names is a card file number.
    for (int n : d.fileNumbers)
        if (n < 1 || n > 4095) fault("a file number the image cannot name");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)imagedecode::looksLikeHexText(file);
    const auto hex = imagedecode::readImageHex(file);
    if (hex.problems.isEmpty() && hex.image.size() >= 2 && encodeImageHexText(hex.image) != file)
        fault("a settings file without problems is not the encoding of its image");
    describe(hex.image);
    describe(file);
    return 0;
}
