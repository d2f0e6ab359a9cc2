#include "calc/polyloads/polygon_loads.h"

#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/loads/floor_division_areas.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/area_drawing_lines.h"
#include "calc/polyloads/area_load_lines.h"
#include "calc/polyloads/beam_reactions.h"
#include "calc/polyloads/division_checks.h"
#include "calc/polyloads/division_tables.h"
#include "calc/polyloads/eave_load_areas.h"
#include "calc/polyloads/joist_panel_regions.h"
#include "calc/polyloads/joist_partitions.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/member_loads.h"
#include "calc/polyloads/panel_partitions.h"
#include "calc/polyloads/support_matrix.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "geometry/region.h"

namespace calc {

PolygonLoadTables& polyLoads() {
    static PolygonLoadTables tables;
    return tables;
}

void ResetPolygonLoads() {
    polyLoads() = PolygonLoadTables{};
}

namespace {

// The boundary segments of a level's roof partitions and roof regions, which the eaves are
// built along: grid indices and carriers, entries 1..Count. The lists grow as needed.
struct RoofSegmentLists {
    std::vector<geometry::Segment> Segments{geometry::Segment{}};
    std::vector<int16_t> Carriers{-1};
    int16_t Count = 0;

    void Append(const PartitionSegment& s) {
        ++Count;
        const auto at = static_cast<std::size_t>(Count);
        if (Segments.size() <= at) Segments.resize(at + 1);
        if (Carriers.size() <= at) Carriers.resize(at + 1);
        Segments[at] = {{s.X1, s.Y1}, {s.X2, s.Y2}};
        Carriers[at] = s.Carrier;
    }
};

// Sets the load-area pass while the polygon floor panels of a level are divided; back to 0
// when the division ends, also by an error.
class PanelPassScope {
  public:
    PanelPassScope() { polyLoads().LoadAreaPass = 1; }
    ~PanelPassScope() { polyLoads().LoadAreaPass = 0; }
    PanelPassScope(const PanelPassScope&) = delete;
    PanelPassScope& operator=(const PanelPassScope&) = delete;
};

// The eaves of a level above the base, along the storey's plan area. A storey without a plan
// area (none built for it) has no outline to tell outside from inside, so it gets no eaves.
void DivideLevelEaves(int16_t level, const RoofSegmentLists& roof) {
    const auto& plan = core::plan();
    const auto storey = static_cast<int16_t>(level <= 4 ? level : level - 4);
    if (storey < plan.LowestStorey || storey > plan.TopStorey) return;
    const geometry::Region& area =
        polyLoads().StoreyFootprints[static_cast<std::size_t>(storey - 1)];
    if (area.empty()) return;
    BuildEaveLoadAreas(level, storey, geometry::Scaled(area, kEaveOutlineScale), roof.Segments,
                       roof.Carriers, roof.Count);
}

// One level: its joist partitions divided, the roof partitions' boundaries gathered, the
// polygon panels divided (adding their roof boundaries), then, while nothing has failed, the
// eaves and the bounds of the load areas.
void DivideLevel(int16_t level) {
    const auto& d = driver();
    const bool panels = d.LevelPolygonPanelsUsed[level] != 0 || d.LevelPanelsUsed[level] != 0;
    std::vector<geometry::Region> outlines;
    std::vector<int16_t> kinds;
    int16_t partitions = 0;
    if (panels) {
        LabelJoistPanelRegions(level);
        BuildJoistPartitions(level, outlines, partitions, kinds);
    }
    RoofSegmentLists roof;
    const JoistPartitionTables& jp = polyLoads().JoistPartitions;
    for (int16_t i = 1; i <= partitions; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!IsRoofKind(kinds[at])) continue;
        for (const PartitionSegment& s : jp.Boundary[at]) roof.Append(s);
    }
    if (d.LevelPolygonPanelsUsed[level] != 0) {
        PanelPassScope pass;
        DividePanelPartitions(level, roof.Segments, roof.Carriers, roof.Count);
    }
    if (d.FloorDivisionAbort != 0 || !panels) return;
    if (level > 0) DivideLevelEaves(level, roof);
    RefreshLoadAreaBounds(level);
}

// A level divided as above. The polygon library's internal errors meanwhile are reported
// with the level and stop the run (the panels' partitions report their own).
void DivideLevelFloors(int16_t level) {
    geometry::InternalErrorCapture internalErrors;
    DivideLevel(level);
    const std::vector<int16_t> codes = internalErrors.Take();
    if (codes.empty()) return;
    ReportUndividedPartition(level, -1, -1, codes.front());
    ++driver().FloorDivisionAbort;
}

}  // namespace

void DistributeFloorLoads() {
    auto& t = polyLoads();
    auto& d = driver();
    t.LoadAreaPass = 0;
    // Every level is checked, whatever the levels before it gave.
    for (int16_t level = core::kFirstLevel; level <= core::kLastLevel; ++level)
        if (CheckPolygonJoists(level) != 0) ++d.FloorDivisionAbort;

    AllocateSupportMatrix();
    ClearLoadAreaEdges();
    ClearLoadAreaLines();
    SizeFloorCellAreas();
    ClearFloorCellAreas();
    BuildSupportMatrix();
    ClearLoadAreaList();
    BuildFloorRegions();
    for (auto& area : t.LevelFloorAreas) area = {};

    for (int16_t level = core::kFirstLevel; level <= core::kLastLevel; ++level)
        DivideLevelFloors(level);

    if (d.FloorDivisionAbort == 0) {
        ListMemberAreaEdges();
        for (int16_t level = core::kFirstLevel; level <= core::kLastLevel; ++level)
            BuildLoadAreaLines(level);
        BuildMemberLoadLines();
    }
    ReleaseJoistPartitions();
}

void ClearBeamEndNodeLoads() {
    auto& t = polyLoads();
    const int16_t g = core::plan().GridCapacity;
    if (t.BeamEndNodeLoads.Extent(1) != static_cast<std::size_t>(g) + 1) {
        t.BeamEndNodeLoads.Dimension(core::kLastLevel, g, g, 1);
        t.BeamEndNodeSnowLoads.Dimension(core::kLastLevel, g, g);
        return;
    }
    t.BeamEndNodeLoads.Fill(0);
    t.BeamEndNodeSnowLoads.Fill(0);
}

void CarryLoadsDown() {
    const auto& plan = core::plan();
    ClearBeamEndNodeLoads();
    for (int16_t level = core::kLastLevel; level >= core::kFirstLevel; --level) {
        if (plan.LevelUsed[level] == 0) continue;
        ProcessBeamsInLoadOrder(level);
        PassColumnLoadsDown(level);
        if (level == plan.LowestStorey - 1) AppendSillTotals(level);
    }
}

void AssignLineAndExtraLoads() {
    AssignLineAndWallLoads();
    AddAdditionalLoadLines();
    CarryLoadsDown();
    // The sill list, then the node loads and the sills' loads from the totals left above.
    SummariseLoadPaths(0);
    WarnNegativeAxialForce([](int32_t index) {
        const MemberLoadLine& line = polyLoads().MemberLoadLines[index];
        return MemberLoadLineView{line.LineKind, line.LoadG, line.LoadP,
                                  line.LoadPe,   line.LoadS, line.Next};
    });
}

}  // namespace calc
