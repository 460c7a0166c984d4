// The text encoding of card files: whatever bytes a text holds, the text read from them
// is written and read back unchanged, whatever character it starts with.
#include "cardfile/CardFileCodec.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = cardfile::decodeText(bytes);
    const QByteArray again = cardfile::encodeText(text);
    if (cardfile::decodeText(again) != text) {
        std::fprintf(stderr, "FAULT: text %s does not read back as written\n", bytes.toHex().constData());
        std::abort();
    }
    // Bytes that are not UTF-8 are one character per byte, and go back as they came.
    bool utf8 = false;
    cardfile::decodeText(bytes, &utf8);
    if (!utf8 && again != bytes) {
        std::fprintf(stderr, "FAULT: single-byte text %s is written differently\n", bytes.toHex().constData());
        std::abort();
    }
    return 0;
}
