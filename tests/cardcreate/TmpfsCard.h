#pragma once
// A real card for the tests: a tmpfs with a size limit, mounted in a private mount
// namespace of the test process (and of the programs it starts). Needs root.
#include <QString>
#include <cstdint>

class TmpfsCard {
public:
    // "" when cards can be made here; otherwise why they cannot.
    static QString unavailable();
    // sizeOption as mount takes it ("8m", "19000000k").
    explicit TmpfsCard(const QString& sizeOption = QStringLiteral("8m"));
    ~TmpfsCard();
    TmpfsCard(const TmpfsCard&) = delete;
    TmpfsCard& operator=(const TmpfsCard&) = delete;

    bool ok() const { return mounted_; }
    QString root() const { return root_; }
    QString path(const QString& name) const { return root_ + QLatin1Char('/') + name; }
    QString error() const { return error_; }
    bool remountReadOnly();
    bool resize(const QString& sizeOption);  // the volume's total size changes under a chosen drive
    bool unmount();  // the card is pulled: its folder stays, empty

private:
    QString root_;
    QString error_;
    bool mounted_ = false;
};

// A folder mounted a second time at a new folder of its own (a bind mount), in the same
// private mount namespace: a card whose volume holds files outside the card's root folder.
class BoundFolder {
public:
    explicit BoundFolder(const QString& folder);
    ~BoundFolder();
    BoundFolder(const BoundFolder&) = delete;
    BoundFolder& operator=(const BoundFolder&) = delete;
    bool ok() const { return mounted_; }
    QString root() const { return root_; }
    QString path(const QString& name) const { return root_ + QLatin1Char('/') + name; }
    QString error() const { return error_; }

private:
    QString root_;
    QString error_;
    bool mounted_ = false;
};

// Skips the test with a message unless a card can be made.
#define LW_NEED_TMPFS_CARD()                                                          \
    do {                                                                              \
        const QString why = TmpfsCard::unavailable();                                 \
        if (!why.isEmpty()) GTEST_SKIP() << "no card volume: " << why.toStdString(); \
    } while (0)
