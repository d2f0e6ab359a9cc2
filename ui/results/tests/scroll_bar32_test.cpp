#include <gtest/gtest.h>

#include <vector>

#include "ui/results/scroll_bar32.h"

namespace {

using ui::results::UserControl1;

// A control over 1..1001 that counts its Change events and remembers where the window's
// inner bar was put.
struct Bar {
    UserControl1 c;
    int changes = 0;
    std::vector<int16_t> moves;
    Bar(int32_t min = 1, int32_t max = 1001) {
        c.SetMin(min);
        c.SetMax(max);
        c.Change = [this] { ++changes; };
        c.MoveInner = [this](int16_t a) { moves.push_back(a); };
    }
};

TEST(ScrollBar32, ThumbPlacesAndDragValues) {
    struct Case {
        const char* what;
        int32_t value, min, max;
        int16_t thumb;
    };
    const Case cases[] = {
        {"500 of 1..1001", 500, 1, 1001, 15060},
        {"the top", 1, 1, 1001, 30},
        {"Max itself lies past the inner end", 1001, 1, 1001, 29998},
        {"value 0 keeps two steps from the end", 0, 1, 1001, 2},
        {"a range of 3", 2, 1, 4, 2},
        {"a range of 4 (divisor zero)", 3, 1, 5, 2},
        {"a range of 4, value 0", 0, 1, 5, 2},
        {"a range of 5", 1, 1, 6, 29998},
        {"a value far out of range", 2000000000, 1, 1001, 29998},
        {"a negative value", -50, 1, 1001, 2},
    };
    for (const Case& k : cases)
        EXPECT_EQ(UserControl1::ThumbFor(k.value, k.min, k.max), k.thumb) << k.what;

    struct Drag {
        int16_t thumb;
        int32_t min, max, value;
    };
    const Drag drags[] = {
        {15000, 1, 1001, 500},   // 500.07
        {30000, 1, 1001, 1000},  // one less than Max
        {0, 1, 1001, 0},         // below Min; the control raises it
        {14998, 0, 2, 1},       {29996, -5, 5, 10},
    };
    for (const Drag& d : drags)
        EXPECT_EQ(UserControl1::ValueForThumb(d.thumb, d.min, d.max), d.value) << d.thumb;
}

TEST(ScrollBar32, SettingTheValueSynchronisesAndRaisesChangeEvenWhenUnchanged) {
    Bar b;
    EXPECT_EQ(b.c.InnerValue(), 0);  // not synchronised at creation
    b.c.SetValue(500);
    EXPECT_EQ(b.c.InnerValue(), 15060);
    EXPECT_EQ(b.moves, std::vector<int16_t>{15060});
    EXPECT_EQ(b.changes, 1);
    b.c.SetValue(500);
    EXPECT_EQ(b.changes, 2);
    EXPECT_EQ(b.moves.size(), 1u);  // the thumb stays where it is
    // Outside the range the value is kept as given.
    b.c.SetValue(5000);
    EXPECT_EQ(b.c.Value(), 5000);
    EXPECT_EQ(b.c.InnerValue(), 29998);
}

TEST(ScrollBar32, PropertySettersStoreWithoutMovingOrRaising) {
    Bar b;
    b.c.SetValue(900);
    const int16_t thumb = b.c.InnerValue();
    b.c.SetMax(100);  // below the value
    b.c.SetLargeChange(-3);
    b.c.SetSmallChange(0);
    b.c.SetMin(5000);
    EXPECT_EQ(b.c.Value(), 900);
    EXPECT_EQ(b.c.InnerValue(), thumb);
    EXPECT_EQ(b.changes, 1);
    EXPECT_EQ(b.c.Max(), 100);
    EXPECT_EQ(b.c.LargeChange(), -3);
}

TEST(ScrollBar32, InnerMovesBecomeStepsOrADrag) {
    struct Case {
        const char* what;
        int32_t start;
        int delta;  // from the synchronised thumb; 0: a drag to `to`
        int16_t to;
        int32_t value;
    };
    const Case cases[] = {
        {"arrow down", 500, +1, 0, 501},
        {"arrow up", 500, -1, 0, 499},
        {"page down", 500, +2, 0, 510},
        {"page up", 500, -2, 0, 490},
        {"a drag released at 15000", 700, 0, 15000, 500},
        {"a drag to the bottom end stops one short of Max", 500, 0, 30000, 1000},
        {"a drag to the top end is raised to Min", 500, 0, 0, 1},
        {"page down past Max stops at Max", 998, +2, 0, 1001},
        {"arrow up at Min stays at Min", 1, -1, 0, 1},
    };
    for (const Case& k : cases) {
        Bar b;
        b.c.SetLargeChange(10);
        b.c.SetValue(k.start);
        const int16_t n = k.delta != 0 ? static_cast<int16_t>(b.c.InnerValue() + k.delta) : k.to;
        const int before = b.changes;
        b.c.InnerChanged(n);
        EXPECT_EQ(b.c.Value(), k.value) << k.what;
        EXPECT_EQ(b.changes, before + 1) << k.what;
        EXPECT_EQ(b.c.InnerValue(), UserControl1::ThumbFor(k.value, 1, 1001)) << k.what;
    }
}

TEST(ScrollBar32, AtTheTopEndAnArrowStillMovesByOneAndTheThumbReturns) {
    Bar b;
    b.c.SetSmallChange(3);
    b.c.SetValue(2);  // thumb at 60
    b.c.SetValue(1);  // thumb at 30
    b.c.SetValue(0);  // thumb at 2
    ASSERT_EQ(b.c.InnerValue(), 2);
    b.c.InnerChanged(1);        // the arrow up
    EXPECT_EQ(b.c.Value(), 1);  // 0 − 3 raised to Min
    EXPECT_EQ(b.c.InnerValue(), 30);
    // A drag that ends one or two away from the last place counts as a step.
    b.c.InnerChanged(32);
    EXPECT_EQ(b.c.Value(), 2);  // LargeChange 1
    b.c.InnerChanged(static_cast<int16_t>(b.c.InnerValue() + 1));
    EXPECT_EQ(b.c.Value(), 5);
}

TEST(ScrollBar32, TheWindowsOwnReportOfASynchronisationIsNotAStep) {
    // The window reports the move the control made itself while it places the thumb.
    UserControl1 c;
    c.SetMax(1001);
    int changes = 0;
    c.Change = [&] { ++changes; };
    c.MoveInner = [&](int16_t a) { c.InnerChanged(a); };
    c.SetValue(500);
    EXPECT_EQ(c.Value(), 500);
    EXPECT_EQ(changes, 1);
    c.InnerChanged(static_cast<int16_t>(c.InnerValue() + 1));
    EXPECT_EQ(c.Value(), 501);
    EXPECT_EQ(changes, 2);
}

}  // namespace
