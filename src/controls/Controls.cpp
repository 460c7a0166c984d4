#include "controls/Controls.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>

namespace {
// The controls alive, ordered by address.
struct LiveControls {
    std::mutex lock;
    std::set<const Control*> all;
};
LiveControls& live() {
    static LiveControls l;
    return l;
}
}

Control::Control(QString name) : name_(std::move(name)) {
    auto& l = live();
    std::lock_guard<std::mutex> g(l.lock);
    l.all.insert(this);
}

Control::~Control() {
    auto& l = live();
    std::lock_guard<std::mutex> g(l.lock);
    l.all.erase(this);
}

std::vector<Control*> Control::within(const void* begin, const void* end) {
    auto& l = live();
    std::lock_guard<std::mutex> g(l.lock);
    std::vector<Control*> found;
    const auto* b = static_cast<const Control*>(begin);
    for (auto it = l.all.lower_bound(b); it != l.all.end(); ++it) {
        if (static_cast<const void*>(*it) >= end) break;
        found.push_back(const_cast<Control*>(*it));
    }
    return found;
}

// Each listener sits in its own cell, so that a notification in progress survives a
// listener that removes itself, another one, or adds one.
struct Control::Subscription::Registry {
    struct Cell { int id; Listener fn; bool live = true; };
    std::vector<std::shared_ptr<Cell>> cells;
    int nextId = 1;
};

Control::Subscription::Subscription(Subscription&& o) noexcept
    : registry_(std::move(o.registry_)), id_(o.id_) { o.id_ = 0; o.registry_.reset(); }

Control::Subscription& Control::Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        reset();
        registry_ = std::move(o.registry_);
        id_ = o.id_;
        o.id_ = 0;
        o.registry_.reset();
    }
    return *this;
}

void Control::Subscription::reset() {
    if (auto r = registry_.lock()) {
        auto& cells = r->cells;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if ((*it)->id == id_) { (*it)->live = false; cells.erase(it); break; }
    }
    registry_.reset();
    id_ = 0;
}

bool Control::Subscription::active() const { return id_ != 0 && !registry_.expired(); }

Control::Subscription Control::listen(Listener l) {
    if (!listeners_) listeners_ = std::make_shared<Subscription::Registry>();
    Subscription s;
    s.id_ = listeners_->nextId++;
    s.registry_ = listeners_;
    listeners_->cells.push_back(std::make_shared<Subscription::Registry::Cell>(
        Subscription::Registry::Cell{s.id_, std::move(l)}));
    return s;
}

int Control::listenerCount() const { return listeners_ ? int(listeners_->cells.size()) : 0; }

void Control::notify(ControlEvent e, int row) {
    if (!listeners_ || listeners_->cells.empty()) return;
    // Each listener is told through a copy of its cell, taken before any listener runs: a
    // listener may end its own subscription or another, start one, or destroy this control
    // (and the registry with it) while the others are told.
    const auto& now = listeners_->cells;
    if (now.size() == 1) {
        const auto cell = now.front();
        cell->fn(e, row);
        return;
    }
    // The listeners as they were when the notification began; a few are held on the stack
    // (a list box has three or four: its widget, its mirror, a namer), more on the heap.
    constexpr size_t kOnStack = 8;
    const size_t n = now.size();
    if (n <= kOnStack) {
        std::array<std::shared_ptr<Subscription::Registry::Cell>, kOnStack> cells;
        std::copy(now.begin(), now.end(), cells.begin());
        for (size_t i = 0; i < n; ++i)
            if (cells[i]->live) cells[i]->fn(e, row);
        return;
    }
    const auto cells = now;
    for (const auto& cell : cells)
        if (cell->live) cell->fn(e, row);
}

void Control::setEnabled(bool e) { if (enabled_ != e) { enabled_ = e; notify(ControlEvent::Enabled); } }
void Control::setVisible(bool v) { if (visible_ != v) { visible_ = v; notify(ControlEvent::Visible); } }
void Control::setCaption(const QString& c) { if (caption_ != c) { caption_ = c; notify(ControlEvent::Caption); } }
void Control::setToolTip(const QString& t) { if (toolTip_ != t) { toolTip_ = t; notify(ControlEvent::ToolTip); } }

void TextBox::setText(const QString& t) {
    if (t == text_) return;
    text_ = t;
    notify(ControlEvent::Text);
    if (onChange) onChange();
}

bool TextBox::keyPress(int code) {
    return onKeyPress ? onKeyPress(code) : true;
}

void TextBox::type(const QString& chars) {
    // One key per character: a character beyond the first plane is one key, not two halves.
    for (int i = 0; i < chars.size(); ++i) {
        const bool pair = chars[i].isHighSurrogate() && i + 1 < chars.size() && chars[i + 1].isLowSurrogate();
        const int code = pair ? int(QChar::surrogateToUcs4(chars[i], chars[i + 1])) : chars[i].unicode();
        const QString ch = chars.mid(i, pair ? 2 : 1);
        if (pair) ++i;
        if (!keyPress(code)) continue;
        if (code == Backspace) {
            const qsizetype n = text_.size() >= 2 && text_.back().isLowSurrogate() &&
                                        text_[text_.size() - 2].isHighSurrogate() ? 2 : 1;
            setText(text_.left(text_.size() - n));
        } else {
            setText(text_ + ch);
        }
    }
}

void Button::setDefault(bool d) {
    if (d == isDefault_) return;
    if (d && role_ && role_->holder && role_->holder != this) {
        Button* old = role_->holder;
        old->isDefault_ = false;
        old->notify(ControlEvent::DefaultRole);
    }
    isDefault_ = d;
    if (role_) {
        if (d) role_->holder = this;
        else if (role_->holder == this) role_->holder = nullptr;
    }
    notify(ControlEvent::DefaultRole);
}

void CheckBox::setChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    notify(ControlEvent::Checked);
    if (onClick) onClick();
}

void OptionButton::setSelectedQuiet(bool s) {
    if (s == selected_) return;
    selected_ = s;
    notify(ControlEvent::Checked);
}

void OptionButton::setSelected(bool s) {
    if (s == selected_) return;
    if (s && group_)
        for (OptionButton* o : group_->members)
            if (o != this) o->setSelectedQuiet(false);
    setSelectedQuiet(s);
    if (s && onClick) onClick();
}

void ListBox::countRow(const QString& s, int delta) {
    if (delta > 0) {
        counts_[s] += delta;  // one lookup, whether the text is new or not
        return;
    }
    auto it = counts_.find(s);
    if (it == counts_.end()) return;
    *it += delta;
    if (*it <= 0) counts_.erase(it);
}

void ListBox::addItem(const QString& s) { insertItem(count(), s); }

void ListBox::insertItem(int i, const QString& s) {
    if (i < 0 || i > count()) i = count();
    rows_.insert(i, s);
    countRow(s, +1);
    selected_.insert(selected_.begin() + i, false);
    if (!multi_ && index_ >= i) ++index_;
    notify(ControlEvent::RowInserted, i);
}

void ListBox::removeItem(int i) {
    if (i < 0 || i >= count()) return;
    countRow(rows_[i], -1);
    rows_.removeAt(i);
    selected_.erase(selected_.begin() + i);
    notify(ControlEvent::RowRemoved, i);
    if (!multi_) {
        if (index_ == i) { index_ = -1; notify(ControlEvent::Selection); }
        else if (index_ > i) --index_;
    }
}

void ListBox::setItemText(int i, const QString& s) {
    if (i < 0 || i >= count() || rows_[i] == s) return;
    countRow(rows_[i], -1);
    countRow(s, +1);
    rows_[i] = s;
    notify(ControlEvent::RowChanged, i);
}

void ListBox::clear() {
    rows_.clear();
    counts_.clear();
    selected_.clear();
    index_ = -1;
    notify(ControlEvent::RowsReset);
}

void ListBox::setListIndex(int i) {
    if (i < -1 || i >= count()) return;
    if (multi_) {
        index_ = i;
        if (i >= 0) setSelected(i, true);
        return;
    }
    const bool moved = index_ != i;
    index_ = i;
    if (moved) notify(ControlEvent::Selection);
    if (i >= 0 && onClick) onClick();
}

void ListBox::showSelected(int i) {
    if (multi_ || i < -1 || i >= count() || index_ == i) return;
    index_ = i;
    notify(ControlEvent::Selection);
}

bool ListBox::isSelected(int i) const {
    if (i < 0 || i >= count()) return false;
    return multi_ ? bool(selected_[i]) : index_ == i;
}

void ListBox::setSelected(int i, bool s) {
    if (i < 0 || i >= count()) return;
    if (!multi_) {
        if (s) setListIndex(i);
        else if (index_ == i) setListIndex(-1);
        return;
    }
    if (bool(selected_[i]) == s) return;
    selected_[i] = s;
    notify(ControlEvent::Selection, i);
    if (onClick) onClick();
}

void ComboBox::setText(const QString& t) {
    if (!editable) {
        if (const int row = indexOf(t); row >= 0) setListIndex(row);
        return;
    }
    if (t == text_) return;
    text_ = t;
    notify(ControlEvent::Text);
    // A text typed or set leaves no row selected, even one that holds the same text (a row
    // is selected only by picking it).
    if (index_ != -1) {
        index_ = -1;
        notify(ControlEvent::Selection);
    }
    if (onChange) onChange();
}

void ComboBox::setListIndex(int i) {
    if (i < -1 || i >= count()) return;
    const bool moved = index_ != i;
    index_ = i;
    if (moved) notify(ControlEvent::Selection);
    if (i >= 0) {
        if (text_ != rows_[i]) { text_ = rows_[i]; notify(ControlEvent::Text); }
        if (onClick) onClick();
    }
}

void TabStrip::select(int i) {
    if (i < 1 || i > tabCaptions.size()) return;
    if (selected_ != i) { selected_ = i; notify(ControlEvent::Selection); }
    if (onClick) onClick();
}

void TabStrip::showSelected(int i) {
    if (i < 1 || i > tabCaptions.size() || selected_ == i) return;
    selected_ = i;
    notify(ControlEvent::Selection);
}
