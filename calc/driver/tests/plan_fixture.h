/*
 * Gives the plan tests a clean global state, helpers that append members to the plan tables, and
 * readers for the message log and the cell map. A test usually sets the storey count, adds
 * members, calls Run and compares Findings, EndsOk or Cell. Everything works on the same global
 * model, so a test that loops over cases calls SetUp again between them. Members keep the index of
 * the order in which they were added, and tests rely on that.
 */
#pragma once
// A small hand-built plan for the framing-plan check: storeys, named grid lines 0.91 m apart,
// and helpers that place members; Run() prepares the extents and runs the whole check.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/beams/span_assembly.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/storey_extents.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/plan_polygons.h"
#include "platform/ui.h"

namespace plantest {

// Appends a polygon floor panel of the level: its floor kind, joist direction and corners
// (grid points, in the order given).
inline core::FloorPanelRecord& AddPolygonPanel(
    int16_t level, int16_t kind, const std::vector<std::pair<int16_t, int16_t>>& corners,
    int16_t direction = core::joist_direction::kNone) {
    auto& plan = core::plan();
    // Room for one more panel is made before the record is addressed, so the returned reference
    // points into the grown table.
    geometry::GrowPolygonJoists(static_cast<int16_t>(plan.FloorPanelCount + 1));
    core::FloorPanelRecord& r = plan.FloorPanelTable[plan.FloorPanelCount++];
    r = core::FloorPanelRecord{};
    r.Level = level;
    r.FloorKind = kind;
    r.JoistDirection = direction;
    // The outline is not closed by repeating the first corner: a triangle has a count of 3.
    r.VertexCount = static_cast<int16_t>(corners.size());
    for (std::size_t v = 0; v < corners.size(); ++v) {
        r.VertexX[v] = corners[v].first;
        r.VertexY[v] = corners[v].second;
    }
    return r;
}

// The lines of the message log, without their "  |" and line breaks.
inline std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    const std::string& text = core::app().MessageText;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        // Each line has to begin with the three-character mark. For "  |abc" and a line break, end
        // is 6, the three characters from 3 are kept and pos moves on to 8. A last line without a
        // break ends at the text size, and the loop stops after it.
        lines.push_back(text.substr(pos + 3, end - pos - 3));
        pos = end + 2;
    }
    return lines;
}

class PlanFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        core::ResetAppState();
        core::AllocateDataModel();
        // Assigning fresh objects drops the settings and counters that an earlier test or case
        // left behind.
        core::general() = core::GeneralItems{};
        calc::driver() = calc::DriverState{};
        calc::ResetBeamDesign();
        calc::ResetPlanCheckState();
        SetStoreys(2);
        auto& plan = core::plan();
        for (int k = 1; k < plan.MaxGrid; ++k) {
            plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
            plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
            plan.GridSpacingTable(0, k) = 91000;
            plan.GridSpacingTable(1, k) = 91000;
        }
        // Name texts and positions are derived from the tables, so they are built only after the
        // loop has filled in names and spacings.
        core::GridNameText();
        geometry::BuildGridPositions();
        core::SortHardwareTables();
    }

    static void SetStoreys(int16_t count) {
        auto& plan = core::plan();
        plan.StoreyCount = count;
        plan.PenthouseOn = 0;
        plan.StructureKind = 1;
        core::SetStoreyNames(false);
    }

    static core::ColumnRecord& AddColumn(int level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        auto& c = plan.ColumnTable[level][plan.ColumnCount[level]++];
        c = core::ColumnRecord{};
        c.X = x;
        c.Y = y;
        // Grade and size are the same for every column added here, so a test sees a difference
        // between storeys only where it makes one.
        c.Grade = 1;
        c.Size = 105;
        return c;
    }
    static core::BeamRecord& AddBeam(int level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                     int16_t kind = 1) {
        auto& plan = core::plan();
        auto& b = plan.BeamTable[level][plan.BeamCount[level]++];
        b = core::BeamRecord{};
        b.StartX = x1;
        b.StartY = y1;
        b.EndX = x2;
        b.EndY = y2;
        b.Kind = kind;
        // Without kNone, a test that has no interest in hardware could meet the error about
        // automatic selection.
        b.StartHardware = core::beam_hardware::kNone;
        b.EndHardware = core::beam_hardware::kNone;
        return b;
    }
    static core::WallRecord& AddWall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                     int16_t partition = 0) {
        auto& plan = core::plan();
        // The wall table is indexed by storey and its count by storey - 1, while columns and beams
        // use the level for both.
        auto& w = plan.WallTable[storey][plan.WallCount[storey - 1]++];
        w = core::WallRecord{};
        w.X1 = x1;
        w.Y1 = y1;
        w.X2 = x2;
        w.Y2 = y2;
        w.PartitionFlag = partition;
        return w;
    }
    static core::BearingWallRecord& AddBearingWall(int storey, int16_t x1, int16_t y1, int16_t x2,
                                                   int16_t y2) {
        auto& plan = core::plan();
        auto& w = plan.BearingWallTable[storey][plan.BearingWallCount[storey - 1]++];
        w = core::BearingWallRecord{};
        w.X1 = x1;
        w.Y1 = y1;
        w.X2 = x2;
        w.Y2 = y2;
        w.BracingCode = 0;
        return w;
    }
    static void SetPanel(int level, int i, int j, int16_t code) {
        // Panel (i, j) is the cell between grid lines i and i + 1 along X and j and j + 1 along Y.
        core::plan().JoistPanelGrid(level, i, j).FloorCode = code;
    }
    // Columns at the four corners of the cells (x0, y0)-(x1, y1) and walls around them.
    static void Ring(int storey, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                     bool corners = true) {
        if (corners) {
            AddColumn(storey, x0, y0);
            AddColumn(storey, x1, y0);
            AddColumn(storey, x0, y1);
            AddColumn(storey, x1, y1);
        }
        // Tests pick walls by index, so this order matters: first the walls on y0 and y1, then
        // those on x0 and x1.
        AddWall(storey, x0, y0, x1, y0);
        AddWall(storey, x0, y1, x1, y1);
        AddWall(storey, x0, y0, x0, y1);
        AddWall(storey, x1, y0, x1, y1);
    }

    // Prepares the extents and the column node map as the calculation does, then checks.
    static void Run(int16_t recordSides = -1) {
        calc::UpdateStoreyExtents();
        calc::ResetPointMap();
        // Cleared right before the check, so that Lines holds the output of the check alone.
        core::ClearCalcMessages();
        calc::RunPlanCheckWithMap(recordSides);
    }

    static std::vector<std::string> Lines() { return LogLines(); }
    // The lines between the heading and the closing line.
    static std::vector<std::string> Findings() {
        std::vector<std::string> lines = Lines();
        // Heading and closing line are removed only where they stand first and last, so a check
        // that stops early still yields its error lines.
        if (!lines.empty() && lines.front() == "伏図のチェックを行います。")
            lines.erase(lines.begin());
        if (!lines.empty() && lines.back() == "    ＯＫ！") lines.pop_back();
        return lines;
    }
    static bool EndsOk() {
        const auto lines = Lines();
        // An empty log counts as not ending well.
        return !lines.empty() && lines.back() == "    ＯＫ！";
    }
    // x and y are quarter-grid points: the inside of panel (2, 2) is 9 to 11 both ways, and its
    // edges lie on 8 and 12.
    static int32_t Cell(int level, int x, int y) { return core::plan().GridCellMap(level, x, y); }
};

}  // namespace plantest
