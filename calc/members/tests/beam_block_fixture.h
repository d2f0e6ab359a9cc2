#pragma once
// A prepared calculation on the small regular grid (0.91 m) of the storey-level fixture, with
// timber kind 1 given strengths, the node tables of the beam loads dimensioned, and a helper that
// puts a design beam into the beam block as the beam check would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/preparation.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/beam_block.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"

namespace beamtest {

// Timber kind 1 in N/cm2: Fb 28.2, Fs 2.1 and E 9000 N/mm2.
constexpr float kFb = 2820;
constexpr float kFs = 210;
constexpr float kE = 900000;
constexpr float kI = 12000;  // cm4

class BeamFixture : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        calc::PrepareCalculation();
        auto& g = core::general();
        g.Routes.PolygonFloorDivision = 0;
        auto& s = g.TimberStrengthTable[1].Strengths;
        s[2] = kFb;
        s[3] = kFs;
        s[5] = kE;
        calc::driver().WallLoadHeightMode = 1;
        calc::ClearBeamEndNodeLoads();
        calc::ResetLoadPathTables();
        calc::DimensionTraceTables();
        calc::DimensionHorizontalTables();
        calc::ResetPointMap();  // no column stands anywhere
    }

    // Adds design beam (level, ends, kind) and loads it into the block with timber kind 1 and
    // the section's I; returns the block.
    static calc::CurrentBeamBlock& LoadBeam(int16_t level, int16_t x1, int16_t y1, int16_t x2,
                                            int16_t y2, int16_t kind = 1) {
        AddDesignBeam(level, x1, y1, x2, y2, kind);
        auto& b = calc::currentBeamBlock();
        b.Level = level;
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2;
        b.BeamKind = kind;
        b.TimberKind = 1;
        b.SectionI = kI;
        b.FixedFloorSideFlags = 0;
        b.AddedUniformLoad = 0;
        b.AddedPointLoad = 0;
        return b;
    }
    // The Error lines of the message log.
    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> lines;
        for (const auto& line : MessageLines())
            if (line.rfind("    Error!    ", 0) == 0) lines.push_back(line);
        return lines;
    }
    static int16_t LastEntry(int16_t level) {
        return static_cast<int16_t>(calc::beamDesign().DesignBeamCount[level] - 1);
    }
};

}  // namespace beamtest
