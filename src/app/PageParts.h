#pragma once
// Small widget builders the pages share; each widget is bound to its control.
#include "controls/Controls.h"
#include <QRect>
#include <Qt>

class QCheckBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace parts {
// Room a window manager's frame and title bar take around a window's client area.
constexpr int FrameAllowance = 16, TitleAllowance = 32;
// Where a top-level window of the wanted size opens: no larger than the screen's working
// area leaves room for (less the frame), centred on `centre`, and kept inside the area.
QRect placeWindow(QSize wanted, const QRect& available, const QRect& centre);
QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, Button& control);
QPushButton* pushButton(QWidget* parent, Button& control);
// A caption; one marked clickable runs its click handler when clicked.
QLabel* label(QWidget* parent, Label& control);
QRadioButton* option(QWidget* parent, OptionButton& control);
QCheckBox* checkBox(QWidget* parent, CheckBox& control);
// An option button in column 0 of a grid row with its caption label beside it.
void optionRow(QGridLayout* grid, int row, OptionButton& option, QLabel* caption, QWidget* parent);
void optionRow(QGridLayout* grid, int row, OptionButton& option, Label& caption, QWidget* parent);
// Caption, the list (already bound) with its up and down arrows, the entry box with Add,
// then Edit and Remove; the Delete key on the list does what Remove does.
QWidget* listStep(QWidget* parent, Label& caption, QListWidget* rows, Button& up, Button& down,
                  TextBox& entry, Button& add, Button& edit, Button& remove);
}
