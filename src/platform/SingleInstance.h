#pragma once
#include <QString>
#include <memory>

// Detects a running copy of the program, per user.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // True when this is the only running copy (and it now holds the claim).
    virtual bool acquire() = 0;
};

class QLockFile;
// A lock file in the user's runtime folder; a lock left by a crashed copy is taken over.
class LockFileInstance : public SingleInstance {
public:
    explicit LockFileInstance(QString lockPath = {});
    ~LockFileInstance() override;
    bool acquire() override;
    static QString defaultLockPath();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};
