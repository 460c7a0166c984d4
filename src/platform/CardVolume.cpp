#include "platform/CardVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

bool isAtOrBelow(const QString& path, const QString& folder) {
    if (folder == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool isStrictlyBelow(const QString& path, const QString& folder) {
    return path != folder && isAtOrBelow(path, folder);
}

// udev writes a blank in a label link's name as "\x20".
QString decodeLabelName(const QString& name) {
    QByteArray raw = QFile::encodeName(name), out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
            bool ok = false;
            const int v = raw.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) { out.append(char(v)); i += 3; continue; }
        }
        out.append(raw[i]);
    }
    return QFile::decodeName(out);
}

QByteArray readSmallFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(4096);
}

}  // namespace

bool MountEntry::readOnly() const {
    return options.split(QLatin1Char(',')).contains(QStringLiteral("ro"));
}

QString decodeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char ch = field[i];
        if (ch == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool octal = digits.size() == 3;
            for (char d : digits) octal = octal && d >= '0' && d <= '7';
            if (octal) {
                out.append(char(digits.toInt(nullptr, 8) & 0xFF));
                i += 3;
                continue;
            }
        }
        out.append(ch);
    }
    return QFile::decodeName(out);
}

std::vector<MountEntry> parseMountInfo(const QByteArray& text) {
    std::vector<MountEntry> out;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QList<QByteArray> f = rawLine.simplified().split(' ');
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const qsizetype dash = f.indexOf(QByteArrayLiteral("-"), 6);
        if (f.size() < 10 || dash < 6 || dash + 2 >= f.size()) continue;
        MountEntry m;
        bool okId = false, okParent = false;
        m.id = f[0].toInt(&okId);
        m.parentId = f[1].toInt(&okParent);
        if (!okId || !okParent || !f[2].contains(':')) continue;
        m.device = QString::fromLatin1(f[2]);
        m.root = decodeMountField(f[3]);
        m.mountPoint = decodeMountField(f[4]);
        if (!m.mountPoint.startsWith(QLatin1Char('/'))) continue;
        m.options = QString::fromLatin1(f[5]);
        m.fsType = decodeMountField(f[dash + 1]);
        m.source = decodeMountField(f[dash + 2]);
        if (dash + 3 < f.size()) m.superOptions = decodeMountField(f[dash + 3]);
        out.push_back(std::move(m));
    }
    return out;
}

BlockInfo readBlockInfo(const QString& device, const QString& sysRoot, const QString& labelsDir) {
    BlockInfo info;
    const QString link = sysRoot + QStringLiteral("/dev/block/") + device;
    const QString node = QFileInfo(link).canonicalFilePath();
    if (node.isEmpty()) return info;
    QString disk = node;
    if (QFileInfo::exists(node + QStringLiteral("/partition"))) disk = QFileInfo(node).path();
    const QString diskName = QFileInfo(disk).fileName();
    info.removable = readSmallFile(disk + QStringLiteral("/removable")).trimmed() == "1" ||
                     diskName.startsWith(QLatin1String("mmcblk")) || node.contains(QLatin1String("/usb"));
    const QString nodeName = QFileInfo(node).fileName();
    const QFileInfoList labels = QDir(labelsDir).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& l : labels) {
        if (!l.isSymLink()) continue;
        if (QFileInfo(l.symLinkTarget()).fileName() == nodeName) {
            info.label = decodeLabelName(l.fileName());
            break;
        }
    }
    return info;
}

const MountEntry* mountOf(const QString& path, const std::vector<MountEntry>& mounts) {
    const MountEntry* best = nullptr;
    for (const MountEntry& m : mounts) {
        if (!isAtOrBelow(path, m.mountPoint)) continue;
        if (!best || m.mountPoint.size() >= best->mountPoint.size()) best = &m;
    }
    return best;
}

bool isPseudoFileSystem(const QString& fsType) {
    static const QStringList pseudo = {
        QStringLiteral("proc"),     QStringLiteral("sysfs"),      QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),   QStringLiteral("cgroup"),     QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("debugfs"),  QStringLiteral("tracefs"),
        QStringLiteral("configfs"), QStringLiteral("fusectl"),    QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"), QStringLiteral("bpf"),       QStringLiteral("pstore"),
        QStringLiteral("efivarfs"), QStringLiteral("autofs"),     QStringLiteral("overlay"),
        QStringLiteral("binfmt_misc"), QStringLiteral("nsfs"),    QStringLiteral("ramfs"),
        QStringLiteral("rpc_pipefs"), QStringLiteral("selinuxfs"),
    };
    return pseudo.contains(fsType);
}

bool isListedVolume(const MountEntry& m) {
    if (isPseudoFileSystem(m.fsType) && m.fsType != QLatin1String("overlay")) return false;
    for (const char* sys : {"/dev", "/proc", "/sys"})
        if (isAtOrBelow(m.mountPoint, QString::fromLatin1(sys))) return false;
    return !isAtOrBelow(m.mountPoint, QStringLiteral("/run")) || isStrictlyBelow(m.mountPoint, QStringLiteral("/run/media"));
}

QString cardRefusal(const MountEntry& m, const std::vector<MountEntry>& mounts, const QStringList& keepOff,
                    int* keptFolder) {
    if (keptFolder) *keptFolder = -1;
    const QString& mp = m.mountPoint;
    if (isPseudoFileSystem(m.fsType))
        return QStringLiteral("%1 is a system file system (%2), not a card.").arg(mp, m.fsType);
    for (const char* sys : {"/dev", "/proc", "/sys", "/boot"})
        if (isAtOrBelow(mp, QString::fromLatin1(sys)))
            return QStringLiteral("%1 belongs to the system, not a card.").arg(mp);
    if (isAtOrBelow(mp, QStringLiteral("/run")) && !isStrictlyBelow(mp, QStringLiteral("/run/media")))
        return QStringLiteral("%1 belongs to the system, not a card.").arg(mp);
    if (mp == QLatin1String("/")) return QStringLiteral("/ is the system's own volume, not a card.");
    for (qsizetype i = 0; i < keepOff.size(); ++i) {
        const QString& folder = keepOff[i];
        const MountEntry* holder = folder.isEmpty() ? nullptr : mountOf(folder, mounts);
        if (!holder || (holder->device != m.device && holder->mountPoint != mp)) continue;
        if (keptFolder) *keptFolder = int(i);
        return QStringLiteral("The volume at %1 holds %2, so it is never written as a card.").arg(mp, folder);
    }
    for (const MountEntry& inner : mounts)
        if (isStrictlyBelow(inner.mountPoint, mp))
            return QStringLiteral("Another volume is mounted inside %1 (at %2), so it is not written as a card.")
                .arg(mp, inner.mountPoint);
    return {};
}

std::vector<VolumeChoice> classifyVolumes(const std::vector<MountEntry>& mounts, const QStringList& keepOff,
                                          const std::function<BlockInfo(const MountEntry&)>& blockOf,
                                          const std::function<int64_t(const QString&)>& sizeOf) {
    std::vector<VolumeChoice> out;
    for (size_t i = 0; i < mounts.size(); ++i) {
        const MountEntry& m = mounts[i];
        bool covered = false;  // a later mount on the same point hides this one
        for (size_t j = i + 1; j < mounts.size() && !covered; ++j) covered = mounts[j].mountPoint == m.mountPoint;
        if (covered) continue;
        VolumeChoice v;
        v.mountPoint = m.mountPoint;
        v.fsType = m.fsType;
        v.source = m.source;
        v.refusal = cardRefusal(m, mounts, keepOff, &v.keptFolder);
        v.listed = isListedVolume(m);
        // A listed volume shows its label and size also when it is refused, so that the
        // operator knows it; the kernel's own mounts are not asked.
        if (v.listed) {
            const BlockInfo b = blockOf ? blockOf(m) : BlockInfo{};
            v.label = b.label;
            v.removable = b.removable || isStrictlyBelow(m.mountPoint, QStringLiteral("/media")) ||
                          isStrictlyBelow(m.mountPoint, QStringLiteral("/run/media"));
            v.totalBytes = sizeOf ? std::max<int64_t>(0, sizeOf(m.mountPoint)) : 0;
        }
        out.push_back(std::move(v));
    }
    return out;
}

CardVolume judgeCardVolume(const QString& path, const std::vector<MountEntry>& mounts, const QStringList& keepOff,
                           const std::function<int64_t(const QString&)>& sizeOf) {
    CardVolume v;
    const MountEntry* m = mountOf(path, mounts);
    if (!m || m->mountPoint != path) {
        v.reason = QStringLiteral("%1 is not the root of a mounted volume.").arg(path);
        return v;
    }
    v.mount = *m;
    const QString refusal = cardRefusal(*m, mounts, keepOff, &v.keptFolder);
    if (!refusal.isEmpty()) {
        v.state = CardVolume::State::Refused;
        v.reason = refusal;
        return v;
    }
    const int64_t size = sizeOf(path);
    if (size < 0) {
        v.code = int(-size);
        v.reason = QStringLiteral("The volume at %1 does not answer: %2").arg(path, QString::fromLocal8Bit(std::strerror(v.code)));
        return v;
    }
    v.totalBytes = size;
    v.state = CardVolume::State::Ready;
    return v;
}

QString volumeSizeText(int64_t bytes) {
    if (bytes >= 1000000000) return QStringLiteral("%1 GB").arg(double(bytes) / 1e9, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'f', 1);
}

std::vector<int> repeatedCardVolumes(const std::vector<CardVolume>& judged) {
    std::vector<int> out(judged.size(), -1);
    for (size_t i = 0; i < judged.size(); ++i) {
        const CardVolume& v = judged[i];
        if (v.state != CardVolume::State::Ready || v.mount.device.isEmpty()) continue;
        for (size_t j = 0; j < i && out[i] < 0; ++j)
            if (judged[j].state == CardVolume::State::Ready && out[j] < 0 && judged[j].mount.device == v.mount.device)
                out[i] = int(j);
    }
    return out;
}
