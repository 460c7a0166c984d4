#include "app/Binder.h"
#include "app/PageViews.h"
#include "model/Core.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Closing the window with its close box only hides it, as Save and Cancel do; the boxes
// keep their content.
class HideWatcher : public QObject {
public:
    HideWatcher(QObject* parent, Control& form) : QObject(parent), form_(form) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) form_.setVisible(false);
        else if (e->type() == QEvent::Show) form_.setVisible(true);
        return false;
    }

private:
    Control& form_;
};
}

QWidget* buildSystemTextWindow(Core& core, QWidget* parent) {
    SystemTextForm& f = core.f.systemText;
    auto* w = new QWidget(parent, Qt::Window);
    w->setObjectName(f.frmSystemText.name());
    w->setWindowTitle(f.frmSystemText.caption());
    w->installEventFilter(new HideWatcher(w, f.frmSystemText));

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* outer = new QVBoxLayout(w);
    auto* frame = new QGroupBox(w);
    bind::frame(frame, f.Frame1);
    auto* grid = new QGridLayout(frame);
    auto* head1 = new QLabel(frame);
    bind::label(head1, f.Label1);
    auto* head2 = new QLabel(frame);
    bind::label(head2, f.Label2);
    grid->addWidget(head1, 0, 0);
    grid->addWidget(head2, 0, 1);
    for (int i = 0; i < 18; ++i) {
        auto* original = new QLabel(frame);
        original->setTextFormat(Qt::PlainText);
        bind::label(original, f.lblSystemText[size_t(i)]);
        original->setFont(fixed);
        auto* replacement = new QLineEdit(frame);
        bind::lineEdit(replacement, f.txtSystemText[size_t(i)]);
        // Room for the 16 characters the player shows, and a little more.
        replacement->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(20, QLatin1Char('M'))));
        grid->addWidget(original, i + 1, 0);
        grid->addWidget(replacement, i + 1, 1);
    }
    outer->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    for (Button* b : {&f.buttSystemTextRestore, &f.buttSystemTextSave, &f.buttSystemTextCancel}) {
        auto* pb = new QPushButton(w);
        bind::button(pb, *b);
        buttons->addWidget(pb);
    }
    buttons->insertStretch(1);
    outer->addLayout(buttons);
    return w;
}
