#pragma once
// The window's drive picker: the mounted removable volumes with label, size and mount
// point; "Other mounted volume..." lists the rest after a confirmation. Volumes that are
// never a card are not listed at all. Nothing is picked for the operator.
#include "platform/CardVolume.h"
#include <QString>
#include <optional>
#include <vector>

class QWidget;

// The chosen volume's mount point; nullopt when cancelled.
std::optional<QString> pickCardDrive(QWidget* owner, const QString& prompt, const std::vector<VolumeChoice>& volumes);
// Over the volumes mounted now.
std::optional<QString> pickCardDrive(QWidget* owner, const QString& prompt);
// "7.9 GB", "512.0 MB".
QString volumeSizeText(int64_t bytes);
