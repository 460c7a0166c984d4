#include "app/Binder.h"
#include "app/Mnemonics.h"
#include "app/HeldUpdates.h"
#include "app/ListMirror.h"
#include "app/RowSizeCache.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Whether a key press types its text into a line edit, by the line edit's own rule:
// Ctrl and Ctrl+Shift are shortcuts, AltGr and Ctrl+Alt still type.
bool typesText(const QKeyEvent* k) {
    const QString text = k->text();
    if (text.isEmpty()) return false;
    if (text.at(0).category() == QChar::Other_Format) return true;
    const auto mods = k->modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    return text.at(0).isPrint();
}

// The characters of a text one by one, a surrogate pair as one character.
template <class F>
void eachCharacter(const QString& text, F f) {
    for (int i = 0; i < text.size(); ++i) {
        int n = 1;
        char32_t code = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            n = 2;
        }
        f(text.mid(i, n), int(code), i + n == text.size());
        i += n - 1;
    }
}

// Passes every character typed into a line edit through the control's key filter first,
// however it arrives: a plain key press, a key that carries several characters, or the
// text an input method or a dead key composed. Each character is offered with the text
// as the characters before it left it. Pasted text is not typed and passes as it is.
class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, TextBox& box) : QObject(parent), box_(box) {}
    bool eventFilter(QObject* target, QEvent* e) override {
        if (replaying_) return false;
        if (e->type() == QEvent::KeyPress) return keyPress(target, static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::InputMethod) return inputMethod(target, static_cast<QInputMethodEvent*>(e));
        return false;
    }

private:
    bool keyPress(QObject* target, QKeyEvent* k) {
        if (k->matches(QKeySequence::Paste)) return false;
        if (k->key() == Qt::Key_Backspace) {
            if (k->modifiers() & Qt::ControlModifier) return false;
            return !box_.keyPress(TextBox::Backspace);
        }
        if (!typesText(k)) return false;
        const QString text = k->text();
        if (text.size() == 1) return !box_.keyPress(text.at(0).unicode());
        eachCharacter(text, [&](const QString& ch, int code, bool) {
            if (!box_.keyPress(code)) return;
            QKeyEvent one(QEvent::KeyPress, k->key(), k->modifiers(), ch, k->isAutoRepeat());
            replay(target, &one);
        });
        return true;
    }

    bool inputMethod(QObject* target, QInputMethodEvent* im) {
        const QString commit = im->commitString();
        if (commit.isEmpty()) return false;
        // The replacement goes with the first character let through; the text still being
        // composed with the last event.
        bool first = true;
        eachCharacter(commit, [&](const QString& ch, int code, bool last) {
            const bool pass = box_.keyPress(code);
            if (!pass && !last) return;
            QInputMethodEvent one(last ? im->preeditString() : QString(),
                                  last ? im->attributes() : QList<QInputMethodEvent::Attribute>{});
            if (pass) one.setCommitString(ch, first ? im->replacementStart() : 0, first ? im->replacementLength() : 0);
            if (pass) first = false;
            replay(target, &one);
        });
        return true;
    }

    void replay(QObject* target, QEvent* e) {
        replaying_ = true;
        QCoreApplication::sendEvent(target, e);
        replaying_ = false;
    }

    TextBox& box_;
    bool replaying_ = false;
};

// The line edit of an editable choice box. Only typed text is a change; a picked row shows
// its text without one. Qt's own completion, its adding of typed text as a row and its
// picking of the row whose text was typed (on Enter or when the box loses focus) would
// run handlers that the control does not run.
void wireChoiceEdit(QComboBox* w, ComboBox& c) {
    QLineEdit* edit = w->lineEdit();
    if (!edit || edit->property("lwChoiceEdit").toBool()) return;
    edit->setProperty("lwChoiceEdit", true);
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setCompleter(nullptr);
    QObject::disconnect(edit, &QLineEdit::returnPressed, w, nullptr);
    QObject::disconnect(edit, &QLineEdit::editingFinished, w, nullptr);
    QObject::connect(edit, &QLineEdit::textEdited, w, [&c](const QString& t) { UpdateBatch batch; c.setText(t); });
    if (edit->text() != c.text()) { QSignalBlocker b(w); w->setEditText(c.text()); }
}

// Qt sets a new line edit up only after adding it as a child: wire it after that.
class ChoiceEditWatcher : public QObject {
public:
    ChoiceEditWatcher(QComboBox* box, ComboBox& c) : QObject(box), box_(box), c_(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, [this] { wireChoiceEdit(box_, c_); }, Qt::QueuedConnection);
        return false;
    }

private:
    QComboBox* box_;
    ComboBox& c_;
};

// Holds a control's subscription for as long as the widget (its parent) lives and shows
// the control's changes on the widget: each at once, or in an update batch once when the
// batch ends, with the state the control is left in. Row changes are shown as they come:
// the widgets that hold many rows are mirrored by a ListMirror instead.
class Tie : public HeldView {
public:
    using Show = std::function<void(ControlEvent, int row)>;
    Tie(QObject* owner, Control& c, Show show, bool holdable)
        : HeldView(owner), show_(std::move(show)), holdable_(holdable) {
        sub_ = c.listen([this](ControlEvent e, int row) { changed(e, row); });
    }

protected:
    void bringUpToDate() override {
        const unsigned pending = pending_;
        pending_ = 0;
        if (!sub_.active()) return;
        for (int e = 0; e <= int(ControlEvent::Value); ++e)
            if (pending & (1u << e)) show_(ControlEvent(e), -1);
    }

private:
    void changed(ControlEvent e, int row) {
        const bool rows = e == ControlEvent::RowInserted || e == ControlEvent::RowRemoved ||
                          e == ControlEvent::RowChanged || e == ControlEvent::RowsReset;
        if (!holdable_ || !UpdateBatch::holding() || rows) {
            // What waits comes first, so that the changes show in their order.
            if (pending_) bringUpToDate();
            show_(e, row);
            return;
        }
        pending_ |= 1u << int(e);
        markOutOfDate();
    }

    Control::Subscription sub_;
    Show show_;
    bool holdable_;
    unsigned pending_ = 0;
};

// The widget follows the control until the widget is destroyed.
template <class W, class F>
void follow(W* w, Control& c, F f, bool holdable = true) {
    QPointer<W> p(w);
    new Tie(w, c, [p, f](ControlEvent e, int row) { if (p) f(p.data(), e, row); }, holdable);
}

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

}

namespace bind {

QString labelText(const QString& caption) {
    QString s = caption;
    s.replace(QLatin1String("&&"), QLatin1String("&"));
    return s;
}

void common(QWidget* w, Control& c) {
    initCommon(w, c);
    follow(w, c, [&c](QWidget* p, ControlEvent e, int) { applyCommon(p, c, e); });
}

void label(QLabel* w, Control& c) {
    initCommon(w, c);
    // Captions show names and paths as they are: "<b>" in a title is no markup.
    w->setTextFormat(Qt::PlainText);
    mnemonic::showCaption(w, c.caption());
    follow(w, c, [&c](QLabel* p, ControlEvent e, int) {
        if (e == ControlEvent::Caption) mnemonic::showCaption(p, c.caption());
        else applyCommon(p, c, e);
    });
}

void frame(QGroupBox* w, Control& c) {
    initCommon(w, c);
    mnemonic::showCaption(w, c.caption());
    follow(w, c, [&c](QGroupBox* p, ControlEvent e, int) {
        if (e == ControlEvent::Caption) mnemonic::showCaption(p, c.caption());
        else applyCommon(p, c, e);
    });
}

void button(QAbstractButton* w, Button& c) {
    initCommon(w, c);
    if (!c.caption().isEmpty()) mnemonic::showCaption(w, c.caption());
    auto* push = qobject_cast<QPushButton*>(w);
    if (push) { push->setAutoDefault(false); push->setDefault(c.isDefault()); }
    QObject::connect(w, &QAbstractButton::clicked, w, [&c] { UpdateBatch batch; c.click(); });
    follow(w, c, [&c](QAbstractButton* p, ControlEvent e, int) {
        if (e == ControlEvent::Caption) mnemonic::showCaption(p, c.caption());
        else if (e == ControlEvent::DefaultRole) {
            if (auto* pb = qobject_cast<QPushButton*>(p)) pb->setDefault(c.isDefault());
        } else applyCommon(p, c, e);
    });
}

void lineEdit(QLineEdit* w, TextBox& c) {
    initCommon(w, c);
    w->setText(c.text());
    if (c.fixedFont) w->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    w->setReadOnly(c.readOnly);
    w->installEventFilter(new KeyFilter(w, c));
    QObject::connect(w, &QLineEdit::textEdited, w, [&c](const QString& t) { UpdateBatch batch; c.setText(t); });
    follow(w, c, [&c](QLineEdit* p, ControlEvent e, int) {
        if (e == ControlEvent::Text) {
            if (p->text() != c.text()) { QSignalBlocker b(p); p->setText(c.text()); }
        } else applyCommon(p, c, e);
    });
}

void checkBox(QCheckBox* w, CheckBox& c) {
    initCommon(w, c);
    if (!c.caption().isEmpty()) mnemonic::showCaption(w, c.caption());
    w->setChecked(c.checked());
    QObject::connect(w, &QCheckBox::toggled, w, [&c](bool on) { UpdateBatch batch; c.setChecked(on); });
    follow(w, c, [&c](QCheckBox* p, ControlEvent e, int) {
        if (e == ControlEvent::Checked) { QSignalBlocker b(p); p->setChecked(c.checked()); }
        else if (e == ControlEvent::Caption) mnemonic::showCaption(p, c.caption());
        else applyCommon(p, c, e);
    });
}

void option(QRadioButton* w, OptionButton& c) {
    initCommon(w, c);
    if (!c.caption().isEmpty()) mnemonic::showCaption(w, c.caption());
    // Each option stands alone for Qt; the control's group does the exclusion.
    w->setAutoExclusive(false);
    w->setChecked(c.selected());
    QObject::connect(w, &QRadioButton::clicked, w, [w, &c](bool) {
        if (!c.selected()) { UpdateBatch batch; c.click(); }
        QSignalBlocker b(w);
        w->setChecked(c.selected());
    });
    follow(w, c, [&c](QRadioButton* p, ControlEvent e, int) {
        if (e == ControlEvent::Checked) { QSignalBlocker b(p); p->setChecked(c.selected()); }
        else if (e == ControlEvent::Caption) mnemonic::showCaption(p, c.caption());
        else applyCommon(p, c, e);
    });
}

void listWidget(QListWidget* w, ListBox& c) {
    w->setItemDelegate(new RowSizeCache(w));
    w->setSelectionMode(c.multiSelect() ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    initCommon(w, c);
    (new ListMirror(w))->show(c);
    follow(w, c, [&c](QListWidget* p, ControlEvent e, int) { applyCommon(p, c, e); });
}

void comboBox(QComboBox* w, ComboBox& c) {
    {
        QSignalBlocker block(w);
        w->clear();
        w->addItems(c.rows());
        showChoice(w, c);
    }
    initCommon(w, c);
    // A row picked by popup, arrow key, wheel or first letter runs the Click handler only.
    QObject::connect(w, &QComboBox::activated, w, [&c](int i) { UpdateBatch batch; c.setListIndex(i); });
    wireChoiceEdit(w, c);
    // A box made editable after binding gets its line edit wired once that is in place.
    w->installEventFilter(new ChoiceEditWatcher(w, c));
    follow(w, c, [&c](QComboBox* p, ControlEvent e, int row) {
        QSignalBlocker block(p);
        switch (e) {
        case ControlEvent::RowInserted: p->insertItem(row, c.text(row)); showChoice(p, c); break;
        case ControlEvent::RowRemoved: p->removeItem(row); showChoice(p, c); break;
        case ControlEvent::RowChanged: p->setItemText(row, c.text(row)); break;
        case ControlEvent::RowsReset: p->clear(); p->addItems(c.rows()); showChoice(p, c); break;
        case ControlEvent::Selection: showChoice(p, c); break;
        case ControlEvent::Text: if (p->isEditable() && p->currentText() != c.text()) p->setEditText(c.text()); break;
        default: applyCommon(p, c, e); break;
        }
    });
}

void action(QAction* a, MenuItem& c) {
    a->setObjectName(c.name());
    a->setSeparator(c.isSeparator());
    mnemonic::showCaption(a, c.caption());
    a->setEnabled(c.enabled());
    a->setVisible(c.visible());
    a->setToolTip(c.toolTip());
    QObject::connect(a, &QAction::triggered, a, [&c] { UpdateBatch batch; c.click(); });
    follow(a, c, [&c](QAction* p, ControlEvent e, int) {
        switch (e) {
        case ControlEvent::Caption: mnemonic::showCaption(p, c.caption()); break;
        case ControlEvent::Enabled: p->setEnabled(c.enabled()); break;
        case ControlEvent::Visible: p->setVisible(c.visible()); break;
        case ControlEvent::ToolTip: p->setToolTip(c.toolTip()); break;
        default: break;
        }
    });
}

void menu(QMenu* m, MenuItem& c) {
    m->setObjectName(c.name());
    mnemonic::showCaption(m, c.caption());
    m->setEnabled(c.enabled());
    follow(m, c, [&c](QMenu* p, ControlEvent e, int) {
        if (e == ControlEvent::Caption) mnemonic::showCaption(p, c.caption());
        else if (e == ControlEvent::Enabled) p->setEnabled(c.enabled());
        else if (e == ControlEvent::Visible) p->menuAction()->setVisible(c.visible());
    });
}

void tabWidget(QTabWidget* w, TabStrip& tabs, std::span<Frame> frames) {
    auto showFront = [](QTabWidget* p, int frame) {
        if (frame < 1 || frame > p->count()) return;
        QSignalBlocker b(p);
        p->setCurrentIndex(frame - 1);
    };
    int front = tabs.selectedIndex();
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].visible()) { front = int(i) + 1; break; }
    showFront(w, front);
    // A picked tab runs the page switch, the tab already in front included (which brings
    // its page up to date again).
    QObject::connect(w, &QTabWidget::currentChanged, w, [&tabs](int i) { UpdateBatch batch; tabs.select(i + 1); });
    QObject::connect(w, &QTabWidget::tabBarClicked, w, [w, &tabs](int i) {
        if (i >= 0 && i == w->currentIndex()) { UpdateBatch batch; tabs.select(i + 1); }
    });
    // The page in front is the one whose frame the core shows, whichever tab was picked last.
    for (size_t i = 0; i < frames.size(); ++i) {
        Frame& frame = frames[i];
        const int number = int(i) + 1;
        follow(w, frame, [&frame, number, showFront](QTabWidget* p, ControlEvent e, int) {
            if (e == ControlEvent::Visible && frame.visible()) showFront(p, number);
        }, false);
    }
    follow(w, tabs, [&tabs, showFront](QTabWidget* p, ControlEvent e, int) {
        if (e == ControlEvent::Selection) showFront(p, tabs.selectedIndex());
    }, false);
}

void progressBar(QProgressBar* w, ProgressBar& c) {
    initCommon(w, c);
    w->setMaximum(c.max());
    w->setValue(c.value());
    // Progress shows as it goes, also inside an action: a step of the bar first brings the
    // rest of the window up to date, so that what the bar counts shows beside it.
    follow(w, c, [&c](QProgressBar* p, ControlEvent e, int) {
        if (e == ControlEvent::Value) {
            UpdateBatch::bringUpToDate();
            p->setMaximum(c.max());
            p->setValue(c.value());
        } else {
            applyCommon(p, c, e);
        }
    }, false);
}

void statusBar(QStatusBar* w, Control& c) {
    auto* text = new QLabel(c.caption(), w);
    text->setObjectName(c.name());
    w->addWidget(text, 1);
    follow(text, c, [&c](QLabel* p, ControlEvent e, int) { if (e == ControlEvent::Caption) p->setText(c.caption()); });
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
    follow(w, c, [&c, paint](QLabel* p, ControlEvent e, int) {
        if (e == ControlEvent::Value) paint(p, c.color());
        else applyCommon(p, c, e);
    });
}

}
