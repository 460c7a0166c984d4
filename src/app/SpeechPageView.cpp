// The Speech page: titles, languages and the file of each title in each language.
#include "app/Binder.h"
#include "app/FileDropTarget.h"
#include "app/PageParts.h"
#include "app/PageViews.h"
#include "content/DropHandlers.h"
#include "content/SpeechControls.h"
#include "model/Project.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

QWidget* buildSpeechPage(SpeechControls& s, Project& project, DropHandlers& drops, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("SpeechPage"));
    auto* grid = new QGridLayout(page);

    auto boundList = [page](ListBox& list) {
        auto* w = new QListWidget(page);
        bind::listWidget(w, list);
        return w;
    };
    grid->addWidget(parts::listStep(page, s.lblSpStep1, boundList(project.lstSpTitles), s.imgSpUp, s.imgSpDn,
                             s.txtNewSpTitle, s.buttAddSpTitle, s.buttEditSpTitle, s.buttDelSpTitle), 0, 0);
    grid->addWidget(parts::listStep(page, s.lblSpStep2, boundList(project.lstLangs), s.imgLangsUp, s.imgLangsDn,
                             s.txtNewLang, s.buttAddLang, s.buttEditLang, s.buttDelLang), 0, 1);
    grid->setRowStretch(0, 1);

    // Under the two lists: the file of the selected title in the selected language.
    auto* step3 = new QWidget(page);
    auto* v = new QVBoxLayout(step3);
    v->setContentsMargins(0, 8, 0, 0);
    auto* caption = new QLabel(step3);
    bind::label(caption, s.lblSpStep3);
    v->addWidget(caption);
    auto* fileRow = new QHBoxLayout;
    auto* file = new QLineEdit(step3);
    bind::lineEdit(file, s.txtSpeechFile);
    new FileDropTarget(file, [&drops](const QStringList& files) { drops.txtSpeechFile_OLEDragDrop(files); });
    caption->setBuddy(file);
    fileRow->addWidget(file, 1);
    fileRow->addWidget(parts::pushButton(step3, s.buttAddSpFile));
    v->addLayout(fileRow);
    auto* sizeRow = new QHBoxLayout;
    auto* sizeCaption = new QLabel(step3);
    bind::label(sizeCaption, s.lblSpFileSizeCaption);
    auto* size = new QLabel(step3);
    bind::label(size, s.lblSpFilesize);
    sizeRow->addWidget(sizeCaption);
    sizeRow->addWidget(size);
    sizeRow->addSpacing(24);
    sizeRow->addWidget(parts::label(step3, s.lblSpPlayTimeCaption));
    sizeRow->addWidget(parts::label(step3, s.lblSpPlayTime));
    sizeRow->addStretch(1);
    v->addLayout(sizeRow);
    grid->addWidget(step3, 1, 0, 1, 2);
    return page;
}
