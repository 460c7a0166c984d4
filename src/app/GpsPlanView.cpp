#include "app/GpsPlanView.h"
#include "app/Binder.h"
#include "model/Project.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

using namespace gpsplan;

namespace {
constexpr int kMargin = 6;
constexpr double kMinHitPx = 6;  // a circle smaller than this is hit within this distance
}  // namespace

GpsPlanView::GpsPlanView(ListBox& plan, const Project& project, QWidget* parent)
    : QWidget(parent), list_(plan), project_(project) {
    bind::common(this, list_);
    rows_ = list_.listen([this](ControlEvent e, int) {
        if (e == ControlEvent::RowsReset || e == ControlEvent::RowInserted || e == ControlEvent::RowRemoved ||
            e == ControlEvent::RowChanged)
            stale_ = true;
        if (e == ControlEvent::Selection || stale_) update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize GpsPlanView::sizeHint() const { return {320, 240}; }
QSize GpsPlanView::minimumSizeHint() const { return {80, 60}; }

const GpsPlan& GpsPlanView::plan() const {
    // The control's rows were made from the same triggers; the plan is computed once per
    // change of them.
    if (stale_) {
        plan_ = GpsPlan::of(project_.gpsTriggers);
        stale_ = false;
    }
    return plan_;
}

GpsPlanView::Layout GpsPlanView::layout() const {
    const GpsPlan& p = plan();
    const int line = QFontMetrics(font()).height();
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // With room, the scale bar has a line of its own below the circles and the overlap list
    // (its heading and at least one pair) up to a third of the height; a small view gives
    // all of it to the circles and draws the scale bar over them.
    const bool roomy = area.height() >= 6 * line;
    const int wanted = p.overlaps.empty() ? 0 : 1 + int(p.overlaps.size());
    int lines = roomy ? std::min(wanted, int(area.height() / 3) / line) : 0;
    if (lines < 2) lines = 0;
    QRectF box = area.adjusted(0, 0, 0, -(lines + (roomy ? 1 : 0)) * line);
    if (box.height() < 1) box.setHeight(1);
    return {PlanFrame::fit(p, box.left(), box.top(), box.width(), box.height()), box, lines, roomy};
}

QPointF GpsPlanView::centreOf(int i) const {
    const GpsPlan& p = plan();
    if (i < 0 || size_t(i) >= p.circles.size()) return {};
    const PlanFrame f = layout().frame;
    return {f.px(p.circles[size_t(i)].x), f.py(p.circles[size_t(i)].y)};
}

int GpsPlanView::circleAt(QPointF point) const {
    const GpsPlan& p = plan();
    const PlanFrame f = layout().frame;
    // The smallest circle that covers the point; else the nearest position within a few
    // pixels, so that circles drawn tiny can still be hit.
    int inside = -1, near = -1;
    double insideRadius = 0, nearDistance = kMinHitPx;
    for (size_t i = 0; i < p.circles.size(); ++i) {
        const Circle& c = p.circles[i];
        const double d = std::hypot(point.x() - f.px(c.x), point.y() - f.py(c.y));
        if (d <= c.radiusNm * f.pxPerNm && (inside < 0 || c.radiusNm < insideRadius)) {
            inside = int(i);
            insideRadius = c.radiusNm;
        }
        if (d <= nearDistance) {
            near = int(i);
            nearDistance = d;
        }
    }
    return inside >= 0 ? inside : near;
}

void GpsPlanView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    const int row = circleAt(e->position());
    // The circle already chosen chooses nothing new, as a list's row clicked again.
    if (row < 0 || row >= list_.count() || row == list_.listIndex()) return;
    list_.setListIndex(row);
}

bool GpsPlanView::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const int i = circleAt(help->pos());
    if (i < 0) {
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    const Circle& c = plan().circles[size_t(i)];
    QToolTip::showText(help->globalPos(), c.label + QStringLiteral(" (") + nmText(c.radiusNm) + QStringLiteral(" nm)"), this);
    return true;
}

void GpsPlanView::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), isEnabled() ? Qt::white : palette().window().color());
    g.setRenderHint(QPainter::Antialiasing);
    const GpsPlan& p = plan();
    const QFontMetrics fm(font());
    if (p.circles.empty()) {
        g.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        g.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("There are no GPS triggers to draw."));
        return;
    }
    const Layout l = layout();
    const PlanFrame& f = l.frame;
    const int selected = list_.listIndex();

    // The circles: plain ones first, overlapping ones over them, the selected one on top.
    std::vector<size_t> order(p.circles.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto rank = [&](size_t i) { return int(i) == selected ? 2 : p.circles[i].overlapping ? 1 : 0; };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); });
    for (size_t i : order) {
        const Circle& c = p.circles[i];
        const bool chosen = int(i) == selected;
        const QColor colour(QLatin1String(c.overlapping ? kOverlapColour : kCircleColour));
        QColor fill = colour;
        fill.setAlphaF(chosen ? 0.35f : c.overlapping ? 0.22f : 0.12f);
        g.setBrush(fill);
        g.setPen(QPen(chosen ? QColor(QLatin1String(kSelectedColour)) : colour, chosen ? 3 : 1.5));
        const double r = c.radiusNm * f.pxPerNm;
        g.drawEllipse(QPointF(f.px(c.x), f.py(c.y)), r, r);
    }
    // Each position as a small cross; the labels above them, the selected one first, each
    // only where it hides no other.
    g.setPen(QPen(Qt::black, 1));
    for (const Circle& c : p.circles) {
        const QPointF at(f.px(c.x), f.py(c.y));
        g.drawLine(at - QPointF(3, 0), at + QPointF(3, 0));
        g.drawLine(at - QPointF(0, 3), at + QPointF(0, 3));
    }
    std::vector<QRectF> taken;
    std::vector<size_t> labelOrder(order.rbegin(), order.rend());
    for (size_t i : labelOrder) {
        const Circle& c = p.circles[i];
        QFont font = this->font();
        font.setBold(int(i) == selected);
        const QFontMetrics lm(font);
        const QString text = lm.elidedText(c.label, Qt::ElideRight, std::max(40, width() / 3));
        const QPointF at(f.px(c.x), f.py(c.y));
        const QRectF box(at.x() - lm.horizontalAdvance(text) / 2.0, at.y() - 5 - lm.ascent(), lm.horizontalAdvance(text),
                         lm.height());
        if (std::any_of(taken.begin(), taken.end(), [&](const QRectF& r) { return r.intersects(box); })) continue;
        taken.push_back(box);
        g.setFont(font);
        g.drawText(QPointF(box.left(), at.y() - 5), text);
    }
    g.setFont(font());

    // North up: an arrow in the top right corner.
    const QPointF tip(l.plan.right() - 8, l.plan.top() + fm.height());
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(5, 14));
    arrow.lineTo(tip + QPointF(0, 10));
    arrow.lineTo(tip + QPointF(-5, 14));
    arrow.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    g.drawPath(arrow);
    g.setPen(Qt::black);
    g.drawText(QRectF(tip.x() - 10, tip.y() - fm.height() - 1, 20, fm.height()), Qt::AlignCenter, QStringLiteral("N"));

    // The scale bar below the circles: at most a third of the width, and no longer than
    // the circles reach across (but long enough to read).
    const double reach = std::max(60.0, (p.maxX - p.minX) * f.pxPerNm);
    const double barNm = scaleBarNm(std::min(l.plan.width() / 3.0, reach) / f.pxPerNm);
    const double barY = l.scaleBelow ? l.plan.bottom() + fm.height() / 2.0 + 2 : l.plan.bottom() - 4;
    const double x0 = l.plan.left(), x1 = x0 + barNm * f.pxPerNm;
    g.setPen(QPen(Qt::black, 2));
    g.drawLine(QPointF(x0, barY), QPointF(x1, barY));
    g.drawLine(QPointF(x0, barY - 3), QPointF(x0, barY + 3));
    g.drawLine(QPointF(x1, barY - 3), QPointF(x1, barY + 3));
    g.drawText(QPointF(x1 + 6, barY + fm.ascent() / 2.0 - 1), nmText(barNm) + QStringLiteral(" nm"));

    // The overlaps below, as many as there is room for.
    if (l.listLines > 0) {
        double y = l.plan.bottom() + fm.height() + fm.ascent() + 2;
        g.setPen(QColor(QLatin1String(kOverlapColour)));
        QFont bold = font();
        bold.setBold(true);
        g.setFont(bold);
        g.drawText(QPointF(l.plan.left(), y), QStringLiteral("Overlapping GPS triggers:"));
        g.setFont(font());
        const int count = int(p.overlaps.size());
        const int shown = std::min(count, l.listLines - 1);
        for (int i = 0; i < shown; ++i) {
            y += fm.height();
            const bool last = i == shown - 1 && shown < count;
            const QString text = last ? QStringLiteral("and %1 more").arg(count - i) : p.overlapLine(p.overlaps[size_t(i)]);
            g.drawText(QPointF(l.plan.left() + 8, y), fm.elidedText(text, Qt::ElideRight, int(l.plan.width()) - 8));
        }
    }
}
