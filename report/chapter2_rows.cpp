/*
 * Turns the stored wall results of a storey into table rows and totals for the chapter-2 tables.
 * The row writer walks the grid lines of one direction, prints a row per non-zero multiplier and
 * puts the line's name and sums on the first of them. The two total readers look up the same kind
 * of data per storey and fall back to zero when a table or index is missing. Everything is read
 * from the shared loads state, so the calculation must have filled it before the rows mean
 * anything.
 */
#include "report/chapter2_rows.h"

#include <algorithm>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/checked_table.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "report_engine/line_engine.h"

namespace report::chapter2 {

namespace {

bool StoreyWallCellExists(const core::Table<float, 3>& t, int storey, int direction, int list) {
    return !t.Empty() && storey >= 0 && static_cast<size_t>(storey) < t.Extent(0) &&
           direction >= 0 && static_cast<size_t>(direction) < t.Extent(1) && list >= 0 &&
           static_cast<size_t>(list) < t.Extent(2);
}

float StoreyWallCell(const core::Table<float, 3>& t, int storey, int direction, int list) {
    return StoreyWallCellExists(t, storey, direction, list) ? t(storey, direction, list) : 0.0f;
}

// The product text of one (α, l) pair in 15 bytes: one decimal of α, or three when diagonal
// walls were replaced (their multipliers are no multiples of 0.1).
std::string WallProductText(float alpha, float length, bool diagonal) {
    // Both forms come to 15 bytes with × counted as two: 6 + 3 + 6 here and 4 + 5 + 6 below. A
    // change of one width must be balanced by another.
    if (diagonal) return core::FormatRight3(alpha, 6) + " ×" + core::FormatRight3(length, 6);
    return core::FormatRight1(alpha, 4) + "  × " + core::FormatRight3(length, 6);
}

}  // namespace

float StoreyWallLength(int storey, int direction, int list) {
    return StoreyWallCell(calc::loads().StoreyWallLengths, storey, direction, list);
}

float StoreyWallCapacity(int storey, int direction, int list) {
    return StoreyWallCell(calc::loads().StoreyWallStrengths, storey, direction, list);
}

void WriteLineWallRows(int storey, int direction, int list, const char* body, const char* separator,
                       const std::function<void(Cells& row, int line)>& firstRow) {
    const calc::LoadsState& l = calc::loads();
    const core::Plan& plan = core::plan();
    if (l.PointLoadTable.Empty() || l.LineWallLengths.Empty() || l.LineWallStrengths.Empty())
        return;
    if (storey < 0 || static_cast<size_t>(storey) >= l.PointLoadTable.Extent(0)) return;
    const bool diagonal = calc::driver().DiagonalWallsPresent != 0;
    // The last line is cut to the smallest table extent, so an empty name table gives -1 and the
    // loop does not run. Index 0 is not used for a line.
    const int lastLine = std::min<int>({calc::driver().UsedGridExtentMax,
                                        static_cast<int>(l.PointLoadTable.Extent(2)) - 1,
                                        static_cast<int>(l.LineWallLengths.Extent(2)) - 1,
                                        static_cast<int>(plan.GridNamesLeft.Extent(1)) - 1});
    const auto li = static_cast<size_t>(list);
    for (int k = 1; k <= lastLine; ++k) {
        const calc::PointLoadRecord& r = l.PointLoadTable(storey, direction, k);
        if (r.HasWalls == 0) continue;
        const float ld = l.LineWallLengths(storey, direction, k, list);
        // A negative count becomes 0, and the two list sizes cap it, so a multiplier is not read
        // without its length.
        const size_t count = std::min({static_cast<size_t>(std::max<int16_t>(r.Counts[li], 0)),
                                       r.Multipliers[li].size(), r.Lengths[li].size()});
        bool first = true;
        for (size_t e = 0; e < count; ++e) {
            const float alpha = r.Multipliers[li][e];
            if (alpha == 0.0f) continue;
            Cells row(body);
            row.At(11, WallProductText(alpha, r.Lengths[li][e], diagonal));
            if (first) {
                // Walls running in one direction stand on grid lines named in the other, hence 1 -
                // direction.
                row.At(3, plan.GridNamesLeft(1 - direction, k))
                    .At(29, core::FormatRight3(ld, 10))
                    .At(45,
                        core::FormatIntRight(l.LineWallStrengths(storey, direction, k, list), 14));
                // The callback may be empty. It runs after the standard cells are set, so it can
                // also overwrite them.
                if (firstRow) firstRow(row, k);
                first = false;
            }
            engine::EndReportLine(row.Text());
        }
        if (ld > 0.0001f) engine::EndReportLine(separator);
    }
}

}  // namespace report::chapter2
