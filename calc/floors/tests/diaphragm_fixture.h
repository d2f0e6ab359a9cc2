#pragma once
// The fixture of the floor-diaphragm tests: the floors fixture (0.91 m grid, named lines, report
// runs) with one storey, the wall-line and line-force tables of the torsion step dimensioned,
// and helpers that set frame lines, floor cells and splice hardware.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "calc/floors/diaphragm_grid.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/floors/tests/floors_fixture.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/plan.h"
#include "plan_geometry/plan_polygons.h"
#include "report_engine/line_engine.h"

namespace floorstest {

// A polygon floor panel of the level through the grid points (x, y), in the order given, of
// floor code `code` (kind and joist direction) and unit shear strength (N/m, -1 the default).
inline void AddFloorPanel(int16_t level, int16_t code, float strength,
                          const std::vector<std::array<int16_t, 2>>& corners) {
    auto& plan = core::plan();
    geometry::GrowPolygonJoists(static_cast<int16_t>(plan.FloorPanelCount + 1));
    core::FloorPanelRecord& p = plan.FloorPanelTable[plan.FloorPanelCount++];
    p = core::FloorPanelRecord{};
    p.Level = level;
    p.FloorKind = static_cast<int16_t>(code & ~3);
    p.JoistDirection = static_cast<int16_t>(code & 3);
    p.ShearStrength = strength;
    for (const auto& c : corners) {
        p.VertexX[static_cast<std::size_t>(p.VertexCount)] = c[0];
        p.VertexY[static_cast<std::size_t>(p.VertexCount)] = c[1];
        ++p.VertexCount;
    }
}

class DiaphragmFixture : public FloorsFixture {
  protected:
    void SetUp() override {
        FloorsFixture::SetUp();
        // Contents headings and free texts reach the report through the core's hooks.
        report::engine::InstallLineEngineHooks();
        SetStoreys(1);
        core::plan().UsedGridExtent = {8, 8};
        auto& h = calc::horizontal();
        const int16_t g = core::plan().MaxGrid;
        h.WallLineFlags.Dimension(2, 4, 1, g);
        h.DiaphragmLineFlags.Dimension(2, 4, 1, g);
        h.LineShearForces.Dimension(4, 1, g, 1, 1);
        h.DiaphragmLineWeights.Dimension(4, 1, g, 1, 1);
        h.StoreyTorsionValues.Dimension(4, 1, 1);
        core::generalPrep() = core::GeneralPrep{};
        core::SortHardwareTables();
    }

    // The frame lines (and diaphragm lines) of storey s in line direction e, ascending.
    static void SetFrameLines(int16_t s, int16_t e, std::initializer_list<int16_t> lines) {
        auto& h = calc::horizontal();
        const auto bound = static_cast<std::size_t>(calc::WallLineBoundIndex(2, s, e));
        h.FirstWallLine[bound] = h.FirstDiaphragmLine[bound] = *lines.begin();
        h.LastWallLine[bound] = h.LastDiaphragmLine[bound] = *(lines.end() - 1);
        for (int16_t i : lines) {
            h.WallLineFlags(2, s, e, i) = -1;
            h.DiaphragmLineFlags(2, s, e, i) = -1;
        }
    }
    // Floor cells [x0, x1) x [y0, y1) of level s with their unit shear strength (N/m).
    static void SetFloor(int16_t s, int x0, int y0, int x1, int y1, float strength,
                         int16_t code = core::floor_kind::kFloor) {
        for (int i = x0; i < x1; ++i)
            for (int j = y0; j < y1; ++j) {
                auto& cell = core::plan().JoistPanelGrid(s, i, j);
                cell.FloorCode = code;
                cell.ShearStrength = strength;
            }
    }
    // Splice hardware entries with their tensions (N), names "H<k>".
    static void SetSpliceHardware(std::initializer_list<float> tensions) {
        auto& g = core::general();
        std::size_t k = 0;
        for (float t : tensions) {
            g.SpliceHardwareTable[k].Name = "H" + std::to_string(k);
            g.SpliceHardwareTable[k].Tension = t;
            ++k;
        }
        core::SortHardwareTables();
    }
    // A cell-grid of the storey's own values for tests of the band step alone.
    void SetCellGrid(std::initializer_list<std::initializer_list<float>> rows, int x0 = 1,
                     int y0 = 1) {
        auto& grid = cellGrid.DiaphragmCellGrid;
        const int16_t g = core::plan().MaxGrid;
        grid.Dimension(g, g);
        grid.Fill(-1);
        int y = y0;
        for (const auto& row : rows) {
            int x = x0;
            for (float v : row) grid(x++, y) = v;
            ++y;
        }
    }
    // The run's cell grid the check builds and the band steps read.
    calc::DiaphragmGridState cellGrid;
};

}  // namespace floorstest
