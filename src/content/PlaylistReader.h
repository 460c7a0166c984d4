#pragma once
// Playlist files as other programs write them: the tab-separated playlist exports, extended
// M3U and plain M3U. The reader turns bytes into plain entries and touches no file.
#include "platform/Outcome.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace playlist {

// The longest track or list name an import gives.
constexpr int NameLength = 16;

enum class Kind { Tabbed, Itunes, ExtM3u, M3u, Invalid };

// The text lines of a playlist. The encoding comes from a byte-order mark (UTF-8, UTF-16LE,
// UTF-16BE); without one, a line that is valid UTF-8 is UTF-8 and any other Windows-1252.
// CR LF, LF and a lone CR each end a line; a line end at the end of the file starts no new line.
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

// Whether a line of a playlist, as written, names a file on this computer. A line that
// begins with "#" is a comment unless it names a file ("#1 Hit Song.mp3").
using FileTest = std::function<bool(const QString& written)>;

// The line that tells the layout: the first that is neither blank nor a "#" comment (a
// "#EXT" line tells; so does a "#" line that names a file); -1 when there is none.
int headerLine(const QStringList& lines, const FileTest& namesFile);
// The layout of the whole text: a header with a TAB or "#EXT" tells it alone; a plain
// header is a plain M3U when any line that is no comment holds ".mp3" (in any case), so
// that a first entry of another type does not refuse the file.
Kind kindOfLines(const QStringList& lines, int header, const FileTest& namesFile);

// The list name a playlist file gives: the part of its name before the first ".txt" (in any
// case), else before the first ".m3u"; nullopt when the name holds neither.
std::optional<QString> listNameOf(const QString& fileName);

// Where a path written in a playlist points. A file URL becomes its path (one whose escapes
// give a NUL stays as written, and so is not found); "\" and "/" both separate; a path with
// a drive letter stays as written; an absolute path stays (with "/" separators); another
// URL stays as written; a relative path is joined to folder (the playlist's folder) without
// "." or ".." components.
QString resolvePath(const QString& written, const QString& folder);
// The paths on this computer that a written path may mean, in the order to try them: as
// written, then with the blanks around it taken away; each first with "\" as part of a
// name (a legal name here, "AC\DC Back.mp3"), when a relative path holds one, then as
// resolvePath gives it. Only absolute paths; none for a drive path or another URL.
QStringList candidatePaths(const QString& written, const QString& folder);
// Whether a path written relative to the playlist (not absolute, no drive, no URL).
bool isRelative(const QString& written);
// A path with a drive letter: one letter, a colon and a separator ("C:\Music\a.mp3"), a
// file of another system. "X: Intro.mp3" is a file name.
bool hasDriveLetter(const QString& path);
// The file's name without its folder and without its last extension; "\" separates
// folders too unless backslashSeparates is false (a path of this computer).
QString nameFromPath(const QString& path, bool backslashSeparates = true);
// The first NameLength characters (never half of a surrogate pair).
QString cutName(const QString& name);
// The name a track or list gets from an outside text: composed (NFC, as the card's code
// page and the name comparisons need it), then cut.
QString cardName(const QString& name);

struct Entry {
    QString name;               // cardName; empty when it is missing or nameFromFile
    QString path;               // resolved; empty when missing
    QString written;            // the path as the playlist wrote it
    bool nameFromFile = false;  // the name comes from the file's tags, else from its name
    int line = 0;               // the line that gave the path (1-based)
};

// What a playlist gave: its layout and its entries. A reading that stopped before the end
// is a failure (ok false) that says why and at which line; the entries before it are kept.
struct [[nodiscard]] Result : Outcome {
    Kind kind = Kind::Invalid;
    std::vector<Entry> entries;
    int stopLine = 0;  // the line the reading stopped at (1-based); 0 when it read to the end
    bool stopped() const { return !ok; }
};

// Reads a playlist. folder: the playlist's own folder, for relative paths. Without
// namesFile every "#" line is a comment.
Result read(const QByteArray& bytes, const QString& folder, const FileTest& namesFile = {});

}
