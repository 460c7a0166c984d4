#pragma once
// The window's drive picker over the rows the core judged: the removable volumes that may
// be a card with label, size and mount point; "Other mounted volume..." adds the other
// volumes that may be one after a confirmation. The volumes that are never a card are
// listed greyed, with the reason beside them, and cannot be chosen. Nothing is picked for
// the operator.
#include "platform/CardVolume.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

// The chosen volume's mount point; nullopt when cancelled.
std::optional<QString> pickCardDrive(QWidget* owner, const QString& prompt, const std::vector<VolumeChoice>& volumes);
// The same picker with a check box on each volume that may be a card: the mount points
// checked, in the picker's order (the selected row alone when none is checked); nullopt
// when cancelled.
std::optional<QStringList> pickCardDrives(QWidget* owner, const QString& prompt, const std::vector<VolumeChoice>& volumes);
