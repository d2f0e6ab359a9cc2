#include <gtest/gtest.h>

#include "ui/results/out_text.h"

namespace ui::results {
namespace {

TEST(NextErrorLineIndex, FirstFromTheTopOrLastFromTheBottomThenNeighbours) {
    const std::vector<int32_t> lines{5, 20, 40};
    struct Case {
        int32_t current;
        bool backward;
        int32_t top, bottom;
        int32_t want;
    } const cases[] = {
        {-1, false, 1, 30, 0},                          // first at or below the top
        {-1, false, 20, 50, 1},                         // a line exactly at the top counts
        {-1, false, 41, 60, -1},                        // none below the top
        {-1, true, 1, 30, 1},                           // last at or above the bottom
        {-1, true, 1, 40, 2},                           // a line exactly at the bottom counts
        {-1, true, 1, 4, -1},                           // none above the bottom
        {0, false, 1, 30, 1},                           // marked: the next one, whatever is in view
        {2, false, 1, 30, -1},                          // past the last
        {1, true, 100, 200, 0},  {0, true, 1, 30, -1},  // before the first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextErrorLineIndex(lines, c.current, c.backward, c.top, c.bottom), c.want)
            << "current " << c.current << " backward " << c.backward << " top " << c.top;
    }
    EXPECT_EQ(NextErrorLineIndex({}, -1, false, 1, 30), -1);
    EXPECT_EQ(NextErrorLineIndex({}, -1, true, 1, 30), -1);
}

TEST(ViewerScrollOfKey, ScrollKeysAndOthers) {
    ASSERT_TRUE(ViewerScrollOfKey(keys::kPageDown));
    EXPECT_EQ(ViewerScrollOfKey(keys::kPageDown)->vertical, 2);
    EXPECT_EQ(ViewerScrollOfKey(keys::kUp)->vertical, -1);
    EXPECT_EQ(ViewerScrollOfKey(keys::kRight)->horizontal, 1);
    EXPECT_EQ(ViewerScrollOfKey(keys::kHome)->end, -1);
    EXPECT_EQ(ViewerScrollOfKey(keys::kEnd)->end, 1);
    EXPECT_FALSE(ViewerScrollOfKey(keys::kEscape));
    EXPECT_FALSE(ViewerScrollOfKey(keys::kF3));
}

}  // namespace
}  // namespace ui::results
