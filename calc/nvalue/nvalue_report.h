#pragma once
// The three tables of the N-value report, written through the report line engine: the N-value
// table (A, B, L, N and Tn per column end and loading sense, with the tie-down hardware), and,
// when pull-out was carried down to the members below, the carried pull-out table per load
// kind and the total pull-out table.
//
// Each routine has a frame-only mode (mode 1) in which it prints nothing and hands back its
// frame lines and the four indices the table output takes (first line, header end, separator
// line, last line); the result file stores them. Mode 0 prints.
#include <cstdint>
#include <string>
#include <vector>

namespace calc {

constexpr int16_t kTablePrint = 0;
constexpr int16_t kTableFrameOnly = 1;

void PrintNValueTable(int16_t mode, std::vector<std::string>& lines, int16_t& lineCount,
                      int16_t& first, int16_t& headerEnd, int16_t& separator, int16_t& last);
// `kind` 1..4 the load kind (→, ←, ↑, ↓); 0 in frame-only mode.
void PrintCarriedPullOutTable(int16_t kind, int16_t mode, std::vector<std::string>& lines,
                              int16_t& lineCount, int16_t& first, int16_t& headerEnd,
                              int16_t& separator, int16_t& last);
void PrintTotalPullOutTable(int16_t mode, std::vector<std::string>& lines, int16_t& lineCount,
                            int16_t& first, int16_t& headerEnd, int16_t& separator, int16_t& last);

}  // namespace calc
