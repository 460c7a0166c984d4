#pragma once
// Marks a widget of a page that takes files dropped on it (the Music page's track list, the
// Speech page's file box). The desktop window lets each marked widget accept drops and hands
// the dropped local files to onDrop.
#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

class FileDropTarget : public QObject {
public:
    // The mark is a child of target and goes with it.
    FileDropTarget(QWidget* target, std::function<void(const QStringList& files)> onDrop);
    QWidget* target() const { return target_; }
    void drop(const QStringList& files) const { if (onDrop_) onDrop_(files); }

private:
    QWidget* target_;
    std::function<void(const QStringList& files)> onDrop_;
};
