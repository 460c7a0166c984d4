#pragma once
// Where each control sits: the frame (or menu) that holds it, and the page that holds a
// model list box. The window nests its widgets the same way (src/app/*PageView.cpp).
//
// A control of a page's control struct sits on that page by being its member; list it here
// only when it sits inside a frame of the page. A menu entry sits in the shortest menu whose
// name begins its own (mnuFileSave in mnuFile).
#include <QString>
#include <QStringList>

namespace controltree {

// The name of the frame or menu that directly holds the control `name` of window `window`
// ("frmMain", "frmSystemText", ...); "" when it sits directly on its page or window.
QString parentOf(const QString& window, const QString& name);

// Every control placed in a frame above, as "window.name".
QStringList placed();

// The page (1 to 5) that shows the project's model list box `name`; 0 when none does.
int pageOfModelList(const QString& name);

}
