// The edit a mouse-up on the plan asks for, and the brace turn of a double click.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui.h"
#include "ui/planedit/plan_mouse.h"

namespace {

using ui::planedit::EditAction;
using ui::planedit::EditActionFor;
namespace mouse = ui::planedit::mouse;

// Checks two rules of the plan's mouse handling without opening a window. The first maps a button,
// its modifier keys, the right-click setting, the selection and the input mode to one EditAction,
// with a table row for each case. The second turns the brace of a bearing wall record in place and
// reports whether anything changed.
TEST(PlanMouseAction, ButtonModifiersAndRightClickSetting) {
    struct Row {
        int16_t button, shift, rightMode;
        bool selection;
        int16_t inputMode;
        EditAction expected;
    };
    constexpr int16_t S = mouse::kShift, C = mouse::kCtrl, A = mouse::kAlt;
    // For a plain right click, setting 0 opens the menu. Setting 1 opens it when something is
    // selected and otherwise deletes, except in input mode 6, where nothing happens. Combined
    // modifiers are cases of their own: Shift or Alt with the left button toggles the selection,
    // but both together do nothing.
    const std::vector<Row> rows = {
        {mouse::kLeft, 0, 0, false, 3, EditAction::Place},
        {mouse::kLeft, S, 0, false, 3, EditAction::ToggleSelection},
        {mouse::kLeft, A, 1, false, 3, EditAction::ToggleSelection},
        {mouse::kLeft, C, 0, false, 3, EditAction::None},
        {mouse::kLeft, S | A, 0, false, 3, EditAction::None},
        {mouse::kRight, 0, 0, false, 3, EditAction::ContextMenu},
        {mouse::kRight, 0, 0, true, 3, EditAction::ContextMenu},
        {mouse::kRight, 0, 1, true, 3, EditAction::ContextMenu},
        {mouse::kRight, 0, 1, false, 3, EditAction::Delete},
        {mouse::kRight, 0, 1, false, 6, EditAction::None},
        {mouse::kRight, 0, 2, false, 3, EditAction::None},
        {mouse::kRight, S, 0, false, 3, EditAction::UnderlayLine},
        {mouse::kRight, C | S, 1, false, 3, EditAction::UnderlayPoint},
        {mouse::kRight, C | S | A, 0, false, 3, EditAction::UnderlayPoint},
        {mouse::kRight, A, 0, false, 3, EditAction::Delete},
        {mouse::kRight, C, 0, false, 3, EditAction::Properties},
        {mouse::kRight, C | A, 0, false, 3, EditAction::None},
        {mouse::kRight, S | A, 1, false, 3, EditAction::None},
        {mouse::kMiddle, 0, 0, false, 3, EditAction::None},
    };
    for (const Row& r : rows)
        EXPECT_EQ(EditActionFor(r.button, r.shift, r.rightMode, r.selection, r.inputMode),
                  r.expected)
            << "button " << r.button << " shift " << r.shift << " mode " << r.rightMode
            << " selection " << r.selection << " input " << r.inputMode;
}

TEST(PlanMouseBrace, DoubleClicksTurnZToNToXToZ) {
    platform::SetUi(nullptr);
    core::BearingWallRecord wall;
    wall.BracingCode = 3 * 256;  // Z, kind C
    std::vector<int16_t> codes;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ui::planedit::TurnBrace(wall));
        codes.push_back(wall.BracingCode);
    }
    // The kind is in the high byte for Z, in the low byte for N and in both for X. The code goes
    // 768, 3, 771 and back to 768, so three turns close the circle.
    EXPECT_EQ(codes, (std::vector<int16_t>{3, 3 * 257, 3 * 256}));
    // No brace, or a kind no list holds: the code stays.
    for (const int16_t code : {0, 9 * 256, 6, 7 * 257}) {
        wall.BracingCode = code;
        EXPECT_FALSE(ui::planedit::TurnBrace(wall)) << code;
        EXPECT_EQ(wall.BracingCode, code);
    }
    // A proprietary brace reverses its orientation; an undetermined one stays.
    wall.BracingSystem = 1;
    // BracingCode still holds 7 * 257, which was refused just above. The turn succeeds now because
    // BracingSystem 1 makes the orientation count instead of the code.
    wall.ProprietaryOrientation = 1;
    EXPECT_TRUE(ui::planedit::TurnBrace(wall));
    EXPECT_EQ(wall.ProprietaryOrientation, -1);
    // Zero has no opposite sign, so there is nothing to reverse and the call returns false.
    wall.ProprietaryOrientation = 0;
    EXPECT_FALSE(ui::planedit::TurnBrace(wall));
}

}  // namespace
