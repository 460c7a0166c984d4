#pragma once
// The file assignment shared by speech titles and music tracks.
#include "model/CardRecord.h"
#include <optional>
#include <vector>

class Dialogs;

namespace mediafile {
// Asks for an existing MP3 file; nullopt when the operator cancels.
std::optional<QString> choose(Dialogs& dialogs);
// With a file shown already, every item of (kind, name, group) gets the new path and no item
// is added; otherwise a new item is appended (no endless loop, cancel if interrupted,
// normal volume).
void assign(std::vector<CardRecord>& items, bool fileShown, const QString& kind,
            const QString& name, const QString& group, const QString& path);
}
