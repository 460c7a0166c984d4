#include "app/Binder.h"
#include "app/PageViews.h"
#include "model/Core.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

QWidget* buildTriggerPage(Core& core, QWidget* parent) {
    TriggerControls& t = core.f.trig;
    auto* page = new QWidget(parent);
    auto* v = new QVBoxLayout(page);

    auto* rows = new QGroupBox(page);
    rows->setTitle(QStringLiteral("Triggers"));
    auto* grid = new QGridLayout(rows);
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(rows);
        bind::label(label, t.lblTrig[size_t(i)]);
        grid->addWidget(label, i, 0);
    }
    v->addWidget(rows);

    auto* jogRow = new QHBoxLayout;
    auto* jog = new QCheckBox(page);
    bind::checkBox(jog, t.chkJogMode);
    auto* jogLabel = new QLabel(page);
    bind::label(jogLabel, t.lblJogMode);
    jogLabel->setBuddy(jog);
    jogRow->addWidget(jog);
    jogRow->addWidget(jogLabel);
    jogRow->addStretch();
    v->addLayout(jogRow);
    v->addStretch();
    return page;
}
