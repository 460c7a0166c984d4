#pragma once
// The files on this computer that the paths of a playlist name. Players and tools write
// paths of their own systems: a Windows path's letter case may differ from the disk's, a
// name composed in the playlist may be decomposed on the disk (as macOS copies write it), a
// line may carry blanks around the path, a "\" may be part of a file name, and a path with
// a drive letter names a file of another computer.
#include "platform/FileSystem.h"
#include <QHash>
#include <QString>
#include <QStringList>

class PlaylistFiles {
public:
    // folder: the playlist's own folder, for relative paths.
    PlaylistFiles(FileSystem& fs, const QString& folder) : fs_(fs), folder_(folder) {}

    struct Found {
        enum class Kind { Here, OtherSystem, Missing } kind = Kind::Missing;
        // Here: the file; OtherSystem: the path as written; Missing: the path resolved.
        QString path;
    };
    // Each candidate path as it is (playlist::candidatePaths), then the one file that matches
    // it in another Unicode form (as macOS writes names, composed or decomposed), then the one
    // that matches it also ignoring letter case; no file when two or more match. Relative and
    // absolute paths alike.
    Found find(const QString& written);

    // Above this many paths that match ignoring case, a path is taken as matching none.
    static constexpr int MaxCaseMatches = 64;

private:
    QString oneMatch(const QString& path, bool ignoringLetterCase);
    // The entries of a folder by their folded names (composed, letter case folded).
    const QMultiHash<QString, QString>& entries(const QString& folder);

    FileSystem& fs_;
    QString folder_;
    QHash<QString, Found> found_;
    QHash<QString, QMultiHash<QString, QString>> entries_;
};
