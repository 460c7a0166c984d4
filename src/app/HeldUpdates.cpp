#include "app/HeldUpdates.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <vector>

namespace {

struct Held {
    int depth = 0;
    bool updating = false;
    std::vector<HeldView*> outOfDate;  // in the order they went out of date
    QPointer<QAbstractEventDispatcher> watched;
};

Held& held() {
    static Held h;
    return h;
}

// Before the event loop delivers anything, the window shows what its controls hold.
void watchEventLoop() {
    Held& h = held();
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || h.watched == dispatcher) return;
    h.watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [] { UpdateBatch::bringUpToDate(); });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { UpdateBatch::bringUpToDate(); });
}

}  // namespace

UpdateBatch::UpdateBatch() {
    watchEventLoop();
    ++held().depth;
}

UpdateBatch::~UpdateBatch() {
    if (--held().depth == 0) bringUpToDate();
}

bool UpdateBatch::holding() { return held().depth > 0; }

void UpdateBatch::bringUpToDate() {
    Held& h = held();
    if (h.updating || h.outOfDate.empty()) return;
    h.updating = true;
    // A view brought up to date changes no control, but a view destroyed meanwhile leaves
    // the list: take one at a time.
    for (size_t i = 0; i < h.outOfDate.size(); ++i) {
        HeldView* v = h.outOfDate[i];
        if (!v) continue;
        h.outOfDate[i] = nullptr;
        v->outOfDate_ = false;
        v->bringUpToDate();
    }
    h.outOfDate.clear();
    h.updating = false;
}

HeldView::HeldView(QObject* owner) : QObject(owner) {}

HeldView::~HeldView() {
    if (!outOfDate_) return;
    for (HeldView*& v : held().outOfDate)
        if (v == this) v = nullptr;
}

void HeldView::markOutOfDate() {
    if (outOfDate_) return;
    outOfDate_ = true;
    held().outOfDate.push_back(this);
}
