#pragma once
// Cell-map reads shared by the steps of the grid floor division. A point outside the map
// reads as an empty word, so a walk that reaches the edge of the map stops there.
#include <cstdint>

#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc::floor_cells {

inline int32_t Word(int16_t level, long qx, long qy) {
    const auto& map = core::plan().GridCellMap;
    if (qx < 0 || qy < 0 || static_cast<std::size_t>(qx) >= map.Extent(1) ||
        static_cast<std::size_t>(qy) >= map.Extent(2))
        return 0;
    return map(level, qx, qy);
}

inline bool Is(int16_t question, int32_t word) {
    return core::MemberKindIs(question, word) != 0;
}

// The receiver code that ColumnNodeMap holds at a point; -1 outside the map.
inline int16_t NodeCode(int16_t level, long qx, long qy) {
    const auto& map = core::plan().ColumnNodeMap;
    if (qx < 0 || qy < 0 || static_cast<std::size_t>(qx) >= map.Extent(1) ||
        static_cast<std::size_t>(qy) >= map.Extent(2))
        return -1;
    return map(level, qx, qy);
}

// Bits of a cell word the division reads.
constexpr int32_t kEaves = 0x800;
constexpr int32_t kOneSideSpan = 0x4000000;
constexpr int32_t kColumn = 0x4000;
constexpr int32_t kCantileverYEnd = 0x8000;     // run toward higher Y
constexpr int32_t kCantileverYStart = 0x10000;  // run toward lower Y
constexpr int32_t kCantileverXEnd = 0x20000;    // run toward higher X
constexpr int32_t kCantileverXStart = 0x40000;  // run toward lower X

// Zero rule of the division's coordinates.
constexpr float kTolerance = 0.0001f;

}  // namespace calc::floor_cells
