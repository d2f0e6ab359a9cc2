// The window's size rules in twips, without a display.
#include <gtest/gtest.h>

#include "ui/general/general_geometry.h"

namespace {

using uigeneral::JointColumns;

// Designed lefts of the joint table's value columns: 1000 apart, the last one at 7000.
const JointColumns kDesignedJoint{4000, 5000, 6000, 7000};

TEST(GeneralGeometry, JointColumnsEndTwoHundredFromTheRightButNeverLeftOfTheirDesign) {
    struct Case {
        int32_t pageWidth;
        JointColumns lefts;
    };
    // The last column is 900 wide: it ends 200 from the edge once the page is wider than
    // 7000 + 900 + 200 = 8100; up to that, the designed places hold.
    const Case cases[] = {
        {0, kDesignedJoint},                  // a page sized to nothing
        {5000, kDesignedJoint},               // narrower than the table
        {8100, kDesignedJoint},               // exactly the designed width
        {8101, {4001, 5001, 6001, 7001}},     // one twip more moves all four by one
        {12100, {8000, 9000, 10000, 11000}},  // wide: spacing kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uigeneral::JointColumnLefts(c.pageWidth, 900, kDesignedJoint), c.lefts)
            << c.pageWidth;
    }
}

TEST(GeneralGeometry, JointColumnsKeepUnevenDesignedSpacing) {
    const JointColumns designed{3000, 3800, 5000, 5500};
    EXPECT_EQ(uigeneral::JointColumnLefts(10000, 500, designed),
              (JointColumns{6800, 7600, 8800, 9300}));
}

TEST(GeneralGeometry, RightAlignedSingleColumnAndStretchedNames) {
    // The column-end table's one value column, 1000 wide, designed at 4000.
    EXPECT_EQ(uigeneral::RightAlignedLeft(3000, 1000, 4000), 4000);
    EXPECT_EQ(uigeneral::RightAlignedLeft(9000, 1000, 4000), 7800);
    // Extreme sizes do not wrap around.
    EXPECT_EQ(uigeneral::RightAlignedLeft(INT32_MIN, INT32_MAX, 4000), 4000);
    // The name boxes reach 10 into the value column, the heading 30; a value column left of
    // the names gives no negative width.
    EXPECT_EQ(uigeneral::NameBoxWidth(7800, 500), 7310);
    EXPECT_EQ(uigeneral::NameHeadingWidth(7800, 500), 7330);
    EXPECT_EQ(uigeneral::NameBoxWidth(100, 500), 0);
    EXPECT_EQ(uigeneral::NameHeadingWidth(100, 500), 0);
}

TEST(GeneralGeometry, SiteTextsStretchButNeverBelowTwoThousand) {
    struct Case {
        int32_t pageWidth, left, width;
    };
    const Case cases[] = {
        {0, 1500, 2000},    {3699, 1500, 2000},   {3700, 1500, 2000},   {3701, 1500, 2001},
        {3702, 1500, 2002}, {12000, 1500, 10300}, {12000, 20000, 2000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uigeneral::SiteTextWidth(c.pageWidth, c.left), c.width)
            << c.pageWidth << " " << c.left;
}

TEST(GeneralGeometry, DeadLoadStripScrollsByWholeRowsHalvesToEven) {
    struct Case {
        int32_t strip, page, pitch, max;
        bool enabled;
    };
    const Case cases[] = {
        {8000, 9000, 400, 0, false},                               // fits: nothing to scroll
        {8000, 8000, 400, 0, false},                               // fits exactly
        {8100, 8000, 400, 0, false},                               // a quarter row rounds to none
        {8200, 8000, 400, 0, false},                               // half a row: to even 0
        {8201, 8000, 400, 1, true},   {8600, 8000, 400, 2, true},  // one and a half rows: to even 2
        {9000, 8000, 400, 2, true},                                // two and a half rows: to even 2
        {9400, 8000, 400, 4, true},  // three and a half rows: to even 4
        {8000, 0, 400, 20, true},    // a page of no height
        {9000, 8000, 0, 0, false},   // rows that do not advance cannot be scrolled
        {9000, 8000, -400, 0, false},
    };
    for (const auto& c : cases) {
        const auto s = uigeneral::DeadLoadScrollRange(c.strip, c.page, c.pitch);
        EXPECT_EQ(s.max, c.max) << c.strip << " " << c.page << " " << c.pitch;
        EXPECT_EQ(s.enabled, c.enabled) << c.strip << " " << c.page << " " << c.pitch;
    }
    EXPECT_EQ(uigeneral::StripTop(0, 400), 0);
    EXPECT_EQ(uigeneral::StripTop(3, 400), -1200);
}

TEST(GeneralGeometry, RowLabelsAreTheBoxLessEightInWholeTwips) {
    EXPECT_EQ(uigeneral::RowLabelHeight(315.0), 307);
    EXPECT_EQ(uigeneral::RowLabelHeight(314.5), 306);  // halves to even before the 8 go
    EXPECT_EQ(uigeneral::RowLabelHeight(315.5), 308);
    EXPECT_EQ(uigeneral::RowLabelHeight(5.0), 0);
}

TEST(GeneralGeometry, MarginIsTheHeadingInWholeTwipsWithinSixteenBits) {
    EXPECT_EQ(uigeneral::PageMargin(240.0), 240);
    EXPECT_EQ(uigeneral::PageMargin(240.5), 240);  // halves to even
    EXPECT_EQ(uigeneral::PageMargin(241.5), 242);
    EXPECT_EQ(uigeneral::PageMargin(0.0), 0);
    EXPECT_EQ(uigeneral::PageMargin(1e9), 32767);
}

TEST(GeneralGeometry, MaterialsTextFillsThePageLessFourMargins) {
    using uigeneral::BoxPlace;
    struct Case {
        int32_t width, height;
        int16_t margin;
        BoxPlace place;
    };
    const Case cases[] = {
        {9000, 6000, 240, {480, 600, 8040, 5040}},
        {9000, 6000, 241, {482, 602, 8036, 5036}},  // 602.5 to even
        {9000, 6000, 243, {486, 608, 8028, 5028}},  // 607.5 to even
        {960, 960, 240, {480, 600, 0, 0}},          // exactly no room
        {100, 50, 240, {480, 600, 0, 0}},           // a page smaller than the margins
        {0, 0, 0, {0, 0, 0, 0}},                    // sized to nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(uigeneral::MaterialsTextPlace(c.width, c.height, c.margin), c.place)
            << c.width << " x " << c.height << " m " << c.margin;
}

TEST(GeneralGeometry, NoteBoxesKeepTheirCornerAndReachToTheMargin) {
    using uigeneral::BoxPlace;
    EXPECT_EQ(uigeneral::NoteBoxPlace(9000, 6000, 4000, 2500, 240),
              (BoxPlace{4000, 2500, 4760, 3260}));
    EXPECT_EQ(uigeneral::NoteBoxPlace(4240, 2740, 4000, 2500, 240), (BoxPlace{4000, 2500, 0, 0}));
    EXPECT_EQ(uigeneral::NoteBoxPlace(3000, 1000, 4000, 2500, 240), (BoxPlace{4000, 2500, 0, 0}));
    EXPECT_EQ(uigeneral::NoteBoxPlace(4241, 2741, 4000, 2500, 240), (BoxPlace{4000, 2500, 1, 1}));
}

TEST(GeneralGeometry, BuildUpCombosChangeOnlyWithRoomLeft) {
    using uigeneral::BuildUpWidths;
    // Left 1500, margin 240, bar 255.
    EXPECT_EQ(uigeneral::BuildUpComboWidths(9000, 1500, 240, 255),
              (BuildUpWidths{true, 7005, 7260}));
    // Room, but less than the bar: the dead-load rows get 0, the penthouse row the room.
    EXPECT_EQ(uigeneral::BuildUpComboWidths(1840, 1500, 240, 255), (BuildUpWidths{true, 0, 100}));
    EXPECT_EQ(uigeneral::BuildUpComboWidths(1741, 1500, 240, 255), (BuildUpWidths{true, 0, 1}));
    // No room: nothing changes.
    EXPECT_EQ(uigeneral::BuildUpComboWidths(1740, 1500, 240, 255), (BuildUpWidths{}));
    EXPECT_EQ(uigeneral::BuildUpComboWidths(0, 1500, 240, 255), (BuildUpWidths{}));
}

TEST(GeneralGeometry, GridPictureReachesTheMarginOnlyWithHeightLeft) {
    EXPECT_EQ(uigeneral::GridPictureHeight(6000, 800, 240), 4960);
    EXPECT_EQ(uigeneral::GridPictureHeight(1041, 800, 240), 1);
    EXPECT_EQ(uigeneral::GridPictureHeight(1040, 800, 240), std::nullopt);
    EXPECT_EQ(uigeneral::GridPictureHeight(0, 800, 240), std::nullopt);
}

}  // namespace
