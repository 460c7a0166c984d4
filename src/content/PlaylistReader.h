#pragma once
// Playlist files as other programs write them: the tab-separated playlist exports, extended
// M3U and plain M3U. The reader turns bytes into plain entries and touches no file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace playlist {

// The longest track or list name an import gives.
constexpr int NameLength = 16;

enum class Kind { Tabbed, Itunes, ExtM3u, M3u, Invalid };

// The text lines of a playlist. The encoding comes from a byte-order mark (UTF-8, UTF-16LE,
// UTF-16BE); without one, valid UTF-8 is UTF-8 and anything else Windows-1252. CR LF, LF and
// a lone CR each end a line; a line end at the end of the file starts no new line.
struct Lines {
    QStringList lines;  // the lines that decode, in order
    // The first line that could not be decoded (1-based, = lines.size() + 1), 0 when none,
    // and why. Nothing after it is read.
    int badLine = 0;
    QString why;
};
Lines splitLines(const QByteArray& bytes);

// The layout, told by the first line.
Kind kindOf(const QString& header);

// The list name a playlist file gives: the part of its name before the first ".txt" (in any
// case), else before the first ".m3u"; nullopt when the name holds neither.
std::optional<QString> listNameOf(const QString& fileName);

// Where a path written in a playlist points. A file URL becomes its path (one whose escapes
// give a NUL stays as written, and so is not found); "\" and "/" both separate; a path with a drive letter stays as written; an absolute path stays (with "/"
// separators); another URL stays as written; a relative path is joined to folder (the
// playlist's folder) without "." or ".." components.
QString resolvePath(const QString& written, const QString& folder);
// A path with a drive letter ("C:\Music\a.mp3"): a file of another system.
bool hasDriveLetter(const QString& path);
// The file's name without its folder and without its last extension.
QString nameFromPath(const QString& path);
// The first NameLength characters (never half of a surrogate pair).
QString cutName(const QString& name);

struct Entry {
    QString name;               // cut to NameLength; empty when it is missing or nameFromFile
    QString path;               // resolved; empty when missing
    bool nameFromFile = false;  // the name comes from the file's tags, else from its name
    int line = 0;               // the line that gave the path (1-based)
};

struct Result {
    Kind kind = Kind::Invalid;
    std::vector<Entry> entries;
    // Reading stopped before the end: at this line, for this reason.
    int stopLine = 0;
    QString stopReason;
    bool stopped() const { return stopLine > 0; }
};

// Reads a playlist. folder: the playlist's own folder, for relative paths.
Result read(const QByteArray& bytes, const QString& folder);

}
