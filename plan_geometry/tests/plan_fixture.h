#pragma once
// Geometry tests on a small plan: the model allocated, every grid line k at k metres in both
// directions (so the intersection (i, j) lies at (i, j) m), and builders for walls, columns
// and beams.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/plan.h"
#include "geometry/region.h"
#include "geometry/tests/geometry_fixture.h"

namespace geometry_test {

class PlanGeometryTest : public GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        core::AllocateDataModel();
        auto& plan = core::plan();
        for (int d = 0; d <= 1; ++d) {
            for (int k = 0; k <= plan.MaxGrid; ++k) {
                plan.GridPositions(d, k) = k * 100000;
                plan.GridPositionsScaled(d, k) = k * kMetre;
            }
        }
        for (int i = 0; i <= plan.MaxGrid; ++i)
            for (int j = 0; j <= plan.MaxGrid; ++j)
                plan.GridPointsScaled(i, j) = {i * kMetre, j * kMetre};
        plan.LowestStorey = 1;
        plan.TopStorey = 1;
    }

    static void AddBearingWall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        auto& w = plan.BearingWallTable[storey][plan.BearingWallCount[storey - 1]++];
        w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2;
    }
    static void AddWall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                        int16_t partition = 0) {
        auto& plan = core::plan();
        auto& w = plan.WallTable[storey][plan.WallCount[storey - 1]++];
        w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2;
        w.PartitionFlag = partition;
    }
    // Bearing walls around the rectangle of grid lines x0..x1, y0..y1 (one per side).
    static void AddWallBox(int storey, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        AddBearingWall(storey, x0, y0, x1, y0);
        AddBearingWall(storey, x1, y0, x1, y1);
        AddBearingWall(storey, x0, y1, x1, y1);
        AddBearingWall(storey, x0, y0, x0, y1);
    }
    static int16_t AddColumn(int level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        const int16_t e = plan.ColumnCount[level]++;
        auto& c = plan.ColumnTable[level][e];
        c.X = x, c.Y = y;
        c.OutlinePosition = -1;
        return e;
    }
    static void AddBeam(int level, int16_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        auto& b = plan.BeamTable[level][plan.BeamCount[level]++];
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2;
        b.Kind = kind;
    }
    static int16_t OutlineClass(int level, int16_t e) {
        return core::plan().ColumnTable[level][e].OutlinePosition;
    }
    using GeometryTest::Normalised;
    // A point in metres of this grid as polygon units.
    static Point M(int32_t x, int32_t y) { return {x * kMetre, y * kMetre}; }
};

}  // namespace geometry_test
