#include "app/Binder.h"
#include "app/Mnemonics.h"
#include "app/PageParts.h"
#include "app/PageViews.h"
#include "triggers/SystemTextForm.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The modeless "Change System Text" window, owned by the main window. Closing it with its
// close box only hides it, as Save and Cancel do; the boxes keep their content. Escape
// acts as Cancel. It opens centred on its owner, and scrolls its rows when the screen is
// too small for them, keeping Save and Cancel in sight.
class SystemTextWindow : public QWidget {
public:
    SystemTextWindow(SystemTextForm& form, QWidget* owner) : QWidget(owner, Qt::Dialog), f_(form) {}
    QScrollArea* rows = nullptr;
    QWidget* buttons = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            if (f_.buttSystemTextCancel.enabled()) f_.buttSystemTextCancel.click();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void showEvent(QShowEvent* e) override {
        if (!e->spontaneous()) place();
        f_.frmSystemText.setVisible(true);
        QWidget::showEvent(e);
    }
    void hideEvent(QHideEvent* e) override {
        if (!e->spontaneous()) f_.frmSystemText.setVisible(false);
        QWidget::hideEvent(e);
    }

private:
    void place() {
        QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen* s = owner ? owner->screen() : screen();
        if (!s) return;
        const QMargins m = layout()->contentsMargins();
        const QWidget* content = rows->widget();
        const QSize wanted(content->sizeHint().width() + rows->verticalScrollBar()->sizeHint().width() + m.left() + m.right(),
                           content->sizeHint().height() + buttons->sizeHint().height() + layout()->spacing() + m.top() + m.bottom());
        const QRect centre = owner && owner->isVisible() ? owner->geometry() : s->availableGeometry();
        setGeometry(parts::placeWindow(wanted, s->availableGeometry(), centre));
    }
    SystemTextForm& f_;
};

}

QWidget* buildSystemTextWindow(SystemTextForm& f, QWidget* parent) {
    auto* w = new SystemTextWindow(f, parent);
    w->setObjectName(f.frmSystemText.name());
    w->setWindowTitle(f.frmSystemText.caption());

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* outer = new QVBoxLayout(w);
    w->rows = new QScrollArea(w);
    w->rows->setFrameShape(QFrame::NoFrame);
    w->rows->setWidgetResizable(true);
    auto* frame = new QGroupBox(w->rows);
    bind::frame(frame, f.Frame1);
    auto* grid = new QGridLayout(frame);
    auto* head1 = new QLabel(frame);
    bind::label(head1, f.Label1);
    auto* head2 = new QLabel(frame);
    bind::label(head2, f.Label2);
    grid->addWidget(head1, 0, 0);
    grid->addWidget(head2, 0, 1);
    for (int i = 0; i < SystemTextForm::TextCount; ++i) {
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
    w->rows->setWidget(frame);
    frame->setAutoFillBackground(false);
    w->rows->viewport()->setAutoFillBackground(false);
    outer->addWidget(w->rows, 1);

    w->buttons = new QWidget(w);
    auto* buttons = new QHBoxLayout(w->buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (Button* b : {&f.buttSystemTextRestore, &f.buttSystemTextSave, &f.buttSystemTextCancel}) {
        auto* pb = new QPushButton(w->buttons);
        bind::button(pb, *b);
        buttons->addWidget(pb);
    }
    buttons->insertStretch(1);
    outer->addWidget(w->buttons);
    mnemonic::assign(w);
    return w;
}
