#pragma once
// Marks a list of a page whose Delete key does what the list's Remove button does. The
// desktop window acts on the marked lists.
#include <QObject>

class Button;
class QListWidget;

class DeleteKeyButton : public QObject {
public:
    // The mark is a child of list and goes with it.
    DeleteKeyButton(QListWidget* list, Button& remove);
    QListWidget* list() const { return list_; }
    Button& remove() const { return remove_; }

private:
    QListWidget* list_;
    Button& remove_;
};
