#pragma once
// What a mouse-up on the plan asks for, decided from the button, the modifier keys and the
// right-click setting, and the brace turn of a double click on a bearing wall. Plain functions
// on their inputs; the window's handlers apply them.
#include <cstdint>

#include "core/plan.h"

namespace ui::planedit {

// Mouse buttons and modifier bits as the plan's handlers receive them.
namespace mouse {
constexpr int16_t kLeft = 1, kRight = 2, kMiddle = 4;
constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;
}  // namespace mouse

// The edit a mouse-up asks for.
enum class EditAction : int16_t {
    None = 0,
    Place = 1,
    Delete = 2,
    ToggleSelection = 3,
    ContextMenu = 4,
    Properties = 5,
    // Right click with Shift alone, or with Ctrl and Shift: a snap to the underlay's line or
    // point (grid mode 2 only); the dispatch stops there.
    UnderlayLine = 10,
    UnderlayPoint = 11,
};

// `selection`: members are selected or the selection rectangle is shown; `inputMode` the
// editor's (floor mode 6 never deletes with a plain right click).
EditAction EditActionFor(int16_t button, int16_t shift, int16_t mouseRightMode, bool selection,
                         int16_t inputMode);

// A double click on a wall with ordinary braces turns them Z -> N -> X -> Z (high byte only,
// low byte only, both); a proprietary brace with an orientation reverses it. False when the
// wall was left as it was: no brace, or a brace kind outside 1-5 (the internal-error box
// 9999 is shown and the code is kept).
bool TurnBrace(core::BearingWallRecord& wall);

}  // namespace ui::planedit
