/*
 * Turns a mouse-up into the edit it asks for and steps a bearing wall's brace to its next
 * direction. EditActionFor only returns a decision, while TurnBrace rewrites the record it is
 * given and reports whether it changed. The two are independent and keep no state between calls.
 */
#include "ui/planedit/plan_mouse.h"

#include "core/fatal_error.h"

namespace ui::planedit {

namespace {
constexpr int16_t kBadBraceKindError = 9999;
constexpr int16_t kFloorMode = 6;
}  // namespace

EditAction EditActionFor(int16_t button, int16_t shift, int16_t mouseRightMode, bool selection,
                         int16_t inputMode) {
    using mouse::kAlt;
    using mouse::kCtrl;
    using mouse::kShift;
    if (button == mouse::kLeft) {
        // Modifiers are compared exactly, so Shift and Alt together (5) ask for nothing.
        if (shift == 0) return EditAction::Place;
        if (shift == kShift || shift == kAlt) return EditAction::ToggleSelection;
        return EditAction::None;
    }
    if (button != mouse::kRight) return EditAction::None;
    if (shift == 0) {
        switch (mouseRightMode) {
            case 0:
                return EditAction::ContextMenu;
            case 1:
                if (selection) return EditAction::ContextMenu;
                return inputMode == kFloorMode ? EditAction::None : EditAction::Delete;
            default:
                return EditAction::None;
        }
    }
    if (shift == kShift) return EditAction::UnderlayLine;
    // Tested as a mask, unlike its neighbours: Ctrl+Shift still counts with Alt held (7), while
    // Ctrl+Alt (6) falls through to None.
    if ((shift & (kCtrl | kShift)) == (kCtrl | kShift)) return EditAction::UnderlayPoint;
    if (shift == kAlt) return EditAction::Delete;
    if (shift == kCtrl) return EditAction::Properties;
    return EditAction::None;
}

bool TurnBrace(core::BearingWallRecord& wall) {
    if (wall.BracingSystem == 1) {
        // Orientation is carried by the sign, so zero has nothing to reverse.
        if (wall.ProprietaryOrientation == 0) return false;
        wall.ProprietaryOrientation = static_cast<int16_t>(-wall.ProprietaryOrientation);
        return true;
    }
    if (wall.BracingSystem != 0) return false;
    // The code holds one brace kind per byte, and flags records which bytes are filled: 1 high, 2
    // low, 3 both. When both are filled, the low byte's kind is the one kept.
    const int high = wall.BracingCode / 256, low = wall.BracingCode % 256;
    int kind = 0, flags = 0;
    if (high != 0) {
        kind = high;
        flags = 1;
    }
    if (low != 0) {
        kind = low;
        flags += 2;
    }
    if (flags == 0) return false;
    // A kind no brace list holds would be rewritten into a code that means something else:
    // the wall keeps its code.
    if (kind < 1 || kind > 5) {
        core::ShowFatalError(kBadBraceKindError);
        return false;
    }
    // Multiplying by 257 puts the kind in both bytes. Kind 3 goes from 768 (high) to 3 (low), to
    // 771 (both) and back to 768.
    switch (flags) {
        case 1:
            wall.BracingCode = static_cast<int16_t>(kind);
            break;  // Z -> N
        case 2:
            wall.BracingCode = static_cast<int16_t>(kind * 257);
            break;  // N -> X
        default:
            wall.BracingCode = static_cast<int16_t>(kind * 256);
            break;  // X -> Z
    }
    return true;
}

}  // namespace ui::planedit
