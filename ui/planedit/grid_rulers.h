#pragma once
// The grid item under a point of a ruler, the ruler menu's item states and the ruler's hover
// bay: plain functions over the grid-line positions of ui::planWindow() (GridScreenX/Y).
#include <cstdint>
#include <optional>
#include <string>

#include "ui/planedit/grid_edit_state.h"

namespace ui::planedit {

// A bay (the spacing from line Index to Index + 1) or a line of one direction.
struct RulerItem {
    int16_t Kind = grid_item::kNone;  // grid_item::kBay or kLine
    int16_t Index = 0;
    bool operator==(const RulerItem&) const = default;
};

// The item at `pos` (twips along the ruler: x on the X ruler, y on the Y ruler). Within 180
// twips outside the first or last line that line; the outer quarter of a bay on each side its
// line, the middle half the bay. Beyond the last line: a line of index MaxGrid (nothing).
RulerItem RulerItemAt(int16_t direction, float pos);
// The item a pick accepts: mode 1 (double click) no line from MaxGrid - 1 on and not the last
// bay; mode 2 (right click) nothing past the last line and not bay 0.
std::optional<RulerItem> AcceptedRulerItem(int16_t direction, float pos, int16_t mode);
// The ruler menu's items for a picked bay or line with `bendCount` bends.
GridMenuState GridMenuFor(int16_t kind, int16_t bendCount);
// The bay strictly between two lines under `pos` (1..GridCount - 1), -1 none.
int16_t RulerHoverBay(int16_t direction, float pos);
// The hover tip of a spacing (1/100 mm): "グリッド間隔: " and the millimetres.
std::string GridSpacingTip(int32_t spacing);

}  // namespace ui::planedit
