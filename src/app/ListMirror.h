#pragma once
// Shows the rows and the selection of one list box in a list widget, and gives the
// operator's selection to the list box. The list shown may change: one widget can show
// one list at a time of several (the track lists of the music lists).
//
// Outside an update batch every row inserted, removed or changed is shown at once. In a
// batch the changes wait: a few are replayed row by row when the batch ends (the rows
// the widget has keep their items), many fill the widget afresh in one go.
#include "app/HeldUpdates.h"
#include "controls/Controls.h"

#include <QString>
#include <vector>

class QListWidget;

class ListMirror : public HeldView {
public:
    explicit ListMirror(QListWidget* widget);
    // Shows `list` from now on (at once, or when the batch ends).
    void show(ListBox& list);
    // Row changes beyond this many in one batch fill the widget afresh.
    static constexpr size_t MaxReplayed = 32;

protected:
    void bringUpToDate() override;

private:
    struct RowChange {
        ControlEvent event;
        int row;
        QString text;
    };
    void changed(ControlEvent e, int row);
    void showRowChange(const RowChange& r);
    void fill();
    void showSelection();
    void fromWidget();

    QListWidget* w_;
    ListBox* list_ = nullptr;
    Control::Subscription sub_;
    std::vector<RowChange> held_;
    bool refill_ = false, selection_ = false;
};
