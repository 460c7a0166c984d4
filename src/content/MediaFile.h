#pragma once
// The file assignment shared by speech titles and music tracks.
#include "model/CardRecord.h"
#include <QStringList>
#include <optional>
#include <vector>

class Dialogs;
class TagReader;

namespace mediafile {
// Asks for an existing MP3 file, starting in startDir; nullopt when the operator cancels.
std::optional<QString> choose(Dialogs& dialogs, const QString& startDir);
// The one rule for a file that becomes a speech file, a track or the chime: it must hold
// MP3 audio (MPEG audio Layer III; Layer I or II is refused). A readable file that does not, and anything that is no regular file (a named
// pipe, a device), is refused with a message naming it (false); a file that cannot be read
// passes, so that its size and tags report why.
bool acceptMp3(Dialogs& dialogs, TagReader& tags, const QString& path);
// The message of acceptMp3, and the one listing the files an import or drop skipped.
QString notMp3Message(const QString& path);
QString skippedFilesMessage(const QStringList& paths);
// With a file shown already, every item of (kind, name, group) gets the new path and no item
// is added; otherwise a new item is appended (no endless loop, cancel if interrupted,
// normal volume).
void assign(std::vector<CardRecord>& items, bool fileShown, const QString& kind,
            const QString& name, const QString& group, const QString& path);
}
