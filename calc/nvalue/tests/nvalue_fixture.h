#pragma once
// A small plan on a 0.91 m grid with a hand-written cell map (columns and beams as the
// takedown reads them), bearing walls with given directional multipliers, and the N-value
// settings frozen over it.
#include <gtest/gtest.h>

#include "calc/driver/driver_state.h"
#include "calc/loads/tests/takedown_fixture.h"
#include "calc/nvalue/column_end_tension.h"
#include "calc/nvalue/nvalue_run.h"
#include "calc/nvalue/nvalue_tables.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace nvaluetest {

class NValueFixture : public takedowntest::TakedownFixture {
  protected:
    void SetUp() override {
        TakedownFixture::SetUp();
        Storeys(2);
        auto& d = calc::driver();
        d.CalcMode = calc::calc_mode::kNValueBuilding;
        // Table mode unless a test gives the heights.
        for (int s = 0; s <= 5; ++s) d.StoreyHeights[s] = 0;
    }

    // `count` storeys above a base level 0, every level used up to grid line 8.
    static void Storeys(int16_t count) {
        SetStoreys(count);
        auto& plan = core::plan();
        plan.TopStorey = count;
        plan.GridCount = {8, 8};
        plan.UsedGridExtent = {8, 8};
        auto& d = calc::driver();
        for (int level = 0; level <= 8; ++level)
            d.UsedGridExtentX[level] = d.UsedGridExtentY[level] = 8;
        d.UsedGridExtentMax = 8;
    }

    // A column or strut of the level with automatic hardware at both ends.
    static core::ColumnRecord& Post(int level, int16_t x, int16_t y) {
        const int16_t k = Column(level, x, y);
        core::ColumnRecord& c = core::plan().ColumnTable[level][k];
        c.HeadHardware = -1;
        c.BaseHardware = -1;
        return c;
    }

    // A bearing wall with multiplier m0 for the positive and m1 for the negative sense.
    static core::BearingWallRecord& Wall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                         float m0, float m1) {
        auto& w = AddBearingWall(storey, x1, y1, x2, y2);
        w.DirectionalMultiplier = {m0, m1};
        w.SheathingMultiplier = m0;
        return w;
    }

    // A storey-2 column at X3 on a beam from X1 to X5 that two storey-1 columns carry, and a
    // wall from it to the column at X5 on Y1: the column on the beam hands its pull-out down.
    static void ColumnOnABeam() {
        Post(1, 1, 1);
        Post(1, 5, 1);
        Beam(1, 1, 1, 5, 1);
        Post(2, 3, 1).ExternalCorner = 2;
        Post(2, 5, 1).ExternalCorner = 2;
        Wall(2, 3, 1, 5, 1, 2.5f, 2.5f);
    }

    // Freezes the settings and allocates the tables, as the run does before the lines.
    static void Prepare() {
        calc::TakeNValueSettings();
        calc::PrepareNValueTables();
    }
    // Prepare, then every line gathered and computed, the pull-out carried and summed.
    static void ComputeAll() {
        Prepare();
        calc::ComputeColumnEndTensions();
    }

    static calc::ColumnEndRecord& R(int d, int line, int s, int k) {
        return calc::ColumnEnd(d, line, s, k);
    }
    static calc::NValueTables& T() { return calc::nvalue(); }
};

}  // namespace nvaluetest
