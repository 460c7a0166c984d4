// The Create Card page: seven check panels, the creation buttons and the progress display.
// While a card is written, or other long work runs (an import of many files), the main
// window takes no input; its close box waits for the end.
#include "app/Binder.h"
#include "app/PageParts.h"
#include "app/PageViews.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CreateCardControls.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Eats the operator's input to the main window while a creation or other long work runs
// (the message boxes of the work are windows of their own and stay usable). A close asked
// for meanwhile is carried out once the work has ended. Drops pass: their handlers keep the
// files until the program is idle again.
class CreationInputBlocker : public QObject {
public:
    CreationInputBlocker(CardCreator& creator, const Dialogs& dialogs, QWidget* page)
        : QObject(page), creator_(creator), dialogs_(dialogs), page_(page) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (!creator_.running() && !dialogs_.busy()) {
            if (closeWaiting_ && page_) {
                closeWaiting_ = false;
                QMetaObject::invokeMethod(page_->window(), "close", Qt::QueuedConnection);
            }
            return false;
        }
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || !page_ || w->window() != page_->window()) return false;
        switch (e->type()) {
        case QEvent::Close:
            if (w == page_->window()) {
                e->ignore();
                closeWaiting_ = true;
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    CardCreator& creator_;
    const Dialogs& dialogs_;
    QPointer<QWidget> page_;
    bool closeWaiting_ = false;
};

QWidget* indicatorRow(QWidget* parent, Indicator& crc, Label& lbl) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* dot = new QLabel(row);
    bind::indicator(dot, crc);
    h->addWidget(dot, 0, Qt::AlignTop);
    QLabel* text = parts::label(row, lbl);
    text->setWordWrap(true);
    h->addWidget(text, 1);
    return row;
}

// A panel: caption, indicator rows, then the list of offenders or the panel's button.
QGroupBox* panel(QWidget* parent, Frame& frame, std::initializer_list<std::pair<Indicator*, Label*>> rows,
                 ComboBox* offenders = nullptr, Button* button = nullptr) {
    auto* box = new QGroupBox(parent);
    bind::frame(box, frame);
    auto* v = new QVBoxLayout(box);
    for (const auto& [crc, lbl] : rows) v->addWidget(indicatorRow(box, *crc, *lbl));
    if (offenders) {
        auto* list = new QComboBox(box);
        bind::comboBox(list, *offenders);
        v->addWidget(list);
    }
    if (button) {
        auto* h = new QHBoxLayout;
        h->addStretch(1);
        h->addWidget(parts::pushButton(box, *button));
        v->addLayout(h);
    }
    v->addStretch(1);
    return box;
}

// Several cards written at once: a label and a bar for each card.
QGridLayout* cardBars(QWidget* page, CreateCardControls& k) {
    auto* bars = new QGridLayout;
    for (int i = 0; i < CreateCardControls::MaxCards; ++i) {
        bars->addWidget(parts::label(page, k.lblCardProgress[size_t(i)]), i, 0);
        auto* bar = new QProgressBar(page);
        bar->setTextVisible(false);
        bind::progressBar(bar, k.barCard[size_t(i)]);
        bars->addWidget(bar, i, 1);
    }
    bars->setColumnStretch(1, 1);
    return bars;
}

}  // namespace

QWidget* buildCreateCardPage(CreateCardControls& k, CardCreator& creator, Dialogs& dialogs, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("CreateCardPage"));
    auto* grid = new QGridLayout(page);

    grid->addWidget(panel(page, k.fraCC1, {{&k.crcMuListCheck, &k.lblMuListCheck}}, &k.lstBadMuLists), 0, 0);
    grid->addWidget(panel(page, k.fraCC2, {{&k.crcLangCheck, &k.lblLangCheck}}, &k.lstBadLangs), 0, 1);
    grid->addWidget(panel(page, k.fraCC3, {{&k.crcSpTitleCheck, &k.lblSpTitleCheck}}, &k.lstBadSpTitles), 0, 2);
    grid->addWidget(panel(page, k.fraCC4, {{&k.crcSelectCF, &k.lblSelectCF}}, nullptr, &k.buttSelectCF), 1, 0);
    grid->addWidget(panel(page, k.fraCC5, {{&k.crcCFCardPresent, &k.lblCFCardPresent}, {&k.crcCFCardBigEnough, &k.lblCFCardBigEnough}},
                          &k.lstBadCards, &k.buttCFCheckAgain), 1, 1);
    grid->addWidget(panel(page, k.fraCC6, {{&k.crcCheckTrackCount, &k.lblCheckTrackCount}}), 1, 2);
    grid->addWidget(panel(page, k.fraCC7, {{&k.crcCharacterCheck, &k.lblCharacterCheck}}, &k.lstBadCharacters), 2, 0, 1, 2);
    grid->addWidget(panel(page, k.fraCC8, {{&k.crcGpsCheck, &k.lblGpsCheck}}, &k.lstGpsOverlaps), 2, 2);

    auto* none = new QGroupBox(page);
    bind::frame(none, k.fraCCnone);
    auto* noneLayout = new QVBoxLayout(none);
    QLabel* empty = parts::label(none, k.lblEmpty);
    empty->setAlignment(Qt::AlignCenter);
    noneLayout->addWidget(empty);
    grid->addWidget(none, 0, 0, 1, 3);

    // The creation buttons and the progress display.
    auto* actions = new QHBoxLayout;
    for (Button* b : {&k.buttCreateCard, &k.buttCreateXD3, &k.buttUpdateFirmware, &k.buttEject, &k.buttVerifyCard})
        actions->addWidget(parts::pushButton(page, *b));
    actions->addStretch(1);
    grid->addLayout(actions, 3, 0, 1, 3);
    auto* bar = new QProgressBar(page);
    bar->setTextVisible(false);
    bind::progressBar(bar, k.Bar1);
    grid->addWidget(bar, 4, 0, 1, 3);
    QLabel* progress = parts::label(page, k.lblCopyProgress);
    grid->addWidget(progress, 5, 0, 1, 3);
    grid->addLayout(cardBars(page, k), 6, 0, 1, 3);
    // The card's total playing time.
    auto* playTime = new QHBoxLayout;
    playTime->addWidget(parts::label(page, k.lblCardPlayTimeCaption));
    playTime->addWidget(parts::label(page, k.lblCardPlayTime));
    playTime->addStretch(1);
    grid->addLayout(playTime, 7, 0, 1, 3);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);

    new CreationInputBlocker(creator, dialogs, page);
    return page;
}
