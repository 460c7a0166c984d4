// The mount table reader and the card rules over what it read: no input crashes them,
// and what they decide holds together.
#include "platform/CardVolume.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<MountEntry> mounts = parseMountInfo(text);
    const QStringList keepOff{QStringLiteral("/"), QStringLiteral("/home/user"), QStringLiteral("/opt/loadwise")};
    const auto sizeOf = [](const QString& p) { return p.size() % 3 == 0 ? int64_t(-5) : int64_t(p.size()) * 4096; };
    const auto volumes = classifyVolumes(mounts, keepOff, {}, sizeOf);
    for (const MountEntry& m : mounts) {
        if (!m.mountPoint.startsWith(QLatin1Char('/'))) std::abort();
        const CardVolume v = judgeCardVolume(m.mountPoint, mounts, keepOff, sizeOf);
        // A folder is a card only when it is a mount root that no rule refuses.
        if (v.state == CardVolume::State::Ready && !cardRefusal(v.mount, mounts, keepOff).isEmpty()) std::abort();
        if (v.state == CardVolume::State::Ready && v.mount.mountPoint != m.mountPoint) std::abort();
        if (m.mountPoint == QLatin1String("/") && v.state == CardVolume::State::Ready) std::abort();
    }
    for (const VolumeChoice& c : volumes) {
        if (c.refusal.isEmpty() && isPseudoFileSystem(c.fsType)) std::abort();
        // A refusal for a kept folder names it; the picker never lists the kernel's own mounts.
        if (c.keptFolder >= 0 && (c.refusal.isEmpty() || c.keptFolder >= keepOff.size())) std::abort();
        if (c.listed && isPseudoFileSystem(c.fsType) && c.fsType != QLatin1String("overlay")) std::abort();
        if (c.listed && (c.mountPoint == QLatin1String("/proc") || c.mountPoint.startsWith(QLatin1String("/sys/")))) std::abort();
    }
    return 0;
}
