#pragma once
// Progress of long work on the desktop's task bar or dock, through the launcher entry
// protocol over the session bus (the docks of KDE, GNOME and Unity listen to it). Without a
// session bus nothing is sent.
#include <QObject>
#include <QString>
#include <QVariantMap>

class QProgressBar;

class TaskbarProgress : public QObject {
public:
    explicit TaskbarProgress(QObject* parent, QString desktopEntry = QStringLiteral("loadwise.desktop"));
    // Follows a progress bar of the window (its range and value).
    void follow(QProgressBar* bar);
    void setVisible(bool visible);
    void setProgress(double fraction);  // 0 to 1

    // The properties of the last update sent (or that would have been sent).
    const QVariantMap& lastUpdate() const { return last_; }
    bool sessionBus() const;

private:
    void send(const QVariantMap& properties);
    QString appUri_;
    QVariantMap last_;
    bool visible_ = false;
};
