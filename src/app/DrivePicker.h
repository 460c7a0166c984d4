#pragma once
// The window's drive picker over the rows the core judged: the removable volumes that may
// be a card with label, size and mount point; "Other mounted volume..." adds the other
// volumes that may be one after a confirmation. The volumes that are never a card are
// listed greyed, with the reason beside them, and cannot be chosen. Nothing is picked for
// the operator.
#include "platform/CardVolume.h"
#include <QString>
#include <optional>
#include <vector>

class QWidget;

// The chosen volume's mount point; nullopt when cancelled.
std::optional<QString> pickCardDrive(QWidget* owner, const QString& prompt, const std::vector<VolumeChoice>& volumes);
