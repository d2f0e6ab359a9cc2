#pragma once
#include "calc/driver/general_check.h"
// Message lines of the framing-plan check. Each line is a fixed template: a 14-byte prefix, the
// storey mark and "階" (and "小屋" on a roof level), then 5-byte grid-name fields and the text.
// The fields are written over the template in place, in CP932 bytes counted from 1, so every
// line of a kind has the same layout:
//   line form   "nn階 ?????通り ????? - ????? の…"  names at 20, 30, 38
//   cell form   "nn階 ?????,????? - ?????,????? の…" names at 20, 26, 34, 40
//   node form   "nn階 ?????,????? …"                names at 20, 26
// On a roof level every name sits 4 bytes further right ("小屋" follows "階").
#include <cstdint>
#include <string>

namespace calc {

// The 2-byte storey mark of a level: the storey's own for levels 0-4, the storey below for the
// roof levels 5-8.
std::string LevelMark(int16_t level);
// Bytes the name fields of a level's lines sit right of the storey-level positions.
int32_t RoofShift(int16_t level);

// Grid names for message lines: 5 bytes, right-aligned (left-aligned for the second pair).
const std::string& XName(int16_t i);
const std::string& YName(int16_t j);
const std::string& XNameLeft(int16_t i);
const std::string& YNameLeft(int16_t j);

// The three names of a straight member from (x1, y1) to (x2, y2): the grid line it lies on,
// then the lines at its first and second end.
struct LineNames {
    std::string line, first, second;
};
LineNames LineNamesOf(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool leftAligned = false);

// "<prefix>nn階[小屋] ?????通り ????? - ????? の<text>" with the names filled in.
std::string LineMessage(const std::string& prefix, int16_t level, const LineNames& names,
                        const std::string& text);
// "<prefix>nn階[小屋] ?????,????? - ?????,????? の<text>": the lower-left grid lines (i0, j0)
// and the upper-right ones (i1, j1).
std::string CellRangeMessage(const std::string& prefix, int16_t level, int16_t i0, int16_t j0,
                             int16_t i1, int16_t j1, const std::string& text);
// "<prefix>nn階 ?????,????? <text>" for the grid node (i, j), with the mark of storey 0-4.
std::string NodeMessage(const std::string& prefix, int16_t storey, int16_t i, int16_t j,
                        const std::string& text);

// Adds a line without a member link to the calculation message log.
void LogPlanLine(const std::string& line);

}  // namespace calc
