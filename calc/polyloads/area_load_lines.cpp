/*
 * Converts the polygon load areas into load lines on the members that carry them.
 * BuildMemberLoadLines clears the storey area totals and passes each record to AddRecordLine,
 * which decodes the carrier, measures the three side areas, finds where the resultant acts and
 * works out the loads. Working out the loads also adds the area to the storey totals, so it must
 * happen once per record. Some cantilever design beams get an additional entry in a separate list.
 * The record list and the unit-load tables have to be ready beforehand.
 */
#include "calc/polyloads/area_load_lines.h"

#include <array>

#include "calc/beams/design_records.h"
#include "calc/driver/loads_state.h"
#include "calc/loads/floor_totals.h"
#include "calc/polyloads/beam_reactions.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "geometry/lines.h"
#include "geometry/region.h"

namespace calc {

namespace {

// Load kind codes of the load areas.
constexpr int16_t kAreaFloor = 1024;
constexpr int16_t kAreaRoof = 512;
constexpr int16_t kAreaCeiling = 256;
// The value is the sum of the roof and ceiling codes, but it is compared as a code of its own. A
// record with it matches neither of the other two branches.
constexpr int16_t kAreaRoofWithCeiling = 768;
constexpr int16_t kAreaFirstUserKind = 4096;
constexpr int16_t kAreaLastUserKind = 4200;
// A cantilever design beam carries a share on its axis only above this side-0 area, m2.
constexpr double kCantileverShareMinArea = 0.0001;
// Rows of the unit-load tables.
constexpr int kUnitDead = 0;
constexpr int kUnitLiveFrame = 1;
constexpr int kUnitLiveSeismic = 2;
constexpr int kUserKinds = 14;

// The unit load (N/m2) and the four loads (N) of one load-area record.
struct AreaLoads {
    float unit = 0;
    FourLoads loads;
};

// The table is flat with six columns per row, so row 1, column 3 is entry 9.
float LevelUnitLoad(int row, int column) {
    return loads().LevelUnitLoads[static_cast<long>(row) * 6 + column];
}

// User kinds count from 1 while the columns count from 0: row 1, kind 3 is entry 14 + 2 = 16.
float UserKindUnitLoad(int row, int kind) {
    return loads().OtherLevelUnitLoads[static_cast<long>(row) * kUserKinds + (kind - 1)];
}

// Loads of the area with dead, frame-live and seismic-live unit loads; snow as given.
AreaLoads LoadsOfArea(float dead, float liveFrame, float liveSeismic, float snow, double area) {
    // The unit load kept for the line is the dead load alone. A dead load of 600 N/m2 on 5 m2
    // gives 3000 N.
    return {dead, {dead * area, liveFrame * area, liveSeismic * area, snow * area}};
}

// The loads of a record of kind code `kind` and area A on `storey`, adding A to the storey's
// area of the kind. Codes of no load kind carry nothing.
AreaLoads LoadsOfRecord(int16_t kind, int16_t storey, double area) {
    const auto& l = loads();
    const auto& plan = core::plan();
    auto& totals = floorTotals();
    const float ceiling = core::generalPrep().CeilingDeadLoad.Total;
    // The roof's unit loads sit one column above the top storey, in column 3 for a two-storey
    // building.
    const int roof = plan.TopStorey + 1;
    const auto single = static_cast<float>(area);
    if (kind == kAreaFloor) {
        // The floor of a level belongs to the storey above it: the unit loads of that storey.
        const int column = storey + 1;
        totals.StoreyFloorAreas[storey] += single;
        return LoadsOfArea(LevelUnitLoad(kUnitDead, column), LevelUnitLoad(kUnitLiveFrame, column),
                           LevelUnitLoad(kUnitLiveSeismic, column), 0, area);
    }
    // The roof's dead load includes the ceiling, which is taken off here because a separate
    // ceiling area carries it. With 900 and 100 N/m2, the roof alone gives 800, the ceiling 100,
    // and the combined kind 900.
    if (kind == kAreaRoof) {
        totals.StoreyDivisionTotal[storey] += single;
        return LoadsOfArea(LevelUnitLoad(kUnitDead, roof) - ceiling,
                           LevelUnitLoad(kUnitLiveFrame, roof),
                           LevelUnitLoad(kUnitLiveSeismic, roof), l.SnowLoad, area);
    }
    if (kind == kAreaCeiling) {
        totals.StoreyCeilingAreas[storey] += single;
        return LoadsOfArea(ceiling, 0, 0, 0, area);
    }
    if (kind == kAreaRoofWithCeiling) {
        totals.StoreyRoofAreas[storey] += single;
        return LoadsOfArea(LevelUnitLoad(kUnitDead, roof), LevelUnitLoad(kUnitLiveFrame, roof),
                           LevelUnitLoad(kUnitLiveSeismic, roof), l.SnowLoad, area);
    }
    if (kind >= kAreaFirstUserKind && kind <= kAreaLastUserKind) {
        const int k = core::MemberKindIs(core::kind_question::kSpecialFloorNumber, kind);
        const bool outdoor = core::general().OtherFloorOutdoor.at(static_cast<std::size_t>(k)) != 0;
        // The outdoor setting decides both which totals receive the area and whether snow is
        // applied. An indoor user floor gets none.
        auto& kindAreas = outdoor ? totals.OutdoorFloorAreas : totals.OtherFloorAreas;
        kindAreas.at(static_cast<std::size_t>(k))[storey] += single;
        return LoadsOfArea(UserKindUnitLoad(kUnitDead, k), UserKindUnitLoad(kUnitLiveFrame, k),
                           UserKindUnitLoad(kUnitLiveSeismic, k), outdoor ? l.SnowFlatFull : 0.0f,
                           area);
    }
    // An unknown code gives zero loads and adds to no total, but the caller still appends a line
    // with its area.
    return {};
}

// End grid indices of a beam carrier.
struct CarrierEnds {
    int16_t startX = 0, startY = 0, endX = 0, endY = 0;
};

// Meant for beams only, since anything that is not a design beam is looked up in the plan's beam
// table. The caller leaves columns out.
CarrierEnds EndsOf(const SupportMember& m) {
    if (m.Kind == load_member::kDesignBeam) {
        const auto& b = beamDesign().DesignBeamTable[m.Level][m.Entry];
        return {b.StartX, b.StartY, b.EndX, b.EndY};
    }
    const auto& b = core::plan().BeamTable[m.Level][m.Entry];
    return {b.StartX, b.StartY, b.EndX, b.EndY};
}

// Distance (m) of the areas' resultant from the beam's start, measured along the beam.
float PositionAlongBeam(const CarrierEnds& e, const std::array<double, 3>& areas,
                        const std::array<geometry::Point, 3>& centroids, double total) {
    // The beam runs along y, so only the y of the centroids counts, each weighted by its area.
    // Areas 2, 1 and 1 at 1, 2 and 3 m give 7 / 4 = 1.75 m; with the start at 0.5 m the position
    // is 1.25 m.
    if (e.startX == e.endX) {
        double sum = 0;
        for (std::size_t s = 0; s < 3; ++s)
            sum += geometry::FromMicroUnits(centroids[s].y) * areas[s];
        return static_cast<float>(sum / total - core::GridPointY(e.startX, e.startY));
    }
    if (e.startY == e.endY) {
        double sum = 0;
        for (std::size_t s = 0; s < 3; ++s)
            sum += geometry::FromMicroUnits(centroids[s].x) * areas[s];
        return static_cast<float>(sum / total - core::GridPointX(e.startX, e.startY));
    }
    const auto& grid = core::plan().GridPointsScaled;
    const core::GridPoint& a = grid(e.startX, e.startY);
    const core::GridPoint& b = grid(e.endX, e.endY);
    const geometry::Point start{a.x, a.y};
    const double angle = geometry::SegmentAngle(start, {b.x, b.y});
    double wx = 0, wy = 0;
    for (std::size_t s = 0; s < 3; ++s) {
        wx += centroids[s].x * areas[s];
        wy += centroids[s].y * areas[s];
    }
    double x = 0, y = 0;
    // Turning the resultant back by the beam's angle about its start lays the beam along x, so the
    // x offset is the distance along it. For a beam at 45 degrees, a point 3 m across and 3 m up
    // lies about 4.24 m along.
    geometry::RotatePoint(start, -angle, core::ToLong(wx / total), core::ToLong(wy / total), x, y);
    return geometry::FromMicroUnits(core::ToLong(x - start.x));
}

void AppendCantileverShare(const AreaLoads& a, double sideZeroArea, double total, int16_t level,
                           int16_t entry) {
    auto& t = polyLoads();
    // The first two node-count entries serve as the count and capacity of the cantilever list.
    // They are taken by reference so that growth and the new count persist.
    int32_t& count = t.LoadAreaNodeCount[0];
    int32_t& capacity = t.LoadAreaNodeCount[1];
    if (count >= capacity) {
        capacity += kCantileverLoadStep;
        // The argument is the last index, so the list has exactly as many entries as its capacity
        // and must grow before the write.
        t.CantileverLoadList.Redimension(capacity - 1);
    }
    // The share follows the area ratio: of 3000 N on 5 m2, a side area of 2 m2 takes 1200 N.
    const auto share = [&](double load) { return static_cast<float>(load * sideZeroArea / total); };
    t.CantileverLoadList[count] = {share(a.loads.G + a.loads.P), share(a.loads.S),
                                   share(a.loads.G + a.loads.Pe), level, entry};
    ++count;
}

void AddRecordLine(const LoadAreaRecord& r) {
    const SupportMember m = DecodeSupportRef(r.Level, r.MemberRef);
    // A reference that names no carrier is dropped here, before its area could reach the storey
    // totals.
    if (m.Kind < 0) return;
    std::array<double, 3> areas{};
    double total = 0;
    for (std::size_t s = 0; s < 3; ++s) {
        areas[s] = geometry::Area(r.SideAreas[s]);
        total += areas[s];
    }
    // The total is a divisor further down. Written this way, the test also rejects a total that is
    // not a number.
    if (!(total > 0)) return;

    // Columns keep position 0, since a distance along the member is worked out for beams only.
    float position = 0;
    if (m.Kind != load_member::kColumn) {
        std::array<geometry::Point, 3> centroids{};
        for (std::size_t s = 0; s < 3; ++s) centroids[s] = geometry::Centroid(r.SideAreas[s]);
        position = PositionAlongBeam(EndsOf(m), areas, centroids, total);
    }

    // Levels from 5 upwards map back to storeys by subtracting 4, so level 5 counts for storey 1
    // and level 7 for storey 3.
    const auto storey = static_cast<int16_t>(m.Level < 5 ? m.Level : m.Level - 4);
    const AreaLoads a = LoadsOfRecord(r.FloorKind, storey, total);

    // This entry comes in addition to the ordinary line below, which still carries the full load
    // of all three sides.
    if (m.Kind == load_member::kDesignBeam &&
        (beamDesign().DesignBeamTable[m.Level][m.Entry].Kind & 0x100) != 0 &&
        areas[1] > kCantileverShareMinArea)
        AppendCantileverShare(a, areas[1], total, m.Level, m.Entry);

    // The prepared line has to be filled completely before the append call, which takes only the
    // member, the line type and a text.
    MemberLoadLine& line = PrepareMemberLoadLine();
    line.UnitLoad = a.unit;
    SetLineLoads(line, a.loads);
    line.Position = position;
    line.SurfaceCode = r.FloorKind;
    line.Area = static_cast<float>(total);
    AppendMemberLoadLine(m.Level, m.Kind, m.Entry, load_line::kFloor, "");
}

}  // namespace

void BuildMemberLoadLines() {
    // The records only ever add to these totals, so a second run without clearing would double the
    // areas.
    auto& totals = floorTotals();
    totals.StoreyFloorAreas.Fill(0);
    totals.StoreyRoofAreas.Fill(0);
    totals.StoreyCeilingAreas.Fill(0);
    totals.StoreyDivisionTotal.Fill(0);
    for (auto& kind : totals.OtherFloorAreas) kind.Fill(0);
    for (auto& kind : totals.OutdoorFloorAreas) kind.Fill(0);

    const auto& t = polyLoads();
    for (int32_t k = 0; k < t.LoadAreaCount; ++k) AddRecordLine(t.LoadAreaList[k]);
}

}  // namespace calc
