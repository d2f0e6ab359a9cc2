#pragma once
// The N-value report run and the chapter head of the N-value report. After an N-value run the
// output run writes the report (into the work files after the calculation, onto the printer
// from the print dialog) and, in file mode, the result file <data>.JDN (nvalue_file.h).
//
// The figures of the chapter (legend, frame-line elevations, pull-out plans; nvalue_figures.cpp)
// exist on paper only; outside printer mode the chapter is its title line and the tables.
#include <cstdint>

namespace calc {

struct ColumnEndRecord;

// The output run: the chapter head, the tables, the pull-out plans, then in file mode the
// result file and the closing lines of the message log. Nothing but "終了しました。" when the
// run found no valid member.
void RunNValueOutput();

// The chapter head "接合部の設計（Ｎ値計算）", preceded by the section number of `chapter`
// (a packed number such as 0x3520, 0 for none); on the printer also the legend and every
// frame-line elevation. Nothing when no bearing wall lies on a grid line.
void PrintNValueChapterHead(int16_t chapter);
// The frame length (m) the elevations share, from the plan's grid positions.
float ComputeNValueFrameExtent();
// The six legend lines naming the value rows of an elevation (printer mode).
void PrintNValueLegend();
// One elevation of frame line `line` of direction `direction` for loading sense `sense`,
// scaled so that `extent` metres fit across the page (printer mode).
void PrintFrameLineElevation(int16_t direction, int16_t line, int16_t sense, float extent);
// The pull-out plans of every storey (printer mode, building mode only).
void PrintPullOutPlans();
// One pull-out plan of `storey`; `endCode` 32 the column heads, 33 the column bases.
void PrintPullOutPlan(int16_t storey, int16_t endCode);

// The diagonals a bearing-wall panel shows between its starting column (x) and its other end
// (xo), as bits: kDiagonalFalling the one from (x, top) to (xo, foot), kDiagonalRising the one
// from (x, foot) to (xo, top). Every elevation of the walls draws its panels by this rule.
constexpr int16_t kDiagonalFalling = 1;
constexpr int16_t kDiagonalRising = 2;
int16_t WallPanelDiagonals(const ColumnEndRecord& r);
// The same rule from a wall's bracing: system (0 ordinary braces, 1 proprietary), the
// proprietary high and low multipliers (x 10), its orientation, and the brace code.
int16_t WallPanelDiagonals(int16_t bracingSystem, int16_t highMultiplier, int16_t lowMultiplier,
                           int16_t orientation, int16_t bracingCode);

}  // namespace calc
