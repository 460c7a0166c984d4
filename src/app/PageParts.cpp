#include "app/PageParts.h"
#include "app/Binder.h"
#include "app/CaptionLabel.h"
#include "app/DeleteKeyButton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace parts {

QRect placeWindow(QSize wanted, const QRect& available, const QRect& centre) {
    const QSize room = available.size() - QSize(FrameAllowance, FrameAllowance + TitleAllowance);
    QRect r(QPoint(0, 0), wanted.boundedTo(room).expandedTo(QSize(1, 1)));
    r.moveCenter(centre.center());
    // Inside the working area, with the title bar above the client area.
    const QRect inner = available.adjusted(FrameAllowance / 2, TitleAllowance + FrameAllowance / 2,
                                           -FrameAllowance / 2, -FrameAllowance / 2);
    if (r.right() > inner.right()) r.moveRight(inner.right());
    if (r.bottom() > inner.bottom()) r.moveBottom(inner.bottom());
    if (r.left() < inner.left()) r.moveLeft(inner.left());
    if (r.top() < inner.top()) r.moveTop(inner.top());
    return r;
}

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, Button& control) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    bind::button(b, control);
    return b;
}

QPushButton* pushButton(QWidget* parent, Button& control) {
    auto* b = new QPushButton(parent);
    bind::button(b, control);
    return b;
}

QLabel* label(QWidget* parent, Label& control) {
    if (control.clickable) return clickableCaption(parent, control);
    auto* l = new QLabel(parent);
    bind::label(l, control);
    return l;
}

QRadioButton* option(QWidget* parent, OptionButton& control) {
    auto* o = new QRadioButton(parent);
    bind::option(o, control);
    return o;
}

QCheckBox* checkBox(QWidget* parent, CheckBox& control) {
    auto* b = new QCheckBox(parent);
    bind::checkBox(b, control);
    return b;
}

void optionRow(QGridLayout* grid, int row, OptionButton& option, QLabel* caption, QWidget* parent) {
    QRadioButton* o = parts::option(parent, option);
    caption->setBuddy(o);
    grid->addWidget(o, row, 0);
    grid->addWidget(caption, row, 1);
}

void optionRow(QGridLayout* grid, int row, OptionButton& option, Label& caption, QWidget* parent) {
    optionRow(grid, row, option, parts::label(parent, caption), parent);
}

QWidget* listStep(QWidget* parent, Label& caption, QListWidget* rows, Button& up, Button& down,
                  TextBox& entry, Button& add, Button& edit, Button& remove) {
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    QLabel* title = label(box, caption);
    title->setBuddy(rows);
    v->addWidget(title);

    auto* listRow = new QHBoxLayout;
    rows->setParent(box);
    new DeleteKeyButton(rows, remove);
    listRow->addWidget(rows, 1);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(arrowButton(box, Qt::UpArrow, up));
    arrows->addWidget(arrowButton(box, Qt::DownArrow, down));
    arrows->addStretch(1);
    listRow->addLayout(arrows);
    v->addLayout(listRow, 1);

    auto* entryRow = new QHBoxLayout;
    auto* line = new QLineEdit(box);
    bind::lineEdit(line, entry);
    entryRow->addWidget(line, 1);
    entryRow->addWidget(pushButton(box, add));
    v->addLayout(entryRow);

    auto* editRow = new QHBoxLayout;
    editRow->addStretch(1);
    editRow->addWidget(pushButton(box, edit));
    editRow->addWidget(pushButton(box, remove));
    v->addLayout(editRow);
    return box;
}

}
