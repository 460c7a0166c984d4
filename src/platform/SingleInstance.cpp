#include "platform/SingleInstance.h"
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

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
