#pragma once
// The window's own remembered state, kept in the user's configuration folder
// ($XDG_CONFIG_HOME/loadwise/loadwise.conf): the card files opened or saved last and the
// folders the file dialogs start in. The core and loadwise-cli keep none of it.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMenu;
class QSettings;

namespace desktop {
std::unique_ptr<QSettings> settings();
}

class RecentFiles {
public:
    static constexpr int maxFiles = 8;
    // Newest first, as kept.
    static QStringList files();
    // path becomes the newest; the oldest beyond eight drop out.
    static void add(const QString& path);
    // The entry's text for path: its file name, followed by " — " and its folder when
    // another file of list has the same name.
    static QString entryText(const QString& path, const QStringList& list);
    // Fills menu with one entry per file, greyed when the file is missing; choosing one
    // calls open with its path.
    static void fill(QMenu* menu, const std::function<void(const QString&)>& open);
};
