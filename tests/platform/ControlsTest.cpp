#include "controls/Controls.h"
#include <memory>
#include <gtest/gtest.h>

namespace {

TEST(Controls, TextChangeRunsItsHandlerOnlyWhenTheTextDiffers) {
    TextBox box("txt");
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.setText("a");
    box.setText("a");
    box.setText("");
    EXPECT_EQ(changes, 2);

    // Keys pass the filter first; a discarded key changes nothing.
    box.onKeyPress = [&](int code) { return code == TextBox::Backspace || box.text().size() < 2; };
    box.type("xyz");
    EXPECT_EQ(box.text(), "xy");
    box.type(QString(QChar(TextBox::Backspace)));
    EXPECT_EQ(box.text(), "x");
}

TEST(Controls, ACharacterBeyondTheFirstPlaneIsOneKeyNeverHalfOfOne) {
    TextBox box("txt");
    QList<int> codes;
    box.onKeyPress = [&](int code) { codes << code; return code == TextBox::Backspace || box.text().size() < 2; };
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    box.type("a" + smile + smile);  // the second is refused whole
    EXPECT_EQ(box.text(), "a" + smile);
    EXPECT_EQ(codes, (QList<int>{'a', 0x1F600, 0x1F600}));
    box.type(QString(QChar(TextBox::Backspace)));
    EXPECT_EQ(box.text(), "a");
}

TEST(Controls, TextTypedIntoAChoiceBoxLeavesNoRowSelected) {
    ComboBox box("cmb");
    box.editable = true;
    for (const char* r : {"0.5", "1", "1.5"}) box.addItem(r);
    int clicks = 0, changes = 0;
    box.onClick = [&] { ++clicks; };
    box.onChange = [&] { ++changes; };
    box.setListIndex(0);
    EXPECT_EQ(box.text(), "0.5");
    const struct { const char* text; int row; } steps[] = {{"0.7", -1}, {"", -1}, {"1.5", -1}};
    for (const auto& s : steps) {
        box.setText(s.text);
        EXPECT_EQ(box.listIndex(), s.row) << s.text;
    }
    EXPECT_EQ(clicks, 1);   // only the pick of row 0
    EXPECT_EQ(changes, 3);  // every typed text
    box.setListIndex(2);
    EXPECT_EQ(box.listIndex(), 2);
    EXPECT_EQ(box.text(), "1.5");
}

TEST(Controls, OptionGroupSelectsOneAndRunsOnlyTheNewOnesHandler) {
    OptionGroup g;
    OptionButton a("a"), b("b");
    a.joinGroup(&g);
    b.joinGroup(&g);
    int ra = 0, rb = 0;
    a.onClick = [&] { ++ra; };
    b.onClick = [&] { ++rb; };
    a.setSelected(true);
    b.click();
    b.click();
    EXPECT_FALSE(a.selected());
    EXPECT_TRUE(b.selected());
    EXPECT_EQ(ra, 1);
    EXPECT_EQ(rb, 1);
}

TEST(Controls, ListSelectionRunsClickAndFollowsRowChanges) {
    ListBox l("lst");
    int clicks = 0;
    l.onClick = [&] { ++clicks; };
    for (const char* s : {"a", "b", "c"}) l.addItem(s);
    l.setListIndex(2);
    l.setListIndex(2);
    l.setListIndex(-1);
    EXPECT_EQ(clicks, 2);  // clearing the selection runs nothing
    l.setListIndex(2);
    l.removeItem(0);
    EXPECT_EQ(l.listIndex(), 1);
    EXPECT_EQ(l.selectedText(), "c");
    l.removeItem(1);
    EXPECT_EQ(l.listIndex(), -1);
    EXPECT_EQ(clicks, 3);

    ListBox multi("multi", true);
    int mclicks = 0;
    multi.onClick = [&] { ++mclicks; };
    multi.addItem("x");
    multi.addItem("y");
    multi.setSelected(0, true);
    multi.setSelected(1, true);
    multi.setSelected(1, true);
    EXPECT_TRUE(multi.isSelected(0) && multi.isSelected(1));
    EXPECT_EQ(mclicks, 2);
}

TEST(Controls, DefaultRoleIsHeldByOneButtonAtATime) {
    DefaultRole role;
    Button a("a"), b("b");
    a.setDefaultRole(&role);
    b.setDefaultRole(&role);
    a.setDefault(true);
    b.setDefault(true);
    EXPECT_FALSE(a.isDefault());
    EXPECT_EQ(role.holder, &b);
    b.setDefault(false);
    EXPECT_EQ(role.holder, nullptr);
}

TEST(Controls, ViewIsToldOfEveryRowChange) {
    ListBox l("lst");
    std::vector<std::pair<ControlEvent, int>> seen;
    auto sub = l.listen([&](ControlEvent e, int row) { seen.emplace_back(e, row); });
    l.addItem("a");
    l.insertItem(0, "b");
    l.setItemText(1, "c");
    l.removeItem(0);
    l.clear();
    const std::vector<std::pair<ControlEvent, int>> expected = {
        {ControlEvent::RowInserted, 0}, {ControlEvent::RowInserted, 0}, {ControlEvent::RowChanged, 1},
        {ControlEvent::RowRemoved, 0}, {ControlEvent::RowsReset, -1}};
    EXPECT_EQ(seen, expected);
}

TEST(Controls, EveryViewOfAControlFollowsItUntilItsSubscriptionEnds) {
    TextBox box("txt");
    QStringList seen;
    auto first = box.listen([&](ControlEvent, int) { seen << "first:" + box.text(); });
    auto second = std::make_unique<Control::Subscription>(
        box.listen([&](ControlEvent, int) { seen << "second:" + box.text(); }));
    box.setText("a");
    EXPECT_EQ(seen, (QStringList{"first:a", "second:a"}));

    second.reset();
    box.setText("b");
    EXPECT_EQ(seen.last(), "first:b");
    EXPECT_EQ(box.listenerCount(), 1);

    // A moved subscription still ends the listening once; a reset one is inactive.
    Control::Subscription moved = std::move(first);
    EXPECT_TRUE(moved.active());
    moved.reset();
    EXPECT_FALSE(moved.active());
    EXPECT_EQ(box.listenerCount(), 0);
    box.setText("c");
    EXPECT_EQ(seen.size(), 3);
}

TEST(Controls, ListenersMayComeAndGoWhileTheyAreTold) {
    ListBox list("lst");
    std::vector<Control::Subscription> subs;
    QStringList seen;
    // The first listener ends the second one and starts a third during one notification.
    subs.push_back(list.listen([&](ControlEvent, int) {
        seen << "a";
        if (subs.size() == 2) {
            subs[1].reset();
            subs.push_back(list.listen([&](ControlEvent, int) { seen << "c"; }));
        }
    }));
    subs.push_back(list.listen([&](ControlEvent, int) { seen << "b"; }));
    list.addItem("x");
    EXPECT_EQ(seen, QStringList{"a"});
    list.addItem("y");
    EXPECT_EQ(seen, (QStringList{"a", "a", "c"}));
}

TEST(Controls, ManyListenersAreToldAsTheyWereWhenTheNotificationBegan) {
    // However many listen, the first one ends the last one and starts another: the one
    // ended hears nothing more, the one started hears only the next change.
    for (const int listeners : {2, 8, 9, 20}) {
        SCOPED_TRACE(listeners);
        ListBox list("lst");
        std::vector<Control::Subscription> subs;
        std::vector<int> told(size_t(listeners) + 1, 0);
        bool first = true;
        subs.push_back(list.listen([&](ControlEvent, int) {
            ++told[0];
            if (!first) return;
            first = false;
            subs[size_t(listeners) - 1].reset();
            subs.push_back(list.listen([&](ControlEvent, int) { ++told[size_t(listeners)]; }));
        }));
        for (int i = 1; i < listeners; ++i)
            subs.push_back(list.listen([&told, i](ControlEvent, int) { ++told[size_t(i)]; }));
        list.addItem("x");
        list.addItem("y");
        for (int i = 0; i < listeners - 1; ++i) EXPECT_EQ(told[size_t(i)], 2) << i;
        EXPECT_EQ(told[size_t(listeners) - 1], 0);
        EXPECT_EQ(told[size_t(listeners)], 1);
        EXPECT_EQ(list.listenerCount(), listeners);
    }
}

TEST(Controls, AListenerMayDestroyItsControlWhileTheOthersAreTold) {
    for (const int listeners : {1, 3, 10}) {
        SCOPED_TRACE(listeners);
        auto list = std::make_unique<ListBox>("lst");
        std::vector<Control::Subscription> subs;
        int told = 0;
        subs.push_back(list->listen([&](ControlEvent, int) { ++told; list.reset(); }));
        for (int i = 1; i < listeners; ++i) subs.push_back(list->listen([&](ControlEvent, int) { ++told; }));
        list->addItem("x");
        EXPECT_EQ(told, listeners);
        EXPECT_FALSE(list);
        for (const auto& s : subs) EXPECT_FALSE(s.active());
    }
}

TEST(Controls, ASubscriptionThatOutlivesItsControlIsHarmless) {
    Control::Subscription sub;
    {
        Button b("butt");
        sub = b.listen([](ControlEvent, int) {});
        EXPECT_TRUE(sub.active());
    }
    EXPECT_FALSE(sub.active());
    sub.reset();
}

}
