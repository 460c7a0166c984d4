#include "cardcreate/TmpfsCard.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
QString namespaceError() {
    static const QString error = [] {
        if (::geteuid() != 0) return QStringLiteral("the tests are not run as root");
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no private mount namespace (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts cannot be made private (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }();
    return error;
}
}  // namespace

QString TmpfsCard::unavailable() {
    const QString e = namespaceError();
    if (!e.isEmpty()) return e;
    TmpfsCard probe(QStringLiteral("64k"));
    return probe.ok() ? QString() : probe.error();
}

TmpfsCard::TmpfsCard(const QString& sizeOption) {
    error_ = namespaceError();
    if (!error_.isEmpty()) return;
    QByteArray templ = QFile::encodeName(QDir::tempPath() + QStringLiteral("/lwcard-XXXXXX"));
    if (!::mkdtemp(templ.data())) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    root_ = QFile::decodeName(templ);
    const QByteArray options = "size=" + sizeOption.toLatin1();
    if (::mount("lwcard", templ.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        error_ = QStringLiteral("tmpfs cannot be mounted (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::rmdir(templ.constData());
        return;
    }
    mounted_ = true;
}

bool TmpfsCard::remountReadOnly() {
    return ::mount(nullptr, QFile::encodeName(root_).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool TmpfsCard::resize(const QString& sizeOption) {
    const QByteArray options = "size=" + sizeOption.toLatin1();
    return ::mount(nullptr, QFile::encodeName(root_).constData(), nullptr, MS_REMOUNT, options.constData()) == 0;
}

bool TmpfsCard::unmount() {
    if (!mounted_) return false;
    mounted_ = ::umount2(QFile::encodeName(root_).constData(), MNT_DETACH) != 0;
    return !mounted_;
}

TmpfsCard::~TmpfsCard() {
    if (root_.isEmpty()) return;
    unmount();
    ::rmdir(QFile::encodeName(root_).constData());
}

BoundFolder::BoundFolder(const QString& folder) {
    error_ = namespaceError();
    if (!error_.isEmpty()) return;
    QByteArray templ = QFile::encodeName(QDir::tempPath() + QStringLiteral("/lwbound-XXXXXX"));
    if (!::mkdtemp(templ.data())) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    root_ = QFile::decodeName(templ);
    if (::mount(QFile::encodeName(folder).constData(), templ.constData(), nullptr, MS_BIND, nullptr) != 0) {
        error_ = QStringLiteral("the folder cannot be bound (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

BoundFolder::~BoundFolder() {
    if (root_.isEmpty()) return;
    if (mounted_) ::umount2(QFile::encodeName(root_).constData(), MNT_DETACH);
    ::rmdir(QFile::encodeName(root_).constData());
}
