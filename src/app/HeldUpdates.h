#pragma once
// Widget updates held back while an operator action runs. A handler may change a control
// many times (Open adds every row one by one, each named add passes through the entry
// box); a widget that shows the control needs only the state the control is left in.
// While an UpdateBatch lives, a view marks itself out of date instead of following each
// change, and when the outermost batch ends every such view is brought to its control's
// state once. Views out of date are also brought up to date whenever the event loop runs
// (a dialog, a progress update or a paint inside an action shows the controls as they are
// then). Outside a batch a view follows every change at once.
#include <QObject>

class UpdateBatch {
public:
    UpdateBatch();
    ~UpdateBatch();
    UpdateBatch(const UpdateBatch&) = delete;
    UpdateBatch& operator=(const UpdateBatch&) = delete;

    // Whether changes are being held back now.
    static bool holding();
    // Brings every view out of date up to date now.
    static void bringUpToDate();
};

// A widget's view of a control that may be held back; it lives as long as its widget.
class HeldView : public QObject {
public:
    explicit HeldView(QObject* owner);
    ~HeldView() override;

protected:
    // The view is out of date: bringUpToDate() runs when the batch ends.
    void markOutOfDate();
    bool outOfDate() const { return outOfDate_; }
    virtual void bringUpToDate() = 0;

private:
    friend class UpdateBatch;
    bool outOfDate_ = false;
};
