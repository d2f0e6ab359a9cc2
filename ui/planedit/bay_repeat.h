#pragma once
// Repeating the bays of the kept selection rectangle one range width along +X on every level
// (F11): what the repeat would write, and whether it fits.
#include <cstdint>
#include <optional>
#include <string>

namespace ui::planedit {

// The refusal of a repeat of the rectangle's X range x1..x2 (grid lines) as the plan stands:
// the text of the box when the new bays pass the last grid line or a member table would
// overflow, nothing when it fits.
std::optional<std::string> BayRepeatRefusal(int16_t x1, int16_t x2, int16_t y1, int16_t y2);

}  // namespace ui::planedit
