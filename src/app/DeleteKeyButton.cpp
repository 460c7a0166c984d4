#include "app/DeleteKeyButton.h"

#include <QListWidget>

DeleteKeyButton::DeleteKeyButton(QListWidget* list, Button& remove) : QObject(list), list_(list), remove_(remove) {}
