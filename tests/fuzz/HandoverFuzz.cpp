// The message a later copy of the program sends the running one: whatever arrives on the
// socket, decoding ends with paths or a refusal, and what it accepts encodes back to itself.
#include "platform/SingleInstance.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto paths = handover::decode(bytes);
    if (!paths) return 0;
    if (paths->size() > handover::maxPaths) std::abort();
    for (const QString& p : *paths)
        if (!p.startsWith(QLatin1Char('/')) || p.contains(QChar(0))) std::abort();
    if (!handover::complete(bytes)) std::abort();
    // Accepted paths survive a round trip.
    if (handover::decode(handover::encode(*paths)) != paths) std::abort();
    return 0;
}
