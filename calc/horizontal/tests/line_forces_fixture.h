#pragma once
// The horizontal fixture with the unit loads, heights and work tables of the torsion step set
// up, and helpers that read the weight items of a line.
#include <gtest/gtest.h>

#include <string>

#include "calc/driver/loads_state.h"
#include "calc/horizontal/line_tables.h"
#include "calc/horizontal/tests/horizontal_fixture.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/floor_division_areas.h"
#include "core/general_prep.h"

namespace horizontaltest {

constexpr float kStoreyHeight = 2.8f;
constexpr float kOuterWallLoad = 600;  // N/m2 of wall
constexpr float kInnerWallLoad = 300;
constexpr float kFloorLoad = 3000;  // earthquake design load of the floors, N/m2
constexpr float kRoofLoad = 1200;   // roof with ceiling, dead load
constexpr float kRoofLive = 100;    // earthquake live load of the roof
constexpr float kCeilingLoad = 200;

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
        for (int column = 1; column <= 5; ++column) l.DesignUnitLoads[calc::DesignLoadIndex(column, 2, 1)] = kRoofLive;
        calc::SizeFloorCellAreas();
        calc::ClearFloorCellAreas();
    }

    // The item of a kind (and name) on a line, nullptr when there is none.
    static const calc::WeightItemRecord* Item(int s, int d, int line, int16_t kind, const std::string& name = "") {
        const auto& h = calc::horizontal();
        for (int32_t i = h.WeightItemHeads(s, d, line); i >= 0; i = h.WeightItems[i].Next)
            if (h.WeightItems[i].Kind == kind && h.WeightItems[i].Name == name) return &h.WeightItems[i];
        return nullptr;
    }
    static int ChainLength(int s, int d, int line) {
        const auto& h = calc::horizontal();
        int n = 0;
        for (int32_t i = h.WeightItemHeads(s, d, line); i >= 0; i = h.WeightItems[i].Next) ++n;
        return n;
    }
    // Sum of GridLineTotals over every line and side of a storey, family and case.
    static double FamilyTotal(int s, int d, int c) {
        const auto& h = calc::horizontal();
        double sum = 0;
        for (int g = 0; g <= core::plan().MaxGrid; ++g)
            for (int side = 0; side <= 1; ++side) sum += h.GridLineTotals(s, d, g, side, c);
        return sum;
    }
    // A grid cell of a level with a floor code and its class word on the cell map.
    static void FloorCell(int level, int x, int y, int16_t code, int32_t word) {
        core::plan().JoistPanelGrid(level, x, y).FloorCode = code;
        SetCell(level, 4 * x + 1, 4 * y + 1, word);
        calc::driver().LevelPanelsUsed[level] = -1;
    }
};

}  // namespace horizontaltest
