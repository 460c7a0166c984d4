// The window nests its widgets as the core's control tree says: each control's widget sits
// in the widget of its frame, or directly in its page frame.
#include "app/MainWindow.h"
#include "app/PageViews.h"
#include "form/ControlRegistry.h"
#include "form/ControlTree.h"
#include "controls/Controls.h"
#include "support/TestCore.h"

#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The nearest widget around w that stands for a control of `names`.
QString enclosing(QWidget* w, const QSet<QString>& names) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (names.contains(p->objectName())) return p->objectName();
    return {};
}

void expectNesting(QWidget* top, const ControlRegistry& reg, const QString& window, int* checked) {
    QSet<QString> names;
    for (const ControlEntry& e : reg.controls(window)) names.insert(e.control->name());
    for (const ControlEntry& e : reg.controls(window)) {
        const QString& name = e.control->name();
        auto* w = top->findChild<QWidget*>(name);
        if (!w || w == top) continue;  // not (yet) shown by the window
        QString expected = controltree::parentOf(window, name);
        if (expected.isEmpty() && e.page > 0) expected = QStringLiteral("FrameArea(%1)").arg(e.page);
        if (expected.isEmpty() || expected.startsWith(QLatin1String("mnu"))) continue;
        EXPECT_EQ(enclosing(w, names).toStdString(), expected.toStdString()) << (window + "." + name).toStdString();
        ++*checked;
    }
}

TEST(ControlTreeWindow, WidgetsSitInTheFramesTheCoreDeclares) {
    TestCore t;
    MainWindow w(*t);
    ControlRegistry reg(t.f(), t.p());
    int checked = 0;
    expectNesting(&w, reg, ControlRegistry::mainWindow(), &checked);
    std::unique_ptr<QWidget> texts(buildSystemTextWindow(t->f.systemText, nullptr));
    expectNesting(texts.get(), reg, QStringLiteral("frmSystemText"), &checked);
    EXPECT_GT(checked, 40);  // the check found the pages' widgets at all
}

}
