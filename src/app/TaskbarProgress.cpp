#include "app/TaskbarProgress.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProgressBar>

TaskbarProgress::TaskbarProgress(QObject* parent, QString desktopEntry)
    : QObject(parent), appUri_(QStringLiteral("application://") + desktopEntry) {}

bool TaskbarProgress::sessionBus() const { return QDBusConnection::sessionBus().isConnected(); }

void TaskbarProgress::follow(QProgressBar* bar) {
    if (!bar) return;
    QObject::connect(bar, &QProgressBar::valueChanged, this, [this, bar](int v) {
        const int span = bar->maximum() - bar->minimum();
        if (span > 0) setProgress(double(v - bar->minimum()) / span);
    });
}

void TaskbarProgress::setVisible(bool visible) {
    visible_ = visible;
    QVariantMap p;
    p.insert(QStringLiteral("progress-visible"), visible);
    if (!visible) p.insert(QStringLiteral("progress"), 0.0);
    send(p);
}

void TaskbarProgress::setProgress(double fraction) {
    QVariantMap p;
    p.insert(QStringLiteral("progress"), qBound(0.0, fraction, 1.0));
    p.insert(QStringLiteral("progress-visible"), visible_);
    send(p);
}

void TaskbarProgress::send(const QVariantMap& properties) {
    last_ = properties;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    const QByteArray id = QCryptographicHash::hash(appUri_.toUtf8(), QCryptographicHash::Md5).toHex();
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/") + QString::fromLatin1(id),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    signal << appUri_ << properties;
    bus.send(signal);
}
