#include "app/CaptionLabel.h"
#include "app/Binder.h"
#include "app/HeldUpdates.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
class CaptionClick : public QObject {
public:
    CaptionClick(QLabel* parent, Label& control) : QObject(parent), label_(parent), control_(control) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Its mnemonic does what a click does, where the buddy's own click would not.
        if (e->type() == QEvent::Shortcut) {
            if (!label_->isEnabled()) return true;
            if (label_->focusPolicy() != Qt::NoFocus) label_->setFocus(Qt::ShortcutFocusReason);
            control_.click();
            return true;
        }
        if (e->type() != QEvent::MouseButtonRelease) return false;
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || !label_->isEnabled() || !label_->rect().contains(m->position().toPoint()))
            return false;
        UpdateBatch batch;
        control_.click();
        return true;
    }

private:
    QLabel* label_;
    Label& control_;
};
}  // namespace

QLabel* clickableCaption(QWidget* parent, Label& control) {
    auto* l = new QLabel(parent);
    bind::label(l, control);
    l->installEventFilter(new CaptionClick(l, control));
    l->setCursor(Qt::PointingHandCursor);
    l->setProperty(kClickableProperty, true);
    return l;
}
