#pragma once
// What the two per-line tables of the floor-diaphragm report (the unit shear table and the
// corrected-moment table) share: their template of a top rule, five head rows, a separator,
// a data row and a bottom rule; the walk of one storey that prints both load directions with
// the chosen lines of each, a line's own rows coming from the table; and the splice hardware
// cell of a joint tension with the storey's error when a tension finds no hardware.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace calc {

// Lines of a per-line table's template.
enum DiaphragmLineTableLine {
    kLineTableTop = 0,
    kLineTableSeparator = 6,
    kLineTableData = 7,
    kLineTableBottom = 8
};

// The template of a table of columns `widths` (bytes) under the five rows of cells `heading`;
// the data row is blank with "~Z~Z" opening its last cell.
std::vector<std::string> DiaphragmLineTableTemplate(
    const std::vector<int>& widths, const std::vector<std::vector<std::string>>& heading);

// Whether a line (lines across load direction 1 - lineDirection) takes part in the table.
using DiaphragmLineChosen = bool (*)(int16_t storey, int16_t lineDirection, int16_t line);
// The rows of the band after line `line` in load direction `direction`; `last` is the last
// line of the walk. Sets `weak` when a joint tension finds no splice hardware.
using DiaphragmLineRows =
    std::function<void(int16_t direction, int16_t line, int16_t last, bool& weak)>;

// The table of storey `storey` in load directions 0 then 1: the caption and the head, then
// for every chosen line from the first to the last of the direction a separator and the row
// with its name, and after every line but the last a separator and the rows of `rows`; the
// bottom rule. A storey where `rows` set `weak` gets the hardware error line.
void PrintDiaphragmLineTables(int16_t storey, const std::vector<std::string>& lines,
                              DiaphragmLineChosen chosen, const DiaphragmLineRows& rows);

// The hardware cell of a joint tension: the label of the splice hardware that covers it, or
// the NG mark with `weak` set when none does.
std::string SpliceHardwareCell(float force, bool& weak);

}  // namespace calc
