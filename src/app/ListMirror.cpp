#include "app/ListMirror.h"

#include <QListWidget>
#include <QSignalBlocker>

ListMirror::ListMirror(QListWidget* widget) : HeldView(widget), w_(widget) {
    QObject::connect(w_, &QListWidget::itemSelectionChanged, this, [this] { fromWidget(); });
}

void ListMirror::show(ListBox& list) {
    list_ = &list;
    sub_ = list.listen([this](ControlEvent e, int row) { changed(e, row); });
    held_.clear();
    selection_ = false;
    refill_ = true;
    if (UpdateBatch::holding()) markOutOfDate();
    else bringUpToDate();
}

void ListMirror::changed(ControlEvent e, int row) {
    const bool rows = e == ControlEvent::RowInserted || e == ControlEvent::RowRemoved ||
                      e == ControlEvent::RowChanged || e == ControlEvent::RowsReset;
    if (!rows && e != ControlEvent::Selection) return;
    if (!UpdateBatch::holding()) {
        QSignalBlocker block(w_);
        if (e == ControlEvent::RowsReset) fill();
        else if (e == ControlEvent::Selection) showSelection();
        else showRowChange({e, row, e == ControlEvent::RowRemoved ? QString() : list_->text(row)});
        return;
    }
    markOutOfDate();
    if (e == ControlEvent::Selection) {
        selection_ = true;
        return;
    }
    if (refill_) return;
    if (e == ControlEvent::RowsReset || held_.size() >= MaxReplayed) {
        refill_ = true;
        held_.clear();
        return;
    }
    held_.push_back({e, row, e == ControlEvent::RowRemoved ? QString() : list_->text(row)});
}

void ListMirror::bringUpToDate() {
    const bool refill = refill_, selection = selection_;
    std::vector<RowChange> held;
    held.swap(held_);
    refill_ = selection_ = false;
    if (!list_ || !sub_.active()) return;  // the list is gone; a new one is shown soon
    QSignalBlocker block(w_);
    if (refill) fill();
    else
        for (const RowChange& r : held) showRowChange(r);
    if (refill || selection) showSelection();
}

void ListMirror::showRowChange(const RowChange& r) {
    switch (r.event) {
    case ControlEvent::RowInserted: w_->insertItem(r.row, r.text); break;
    case ControlEvent::RowRemoved: delete w_->takeItem(r.row); break;
    case ControlEvent::RowChanged: if (auto* it = w_->item(r.row)) it->setText(r.text); break;
    default: break;
    }
}

void ListMirror::fill() {
    w_->clear();
    w_->addItems(list_->rows());
}

void ListMirror::showSelection() {
    ListBox& c = *list_;
    if (c.multiSelect()) {
        for (int i = 0; i < c.count(); ++i)
            if (auto* it = w_->item(i)) it->setSelected(c.isSelected(i));
    } else {
        w_->setCurrentRow(c.listIndex(), QItemSelectionModel::ClearAndSelect);
        if (c.listIndex() < 0) w_->clearSelection();
    }
}

void ListMirror::fromWidget() {
    if (!list_ || !sub_.active()) return;
    ListBox& c = *list_;
    if (c.multiSelect()) {
        // Each row's handler runs with the window showing what the ones before it left.
        for (int i = 0; i < c.count() && i < w_->count(); ++i) c.setSelected(i, w_->item(i)->isSelected());
        return;
    }
    UpdateBatch batch;
    const auto sel = w_->selectedItems();
    const int row = sel.isEmpty() ? -1 : w_->row(sel.first());
    if (row >= 0) c.setListIndex(row);
    // A click below the rows takes the view's selection away, which the operator cannot do
    // to the list itself: the row stays selected, as the list has it.
    else if (c.listIndex() >= 0) {
        QSignalBlocker block(w_);
        showSelection();
    }
}
