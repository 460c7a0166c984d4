#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Detects a running copy of the program, per user, and lets a later copy hand it files.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // True when this is the only running copy (and it now holds the claim).
    virtual bool acquire() = 0;
};

// The message a later copy sends the running one: a first line naming the request, one
// percent-encoded absolute path per line, and an empty line at the end.
namespace handover {
QByteArray encode(const QStringList& paths);
// The paths of a complete message; nullopt for anything else (a wrong first line, a path
// that is not absolute or holds a NUL, a message without its end, too long a message).
std::optional<QStringList> decode(const QByteArray& message);
// Whether the bytes received so far end a message.
bool complete(const QByteArray& received);
constexpr int maxMessageBytes = 1 << 20;
constexpr int maxPaths = 256;
constexpr int maxWaitMs = 10000;  // for a whole message
}

class QLockFile;
class QLocalServer;
// A lock file in the user's runtime folder; a lock left by a crashed copy is taken over.
// Beside it, the copy that holds the lock listens on a local socket for files handed over.
class LockFileInstance : public SingleInstance {
public:
    explicit LockFileInstance(QString lockPath = {});
    ~LockFileInstance() override;
    bool acquire() override;
    static QString defaultLockPath();

    // The socket beside the lock: the lock's path with ".sock" in place of ".lock".
    QString socketPath() const;
    // Once the lock is held: files handed over arrive at onFiles (on the event loop).
    bool listen(std::function<void(const QStringList&)> onFiles);
    // A later copy: hands paths to the running copy; true when it took them. A running copy
    // that is busy starting on a loaded machine may take seconds to answer: only one that
    // says nothing for this long counts as gone.
    bool handOver(const QStringList& paths, int timeoutMs = 20000) const;

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};
