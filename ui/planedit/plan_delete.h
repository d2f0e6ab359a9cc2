#pragma once
// Helpers of the framing plan's deletions and conversions that the menu shares.
#include <cstdint>
#include <string>

#include "core/plan.h"

namespace ui::planedit {

// The kept grid range of the last rectangle selection holds no grid line of a direction
// (its first line lies after its last): it holds no member.
bool SelectionRangeEmpty();

// What a conversion carries from one wall table to the other.
struct ConvertedWall {
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::string Note;
};
// A bearing wall made from a wall: the ends and the note, no sheathing, no brace, automatic
// stiffness and height, made in `bearingWallSystem`.
core::BearingWallRecord BearingWallFromWall(const ConvertedWall& w, int16_t bearingWallSystem);
// An ordinary wall made from a bearing wall: the ends and the note.
core::WallRecord WallFromBearingWall(const ConvertedWall& w);

}  // namespace ui::planedit
