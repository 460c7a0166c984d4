// The "Triggers && Attributes" page: the mode and the two selection lists on the left with
// the attributes below them; the trigger rows, power-up, jog mode and the GPS frame on the
// right.
#include "app/Binder.h"
#include "app/Mnemonics.h"
#include "app/GpsPlanView.h"
#include "app/PageParts.h"
#include "app/PageViews.h"
#include "model/Project.h"
#include "triggers/TriggerControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Leaving a box for another control of the window runs its LostFocus handler; a message box
// or another window taking the focus does not.
class LeaveFilter : public QObject {
public:
    LeaveFilter(QObject* parent, TextBox& box) : QObject(parent), box_(box) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) box_.lostFocus();
        }
        return false;
    }

private:
    TextBox& box_;
};

// A check box in a grid row (column 0 unless told) with its caption label beside it.
void tickRow(QGridLayout* grid, int row, CheckBox& box, Label& caption, QWidget* parent, int captionColumns = 1,
             int column = 0) {
    QCheckBox* tick = parts::checkBox(parent, box);
    QLabel* l = parts::label(parent, caption);
    l->setBuddy(tick);
    grid->addWidget(tick, row, column);
    grid->addWidget(l, row, column + 1, 1, captionColumns);
}

// An option pair in its frame, each option with its caption label beside it.
QGroupBox* optionPair(QWidget* parent, Frame& frame, OptionButton& a, Label& captionA, OptionButton& b, Label& captionB) {
    auto* box = new QGroupBox(parent);
    bind::frame(box, frame);
    auto* grid = new QGridLayout(box);
    parts::optionRow(grid, 0, a, captionA, box);
    parts::optionRow(grid, 1, b, captionB, box);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* selectionColumn(TriggerControls& t, Project& project, QWidget* page) {
    auto* col = new QWidget(page);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(0, 0, 0, 0);

    auto* modes = new QHBoxLayout;
    for (auto [option, caption] : {std::pair{&t.buttTrigSpeech, &t.Label1}, std::pair{&t.buttTrigMusic, &t.Label3}}) {
        QRadioButton* o = parts::option(col, *option);
        QLabel* l = parts::label(col, *caption);
        l->setBuddy(o);
        modes->addWidget(o);
        modes->addWidget(l);
        if (option == &t.buttTrigSpeech) modes->addSpacing(24);
    }
    modes->addStretch(1);
    v->addLayout(modes);

    // Side by side; the right list and its heading take no room while hidden (speech mode).
    auto* lists = new QHBoxLayout;
    const struct { Label* head; ListBox* list; } sides[] = {{&t.lblTrigSpTitles, &project.lstTrigLeft},
                                                           {&t.lblTrigMuTitles, &project.lstTrigRight}};
    for (const auto& side : sides) {
        auto* w = new QListWidget(col);
        bind::listWidget(w, *side.list);
        QLabel* head = parts::label(col, *side.head);
        head->setBuddy(w);
        auto* stack = new QVBoxLayout;
        stack->addWidget(head);
        stack->addWidget(w, 1);
        lists->addLayout(stack);
    }
    v->addLayout(lists, 1);

    v->addWidget(optionPair(col, t.fraVolumeAttrib, t.buttPlayNormVolume, t.Label5, t.buttPlayLoudVolume, t.Label6));
    v->addWidget(optionPair(col, t.fraResumeAttrib, t.buttResumeOnInt, t.Label7, t.buttCancelOnInt, t.Label8));
    auto* endless = new QGridLayout;
    tickRow(endless, 0, t.chkEndlessLoop, t.lblEndlessLoop, col);
    endless->setColumnStretch(1, 1);
    v->addLayout(endless);
    return col;
}

// The seven triggers two by two with jog mode beside the last, then power-up. Jog mode hides
// triggers 1, 2, 6 and 7: the first pair goes, and 3, 4 and 5 stay above the jog mode box.
QWidget* triggerRows(TriggerControls& t, QWidget* page) {
    auto* box = new QWidget(page);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    constexpr int perRow = 2, columnsPerTrigger = 3;
    auto viewButton = [box](Button& b) {
        QPushButton* view = parts::pushButton(box, b);
        // One letter for the column of "View" buttons: it steps through them.
        view->setProperty(mnemonic::kGroupProperty, QStringLiteral("View"));
        return view;
    };
    for (size_t i = 0; i < t.buttTrig.size(); ++i) {
        // A column of its own between the two triggers of a row keeps them apart.
        const int row = int(i) / perRow, column = int(i) % perRow * (columnsPerTrigger + 1);
        QCheckBox* tick = parts::checkBox(box, t.buttTrig[i]);
        QLabel* l = parts::label(box, t.lblTrig[i]);
        l->setBuddy(tick);
        grid->addWidget(tick, row, column);
        grid->addWidget(l, row, column + 1);
        grid->addWidget(viewButton(t.buttViewTrig[i]), row, column + 2);
    }
    const int last = perRow * (columnsPerTrigger + 1) - 2;
    const int count = int(t.buttTrig.size());
    // Jog mode in the place left free after the last trigger, else in a row of its own.
    const int jogRow = count / perRow, jogColumn = count % perRow * (columnsPerTrigger + 1);
    tickRow(grid, jogRow, t.chkJogMode, t.lblJogMode, box, last - jogColumn, jogColumn);
    const int powerUp = jogRow + 1;
    tickRow(grid, powerUp, t.chkPowerUp, t.lblPowerUp, box, last - 1);
    grid->addWidget(viewButton(t.buttViewPowerUp), powerUp, last);
    // The two columns of triggers a little apart; the room left over goes to the right.
    grid->setColumnMinimumWidth(columnsPerTrigger, 12);
    grid->setColumnStretch(columnsPerTrigger, 1);
    grid->setColumnStretch(last + 1, 1);
    return box;
}

QGroupBox* gpsFrame(TriggerControls& t, QWidget* page) {
    auto* frame = new QGroupBox(page);
    bind::frame(frame, t.Frame2);
    auto* v = new QVBoxLayout(frame);

    auto* distance = new QHBoxLayout;
    auto* dist = new QComboBox(frame);
    dist->setEditable(t.cmbGPSDist.editable);
    dist->setInsertPolicy(QComboBox::NoInsert);
    bind::comboBox(dist, t.cmbGPSDist);
    dist->setMinimumContentsLength(5);
    QLabel* distCaption = parts::label(frame, t.lblGPSDist1);
    distCaption->setBuddy(dist);
    distance->addWidget(distCaption);
    distance->addWidget(dist);
    distance->addWidget(parts::label(frame, t.lblGPSDist2));
    distance->addStretch(1);
    v->addLayout(distance);

    auto* grid = new QGridLayout;
    grid->addWidget(parts::label(frame, t.lblGPSDeg), 0, 1);
    grid->addWidget(parts::label(frame, t.lblGPSMin), 0, 2);
    const int digit = QFontMetrics(frame->font()).horizontalAdvance(QLatin1Char('0'));
    const struct { Label* caption; TextBox* deg; TextBox* min; ComboBox* side; } rows[] = {
        {&t.lblGPSLat, &t.txtGPSLatDeg, &t.txtGPSLatMin, &t.cmbLatNS},
        {&t.lblGPSLon, &t.txtGPSLonDeg, &t.txtGPSLonMin, &t.cmbLonEW}};
    int row = 1;
    for (const auto& r : rows) {
        auto* deg = new QLineEdit(frame);
        bind::lineEdit(deg, *r.deg);
        deg->setMaximumWidth(digit * 6);
        auto* min = new QLineEdit(frame);
        bind::lineEdit(min, *r.min);
        min->installEventFilter(new LeaveFilter(min, *r.min));
        min->setMaximumWidth(digit * 10);
        // A choice list: only its rows can be chosen, none typed.
        auto* side = new QComboBox(frame);
        side->setEditable(r.side->editable);
        bind::comboBox(side, *r.side);
        QLabel* caption = parts::label(frame, *r.caption);
        caption->setBuddy(deg);
        grid->addWidget(caption, row, 0);
        grid->addWidget(deg, row, 1);
        grid->addWidget(min, row, 2);
        grid->addWidget(side, row, 3);
        ++row;
    }
    grid->setColumnStretch(4, 1);
    v->addLayout(grid);

    auto* bottom = new QHBoxLayout;
    // The upper option stands beside "Trigger every time", the lower beside "Trigger first
    // time only".
    bottom->addWidget(optionPair(frame, t.Frame14, t.optGPSPlayOnce, t.lblGPSPlayAlways, t.optGPSPlayAlways, t.lblGPSPlayOnce), 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(parts::pushButton(frame, t.buttGPSapply));
    buttons->addWidget(parts::pushButton(frame, t.buttGPSclear));
    bottom->addLayout(buttons);
    v->addLayout(bottom);
    return frame;
}

}  // namespace

QWidget* buildTriggerPage(TriggerControls& controls, Project& project, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("TriggerPage"));
    auto* columns = new QHBoxLayout(page);
    columns->addWidget(selectionColumn(controls, project, page), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(triggerRows(controls, page));
    right->addWidget(gpsFrame(controls, page));
    // Below the GPS frame: the GPX buttons in a column beside the plan of the GPS triggers,
    // so that the page still fits a small screen.
    auto* below = new QHBoxLayout;
    auto* gpx = new QVBoxLayout;
    gpx->addWidget(parts::pushButton(page, controls.buttGPSimport));
    gpx->addWidget(parts::pushButton(page, controls.buttGPSexport));
    gpx->addStretch(1);
    below->addLayout(gpx);
    below->addWidget(new GpsPlanView(controls.lstGPSPlan, project, page), 1);
    right->addLayout(below, 1);
    columns->addLayout(right, 1);
    return page;
}
