// Ejecting a card through the desktop's disk service (UDisks2 on the system bus).
#include "platform/FileSystem.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString kManager = QStringLiteral("org.freedesktop.UDisks2.Manager");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

QDBusMessage call(QDBusConnection& bus, const QString& path, const QString& iface, const QString& method,
                  const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, iface, method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, 60000);
}

QVariant property(QDBusConnection& bus, const QString& path, const QString& iface, const QString& name) {
    const QDBusMessage r = call(bus, path, kProperties, QStringLiteral("Get"), {iface, name});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
    return r.arguments().first().value<QDBusVariant>().variant();
}

// The mount points of a file system object (an array of NUL-terminated byte strings).
QStringList mountPoints(const QVariant& v) {
    QStringList out;
    if (!v.canConvert<QDBusArgument>()) return out;
    const QDBusArgument arg = v.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QByteArray p;
        arg >> p;
        while (p.endsWith('\0')) p.chop(1);
        out << QString::fromUtf8(p);
    }
    arg.endArray();
    return out;
}

QString errorOf(const QDBusMessage& r) { return r.errorMessage().isEmpty() ? r.errorName() : r.errorMessage(); }

}  // namespace

EjectResult PosixFileSystem::ejectVolume(const QString& mountPoint) {
    EjectResult result;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService).value())
        return result;  // NoService

    const QDBusMessage blocks = call(bus, kManagerPath, kManager, QStringLiteral("GetBlockDevices"), {QVariantMap()});
    if (blocks.type() != QDBusMessage::ReplyMessage || blocks.arguments().isEmpty()) {
        result.state = EjectResult::State::Failed;
        result.error = errorOf(blocks);
        return result;
    }
    QList<QDBusObjectPath> paths;
    blocks.arguments().first().value<QDBusArgument>() >> paths;
    QString fsPath;
    for (const QDBusObjectPath& p : paths)
        if (mountPoints(property(bus, p.path(), kFilesystem, QStringLiteral("MountPoints"))).contains(mountPoint)) {
            fsPath = p.path();
            break;
        }
    if (fsPath.isEmpty()) {
        result.state = EjectResult::State::Failed;
        result.error = QStringLiteral("The disk service does not know a volume mounted at %1.").arg(mountPoint);
        return result;
    }
    const QString drive = property(bus, fsPath, kBlock, QStringLiteral("Drive")).value<QDBusObjectPath>().path();
    const QDBusMessage unmount = call(bus, fsPath, kFilesystem, QStringLiteral("Unmount"), {QVariantMap()});
    if (unmount.type() != QDBusMessage::ReplyMessage) {
        result.state = EjectResult::State::Failed;
        result.error = errorOf(unmount);
        return result;
    }
    if (!drive.isEmpty() && drive != QLatin1String("/") &&
        property(bus, drive, kDrive, QStringLiteral("CanPowerOff")).toBool()) {
        const QDBusMessage off = call(bus, drive, kDrive, QStringLiteral("PowerOff"), {QVariantMap()});
        if (off.type() != QDBusMessage::ReplyMessage) {
            result.state = EjectResult::State::Failed;
            result.error = errorOf(off);
            return result;
        }
    }
    result.state = EjectResult::State::Ejected;
    return result;
}
