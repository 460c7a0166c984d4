#pragma once
// Binds real widgets to the headless controls, both ways and without echo loops:
// a widget change goes to the control (which runs its handler); a control change is
// shown by the widget with its signals blocked. A widget follows its control until the
// widget is destroyed; several widgets may show one control. The handlers an operator's
// action on a widget runs make one update batch (app/HeldUpdates.h): the widgets show
// what the controls are left with when the action ends.
#include "controls/Controls.h"
#include <span>

class QAction;
class QMenu;
class QTabWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QAbstractButton;
class QRadioButton;
class QStatusBar;
class QWidget;

namespace bind {
// Enabled, visible and tooltip of any control.
void common(QWidget* w, Control& c);
// A label shows the caption; "&&" in a caption shows as one ampersand. Every caption shows
// the Alt letter picked for it, if any (app/Mnemonics.h).
void label(QLabel* w, Control& c);
void frame(QGroupBox* w, Control& c);
// Push and tool buttons: caption, click, default role.
void button(QAbstractButton* w, Button& c);
// Text and key filter: every typed character (a key press, a dead key or an input method's
// composed text) passes the control's key filter one by one; a character it discards is
// eaten (with its beep). Paste passes whole.
void lineEdit(QLineEdit* w, TextBox& c);
void checkBox(QCheckBox* w, CheckBox& c);
void option(QRadioButton* w, OptionButton& c);
// Rows are inserted, removed and changed one by one (many in one batch fill the list
// afresh); the selection follows the control.
void listWidget(QListWidget* w, ListBox& c);
// Editable or not: a picked row runs the Click handler only, typed text the Change handler.
void comboBox(QComboBox* w, ComboBox& c);
// A menu entry: caption, enabled and visible state follow the control; triggering clicks it.
void action(QAction* a, MenuItem& c);
void menu(QMenu* m, MenuItem& c);
// The page switch: a picked tab runs the tab strip's Click; the page on screen follows the
// page frame the core brings to the front (frames[i] is page i + 1).
void tabWidget(QTabWidget* w, TabStrip& tabs, std::span<Frame> frames);
void progressBar(QProgressBar* w, ProgressBar& c);
void statusBar(QStatusBar* w, Control& c);
void indicator(QLabel* w, Indicator& c);
// Caption text as a label shows it.
QString labelText(const QString& caption);
}
