#include "app/Binder.h"
#include "app/Mnemonics.h"
#include "app/PageParts.h"
#include "app/PageViews.h"
#include "model/Project.h"
#include "triggers/SetupControls.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QWidget* buildSetupPage(SetupControls& s, Project& project, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("SetupPage"));
    auto* columns = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // Chime settings: where the chime comes from, and how often it sounds.
    auto* chime = new QGroupBox(page);
    bind::frame(chime, s.fraChimeSettings);
    auto* chimeLay = new QVBoxLayout(chime);
    auto* source = new QGroupBox(chime);
    bind::frame(source, s.Frame11);
    auto* sourceGrid = new QGridLayout(source);
    parts::optionRow(sourceGrid, 0, s.buttDisableChime, s.Label9, source);
    parts::optionRow(sourceGrid, 1, s.buttPlayExtChime, s.Label20, source);
    parts::optionRow(sourceGrid, 2, s.buttPlayIntChime, s.Label22, source);
    QLabel* fileLabel = parts::label(source, s.Label24);
    sourceGrid->addWidget(fileLabel, 3, 1);
    auto* fileRow = new QHBoxLayout;
    auto* fileBox = new QLineEdit(source);
    bind::lineEdit(fileBox, s.txtChimeFileName);
    fileLabel->setBuddy(fileBox);
    QPushButton* browse = parts::pushButton(source, s.buttGetChimeFile);
    fileRow->addWidget(fileBox, 1);
    fileRow->addWidget(browse);
    sourceGrid->addLayout(fileRow, 4, 1);
    sourceGrid->setColumnStretch(1, 1);
    chimeLay->addWidget(source);
    auto* repeat = new QGroupBox(chime);
    bind::frame(repeat, s.Frame10);
    auto* repeatGrid = new QGridLayout(repeat);
    parts::optionRow(repeatGrid, 0, s.buttChimeAlways, s.Label17, repeat);
    parts::optionRow(repeatGrid, 1, s.buttChimeOnce, s.Label19, repeat);
    repeatGrid->setColumnStretch(1, 1);
    chimeLay->addWidget(repeat);
    left->addWidget(chime);

    // The two title lines shown at power-up.
    auto* title = new QGroupBox(page);
    bind::frame(title, s.fraCardTitle);
    auto* titleGrid = new QGridLayout(title);
    int row = 0;
    for (auto [label, box] : {std::pair{&s.Label12, &s.txtCardTitle1}, std::pair{&s.Label15, &s.txtCardTitle2}}) {
        QLabel* l = parts::label(title, *label);
        auto* e = new QLineEdit(title);
        bind::lineEdit(e, *box);
        l->setBuddy(e);
        e->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(18, QLatin1Char('M'))));
        titleGrid->addWidget(l, row, 0);
        titleGrid->addWidget(e, row, 1);
        ++row;
    }
    left->addWidget(title);
    left->addStretch(1);

    // The default languages, several of which may be selected, under a title that is the
    // list's caption; the rows show in the font of the other lists.
    auto* langs = new QGroupBox(page);
    langs->setProperty(mnemonic::kCaptionProperty, true);
    bind::frame(langs, s.fraDefaultLangs);
    auto* langsLay = new QVBoxLayout(langs);
    auto* list = new QListWidget(langs);
    bind::listWidget(list, project.lstDefaultLangs);
    langsLay->addWidget(list);
    right->addWidget(langs, 1);

    QPushButton* systemText = parts::pushButton(page, s.buttAdvancedSettings);
    right->addWidget(systemText, 0, Qt::AlignRight);
    return page;
}
