#include "platform/SingleInstance.h"
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

namespace handover {

namespace {
const QByteArray kRequest = QByteArrayLiteral("loadwise-open 1\n");
const QByteArray kTaken = QByteArrayLiteral("taken\n");
}

QByteArray encode(const QStringList& paths) {
    QByteArray out = kRequest;
    for (const QString& p : paths) out += QUrl::toPercentEncoding(p, "/") + '\n';
    return out + '\n';
}

bool complete(const QByteArray& received) {
    return received == kRequest + '\n' || received.endsWith("\n\n");
}

std::optional<QStringList> decode(const QByteArray& message) {
    if (message.size() > maxMessageBytes || !message.startsWith(kRequest) || !message.endsWith("\n\n") ||
        message.size() < kRequest.size() + 1)
        return std::nullopt;
    const QByteArray body = message.mid(kRequest.size(), message.size() - kRequest.size() - 1);
    QStringList paths;
    for (const QByteArray& line : body.split('\n')) {
        if (line.isEmpty()) continue;  // the end of the last path line
        if (paths.size() >= maxPaths) return std::nullopt;
        const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(line));
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return std::nullopt;
        paths << path;
    }
    // Only the final line may be empty: an empty line inside the message is no path.
    if (body.count('\n') != paths.size()) return std::nullopt;
    return paths;
}

}  // namespace handover

LockFileInstance::LockFileInstance(QString lockPath)
    : path_(lockPath.isEmpty() ? defaultLockPath() : std::move(lockPath)) {}

LockFileInstance::~LockFileInstance() = default;

QString LockFileInstance::defaultLockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QStringLiteral("/loadwise-%1.lock").arg(::getuid());
}

bool LockFileInstance::acquire() {
    if (lock_ && lock_->isLocked()) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    // Never stale by age: only a lock whose process has gone is taken over.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

QString LockFileInstance::socketPath() const {
    QString s = path_;
    if (s.endsWith(QLatin1String(".lock"))) s.chop(5);
    return s + QStringLiteral(".sock");
}

bool LockFileInstance::listen(std::function<void(const QStringList&)> onFiles) {
    if (!lock_ || !lock_->isLocked()) return false;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket left there belongs to a copy that has gone.
    QLocalServer::removeServer(socketPath());
    if (!server_->listen(socketPath())) {
        server_.reset();
        return false;
    }
    QLocalServer* server = server_.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, onFiles] {
        // The files are acted on from the event loop, after the socket is done with.
        auto deliver = [server, onFiles](const QStringList& paths) {
            QMetaObject::invokeMethod(server, [onFiles, paths] { onFiles(paths); }, Qt::QueuedConnection);
        };
        while (QLocalSocket* s = server->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // A peer that connects and says nothing is not waited for.
            QTimer::singleShot(handover::maxWaitMs, s, [s] { s->abort(); });
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, buffer, deliver] {
                *buffer += s->readAll();
                if (buffer->size() > handover::maxMessageBytes) {
                    s->abort();
                    return;
                }
                if (!handover::complete(*buffer)) return;
                const auto paths = handover::decode(*buffer);
                buffer->clear();
                if (!paths) {
                    s->abort();
                    return;
                }
                s->write(handover::kTaken);
                s->flush();
                s->disconnectFromServer();
                deliver(*paths);
            });
        }
    });
    return true;
}

bool LockFileInstance::handOver(const QStringList& paths, int timeoutMs) const {
    QLocalSocket s;
    s.connectToServer(socketPath());
    if (!s.waitForConnected(timeoutMs)) return false;
    s.write(handover::encode(paths));
    if (!s.waitForBytesWritten(timeoutMs)) return false;
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        if (!s.waitForReadyRead(timeoutMs)) break;
        answer += s.readAll();
    }
    return answer == handover::kTaken;
}
