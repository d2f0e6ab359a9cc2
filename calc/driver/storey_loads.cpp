/*
 * Breaks the building's weight into items per storey and sums them into storey weights, one figure
 * for the seismic purpose and one for the frame purpose. BuildStoreyLoadItems drives the pass: it
 * empties the list in loads(), adds the area items of each storey, then the point and line loads,
 * and totals what the list holds. Every item goes through AddLoadItem, which grows the list and
 * merges repeated named loads. The measurements in loads() and floorTotals() have to be current
 * before the first item is made.
 */
#include "calc/driver/storey_loads.h"

#include <array>
#include <cmath>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wall_weights.h"
#include "calc/loads/floor_totals.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int16_t kListStep = 20;
constexpr const char* kAdditionalLoadName = "追加荷重";
constexpr const char* kLineLoadName = "線荷重";

// Load purposes and blocks of the design load table read here.
constexpr int kFramePurpose = 1;
constexpr int kSeismicPurpose = 2;
// Roofs read the live block and add the dead load themselves; floors and the other floor kinds
// take the design block alone.
constexpr int kLiveBlock = 1;
constexpr int kDesignBlock = 2;

void AddAreaItem(int16_t storey, int16_t kind, float quantity, float seismicWeight,
                 float frameWeight) {
    // Zero, negative and NaN quantities leave no item.
    if (quantity > 0) AddLoadItem(storey, kind, quantity, seismicWeight, frameWeight, 0, "");
}

// The outer and inner walls of wallStorey over half its height, as items of `storey`.
void AddHalfWallItems(int16_t storey, int wallStorey, int16_t outerKind, int16_t innerKind) {
    const auto& l = loads();
    const auto& w = core::generalPrep();
    // Half the storey height goes to each of two levels: walls of storey 2 are booked once on
    // storey 2 and once on storey 1. With height 2.8, length 30 and unit load 500, each gets 30 *
    // 500 * 1.4 = 21000. The item's quantity stays the length, not the wall area.
    const float half = driver().StoreyHeights[wallStorey] / 2;
    const float outer = l.OuterWallLengths[wallStorey];
    const float inner = l.InnerWallLengths[wallStorey];
    const float outerWeight = outer * w.OuterWallDeadLoads[wallStorey].Total * half;
    const float innerWeight = inner * w.InnerWallDeadLoads[wallStorey].Total * half;
    AddAreaItem(storey, outerKind, outer, outerWeight, outerWeight);
    AddAreaItem(storey, innerKind, inner, innerWeight, innerWeight);
}

// Items of the walls, floors, roof and ceiling of storey s.
void AddStoreyAreaItems(int s) {
    const auto& plan = core::plan();
    const auto& l = loads();
    const auto& w = core::generalPrep();
    const auto& areas = floorTotals();
    const auto storey = static_cast<int16_t>(s);
    const int roof = plan.TopStorey + 1;
    // The entry above the top storey serves the roofs of all storeys, lower roofs included.
    const float roofLiveSeismic =
        l.DesignUnitLoads[DesignLoadIndex(roof, kSeismicPurpose, kLiveBlock)];
    const float roofLiveFrame = l.DesignUnitLoads[DesignLoadIndex(roof, kFramePurpose, kLiveBlock)];
    const float ceiling = w.CeilingDeadLoad.Total;

    if (s < plan.TopStorey)
        AddHalfWallItems(storey, s + 1, load_item::kOuterWallsBelow, load_item::kInnerWallsBelow);
    // The level below the lowest storey has no walls, roof or ceiling of its own; it only takes
    // the lower half of the walls standing on it.
    if (s >= plan.LowestStorey) {
        AddHalfWallItems(storey, s, load_item::kOuterWallsAbove, load_item::kInnerWallsAbove);
        const float roofArea = areas.StoreyRoofAreas[s];
        AddAreaItem(storey, load_item::kRoofWithCeiling, roofArea,
                    roofArea * (l.RoofCeilingDeadLoad + roofLiveSeismic),
                    roofArea * (l.RoofCeilingDeadLoad + roofLiveFrame));
        const float ceilingArea = areas.StoreyCeilingAreas[s];
        AddAreaItem(storey, load_item::kCeiling, ceilingArea, ceilingArea * ceiling,
                    ceilingArea * ceiling);
        // RoofCeilingDeadLoad includes the ceiling, so it is taken off again here: 800 with a
        // ceiling of 200 leaves 600 per unit area, plus the live load.
        const float bareRoof = areas.StoreyDivisionTotal[s];
        AddAreaItem(storey, load_item::kRoofWithoutCeiling, bareRoof,
                    bareRoof * (l.RoofCeilingDeadLoad + roofLiveSeismic - ceiling),
                    bareRoof * (l.RoofCeilingDeadLoad + roofLiveFrame - ceiling));
    }
    // The area tables count the kinds from 1, the unit loads and item kinds from 0, hence k - 1.
    for (int k = 1; k <= 14; ++k) {
        const float seismicUnit =
            l.OtherDesignUnitLoads[OtherDesignLoadIndex(k - 1, kSeismicPurpose, kDesignBlock)];
        const float frameUnit =
            l.OtherDesignUnitLoads[OtherDesignLoadIndex(k - 1, kFramePurpose, kDesignBlock)];
        const float indoor = areas.OtherFloorAreas[k][s];
        AddAreaItem(storey, static_cast<int16_t>(load_item::kOtherIndoorFirst + k - 1), indoor,
                    indoor * seismicUnit, indoor * frameUnit);
        const float outdoor = areas.OutdoorFloorAreas[k][s];
        AddAreaItem(storey, static_cast<int16_t>(load_item::kOtherOutdoorFirst + k - 1), outdoor,
                    outdoor * seismicUnit, outdoor * frameUnit);
    }
    // The floor at level s carries the loads of storey s + 1, so the top storey has none.
    if (s < plan.TopStorey) {
        const float floor = areas.StoreyFloorAreas[s];
        AddAreaItem(
            storey, load_item::kFloor, floor,
            floor * l.DesignUnitLoads[DesignLoadIndex(s + 1, kSeismicPurpose, kDesignBlock)],
            floor * l.DesignUnitLoads[DesignLoadIndex(s + 1, kFramePurpose, kDesignBlock)]);
    }
}

// An additional-load item of level `level` from the four loads G, P, Pe, S.
void AddPointLoadItem(int level, float g, float p, float pe, float s, const std::string& name) {
    const float snowFactor = loads().SnowFactorSeismic;
    // The two sums differ only in Pe against P: G 1000, P 1300, Pe 600 and no snow give 1600
    // seismic and 2300 frame.
    const float seismic = g + pe + snowFactor * s;
    const float frame = g + p + snowFactor * s;
    // A negative sum passes, so a correction can lower the storey weight; zero and NaN are
    // dropped.
    if (!(std::fabs(seismic) > 0)) return;
    AddLoadItem(static_cast<int16_t>(level), load_item::kAdditionalLoad, 0, seismic, frame, 0,
                name.empty() ? kAdditionalLoadName : name);
}

void AddPointLoadItems() {
    const auto& plan = core::plan();
    const int lowest = driver().LowestPlaneStorey;
    for (int level = lowest; level <= plan.TopStorey; ++level) {
        for (int i = 0; i < plan.ColumnCount[level]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[level][i];
            AddPointLoadItem(level, c.AddLoadG, c.AddLoadP, c.AddLoadPe, c.AddLoadS, c.LoadName);
            AddPointLoadItem(level, c.CorrectionLoadG, c.CorrectionLoadP, c.CorrectionLoadPe,
                             c.CorrectionLoadS, c.CorrectionNote);
        }
        if (level > 0) {
            // Tables from 5 up hold further columns of storeys 1 and up: table 6 is booked on
            // storey 2. Level 0 has no such partner, as table 4 is storey 4 itself.
            const int roofLevel = level + 4;
            for (int i = 0; i < plan.ColumnCount[roofLevel]; ++i) {
                const core::ColumnRecord& c = plan.ColumnTable[roofLevel][i];
                AddPointLoadItem(level, c.AddLoadG, c.AddLoadP, c.AddLoadPe, c.AddLoadS,
                                 c.LoadName);
            }
        }
        // Beams contribute only here, through the correction loads of the sills on the lowest
        // level.
        if (level == lowest) {
            for (int i = 0; i < plan.BeamCount[level]; ++i) {
                const core::BeamRecord& b = plan.BeamTable[level][i];
                if (b.Kind != core::beam_kind::kSill) continue;
                AddPointLoadItem(level, b.CorrectionLoadG, b.CorrectionLoadP, b.CorrectionLoadPe,
                                 b.CorrectionLoadS, b.CorrectionNote);
            }
        }
    }
}

void AddLineLoadItems() {
    const auto& plan = core::plan();
    for (int i = 0; i < plan.LineLoadCount; ++i) {
        const core::LineLoadRecord& r = plan.LineLoadTable[i];
        // Levels above 4 fold back onto their storey, 6 becoming 2, and the used flag is tested
        // for that storey.
        const int storey = r.Level <= 4 ? r.Level : r.Level - 4;
        if (!plan.LevelUsed[storey]) continue;
        // A line load off the grid lines is measured straight between its bent grid points.
        const float length = core::GridPointDistance(r.X1, r.Y1, r.X2, r.Y2);
        const float weight = length * r.Load;
        if (!(std::fabs(weight) > 0)) continue;
        AddLoadItem(static_cast<int16_t>(storey), load_item::kLineLoad, length, weight, weight,
                    r.Load, r.Name.empty() ? kLineLoadName : r.Name);
    }
}

}  // namespace

void AddLoadItem(int16_t storey, int16_t kind, float quantity, float seismicWeight,
                 float frameWeight, float unitLoad, const std::string& name) {
    auto& l = loads();
    // One step is enough, since a call appends at most one entry.
    if (l.LoadItemCount >= l.LoadItemCapacity) {
        l.LoadItemCapacity = static_cast<int16_t>(l.LoadItemCapacity + kListStep);
        l.LoadItemList.Redimension(l.LoadItemCapacity);
    }
    if (kind == load_item::kAdditionalLoad || kind == load_item::kLineLoad) {
        for (int i = 0; i < l.LoadItemCount; ++i) {
            LoadItemRecord& e = l.LoadItemList[i];
            if (e.Kind != kind || e.Storey != storey || e.Name != name) continue;
            // Keeping different unit loads apart lets quantity times unit load still match the
            // weight: 3 m and 2 m at 500 merge into 5 m and 2500.
            if (kind == load_item::kLineLoad && !(std::fabs(e.UnitLoad - unitLoad) < 0.0001f))
                continue;
            e.Quantity += quantity;
            e.SeismicWeight += seismicWeight;
            e.FrameWeight += frameWeight;
            return;
        }
    }
    l.LoadItemList[l.LoadItemCount] =
        LoadItemRecord{storey, kind, quantity, seismicWeight, frameWeight, unitLoad, name};
    ++l.LoadItemCount;
}

void BuildStoreyLoadItems() {
    auto& l = loads();
    const auto& plan = core::plan();
    const auto& g = core::general();
    // Summed in double and rounded to single once per storey, so many small items do not lose
    // accuracy.
    std::array<std::vector<double>, 2> sums;
    for (auto& v : sums) v.assign(static_cast<std::size_t>(plan.TopStorey) + 1, 0.0);

    // Both steps come before the items because AddStoreyAreaItems reads their results. With the
    // polygon division the floor totals are used as they stand.
    SpreadWallWeights();
    if (!g.Routes.PolygonFloorDivision) ResetStoreyFloorTotals();

    // Without this a second run would merge into or append to the old items and double the
    // weights. The capacity is kept for reuse.
    l.LoadItemCount = 0;
    if (l.LoadItemCapacity == 0) {
        l.LoadItemCapacity = kListStep;
        l.LoadItemList.Dimension(l.LoadItemCapacity);
    }
    // LowestStorey must be at least 1, as the level below it is used as an index.
    for (int s = plan.TopStorey; s >= plan.LowestStorey - 1; --s) AddStoreyAreaItems(s);
    AddPointLoadItems();
    AddLineLoadItems();

    for (int i = 0; i < l.LoadItemCount; ++i) {
        const LoadItemRecord& e = l.LoadItemList[i];
        // at() throws for an item whose storey lies outside 0 to TopStorey.
        sums[0].at(static_cast<std::size_t>(e.Storey)) += e.SeismicWeight;
        sums[1].at(static_cast<std::size_t>(e.Storey)) += e.FrameWeight;
    }
    l.StoreyWeights.Fill(0);
    for (int v = 0; v <= 1; ++v)
        for (int s = plan.LowestStorey - 1; s <= plan.TopStorey; ++s)
            l.StoreyWeights[WeightIndex(s, v, 0)] =
                static_cast<float>(sums[v].at(static_cast<std::size_t>(s)));
    // Added to the seismic weights only, and before the copy below so that both sets contain it.
    for (int s = 1; s <= 3; ++s) l.StoreyWeights[WeightIndex(s, 0, 0)] += g.AddedWeights[s];
    for (int v = 0; v <= 1; ++v)
        for (int s = plan.LowestStorey - 1; s <= plan.TopStorey; ++s)
            l.StoreyWeights[WeightIndex(s, v, 1)] = l.StoreyWeights[WeightIndex(s, v, 0)];
    // Only the second set changes; the first keeps the sums by storey. Storey 1 takes the given
    // lower structure weight, or else the total: 300, 200 and 100 on storeys 1 to 3 make it 600.
    // The total is complete before storey 1 is overwritten.
    if (plan.StructureKind != 1) {
        for (int v = 0; v <= 1; ++v) {
            float total = 0;
            for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
                total += l.StoreyWeights[WeightIndex(s, v, 1)];
            l.StoreyWeights[WeightIndex(1, v, 1)] =
                g.LowerStructureWeight > 0 ? g.LowerStructureWeight : total;
        }
    }
}

}  // namespace calc
