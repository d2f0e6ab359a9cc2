/*
 * Derived tests start with a headless user interface, two storeys and even grid spacings, then
 * append walls, columns and beams straight into the global plan and design tables. An add helper
 * clears the next free record, raises the matching count and, except for design beams, returns a
 * reference so that the test can set further fields. The two readers at the end turn what the
 * calculation reported into plain strings to compare.
 */
#pragma once
// A fresh plan model, general items and calculation state for the storey-level steps, with a
// small regular grid and helpers that place members.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "plan_geometry/grid_positions.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/floor_totals.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/plan.h"
#include "platform/ui.h"

namespace loadstest {

// Grid spacing of the test grids: 0.91 m.
constexpr int32_t kModule = 91000;

class LoadsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        calc::ResetCalcState();
        core::AllocateDataModel();
        // Storeys and spacings are written into the freshly allocated model, so they come last.
        // Grid lines are not named here; a test that needs names calls NameGridLines itself.
        SetStoreys(2);
        SetSpacing(kModule);
    }

    static void SetStoreys(int16_t count, int16_t structureKind = 1, int16_t penthouse = 0) {
        auto& plan = core::plan();
        plan.StoreyCount = count;
        plan.StructureKind = structureKind;
        plan.PenthouseOn = penthouse;
        core::SetStoreyNames(false);
    }

    // Grid lines named X1, X2, ... and Y1, Y2, ...; the derived name tables rebuilt.
    static void NameGridLines() {
        auto& plan = core::plan();
        for (int k = 1; k < plan.MaxGrid; ++k) {
            plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
            plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
        }
        core::GridNameText();
    }

    // Every spacing of both directions the same; positions and names rebuilt.
    static void SetSpacing(int32_t spacing) {
        auto& plan = core::plan();
        for (int d = 0; d <= 1; ++d)
            for (int j = 1; j <= plan.MaxGrid; ++j) plan.GridSpacingTable(d, j) = spacing;
        geometry::BuildGridPositions();
        core::GridNameText();
    }

    // Side area of set k (0 wind force, 1 wall quantity), part, half (0 upper, 1 lower) and
    // direction.
    static void SetSideArea(int k, int part, int half, int d, float area) {
        // The indices are packed with strides 1, 2, 12 and 24, which leaves room for parts 0 to 5.
        // For k = 1, part = 2, half = 1 and d = 1 the slot is 1 + 4 + 12 + 24 = 41.
        core::general().SideAreas[static_cast<std::size_t>(k + 2 * part + 12 * half + 24 * d)] =
            area;
    }

    static core::BearingWallRecord& AddBearingWall(int storey, int16_t x1, int16_t y1, int16_t x2,
                                                   int16_t y2) {
        auto& plan = core::plan();
        // The table is indexed by storey but its count by storey - 1: the first wall of storey 1
        // goes to BearingWallTable[1][0] and raises BearingWallCount[0].
        auto& w = plan.BearingWallTable[storey][plan.BearingWallCount[storey - 1]++];
        w = core::BearingWallRecord{};
        w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2;
        return w;
    }
    static core::WallRecord& AddWall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        auto& w = plan.WallTable[storey][plan.WallCount[storey - 1]++];
        w = core::WallRecord{};
        w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2;
        return w;
    }
    static core::ColumnRecord& AddColumn(int level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        // Unlike the walls, columns and beams use the level itself for both the table and the
        // count.
        auto& c = plan.ColumnTable[level][plan.ColumnCount[level]++];
        c = core::ColumnRecord{};
        c.X = x, c.Y = y;
        c.LoadPathHead = -1;
        return c;
    }
    static core::BeamRecord& AddBeam(int level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                     int16_t kind) {
        auto& plan = core::plan();
        auto& b = plan.BeamTable[level][plan.BeamCount[level]++];
        b = core::BeamRecord{};
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2, b.Kind = kind;
        b.LoadPathHead = -1;
        return b;
    }
    static void AddDesignBeam(int level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                              int16_t kind) {
        auto& design = calc::beamDesign();
        auto& table = design.DesignBeamTable[level];
        const int16_t n = design.DesignBeamCount[level]++;
        // n is the index of the new record, so the row has to reach n. The reference below is
        // taken only after the row has its final size.
        if (table.UpperBound() < n) table.Redimension(n);
        auto& b = table[n];
        b = calc::DesignBeamRecord{};
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2, b.Kind = kind;
    }

    // The lines of the message log, without their link marks.
    static std::vector<std::string> MessageLines() {
        std::vector<std::string> lines;
        std::istringstream in(core::app().MessageText);
        std::string line;
        while (std::getline(in, line)) {
            // getline splits at the line feed and leaves the carriage return of a Windows line
            // break in place.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // A line needs at least three characters, since substr throws std::out_of_range when
            // its start lies past the end.
            lines.push_back(line.substr(3));  // after the link mark
        }
        return lines;
    }
    static std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        // Relies on the HeadlessUi that SetUp installs, which keeps the boxes shown since then.
        for (const auto& b : platform::headless()->Shown()) texts.push_back(b.text);
        return texts;
    }
};

}  // namespace loadstest
