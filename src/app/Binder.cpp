#include "app/Binder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {

// Passes each character key of a line edit through the control's key filter first.
class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, TextBox& box) : QObject(parent), box_(box) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Paste) || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        int code = 0;
        if (k->key() == Qt::Key_Backspace) code = TextBox::Backspace;
        else if (!k->text().isEmpty() && k->text().at(0).isPrint()) code = k->text().at(0).unicode();
        else return false;
        return !box_.keyPress(code);
    }

private:
    TextBox& box_;
};

template <class W>
void applyCommon(W* w, Control& c, ControlEvent e) {
    switch (e) {
    case ControlEvent::Enabled: w->setEnabled(c.enabled()); break;
    case ControlEvent::Visible: w->setVisible(c.visible()); break;
    case ControlEvent::ToolTip: w->setToolTip(c.toolTip()); break;
    default: break;
    }
}

void initCommon(QWidget* w, Control& c) {
    w->setEnabled(c.enabled());
    if (!c.visible()) w->setVisible(false);
    w->setToolTip(c.toolTip());
    w->setObjectName(c.name());
}

// A combo box selects its first row by itself when rows arrive; show the control's
// choice (possibly none) and text instead.
void showChoice(QComboBox* w, ComboBox& c) {
    w->setCurrentIndex(c.listIndex());
    if (w->isEditable() && w->currentText() != c.text()) w->setEditText(c.text());
}

void syncListSelection(QListWidget* w, ListBox& c) {
    QSignalBlocker block(w);
    if (c.multiSelect()) {
        for (int i = 0; i < c.count(); ++i)
            if (auto* it = w->item(i)) it->setSelected(c.isSelected(i));
    } else {
        w->setCurrentRow(c.listIndex(), QItemSelectionModel::ClearAndSelect);
        if (c.listIndex() < 0) w->clearSelection();
    }
}

}

namespace bind {

QString labelText(const QString& caption) {
    QString s = caption;
    s.replace(QLatin1String("&&"), QLatin1String("&"));
    return s;
}

void common(QWidget* w, Control& c) {
    initCommon(w, c);
    QPointer<QWidget> p(w);
    c.setListener([p, &c](ControlEvent e, int) { if (p) applyCommon(p.data(), c, e); });
}

void label(QLabel* w, Control& c) {
    initCommon(w, c);
    w->setText(labelText(c.caption()));
    QPointer<QLabel> p(w);
    c.setListener([p, &c](ControlEvent e, int) {
        if (!p) return;
        if (e == ControlEvent::Caption) p->setText(labelText(c.caption()));
        else applyCommon(p.data(), c, e);
    });
}

void frame(QGroupBox* w, Control& c) {
    initCommon(w, c);
    w->setTitle(labelText(c.caption()));
    QPointer<QGroupBox> p(w);
    c.setListener([p, &c](ControlEvent e, int) {
        if (!p) return;
        if (e == ControlEvent::Caption) p->setTitle(labelText(c.caption()));
        else applyCommon(p.data(), c, e);
    });
}

void button(QAbstractButton* w, Button& c) {
    initCommon(w, c);
    if (!c.caption().isEmpty()) w->setText(c.caption());
    auto* push = qobject_cast<QPushButton*>(w);
    if (push) { push->setAutoDefault(false); push->setDefault(c.isDefault()); }
    QObject::connect(w, &QAbstractButton::clicked, w, [&c] { c.click(); });
    QPointer<QAbstractButton> p(w);
    c.setListener([p, &c](ControlEvent e, int) {
        if (!p) return;
        if (e == ControlEvent::Caption) p->setText(c.caption());
        else if (e == ControlEvent::DefaultRole) {
            if (auto* pb = qobject_cast<QPushButton*>(p.data())) pb->setDefault(c.isDefault());
        } else applyCommon(p.data(), c, e);
    });
}

void lineEdit(QLineEdit* w, TextBox& c) {
    initCommon(w, c);
    w->setText(c.text());
    if (c.fixedFont) w->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    w->installEventFilter(new KeyFilter(w, c));
    QObject::connect(w, &QLineEdit::textEdited, w, [&c](const QString& t) { c.setText(t); });
    QPointer<QLineEdit> p(w);
    c.setListener([p, &c](ControlEvent e, int) {
        if (!p) return;
        if (e == ControlEvent::Text) {
            if (p->text() != c.text()) { QSignalBlocker b(p.data()); p->setText(c.text()); }
        } else applyCommon(p.data(), c, e);
    });
}

void checkBox(QCheckBox* w, CheckBox& c) {
    initCommon(w, c);
    if (!c.caption().isEmpty()) w->setText(c.caption());
    w->setChecked(c.checked());
    QObject::connect(w, &QCheckBox::toggled, w, [&c](bool on) { c.setChecked(on); });
    QPointer<QCheckBox> p(w);
    c.setListener([p, &c](ControlEvent e, int) {
        if (!p) return;
        if (e == ControlEvent::Checked) { QSignalBlocker b(p.data()); p->setChecked(c.checked()); }
        else if (e == ControlEvent::Caption) p->setText(c.caption());
        else applyCommon(p.data(), c, e);
    });
}

void option(QRadioButton* w, OptionButton& c) {
    initCommon(w, c);
    if (!c.caption().isEmpty()) w->setText(c.caption());
    // Each option stands alone for Qt; the control's group does the exclusion.
    w->setAutoExclusive(false);
    w->setChecked(c.selected());
    QObject::connect(w, &QRadioButton::clicked, w, [w, &c](bool) {
        if (!c.selected()) c.click();
        QSignalBlocker b(w);
        w->setChecked(c.selected());
    });
    QPointer<QRadioButton> p(w);
    c.setListener([p, &c](ControlEvent e, int) {
        if (!p) return;
        if (e == ControlEvent::Checked) { QSignalBlocker b(p.data()); p->setChecked(c.selected()); }
        else if (e == ControlEvent::Caption) p->setText(c.caption());
        else applyCommon(p.data(), c, e);
    });
}

void listWidget(QListWidget* w, ListBox& c) {
    {
        QSignalBlocker block(w);
        w->clear();
        w->addItems(c.rows());
        w->setSelectionMode(c.multiSelect() ? QAbstractItemView::MultiSelection
                                            : QAbstractItemView::SingleSelection);
    }
    initCommon(w, c);
    syncListSelection(w, c);
    QObject::connect(w, &QListWidget::itemSelectionChanged, w, [w, &c] {
        if (c.multiSelect()) {
            for (int i = 0; i < c.count() && i < w->count(); ++i)
                c.setSelected(i, w->item(i)->isSelected());
        } else {
            const auto sel = w->selectedItems();
            const int row = sel.isEmpty() ? -1 : w->row(sel.first());
            if (row >= 0) c.setListIndex(row);
            else if (c.listIndex() >= 0) c.setListIndex(-1);
        }
    });
    QPointer<QListWidget> p(w);
    c.setListener([p, &c](ControlEvent e, int row) {
        if (!p) return;
        QSignalBlocker block(p.data());
        switch (e) {
        case ControlEvent::RowInserted: p->insertItem(row, c.text(row)); break;
        case ControlEvent::RowRemoved: delete p->takeItem(row); break;
        case ControlEvent::RowChanged: if (auto* it = p->item(row)) it->setText(c.text(row)); break;
        case ControlEvent::RowsReset: p->clear(); p->addItems(c.rows()); break;
        case ControlEvent::Selection: syncListSelection(p.data(), c); break;
        default: applyCommon(p.data(), c, e); break;
        }
    });
}

void comboBox(QComboBox* w, ComboBox& c) {
    {
        QSignalBlocker block(w);
        w->clear();
        w->addItems(c.rows());
        showChoice(w, c);
    }
    initCommon(w, c);
    QObject::connect(w, &QComboBox::activated, w, [&c](int i) { c.setListIndex(i); });
    if (w->isEditable())
        QObject::connect(w, &QComboBox::editTextChanged, w, [&c](const QString& t) { c.setText(t); });
    QPointer<QComboBox> p(w);
    c.setListener([p, &c](ControlEvent e, int row) {
        if (!p) return;
        QSignalBlocker block(p.data());
        switch (e) {
        case ControlEvent::RowInserted: p->insertItem(row, c.text(row)); showChoice(p.data(), c); break;
        case ControlEvent::RowRemoved: p->removeItem(row); showChoice(p.data(), c); break;
        case ControlEvent::RowChanged: p->setItemText(row, c.text(row)); break;
        case ControlEvent::RowsReset: p->clear(); p->addItems(c.rows()); showChoice(p.data(), c); break;
        case ControlEvent::Selection: showChoice(p.data(), c); break;
        case ControlEvent::Text: if (p->isEditable() && p->currentText() != c.text()) p->setEditText(c.text()); break;
        default: applyCommon(p.data(), c, e); break;
        }
    });
}

void progressBar(QProgressBar* w, ProgressBar& c) {
    initCommon(w, c);
    w->setMaximum(c.max());
    w->setValue(c.value());
    QPointer<QProgressBar> p(w);
    c.setListener([p, &c](ControlEvent e, int) {
        if (!p) return;
        if (e == ControlEvent::Value) { p->setMaximum(c.max()); p->setValue(c.value()); }
        else applyCommon(p.data(), c, e);
    });
}

void statusBar(QStatusBar* w, Control& c) {
    auto* text = new QLabel(c.caption(), w);
    text->setObjectName(c.name());
    w->addWidget(text, 1);
    QPointer<QLabel> p(text);
    c.setListener([p, &c](ControlEvent e, int) { if (p && e == ControlEvent::Caption) p->setText(c.caption()); });
}

void indicator(QLabel* w, Indicator& c) {
    initCommon(w, c);
    auto paint = [](QLabel* l, int color) {
        const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
        l->setFixedSize(18, 18);
        l->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); border: 1px solid #555; border-radius: 9px;")
                             .arg(r).arg(g).arg(b));
    };
    paint(w, c.color());
    QPointer<QLabel> p(w);
    c.setListener([p, &c, paint](ControlEvent e, int) {
        if (!p) return;
        if (e == ControlEvent::Value) paint(p.data(), c.color());
        else applyCommon(p.data(), c, e);
    });
}

}
