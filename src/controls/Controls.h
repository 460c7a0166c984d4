#pragma once
// Headless controls. Each holds the state the handlers read and write; the window binds
// one widget to each control, both ways. Changing a control from code runs the same handler
// as the operator's action.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

enum class ControlEvent {
    Caption, Text, Enabled, Visible, ToolTip, Checked, DefaultRole,
    RowsReset, RowInserted, RowRemoved, RowChanged, Selection, Value
};

class Control {
public:
    explicit Control(QString name = {});
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // Every control alive whose object lies in [begin, end), in address order (for the
    // members of one form: their declaration order). Lets a form's controls be found by
    // name without listing them anywhere.
    static std::vector<Control*> within(const void* begin, const void* end);

    const QString& name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    const QString& toolTip() const { return toolTip_; }
    void setToolTip(const QString& t);

    // The views that show this control; row is -1 unless a row event. Several may listen
    // at once (two widgets over one control both follow it); each keeps its Subscription
    // and stops listening when that is destroyed or reset. A subscription that outlives
    // its control does nothing.
    using Listener = std::function<void(ControlEvent, int row)>;
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& o) noexcept;
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        void reset();
        bool active() const;

    private:
        friend class Control;
        struct Registry;
        std::weak_ptr<Registry> registry_;
        int id_ = 0;
    };
    [[nodiscard]] Subscription listen(Listener l);
    int listenerCount() const;

protected:
    void notify(ControlEvent e, int row = -1);

private:
    QString name_;
    bool enabled_ = true;
    bool visible_ = true;
    QString caption_;
    QString toolTip_;
    std::shared_ptr<Subscription::Registry> listeners_;  // made by the first listen
};

// A label. A caption label with a click behaviour of its own sets onClick and is marked
// clickable: a window lets it take the focus and answer a click, Space and Enter.
class Label : public Control {
public:
    using Control::Control;
    void click() { if (onClick) onClick(); }
    std::function<void()> onClick;
    bool clickable = false;
};
using Frame = Control;

// A text box. setText runs onChange when the text differs.
class TextBox : public Control {
public:
    using Control::Control;
    static constexpr int Backspace = 8;
    const QString& text() const { return text_; }
    void setText(const QString& t);
    // A character key arrives; returns false when the handler discarded it.
    bool keyPress(int code);
    // Types characters as an operator would: each key first passes keyPress.
    void type(const QString& chars);
    void lostFocus() { if (onLostFocus) onLostFocus(); }

    std::function<void()> onChange;
    std::function<bool(int code)> onKeyPress;  // return false to discard the key
    std::function<void()> onLostFocus;
    bool fixedFont = false;
    bool readOnly = false;  // shows a text the operator cannot type into (code still sets it)

private:
    QString text_;
};

class Button;
// The form-wide default-button role: at most one button holds it.
struct DefaultRole { Button* holder = nullptr; };

// A button. A picture button (the up and down arrows beside a list) is marked picture: with
// the focus it acts on Enter itself, where another button leaves Enter to the default button.
class Button : public Control {
public:
    using Control::Control;
    void click() { if (onClick) onClick(); }
    bool isDefault() const { return isDefault_; }
    void setDefault(bool d);
    void setDefaultRole(DefaultRole* role) { role_ = role; }
    std::function<void()> onClick;
    bool picture = false;

private:
    bool isDefault_ = false;
    DefaultRole* role_ = nullptr;
};

// A check box; its click handler runs whenever its state changes.
class CheckBox : public Control {
public:
    using Control::Control;
    bool checked() const { return checked_; }
    void setChecked(bool c);
    void click() { setChecked(!checked_); }
    std::function<void()> onClick;

private:
    bool checked_ = false;
};

class OptionButton;
struct OptionGroup { std::vector<OptionButton*> members; };

// An option button; selecting it deselects the others of its group, then runs its handler.
class OptionButton : public Control {
public:
    using Control::Control;
    bool selected() const { return selected_; }
    void setSelected(bool s);
    void click() { setSelected(true); }
    void joinGroup(OptionGroup* g) { group_ = g; g->members.push_back(this); }
    std::function<void()> onClick;

private:
    void setSelectedQuiet(bool s);
    bool selected_ = false;
    OptionGroup* group_ = nullptr;
};

// A list of rows with a single selection, or several when multiSelect is set.
class ListBox : public Control {
public:
    explicit ListBox(QString name = {}, bool multiSelect = false)
        : Control(std::move(name)), multi_(multiSelect) {}

    int count() const { return int(rows_.size()); }
    const QString& text(int i) const { return rows_.at(i); }
    const QStringList& rows() const { return rows_; }
    int indexOf(const QString& s) const { return int(rows_.indexOf(s)); }
    // Whether some row holds exactly s; answered from an index, whatever the length.
    bool contains(const QString& s) const { return counts_.contains(s); }
    bool multiSelect() const { return multi_; }

    void addItem(const QString& s);
    void insertItem(int i, const QString& s);
    void removeItem(int i);
    void setItemText(int i, const QString& s);
    void clear();

    // Single selection: -1 when no row is selected. Selecting a row runs onClick;
    // clearing the selection runs nothing.
    int listIndex() const { return index_; }
    void setListIndex(int i);
    // Shows row i (or none, -1) as selected without running onClick: the list follows a
    // choice the program made elsewhere.
    void showSelected(int i);
    QString selectedText() const { return index_ >= 0 && index_ < count() ? rows_[index_] : QString(); }

    // Multiple selection: a change of a row's state runs onClick.
    bool isSelected(int i) const;
    void setSelected(int i, bool s);

    std::function<void()> onClick;

protected:
    void countRow(const QString& s, int delta);
    QStringList rows_;
    QHash<QString, int> counts_;  // how many rows hold each text
    std::vector<bool> selected_;
    int index_ = -1;
    bool multi_ = false;
};

// A choice box: rows plus an editable text.
class ComboBox : public ListBox {
public:
    using ListBox::ListBox;
    using ListBox::text;
    const QString& text() const { return text_; }
    // Runs onChange when it differs. A choice list (not editable) takes no text of its own:
    // a row's text selects that row, any other text is not taken.
    void setText(const QString& t);
    // False for a choice list whose rows can only be chosen, never typed.
    bool editable = true;
    void setListIndex(int i);        // shows row i's text, then runs onClick
    std::function<void()> onChange;

private:
    QString text_;
};

class ProgressBar : public Control {
public:
    using Control::Control;
    int max() const { return max_; }
    void setMax(int m) { max_ = m; notify(ControlEvent::Value); }
    int value() const { return value_; }
    void setValue(int v) { value_ = v; notify(ControlEvent::Value); }

private:
    int max_ = 100;
    int value_ = 0;
};

// The five-tab page switch; tabs are numbered 1 to 5.
class TabStrip : public Control {
public:
    using Control::Control;
    QStringList tabCaptions;
    int selectedIndex() const { return selected_; }
    void select(int i);  // runs onClick
    // The tab in front follows a page the program brought up itself: no page switch runs.
    void showSelected(int i);
    std::function<void()> onClick;

private:
    int selected_ = 1;
};

class MenuItem : public Control {
public:
    explicit MenuItem(QString name = {}, QString caption = {}, bool separator = false)
        : Control(std::move(name)), separator_(separator) { setCaption(caption); }
    bool isSeparator() const { return separator_; }
    void setSeparator(bool s) { separator_ = s; }
    void click() { if (onClick) onClick(); }
    std::function<void()> onClick;

private:
    bool separator_ = false;
};

// A round check indicator whose fill colour tells the result (24-bit, red in the low byte).
class Indicator : public Control {
public:
    using Control::Control;
    static constexpr int Red = 255, Green = 65280, Yellow = 65535, Grey = 12632256;
    int color() const { return color_; }
    void setColor(int c) { if (c != color_) { color_ = c; notify(ControlEvent::Value); } }

private:
    int color_ = Grey;
};
