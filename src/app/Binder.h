#pragma once
// Binds real widgets to the headless controls, both ways and without echo loops:
// a widget change goes to the control (which runs its handler); a control change is
// shown by the widget with its signals blocked.
#include "platform/Controls.h"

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
// A label shows the caption; "&&" in a caption shows as one ampersand.
void label(QLabel* w, Control& c);
void frame(QGroupBox* w, Control& c);
// Push and tool buttons: caption, click, default role.
void button(QAbstractButton* w, Button& c);
// Text and key filter: a key the control discards is eaten (with its beep); paste passes.
void lineEdit(QLineEdit* w, TextBox& c);
void checkBox(QCheckBox* w, CheckBox& c);
void option(QRadioButton* w, OptionButton& c);
// Rows are inserted, removed and changed one by one; the selection follows the control.
void listWidget(QListWidget* w, ListBox& c);
void comboBox(QComboBox* w, ComboBox& c);
void progressBar(QProgressBar* w, ProgressBar& c);
void statusBar(QStatusBar* w, Control& c);
void indicator(QLabel* w, Indicator& c);
// Caption text as a label shows it.
QString labelText(const QString& caption);
}
