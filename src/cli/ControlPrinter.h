#pragma once
// One line that tells a control's state, one form per kind of control.
#include <QString>

class Control;

namespace script {
// "NAME enabled=1 visible=1 " followed by what the kind holds: text=, caption=,
// checked= caption=, selected= caption=, rows= (a selected row marked *), text= rows=,
// colour=, value= max=, tab=.
QString printControl(const QString& name, const Control& c);
}
