// The Speech page: titles, languages and the file of each title in each language.
#include "app/Binder.h"
#include "app/PageViews.h"
#include "model/Core.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, Button& control) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setAutoRaise(false);
    bind::button(b, control);
    return b;
}

QPushButton* pushButton(QWidget* parent, Button& control) {
    auto* b = new QPushButton(parent);
    bind::button(b, control);
    return b;
}

// One step of the page: caption, list with its arrows, entry box with Add, Edit, Remove.
QWidget* listStep(QWidget* parent, Label& caption, ListBox& list, Button& up, Button& down,
                  TextBox& entry, Button& add, Button& edit, Button& remove) {
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);

    auto* title = new QLabel(box);
    bind::label(title, caption);
    v->addWidget(title);

    auto* listRow = new QHBoxLayout;
    auto* rows = new QListWidget(box);
    bind::listWidget(rows, list);
    title->setBuddy(rows);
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

QWidget* buildSpeechPage(Core& core, QWidget* parent) {
    SpeechControls& s = core.f.speech;
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("SpeechPage"));
    auto* grid = new QGridLayout(page);

    grid->addWidget(listStep(page, s.lblSpStep1, core.p.lstSpTitles, s.imgSpUp, s.imgSpDn,
                             s.txtNewSpTitle, s.buttAddSpTitle, s.buttEditSpTitle, s.buttDelSpTitle), 0, 0);
    grid->addWidget(listStep(page, s.lblSpStep2, core.p.lstLangs, s.imgLangsUp, s.imgLangsDn,
                             s.txtNewLang, s.buttAddLang, s.buttEditLang, s.buttDelLang), 0, 1);
    grid->setRowStretch(0, 1);

    // Step 3: the file of the selected title in the selected language.
    auto* step3 = new QWidget(page);
    auto* v = new QVBoxLayout(step3);
    v->setContentsMargins(0, 8, 0, 0);
    auto* caption = new QLabel(step3);
    bind::label(caption, s.lblSpStep3);
    v->addWidget(caption);
    auto* fileRow = new QHBoxLayout;
    auto* file = new QLineEdit(step3);
    file->setReadOnly(true);
    bind::lineEdit(file, s.txtSpeechFile);
    fileRow->addWidget(file, 1);
    fileRow->addWidget(pushButton(step3, s.buttAddSpFile));
    v->addLayout(fileRow);
    auto* sizeRow = new QHBoxLayout;
    auto* sizeCaption = new QLabel(step3);
    bind::label(sizeCaption, s.lblSpFileSizeCaption);
    auto* size = new QLabel(step3);
    bind::label(size, s.lblSpFilesize);
    sizeRow->addWidget(sizeCaption);
    sizeRow->addWidget(size);
    sizeRow->addStretch(1);
    v->addLayout(sizeRow);
    grid->addWidget(step3, 1, 0, 1, 2);
    return page;
}
