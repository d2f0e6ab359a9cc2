#pragma once
// The horizontal fixture with the unit loads, heights and work tables of the torsion step set
// up, and helpers that read the weight items of a line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/driver/loads_state.h"
#include "calc/horizontal/line_tables.h"
#include "calc/horizontal/tests/horizontal_fixture.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/floor_division_areas.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "calc/horizontal/line_wind.h"
#include "core/general_items.h"
#include "core/general_prep.h"

namespace horizontaltest {

constexpr float kStoreyHeight = 2.8f;
constexpr float kOuterWallLoad = 600;  // N/m2 of wall
constexpr float kInnerWallLoad = 300;
constexpr float kFloorLoad = 3000;  // earthquake design load of the floors, N/m2
constexpr float kRoofLoad = 1200;   // roof with ceiling, dead load
constexpr float kRoofLive = 100;    // earthquake live load of the roof
constexpr float kCeilingLoad = 200;

// Sum of GridLineTotals over every line and side of a storey, family and case.
inline double GridLineFamilyTotal(int s, int d, int c) {
    const auto& h = calc::horizontal();
    double sum = 0;
    for (int g = 0; g <= core::plan().MaxGrid; ++g)
        for (int side = 0; side <= 1; ++side) sum += h.GridLineTotals(s, d, g, side, c);
    return sum;
}

class LineForcesFixture : public HorizontalFixture {
  protected:
    void SetUp() override {
        HorizontalFixture::SetUp();
        auto& d = calc::driver();
        auto& prep = core::generalPrep();
        for (int s = 1; s <= 4; ++s) {
            d.StoreyHeights[s] = kStoreyHeight;
            prep.OuterWallDeadLoads[static_cast<std::size_t>(s)].Total = kOuterWallLoad;
            prep.InnerWallDeadLoads[static_cast<std::size_t>(s)].Total = kInnerWallLoad;
        }
        prep.CeilingDeadLoad.Total = kCeilingLoad;
        auto& l = calc::loads();
        l.RoofCeilingDeadLoad = kRoofLoad;
        for (int column = 1; column <= 5; ++column)
            l.DesignUnitLoads[calc::DesignLoadIndex(column, 2, 2)] = kFloorLoad;
        for (int column = 1; column <= 5; ++column)
            l.DesignUnitLoads[calc::DesignLoadIndex(column, 2, 1)] = kRoofLive;
        calc::SizeFloorCellAreas();
        calc::ClearFloorCellAreas();
    }

    // The item of a kind (and name) on a line, nullptr when there is none.
    static const calc::WeightItemRecord* Item(int s, int d, int line, int16_t kind,
                                              const std::string& name = "") {
        const auto& h = calc::horizontal();
        for (int32_t i = h.WeightItemHeads(s, d, line); i >= 0; i = h.WeightItems[i].Next)
            if (h.WeightItems[i].Kind == kind && h.WeightItems[i].Name == name)
                return &h.WeightItems[i];
        return nullptr;
    }
    static int ChainLength(int s, int d, int line) {
        const auto& h = calc::horizontal();
        int n = 0;
        for (int32_t i = h.WeightItemHeads(s, d, line); i >= 0; i = h.WeightItems[i].Next) ++n;
        return n;
    }
    static double FamilyTotal(int s, int d, int c) { return GridLineFamilyTotal(s, d, c); }
    // A grid cell of a level with a floor code and its class word on the cell map.
    static void FloorCell(int level, int x, int y, int16_t code, int32_t word) {
        core::plan().JoistPanelGrid(level, x, y).FloorCode = code;
        SetCell(level, 4 * x + 1, 4 * y + 1, word);
        calc::driver().LevelPanelsUsed[level] = -1;
    }
};

// The entered side area that the wall halves of a storey and part are scaled to.
inline float TargetSideArea(int s, int part, int d) {
    const auto& plan = core::plan();
    if (plan.PenthouseOn != 0 && s == plan.TopStorey)
        return core::general()
            .PenthouseSideAreas[static_cast<std::size_t>((part == 0 ? 0 : 2) + 4 * (1 - d))];
    return core::general()
        .SideAreas[static_cast<std::size_t>(calc::SideAreaElement(0, s, part, 1 - d))];
}

// The balances of the torsion step and the diaphragm loads, for every storey: each weight in
// each family once, the scaled wall wind areas equal to the entered side areas (and, gathered on
// the wall lines, too), the wind shares adding up to the storey wind shear, and every diaphragm
// of the check in equilibrium.
inline void ExpectLineForceBalances() {
    const auto& h = calc::horizontal();
    const auto& plan = core::plan();
    const auto& l = calc::loads();
    const auto& t = calc::diaphragmTables();
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        SCOPED_TRACE("storey " + std::to_string(s));
        const double w0 = GridLineFamilyTotal(s, 0, 1), w1 = GridLineFamilyTotal(s, 1, 1);
        EXPECT_GT(w0, 0);
        EXPECT_NEAR(w0, w1, 1e-5 * w0);
        EXPECT_NEAR(h.StoreyTorsionValues(s, 0, 1), h.StoreyTorsionValues(s, 1, 1), 1e-5 * w0);
        for (int d = 0; d <= 1; ++d) {
            for (int part = 0; part <= 1; ++part) {
                double scaled = 0, gathered = 0;
                for (int g = 0; g <= plan.MaxGrid; ++g) {
                    scaled += h.WindPartAreas(s, d, g, part, 0, 1);
                    for (int side = 0; side <= 1; ++side)
                        gathered += h.LineWindAreas(s, d, g, part, 0, side);
                }
                const float target = TargetSideArea(s, part, d);
                EXPECT_NEAR(scaled, target, 1e-5 * target) << d << " part " << part;
                if (part == 0 || s > plan.LowestStorey) {
                    EXPECT_NEAR(gathered, target, 1e-5 * target) << d << part;
                } else {
                    EXPECT_EQ(gathered, 0) << d;  // the lowest storey's lower half goes to the base
                }
            }
            for (int b = 0; b <= 1; ++b) {
                float share = 0;
                for (int k = 1; k <= plan.UsedGridExtent[static_cast<std::size_t>(1 - d)]; ++k)
                    share += h.LineShearForces(s, d, k, 0, b);
                const float storey = l.StoreyWindShear[calc::StoreyDir4(s, d)];
                EXPECT_NEAR(share, storey, 1e-5 * storey) << "wind " << d << b;
            }
        }
        if (s > calc::TopStoreyForForces()) continue;
        for (int f = 0; f <= 1; ++f) {
            const int last =
                h.LastDiaphragmLine[static_cast<std::size_t>(calc::WallLineBoundIndex(2, s, f))];
            for (int c = 0; c <= 1; ++c)
                for (int b = 0; b <= 1; ++b) {
                    const float storey = h.StoreyLineShearTotals[static_cast<std::size_t>(
                        calc::TorsionStoreyIndex(s, 1 - f, c, b))];
                    ASSERT_GT(storey, 0);
                    EXPECT_NEAR(t.DiaphragmLoadTotals(s, f, c, b), storey, 1e-4 * storey)
                        << f << c << b;
                    EXPECT_NEAR(t.DiaphragmEndShears(s, f, last, c, b, 1), 0, 1e-4 * storey)
                        << f << c << b;
                }
        }
    }
}

}  // namespace horizontaltest
