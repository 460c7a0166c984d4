#pragma once
// The plan of the GPS triggers on the trigger page: every trigger as a circle of its
// distance, to scale and north up, with a scale bar, each labelled with what it plays; the
// selection's trigger highlighted, overlapping circles in the warning colour and listed
// below the plan. A click on a circle selects that row of the plan's control, whose handler
// chooses the trigger. The view shrinks to any size the page leaves it.
#include "controls/Controls.h"
#include "triggers/GpsPlan.h"

#include <QWidget>

class Project;

class GpsPlanView : public QWidget {
public:
    GpsPlanView(ListBox& plan, const Project& project, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The circle (a row of the control) under a point of the view, or -1; the smallest
    // circle wins where several cover the point; a tiny one is hit a few pixels around.
    int circleAt(QPointF point) const;
    // Where circle i's position is drawn.
    QPointF centreOf(int i) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // A circle's label and distance as its tooltip: a small plan leaves out labels that would
    // hide others.
    bool event(QEvent* e) override;

private:
    struct Layout {
        gpsplan::PlanFrame frame;
        QRectF plan;     // the circles' box
        int listLines;   // lines of the overlap list shown below it
        bool scaleBelow; // the scale bar has a line of its own below the circles
    };
    const gpsplan::GpsPlan& plan() const;
    Layout layout() const;
    ListBox& list_;
    const Project& project_;
    Control::Subscription rows_;
    mutable gpsplan::GpsPlan plan_;
    mutable bool stale_ = true;
};
