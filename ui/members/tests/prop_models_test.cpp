// The column, bearing-wall and floor dialogs without a display: filling from a selection,
// the mixed look, what "了解" writes, copy and paste.
#include <gtest/gtest.h>

#include <optional>

#include "core/plan.h"
#include "ui/members/prop_bearing_wall.h"
#include "ui/members/prop_column.h"
#include "ui/members/prop_floor.h"
#include "ui/members/tests/prop_fixture.h"

namespace {

using namespace ui::members;
using proptest::PropModelTest;

using ColumnProps = PropModelTest;

TEST_F(ColumnProps, TenonTextsAsOkStoresThem) {
    // Numbers are stored in tenths, so 3.5 gives 35 and 999.9 gives 9999. The letter in either
    // case and a negative number share the marker -10, and an empty text gives 0.
    const struct {
        const char* text;
        int16_t stored;
    } cases[] = {{"a", -10}, {"A", -10},     {"-3", -10},    {"3.5", 35},
                 {"", 0},    {"A\r\n", -10}, {"999.9", 9999}};
    for (const auto& c : cases) EXPECT_EQ(TenonFromText(c.text), c.stored) << c.text;
    // What a tenon field cannot hold is refused by the dialog before OK writes it; a line break
    // is no part of "A" nor of a number.
    ColumnPropModel m(Select(2, {}));
    // The field check is stricter than the conversion: "A\r\n" converts to -10 above but is
    // refused here. 2000 would be 20000 tenths, beyond the 9999 that 999.9 reaches.
    for (const char* refused : {"abc", "2000", "A\r\n", "1\n2"}) {
        m.Field(column_field::kTenonWidth).Text = refused;
        EXPECT_TRUE(m.FieldRefused(column_field::kTenonWidth)) << refused;
    }
}

TEST_F(ColumnProps, OkWritesOnlyEditedFieldsToEverySelectedColumn) {
    AddColumn(2, 1, 1, 120);
    // This column starts with a splice side but no splice kind, a pair that OK does not keep.
    AddColumn(2, 2, 1, 105).JointSide = 1;
    core::ColumnRecord& other = AddColumn(2, 3, 1, 150);
    ColumnPropModel m(Select(2, {0, 1}));
    m.Activate();
    // Sizes 120 and 105 disagree, so the field shows an empty text instead of either value. One
    // mixed field is enough to block copying, since a copy needs a single value for it.
    EXPECT_TRUE(m.Field(column_field::kSize).Mixed);
    EXPECT_EQ(m.Field(column_field::kSize).Text, "");
    EXPECT_FALSE(m.CopyEnabled);
    EXPECT_EQ(m.InfoLine0, core::plan().StoreyNames[2] + "    2本の柱を選択");
    // A buckling length in metres, the splice side without a splice kind.
    const struct {
        int code;
        const char* text;
    } typed[] = {{column_field::kBuckling, "2.73"},
                 {column_field::kLoadName, "雪"},
                 {column_field::kBetaX, "1.5"}};
    // Setting Text or Index only changes what the control holds; Edit(code) then tells the model
    // that the field was changed, so each pair has to stay in this order.
    for (const auto& t : typed) {
        m.Field(t.code).Text = t.text;
        m.Edit(t.code);
    }
    m.Field(column_field::kJointSide).Index = 1;
    m.Edit(column_field::kJointSide);
    EXPECT_FALSE(m.CopyEnabled);  // the size is still mixed
    ASSERT_TRUE(m.Ok());
    // The size was mixed and never edited, so each column keeps its own.
    const auto& t = core::plan().ColumnTable[2];
    EXPECT_EQ(t[0].Size, 120);
    EXPECT_EQ(t[1].Size, 105);
    for (int i : {0, 1}) {
        // Metres become whole millimetres, 2.73 to 2730, and the beta factor is held in
        // hundredths, 1.5 to 150.
        EXPECT_EQ(t[i].BucklingLength, 2730);
        EXPECT_EQ(t[i].BetaX, 150);
        EXPECT_EQ(t[i].LoadName, "") << "no load, no name";
        EXPECT_EQ(t[i].JointSide, 0) << "a side without a splice kind";
        EXPECT_EQ(t[i].JointKind, 0);
    }
    // The third column is on the same level but not in the selection {0, 1}, so it keeps the zero
    // it was created with.
    EXPECT_EQ(other.BucklingLength, 0);
    EXPECT_EQ(core::app().DataModified, -1);
}

// Typing into a mixed field gives the whole selection one value, which ends the mixed state and
// makes copying possible before OK is pressed. The typed 12 is stored as 120 tenths in both
// columns.
TEST_F(ColumnProps, TypedSizeMakesTheFieldKnownAndClamps) {
    AddColumn(2, 1, 1, 120);
    AddColumn(2, 2, 1, 105);
    ColumnPropModel m(Select(2, {0, 1}));
    m.Activate();
    m.Field(column_field::kSize).Text = "12";
    m.Edit(column_field::kSize);
    EXPECT_TRUE(m.CopyEnabled);
    EXPECT_FALSE(m.Field(column_field::kSize).Mixed);
    // 12 m would be 12000 mm. Unlike a size that is too large, a buckling length is held at 9999
    // and OK still succeeds.
    m.Field(column_field::kBuckling).Text = "12";
    m.Edit(column_field::kBuckling);
    ASSERT_TRUE(m.Ok());
    for (int i : {0, 1}) {
        EXPECT_EQ(core::plan().ColumnTable[2][i].Size, 120);
        EXPECT_EQ(core::plan().ColumnTable[2][i].BucklingLength, 9999);
    }
}

// A size is refused as the toolbar refuses it: no size (0, negative, below a millimetre), beyond
// the item, or no number; the columns keep theirs.
TEST_F(ColumnProps, ASizeThatIsNoSizeIsRefusedAndTheColumnsKeepTheirs) {
    // Sizes are in tenths of a millimetre and must lie in 1 to 9999 after conversion: 0.1 gives 1
    // and 999.9 gives 9999, while 0.04 comes to less than one tenth and 1000 would be 10000.
    const struct {
        const char* text;
        int16_t stored;  // 0: refused
    } cases[] = {{"-10.5", 0}, {"0", 0},      {"0.04", 0}, {"", 0},        {"1000", 0},
                 {"x", 0},     {"10.5", 105}, {"0.1", 1},  {"999.9", 9999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Setting the count back to 0 lets AddColumn reuse entry 0, so each case starts with a
        // single column of size 120.
        core::plan().ColumnCount[2] = 0;
        AddColumn(2, 1, 1, 120);
        ColumnPropModel m(Select(2, {0}));
        m.Activate();
        m.Field(column_field::kSize).Text = c.text;
        m.Edit(column_field::kSize);
        EXPECT_EQ(m.Accept(), c.stored != 0);
        // RefusedField names the field that stopped Accept, and is -1 when nothing was refused.
        EXPECT_EQ(m.RefusedField, c.stored != 0 ? -1 : column_field::kSize);
        EXPECT_EQ(core::plan().ColumnTable[2][0].Size, c.stored != 0 ? c.stored : 120);
    }
}

TEST_F(ColumnProps, NameOfAColumnWithLoadsAndTheNameRules) {
    // Both columns carry an added load, one in AddLoadG and the other in AddLoadP. Without a load
    // the name would be cleared on OK, as the earlier test with the typed name shows.
    AddColumn(2, 1, 1, 120).AddLoadG = 1000;
    core::ColumnRecord& named = AddColumn(2, 2, 1, 120);
    named.AddLoadP = 500;
    named.LoadName = "設備";
    ColumnPropModel m(Select(2, {0, 1}));
    m.Activate();
    // The first column has no name: the field takes the second's and stays known.
    EXPECT_EQ(m.Field(column_field::kLoadName).Text, "設備");
    EXPECT_TRUE(m.Known(column_field::kLoadName));
    // No field is edited here, yet OK fills in the missing name, because the shown name is known
    // and the first column has a load.
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(core::plan().ColumnTable[2][0].LoadName, "設備")
        << "an empty name takes the shown one";
}

// On the lowest storey the through flag has no meaning, so the field is disabled and shows 0 even
// though both records hold 1. The stale flag is removed only when OK is pressed.
TEST_F(ColumnProps, LowestStoreyThroughFlag) {
    AddColumn(1, 1, 1, 120).Through = 1;
    AddColumn(1, 2, 1, 120).Through = 1;
    {
        // This model goes out of scope without Ok, which is how a cancelled dialog behaves; the
        // flags and DataModified must come through unchanged.
        ColumnPropModel m(Select(1, {0, 1}));
        m.Activate();
        EXPECT_FALSE(m.Field(column_field::kThrough).Enabled);
        EXPECT_EQ(m.Field(column_field::kThrough).Index, 0);
        // Cancel: nothing written, nothing invalidated.
    }
    EXPECT_EQ(core::plan().ColumnTable[1][0].Through, 1);
    EXPECT_EQ(core::app().DataModified, 0);
    ColumnPropModel m(Select(1, {0, 1}));
    m.Activate();
    // Nothing was edited, but OK still writes 0 over the stored 1 in both columns.
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(core::plan().ColumnTable[1][0].Through, 0);
    EXPECT_EQ(core::plan().ColumnTable[1][1].Through, 0);
}

TEST_F(ColumnProps, ThroughColumnDisablesSillTenonAndBearing) {
    AddColumn(2, 1, 1, 120);
    ColumnPropModel m(Select(2, {0}));
    m.Activate();
    EXPECT_TRUE(m.Field(column_field::kSillGrade).Enabled);
    // Edit on the through field recomputes which other fields are enabled, so the change shows at
    // once, without OK. Going back to index 0 enables the sill grade again.
    m.Field(column_field::kThrough).Index = 1;
    m.Edit(column_field::kThrough);
    for (int code : {column_field::kSillGrade, column_field::kTenonWidth, column_field::kTenonDepth,
                     column_field::kBearingKind, column_field::kBearingArea})
        EXPECT_FALSE(m.Field(code).Enabled) << code;
    m.Field(column_field::kThrough).Index = 0;
    m.Edit(column_field::kThrough);
    EXPECT_TRUE(m.Field(column_field::kSillGrade).Enabled);
}

TEST_F(ColumnProps, CopyClampsAndPasteMarksWhatChanged) {
    AddColumn(2, 1, 1, 120);
    AddColumn(2, 2, 1, 105).ExternalCorner = 1;
    {
        // The inner scope ends without OK, so the plan keeps its size of 120 and only the global
        // clipboard carries the value on to the next model.
        ColumnPropModel m(Select(2, {0}));
        m.Activate();
        EXPECT_TRUE(m.CopyEnabled);
        EXPECT_FALSE(m.PasteEnabled);
        // 4000 would be 40000 tenths, which does not even fit an int16_t. Copy holds it at 9999
        // where OK would refuse it.
        m.Field(column_field::kSize).Text = "4000";
        m.Edit(column_field::kSize);
        m.Copy();
        EXPECT_TRUE(m.PasteEnabled);
    }
    EXPECT_EQ(propClipboard().Column.Size, 9999);
    EXPECT_EQ(propClipboard().Kind, clipboard_kind::kColumn);
    ColumnPropModel m(Select(2, {1}));
    m.Activate();
    EXPECT_TRUE(m.PasteEnabled);
    m.Paste();
    // Paste compares the clipboard with what the dialog shows and marks the differences as edited:
    // size 105 against 9999 is marked, grade 3 against 3 is not. The corner flag stays unmarked
    // although the two columns differ in it, so OK leaves ExternalCorner at 1.
    EXPECT_TRUE(m.Edited(column_field::kSize));
    EXPECT_FALSE(m.Edited(column_field::kCorner));
    EXPECT_FALSE(m.Edited(column_field::kGrade)) << "the same grade is no change";
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(core::plan().ColumnTable[2][1].Size, 9999);
    EXPECT_EQ(core::plan().ColumnTable[2][1].ExternalCorner, 1);
    // A copy in another dialog disables the paste here.
    propClipboard().Kind = clipboard_kind::kBeam;
    // The column data is still in the clipboard, but its Kind now names another dialog, and Kind
    // is what decides whether pasting is offered.
    ColumnPropModel later(Select(2, {1}));
    later.Activate();
    EXPECT_FALSE(later.PasteEnabled);
}

using WallProps = PropModelTest;

TEST_F(WallProps, BraceArrangementAndKindKeepWhatWasNotEdited) {
    // BracingCode holds the brace kind in the low byte for N, in the high byte for Z and in both
    // for X. Kind 3 is therefore 3 as N, 3 * 256 = 768 as Z and 768 + 3 = 771 as X. Arrangement
    // index 0 is Z, 1 is N and 2 is X.
    const struct {
        int16_t code;
        int arrangement;  // edited arrangement, -1 not
        int kind;         // edited kind, -1 not
        int16_t stored;
    } cases[] = {
        {3, 2, -1, 771},    // X on an N brace of kind 3
        {3, 0, -1, 768},    // Z
        {512, -1, 2, 512},  // kind B on a Z brace
        {3, -1, 2, 2},      // kind B on an N brace
        {771, 1, 0, 0},     // N without a brace
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        core::plan().BearingWallCount[0] = 0;
        AddWall(1, 1, 1, 1, 2).BracingCode = c.code;
        BearingWallPropModel m(Select(1, {0}));
        m.Activate();
        // With -1 the control is left alone, and OK has to take that half of the code from the
        // wall itself: editing only the kind of code 3 to 2 gives 2, still an N brace.
        if (c.arrangement >= 0) {
            m.Field(wall_field::kArrangement).Index = c.arrangement;
            m.Edit(wall_field::kArrangement);
        }
        if (c.kind >= 0) {
            m.Field(wall_field::kBraceKind).Index = c.kind;
            m.Edit(wall_field::kBraceKind);
        }
        ASSERT_TRUE(m.Ok());
        EXPECT_EQ(core::plan().BearingWallTable[1][0].BracingCode, c.stored);
    }
}

TEST_F(WallProps, SheathingRoundsToEvenTenthsAndRefusesWhatLiesOutside) {
    // Halfway values go to the even tenth: 2.25 is 22.5 tenths and becomes 22, 2.75 is 27.5 tenths
    // and becomes 28. Both ends, 0 and 30, are accepted.
    const struct {
        const char* text;
        float stored;
    } cases[] = {{"2.25", 2.2f}, {"2.75", 2.8f}, {"30", 30}, {"0", 0}};
    // A text that is no number, a multiplier beyond 0..30 and a text longer than the box takes
    // are refused before anything is written: never taken to the nearer end.
    for (const char* refused : {"x", "35", "31", "30.06", "-1", "-0.01", "12345678901"}) {
        core::plan().BearingWallCount[0] = 0;
        // 2.5 lies between the ends, so a value wrongly held at 0 or 30 would show up in the last
        // check of the loop.
        AddWall(1, 1, 1, 1, 2).SheathingMultiplier = 2.5f;
        BearingWallPropModel m(Select(1, {0}));
        m.Activate();
        m.Field(wall_field::kSheathing).Text = refused;
        m.Edit(wall_field::kSheathing);
        EXPECT_FALSE(m.Accept()) << refused;
        EXPECT_EQ(m.RefusedField, wall_field::kSheathing) << refused;
        EXPECT_FLOAT_EQ(core::plan().BearingWallTable[1][0].SheathingMultiplier, 2.5f) << refused;
    }
    for (const auto& c : cases) {
        core::plan().BearingWallCount[0] = 0;
        // AddWall leaves the multiplier at 1, which none of the accepted texts gives, so the check
        // below proves that OK wrote the field.
        AddWall(1, 1, 1, 1, 2);
        BearingWallPropModel m(Select(1, {0}));
        m.Activate();
        m.Field(wall_field::kSheathing).Text = c.text;
        m.Edit(wall_field::kSheathing);
        ASSERT_TRUE(m.Accept());
        EXPECT_FLOAT_EQ(core::plan().BearingWallTable[1][0].SheathingMultiplier, c.stored)
            << c.text;
    }
}

// The stiffness factor and the height take what the file's reader takes: 0 (automatic) and up
// to 9999 (whole) and 50 m. What lies outside is refused, saying so, and the wall keeps its own.
TEST_F(WallProps, StiffnessAndHeightOutsideTheirRangesAreRefusedSayingWhatTheyTake) {
    // Each range is tried at both ends and just beyond: 9999 against 10000 for the stiffness, 50
    // against 50.001 for the height. 120.5 lies within the range but is refused because the
    // stiffness must be whole.
    const struct {
        int code;
        const char* text;
        bool refused;
    } cases[] = {
        {wall_field::kStiffness, "-1", true},    {wall_field::kStiffness, "10000", true},
        {wall_field::kStiffness, "120.5", true}, {wall_field::kStiffness, "0", false},
        {wall_field::kStiffness, "120", false},  {wall_field::kStiffness, "9999", false},
        {wall_field::kHeight, "40000", true},    {wall_field::kHeight, "-2.8", true},
        {wall_field::kHeight, "50.001", true},   {wall_field::kHeight, "0", false},
        {wall_field::kHeight, "2.85", false},    {wall_field::kHeight, "50", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        core::plan().BearingWallCount[0] = 0;
        core::BearingWallRecord& w = AddWall(1, 1, 1, 1, 2);
        // Both starting values are valid and differ from the typed texts, so a refused case that
        // wrote anything would be seen.
        w.StiffnessFactor = 150;
        w.WallHeight = 2.7f;
        BearingWallPropModel m(Select(1, {0}));
        m.Activate();
        m.Field(c.code).Text = c.text;
        m.Edit(c.code);
        EXPECT_EQ(m.Accept(), !c.refused);
        const core::BearingWallRecord& now = core::plan().BearingWallTable[1][0];
        if (!c.refused) {
            EXPECT_TRUE(m.Messages.empty());
            continue;
        }
        // A refusal leaves exactly one message, made of a common first line and then the label and
        // range of the field concerned; neither the stiffness nor the height of the wall changes.
        EXPECT_EQ(m.RefusedField, c.code);
        EXPECT_EQ(now.StiffnessFactor, 150);
        EXPECT_FLOAT_EQ(now.WallHeight, 2.7f);
        EXPECT_EQ(m.Messages, std::vector<std::string>{
                                  c.code == wall_field::kStiffness
                                      ? "入力値が不正です。\n壁の剛性 Ｐ× (0:Auto)：0 から 9999 "
                                        "までの整数"
                                      : "入力値が不正です。\n横架材天端間高さ(m) (0:Auto)：0 から "
                                        "50 までの数、10 文字まで"});
    }
}

TEST_F(WallProps, DiagonalWallsRefuseBracesOncePerWall) {
    AddWall(1, 1, 1, 2, 2);
    AddWall(1, 2, 1, 3, 2);
    AddWall(1, 1, 1, 1, 3).StiffnessFactor = 120;
    BearingWallPropModel m(Select(1, {0, 1, 2}));
    m.Activate();
    EXPECT_TRUE(m.Field(wall_field::kStiffness).Mixed);
    EXPECT_FALSE(m.CopyEnabled);
    // Only the kind and the height are edited. The stiffness is mixed, 0, 0 and 120, and each wall
    // must keep its own.
    m.Field(wall_field::kBraceKind).Index = 3;
    m.Edit(wall_field::kBraceKind);
    m.Field(wall_field::kHeight).Text = "2.8";
    m.Edit(wall_field::kHeight);
    ASSERT_TRUE(m.Ok());
    const std::string refusal = "スジカイの有る斜めの壁は使用出来ません。\r\n無視されました。";
    // One box appears for each diagonal wall, so two here, and OK still reports success.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{refusal, refusal}));
    const auto& t = core::plan().BearingWallTable[1];
    EXPECT_EQ(t[0].BracingCode, 0);
    EXPECT_FLOAT_EQ(t[0].WallHeight, 2.8f) << "the other fields are written";
    // The wall had no brace and so no arrangement to keep; a kind chosen alone is stored in the
    // high byte, as a Z brace.
    EXPECT_EQ(t[2].BracingCode, 3 * 256);
    EXPECT_EQ(t[2].StiffnessFactor, 120) << "not edited";
    EXPECT_EQ(t[0].StiffnessFactor, 0);
}

TEST_F(WallProps, WallsOfTheOtherSystemAreCountedAndLeftAlone) {
    AddWall(1, 1, 1, 1, 2);
    // The plan's own BearingWallSystem is left as reset, so a wall with BracingSystem 1 belongs to
    // the other system. It counts in the total of three but OK passes over it.
    AddWall(1, 2, 1, 2, 2).BracingSystem = 1;
    AddWall(1, 3, 1, 3, 2);
    BearingWallPropModel m(Select(1, {0, 1, 2}));
    m.Activate();
    EXPECT_EQ(m.InfoLine1, "3枚の壁を選択(1枚は壁種別が異り編集不可)");
    m.Field(wall_field::kShinkabe).Index = 1;
    m.Edit(wall_field::kShinkabe);
    ASSERT_TRUE(m.Ok());
    const auto& t = core::plan().BearingWallTable[1];
    // Index 1 of the list is stored as -1, not as 1.
    EXPECT_EQ(t[0].ShinkabeFlag, -1);
    EXPECT_EQ(t[1].ShinkabeFlag, 0);
    EXPECT_EQ(t[2].ShinkabeFlag, -1);

    // With no editable wall left in the selection the dialog hides its fields and the copy and
    // paste buttons, but still states the count.
    BearingWallPropModel only(Select(1, {1}));
    only.Activate();
    EXPECT_EQ(only.InfoLine1, "1枚の壁を選択(1枚は壁種別が異り編集不可)");
    EXPECT_FALSE(only.Field(wall_field::kSheathing).Visible);
    EXPECT_FALSE(only.CopyPasteVisible);
}

TEST_F(WallProps, OneWallShowsItsLineAndMultipliersOfTheProprietarySystem) {
    // The plan and the wall must name the same system, otherwise the wall would be counted as not
    // editable, as in the test above.
    core::plan().BearingWallSystem = 1;
    core::BearingWallRecord& w = AddWall(1, 2, 1, 2, 3);
    w.BracingSystem = 1;
    BearingWallPropModel m(Select(1, {0}));
    m.Activate();
    EXPECT_EQ(m.InfoLine1, GridName(0, 2) + "通り  " + GridName(1, 1) + " - " + GridName(1, 3));
    m.Field(wall_field::kHigh).Text = "4.5";
    m.Edit(wall_field::kHigh);
    // Multipliers are stored in tenths, so 4.5 gives 45. 99 would be 990 and is held at 300, that
    // is 30.0, where the sheathing multiplier would be refused.
    m.Field(wall_field::kLow).Text = "99";
    m.Edit(wall_field::kLow);
    ASSERT_TRUE(m.Ok());
    // The reference w points at the table entry itself, so it shows what OK has written.
    EXPECT_EQ(w.ProprietaryHighMultiplier, 45);
    EXPECT_EQ(w.ProprietaryLowMultiplier, 300);
}

using FloorProps = PropModelTest;

// Fills one floor cell directly. The code is a kind base plus a small direction offset, and the
// strength is in newtons per metre, while the dialog shows kilonewtons.
void SetCell(int16_t level, int i, int j, int code, float shear) {
    core::JoistPanelCell& c = core::plan().JoistPanelGrid(level, i, j);
    c.FloorCode = static_cast<int16_t>(code);
    c.ShearStrength = shear;
}

TEST_F(FloorProps, ShearTextsAsOkStoresThem) {
    // A negative strength means "from the floor kind" (-1), as in the plan window's box; a text
    // that is no number, or a strength above 30 kN/m, stores nothing (never held at 30).
    const struct {
        const char* text;
        std::optional<int16_t> stored;
    } cases[] = {{"12.5", 12500},
                 {"30", 30000},
                 {"50", std::nullopt},
                 {"30.01", std::nullopt},
                 {" a ", -1},
                 {"A", -1},
                 {"-40", -1},
                 {"-2", -1},
                 {"-0.0004", -1},
                 {"", 0},
                 {"Auto", std::nullopt},
                 {"6OO", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(FloorShearFromText(c.text), c.stored) << c.text;
}

TEST_F(FloorProps, KindsOfferedPerLevel) {
    auto& p = core::plan();
    // The columns b to e stand for entries 1 to 4 of the offered kinds, and shear tells whether
    // the strength field applies. Level 1 appears twice because its answer depends on the lowest
    // storey.
    const struct {
        int16_t level;
        int16_t lowest;
        int16_t penthouse;
        bool b, c, d, e, shear;
    } cases[] = {
        {0, 1, 0, true, false, false, false, false},   // on the foundation
        {1, 1, 0, true, true, false, true, true},      // a storey below the top
        {2, 1, 0, false, true, false, true, true},     // the roof of the top storey
        {5, 1, 0, false, true, true, false, false},    // roof framing
        {1, 2, 0, true, false, false, false, false},   // on a concrete ground storey
        {3, 1, -1, false, true, false, false, false},  // the penthouse roof
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The penthouse and structure kind are set before SetStoreyNames, and the assertion then
        // confirms that LowestStorey has followed: structure kind 2 gives a lowest storey of 2.
        p.PenthouseOn = c.penthouse;
        p.StructureKind = c.lowest == 2 ? 2 : 1;
        core::SetStoreyNames(false);
        ASSERT_EQ(p.LowestStorey, c.lowest);
        bool shear = false;
        const auto offered = FloorPropModel::KindsOffered(c.level, &shear);
        // Entries 0 and 18 are offered in each of the listed cases, whatever the level.
        EXPECT_TRUE(offered[0]);
        EXPECT_EQ(offered[1], c.b);
        EXPECT_EQ(offered[2], c.c);
        EXPECT_EQ(offered[3], c.d);
        EXPECT_EQ(offered[4], c.e);
        EXPECT_TRUE(offered[18]);
        EXPECT_EQ(shear, c.shear);
    }
}

TEST_F(FloorProps, CellsAgreeOnWholeNewtonsAndKeepUnEditedParts) {
    auto& p = core::plan();
    // 7840.4 and 7839.6 both round to 7840 newtons, so the strength counts as agreed and shows as
    // 7.84. The direction offsets 1 and 0 differ, which makes only that field mixed.
    SetCell(1, 2, 2, static_cast<int16_t>(core::floor_kind::kFloor + 1), 7840.4f);
    SetCell(1, 2, 3, static_cast<int16_t>(core::floor_kind::kFloor + 0), 7839.6f);
    SetCell(1, 3, 2, static_cast<int16_t>(core::floor_kind::kFloor + 2), 5000);
    PropSelection s;
    s.Level = 1;
    s.SelectCell(2, 2);
    s.SelectCell(2, 3);
    FloorPropModel m(s);
    m.Activate();
    EXPECT_TRUE(m.Known(floor_field::kShear));
    EXPECT_EQ(m.Field(floor_field::kShear).Text, "7.84");
    EXPECT_TRUE(m.Field(floor_field::kDirection).Mixed);
    EXPECT_EQ(m.Field(floor_field::kDirection).Index, -1);
    EXPECT_EQ(m.InfoLine1, "(" + GridName(0, 2) + " , " + GridName(1, 2) + ") - (" +
                               GridName(0, 3) + " , " + GridName(1, 4) + ")");
    m.Field(floor_field::kKind).Index = 4;  // E 天井
    m.Edit(floor_field::kKind);
    ASSERT_TRUE(m.Ok());
    // Only the kind base is exchanged; each cell keeps its own direction offset, even though the
    // direction field was mixed.
    EXPECT_EQ(p.JoistPanelGrid(1, 2, 2).FloorCode, core::floor_kind::kCeiling + 1);
    EXPECT_EQ(p.JoistPanelGrid(1, 2, 3).FloorCode, core::floor_kind::kCeiling + 0);
    EXPECT_EQ(p.JoistPanelGrid(1, 3, 2).FloorCode, core::floor_kind::kFloor + 2) << "not selected";
    // An unedited strength is not written back from the shown 7.84, which would have turned 7840.4
    // into 7840.
    EXPECT_FLOAT_EQ(p.JoistPanelGrid(1, 2, 2).ShearStrength, 7840.4f);
}

TEST_F(FloorProps, APastedKindTheLevelDoesNotOfferKeepsEachCellsKind) {
    auto& p = core::plan();
    // The roof cell starts with direction 1 and the copied floor cell has direction 0, so the two
    // halves of the pasted code can be told apart in the final check.
    SetCell(5, 1, 1, static_cast<int16_t>(core::floor_kind::kRoof + 1), -1);
    SetCell(1, 1, 1, static_cast<int16_t>(core::floor_kind::kFloor + 0), 31000);
    PropSelection floor;
    floor.Level = 1;
    floor.SelectCell(1, 1);
    {
        FloorPropModel m(floor);
        m.Activate();
        m.Copy();
    }
    EXPECT_EQ(propClipboard().Kind, clipboard_kind::kFloor);
    // The copy reads the shown "31" as OK would: at most 30 kN/m.
    EXPECT_EQ(propClipboard().FloorShear, 30000);
    PropSelection roof;
    roof.Level = 5;
    roof.SelectCell(1, 1);
    roof.SelectCell(1, 2);  // a second cell without a floor breaks the rectangle
    FloorPropModel m(roof);
    m.Activate();
    EXPECT_EQ(m.InfoLine1, " 2区画の床を選択");
    m.Paste();
    // Paste marks the kind as edited even though this level does not offer it; the mismatch is
    // dealt with when OK is pressed, by a box and by keeping the cell's own kind.
    EXPECT_TRUE(m.Edited(floor_field::kKind));
    filetest::InstallHeadless();
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"致命的エラー F1645"}));
    EXPECT_EQ(p.JoistPanelGrid(5, 1, 1).FloorCode, core::floor_kind::kRoof + 0)
        << "own kind, pasted direction";
}

}  // namespace
