#pragma once
// The storey-level fixture with the tables of the wall-stiffness steps dimensioned, and helpers
// that write the cell map and the node codes directly.
#include <gtest/gtest.h>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/floors/diaphragm_grid.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace horizontaltest {

// The wall-line tables built as the calculation builds them, on a cell grid of their own: these
// tests read only the line tables.
inline void BuildLineTables() {
    calc::DiaphragmGridState cells;
    calc::BuildLineTables(cells);
}

class HorizontalFixture : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        calc::DimensionTraceTables();
        calc::DimensionHorizontalTables();
        calc::DimensionLineTables();
        const int16_t g = core::plan().MaxGrid;
        calc::driver().LineAllowableStrengths.Dimension(4, 1, g, 2);
        calc::driver().StoreyAllowableStrengths.Dimension(4, 1, 2);
        core::general().Routes.AllowableStressRoute = 1;
        core::plan().UsedGridExtent = {12, 12};
        calc::driver().UsedGridExtentMax = 12;
    }

    static void SetCell(int level, int qx, int qy, int32_t word) {
        core::plan().GridCellMap(level, qx, qy) = word;
    }
    // A beam along the direction (0 X, 1 Y) between grid nodes, interior quarter points marked,
    // with columns at both ends.
    static void MarkBeamOnMap(int level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        const bool alongY = x1 == x2;
        SetCell(level, 4 * x1, 4 * y1, core::cell_bit::kColumn);
        SetCell(level, 4 * x2, 4 * y2, core::cell_bit::kColumn);
        if (alongY)
            for (int y = 4 * y1 + 1; y < 4 * y2; ++y) SetCell(level, 4 * x1, y, 5);
        else
            for (int x = 4 * x1 + 1; x < 4 * x2; ++x) SetCell(level, x, 4 * y1, 4);
    }
    static calc::DesignBeamRecord& DesignBeam(int level, int16_t x1, int16_t y1, int16_t x2,
                                              int16_t y2, int16_t kind = 1) {
        AddDesignBeam(level, x1, y1, x2, y2, kind);
        auto& design = calc::beamDesign();
        auto& b = design.DesignBeamTable[level][design.DesignBeamCount[level] - 1];
        b.TimberKind = 1;
        b.Width = 105;
        b.Depth = 240;
        return b;
    }
    static void SetNodeCode(int16_t family, int16_t line, int16_t level, int16_t position,
                            int16_t code) {
        calc::traceTables().NodeCodeMap(family, line, level, position) = code;
    }
    static float NodeForce(int16_t family, int16_t line, int16_t level, int16_t position,
                           int sense = 0) {
        return calc::horizontal().BeamNodeForceTable(family, line, level, position, sense);
    }
};

}  // namespace horizontaltest
