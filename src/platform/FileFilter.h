#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace filefilter {
// "MP3 files (*.mp3)|*.mp3|All|*.*" -> {{"MP3 files (*.mp3)", "*.mp3"}, {"All", "*.*"}}.
std::vector<std::pair<QString, QString>> parse(const QString& filter);
// The filters as a file dialog lists them: each description as written when it ends with
// its patterns in parentheses ("MP3 files (*.mp3)"), else the description followed by them.
QStringList dialogFilters(const QString& filter);
// True when the file name matches one of the ";"-separated patterns, in any letter case.
bool matches(const QString& fileName, const QString& patterns);
}
