#include "app/FileDropTarget.h"

#include <QWidget>

FileDropTarget::FileDropTarget(QWidget* target, std::function<void(const QStringList& files)> onDrop)
    : QObject(target), target_(target), onDrop_(std::move(onDrop)) {}
