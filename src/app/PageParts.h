#pragma once
// Small widget builders the pages share; each widget is bound to its control.
#include "platform/Controls.h"
#include <Qt>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace parts {
QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, Button& control);
QPushButton* pushButton(QWidget* parent, Button& control);
QLabel* label(QWidget* parent, Label& control);
// Caption, the list (already bound) with its up and down arrows, the entry box with Add,
// then Edit and Remove.
QWidget* listStep(QWidget* parent, Label& caption, QListWidget* rows, Button& up, Button& down,
                  TextBox& entry, Button& add, Button& edit, Button& remove);
}
