#include "app/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {
const QString kRecentKey = QStringLiteral("recentFiles");
}

namespace desktop {
std::unique_ptr<QSettings> settings() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.config");
    return std::make_unique<QSettings>(dir + QStringLiteral("/loadwise/loadwise.conf"), QSettings::IniFormat);
}
}

QStringList RecentFiles::files() {
    QStringList list = desktop::settings()->value(kRecentKey).toStringList();
    list.removeAll(QString());
    return list.mid(0, maxFiles);
}

void RecentFiles::add(const QString& path) {
    if (path.isEmpty()) return;
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    list.removeAll(full);
    list.prepend(full);
    auto s = desktop::settings();
    s->setValue(kRecentKey, list.mid(0, maxFiles));
    s->sync();
}

QString RecentFiles::entryText(const QString& path, const QStringList& list) {
    const QFileInfo file(path);
    const QString name = file.fileName();
    const bool clashes = std::count_if(list.begin(), list.end(), [&name](const QString& other) {
                             return QFileInfo(other).fileName() == name;
                         }) > 1;
    if (!clashes) return name;
    return name + QStringLiteral(" \u2014 ") + QDir::toNativeSeparators(file.absolutePath());
}

void RecentFiles::fill(QMenu* menu, const std::function<void(const QString&)>& open) {
    menu->clear();
    const QStringList list = files();
    int n = 0;
    for (const QString& path : list) {
        ++n;
        // "&1 tour.crd3" with the full path in the tooltip; the number is the mnemonic.
        QString shown = entryText(path, list);
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(n).arg(shown));
        a->setObjectName(QStringLiteral("mnuFileOpenRecent(%1)").arg(n - 1));
        a->setData(path);
        a->setToolTip(path);
        a->setStatusTip(path);
        a->setEnabled(QFileInfo(path).isFile());
        QObject::connect(a, &QAction::triggered, menu, [open, path] { open(path); });
    }
    menu->setToolTipsVisible(true);
    menu->setEnabled(!list.isEmpty());
}
