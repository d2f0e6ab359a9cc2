/*
 * Breaks the seismic weight of each timber storey down into items held by wall lines. The Add
 * functions each loop over one source of load, find its quantity and unit load, and hand it to
 * AddOnLine or AddOnSpan. These ask LineWeightTarget which wall line and side take the weight, and
 * AddWeightItem files it in that line's linked chain. A load is entered once per grid family, so
 * the lines of either family alone carry it in full. TotalLineWeights runs last and sums the
 * finished chains.
 */
#include "calc/horizontal/line_weights.h"

#include <cmath>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/floor_division_areas.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "core/text.h"
#include "geometry/boolean.h"
#include "geometry/region.h"

namespace calc {

namespace {

constexpr int kWeightGroup = 2;
constexpr int kEarthquake = 1;
constexpr int kSeismicPurpose = 2;
// Block argument of the load index functions: RoofUnit reads block 1, while FloorUnit and
// OtherKindRule read block 2.
constexpr int kLiveBlock = 1;
constexpr int kDesignBlock = 2;
constexpr int16_t kNoWeightRule = 835;
// Stands in for a name that is empty once its comment is stripped. Names are part of the merge
// key, so the unnamed line loads of one wall line end up in one item.
constexpr const char* kLineLoadWeightName = "線荷重";
constexpr const char* kAdditionalWeightName = "追加荷重";

bool TimberStorey(int s) {
    const auto& plan = core::plan();
    return s >= plan.LowestStorey && s <= plan.TopStorey;
}

// Levels 5 to 8 are a second set over storeys 1 to 4, so levels 2 and 6 both add to storey 2.
int StoreyOfLevel(int level) {
    return level <= 4 ? level : level - 4;
}

// The grid line a wall or line load stands on and the family its span crosses.
struct LinePlacement {
    // Stays false for a wall or load that runs along neither family; callers then skip it.
    bool Valid = false;
    int16_t Family = 0;  // own family
    int16_t Line = 0;
    int16_t From = 0;  // span indices along the crossing family
    int16_t To = 0;
    float Length = 0;
};

LinePlacement PlaceOnLine(int16_t x1, int16_t x2, int16_t y1, int16_t y2) {
    LinePlacement p;
    if (x1 == x2) {
        p = {true, 0, x1, y1, y2, core::GridDistance(1, y1, y2)};
    } else if (y1 == y2) {
        p = {true, 1, y1, x1, x2, core::GridDistance(0, x1, x2)};
    }
    return p;
}

// A weight on grid line `line` of the family (side: point side).
void AddOnLine(int16_t storey, int16_t family, int16_t line, int16_t kind, float quantity,
               float weight, const std::string& name) {
    const LineTarget t = LineWeightTarget(storey, family, line);
    AddWeightItem(t.PointSide, storey, family, t.Line, kind, quantity, weight, name);
}

// A weight spread over span `span` of the family (side: span side).
void AddOnSpan(int16_t storey, int16_t family, int16_t span, int16_t kind, float quantity,
               float weight, const std::string& name) {
    const LineTarget t = LineWeightTarget(storey, family, span);
    AddWeightItem(t.SpanSide, storey, family, t.Line, kind, quantity, weight, name);
}

// Half the weight of one wall of storey s, to storey `to` (s or the storey below).
void AddWallHalf(int16_t to, const LinePlacement& p, int16_t kind, float height, float unit) {
    // The wall's own family takes the half weight as one point load on its line. With height 3,
    // length 4 and unit load 500 that is 3 * 4 * 500 / 2 = 3000.
    AddOnLine(to, p.Family, p.Line, kind, p.Length, height * p.Length * unit / 2, "");
    // The crossing family gets the same half weight again, bay by bay. If the wall above covers
    // two bays of 2 each, either bay receives 3 * 2 * 500 / 2 = 1500.
    const auto across = static_cast<int16_t>(1 - p.Family);
    for (int16_t k = p.From; k <= p.To - 1; ++k) {
        const float l = core::GridDistance(across, k, static_cast<int16_t>(k + 1));
        AddOnSpan(to, across, k, kind, l, height * l * unit / 2, "");
    }
}

// A template because bearing walls and other walls sit in different tables but are read through
// the same coordinate and side-code fields.
template <class Wall>
void AddWallWeight(int16_t s, const Wall& w) {
    const LinePlacement p = PlaceOnLine(w.X1, w.X2, w.Y1, w.Y2);
    if (!p.Valid) return;
    const bool exterior = w.SideCode != 0;
    const auto& prep = core::generalPrep();
    const float unit = exterior ? prep.OuterWallDeadLoads.at(static_cast<std::size_t>(s)).Total
                                : prep.InnerWallDeadLoads.at(static_cast<std::size_t>(s)).Total;
    const float height = driver().StoreyHeights[s];
    // The lower half of a wall goes to the storey below under a kind of its own. In the lowest
    // storey there is none below, so that half enters no chain.
    if (s > core::plan().LowestStorey)
        AddWallHalf(static_cast<int16_t>(s - 1), p,
                    exterior ? load_item::kOuterWallsBelow : load_item::kInnerWallsBelow, height,
                    unit);
    AddWallHalf(s, p, exterior ? load_item::kOuterWallsAbove : load_item::kInnerWallsAbove, height,
                unit);
}

void AddWalls() {
    const auto& plan = core::plan();
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        // The wall counts are indexed from storey - 1, the wall tables from the storey itself.
        for (int i = 0; i < plan.BearingWallCount[s - 1]; ++i)
            AddWallWeight(s, plan.BearingWallTable[s][i]);
        for (int i = 0; i < plan.WallCount[s - 1]; ++i) AddWallWeight(s, plan.WallTable[s][i]);
    }
}

void AddLineLoads() {
    const auto& plan = core::plan();
    for (int i = 0; i < plan.LineLoadCount; ++i) {
        const core::LineLoadRecord& r = plan.LineLoadTable[i];
        // The range tests come first so that LevelUsed is read only for a level within bounds.
        if (r.Level < plan.LowestStorey || r.Level > 8 || plan.LevelUsed[r.Level] == 0) continue;
        const auto s = static_cast<int16_t>(StoreyOfLevel(r.Level));
        if (!TimberStorey(s)) continue;
        const LinePlacement p = PlaceOnLine(r.X1, r.X2, r.Y1, r.Y2);
        if (!p.Valid) continue;
        std::string name = core::StripComment(r.Name);
        if (name.empty()) name = kLineLoadWeightName;
        // A line load is taken whole by its own storey, not halved between two storeys as a wall
        // is.
        AddOnLine(s, p.Family, p.Line, load_item::kLineLoad, p.Length, p.Length * r.Load, name);
        const auto across = static_cast<int16_t>(1 - p.Family);
        for (int16_t k = p.From; k <= p.To - 1; ++k) {
            const float l = core::GridDistance(across, k, static_cast<int16_t>(k + 1));
            AddOnSpan(s, across, k, load_item::kLineLoad, l, l * r.Load, name);
        }
    }
}

// Kind and unit load of a floor, roof or ceiling area; Kind -1 when the code has no rule.
struct AreaRule {
    int16_t Kind = -1;
    float Unit = 0;
};

// This unit includes the ceiling, which is why the rules for a roof without ceiling subtract
// CeilingUnit from it.
float RoofUnit() {
    const auto& l = loads();
    return l.RoofCeilingDeadLoad + l.DesignUnitLoads[DesignLoadIndex(core::plan().TopStorey + 1,
                                                                     kSeismicPurpose, kLiveBlock)];
}

float CeilingUnit() {
    return core::generalPrep().CeilingDeadLoad.Total;
}

// Accepts numbers 1 to 14 and returns the default rule, Kind -1, for others. The outdoor flags are
// indexed by n but the unit loads by n - 1, so number 3 reads flag 3 and load 2 and gets the first
// indoor or outdoor kind plus 2.
AreaRule OtherKindRule(int n) {
    if (n < 1 || n > 14) return {};
    const bool outdoor = core::general().OtherFloorOutdoor.at(static_cast<std::size_t>(n)) != 0;
    const float unit =
        loads().OtherDesignUnitLoads[OtherDesignLoadIndex(n - 1, kSeismicPurpose, kDesignBlock)];
    return {static_cast<int16_t>(outdoor ? load_item::kOtherOutdoorFirst + n - 1
                                         : load_item::kOtherIndoorFirst + n - 1),
            unit};
}

float FloorUnit(int s) {
    return loads().DesignUnitLoads[DesignLoadIndex(s + 1, kSeismicPurpose, kDesignBlock)];
}

// Rule of a grid cell from its cell-map word.
AreaRule CellRule(int s, int32_t word) {
    namespace q = core::kind_question;
    // A special floor number takes precedence over the class tests below, which are tried in order
    // until one matches.
    const int32_t n = core::MemberKindIs(q::kSpecialFloorNumber, word);
    if (n != 0) return OtherKindRule(n);
    if (core::MemberClassIs(768, word) != 0) return {load_item::kRoofWithCeiling, RoofUnit()};
    if (core::MemberClassIs(512, word) != 0)
        return {load_item::kRoofWithoutCeiling, RoofUnit() - CeilingUnit()};
    if (core::MemberClassIs(1024, word) != 0) return {load_item::kFloor, FloorUnit(s)};
    if (core::MemberClassIs(256, word) != 0) return {load_item::kCeiling, CeilingUnit()};
    return {};
}

// Rule of a polygon load area from its floor kind code.
AreaRule CodeRule(int s, int16_t code) {
    // The four plain codes are matched exactly before a special floor number is looked for. A code
    // with neither ends in the range check of OtherKindRule and comes back with Kind -1.
    switch (code) {
        case 768:
            return {load_item::kRoofWithCeiling, RoofUnit()};
        case 512:
            return {load_item::kRoofWithoutCeiling, RoofUnit() - CeilingUnit()};
        case 1024:
            return {load_item::kFloor, FloorUnit(s)};
        case 256:
            return {load_item::kCeiling, CeilingUnit()};
        default:
            break;
    }
    return OtherKindRule(
        core::MemberKindIs(core::kind_question::kSpecialFloorNumber, int32_t{code}));
}

void AddFloorCells() {
    const auto& plan = core::plan();
    const auto& ext = plan.UsedGridExtent;
    for (int level = 1; level <= 8; ++level) {
        if (driver().LevelPanelsUsed[level] == 0) continue;
        const auto s = static_cast<int16_t>(StoreyOfLevel(level));
        if (!TimberStorey(s)) continue;
        for (int16_t x = 1; x <= ext[0]; ++x) {
            for (int16_t y = 1; y <= ext[1]; ++y) {
                if (plan.JoistPanelGrid(level, x, y).FloorCode == 0) continue;
                // The cell map has four steps to a grid cell, and the word one step inside the
                // corner speaks for the whole cell: cell (3, 2) reads entry (13, 9).
                const int32_t word = plan.GridCellMap(level, 4 * x + 1, 4 * y + 1);
                if (core::MemberKindIs(core::kind_question::kEmpty, word) != 0) continue;
                const float area = core::GridDistance(0, x, static_cast<int16_t>(x + 1)) *
                                   core::GridDistance(1, y, static_cast<int16_t>(y + 1));
                const AreaRule rule = CellRule(s, word);
                // A cell with no rule is reported and adds no weight; an unchecked Kind of -1
                // would be filed as an item.
                if (rule.Kind < 0) {
                    core::ShowFatalError(kNoWeightRule);
                    continue;
                }
                // The full cell area goes to span x of family 0 and again to span y of family 1.
                // It is not shared between them, as each family has to carry the whole floor.
                AddOnSpan(s, 0, x, rule.Kind, area, rule.Unit * area, "");
                AddOnSpan(s, 1, y, rule.Kind, area, rule.Unit * area, "");
            }
        }
    }
}

// The pieces of the polygon floor panels' load areas within each span strip.
void AddPolygonPieces() {
    const auto& plan = core::plan();
    const auto& poly = polyLoads();
    const auto& ext = plan.UsedGridExtent;
    for (int level = 1; level <= 8; ++level) {
        if (driver().LevelPolygonPanelsUsed[level] == 0) continue;
        const auto s = static_cast<int16_t>(StoreyOfLevel(level));
        if (!TimberStorey(s)) continue;
        // Cuts the load areas once per family into strips between grid lines b and b + 1, so that
        // a polygon crossing several bays is weighed bay by bay.
        for (int16_t d = 0; d <= 1; ++d) {
            const auto across = static_cast<std::size_t>(1 - d);
            for (int16_t b = 1; b <= ext[static_cast<std::size_t>(d)]; ++b) {
                const int32_t lo = plan.GridPositionsScaled(d, b);
                const int32_t hi = plan.GridPositionsScaled(d, b + 1);
                const int32_t far = plan.GridPositionsScaled(static_cast<int>(across), ext[across]);
                const geometry::Ring strip = d == 0 ? geometry::Rectangle(lo, 0, hi, far)
                                                    : geometry::Rectangle(0, lo, far, hi);
                for (int32_t i = 0; i < poly.LoadAreaCount; ++i) {
                    const LoadAreaRecord& r = poly.LoadAreaList[i];
                    if (r.Level != level || r.Pass != 1) continue;
                    const AreaRule rule = CodeRule(s, r.FloorKind);
                    for (const geometry::Region& set : r.SideAreas) {
                        if (set.empty()) continue;
                        const geometry::Region piece =
                            geometry::Boolean(set, strip, geometry::kBooleanIntersection);
                        for (const geometry::Ring& member : piece.rings) {
                            if (member.empty()) break;
                            const auto area = static_cast<float>(geometry::Area(member));
                            // An area without a rule is passed over silently here, while
                            // AddFloorCells shows a message.
                            if (rule.Kind >= 0)
                                AddOnSpan(s, d, b, rule.Kind, area, rule.Unit * area, "");
                        }
                    }
                }
            }
        }
    }
}

// The eave pieces the floor division handed over, per grid cell.
void AddEavePieces() {
    const auto& t = floorCellAreas();
    const float ceiling = CeilingUnit();
    for (int32_t i = 0; i < t.FloorCellAreaCount[0]; ++i) {
        const FloorCellAreaRecord& r = t.FloorCellAreas[i];
        const auto s = static_cast<int16_t>(StoreyOfLevel(r.Level));
        if (!TimberStorey(s)) continue;
        // The ceiling is left out only for levels above 4 whose storey has flagged panels. The
        // flag is looked up by storey, so a piece on level 6 reads entry 2.
        const bool bare = r.Level > 4 && driver().LevelHasFlaggedPanels[s] != 0;
        const int16_t kind = bare ? load_item::kRoofWithoutCeiling : load_item::kRoofWithCeiling;
        const float unit = bare ? RoofUnit() - ceiling : RoofUnit();
        AddOnSpan(s, 0, r.CellX, kind, r.Area, unit * r.Area, "");
        AddOnSpan(s, 1, r.CellY, kind, r.Area, unit * r.Area, "");
    }
}

void AddColumnLoad(int16_t s, const core::ColumnRecord& c, float g, float pe, float snow,
                   const std::string& note) {
    // Only the snow part is reduced: with g 10, pe 5, snow 20 and a factor of 0.35 the weight is
    // 10 + 5 + 7 = 22. A sum of exactly 0 leaves no item, even if the parts merely cancel out.
    const float w = g + pe + loads().SnowFactorSeismic * snow;
    if (w == 0) return;
    std::string name = core::StripComment(note);
    if (name.empty()) name = kAdditionalWeightName;
    // The quantity is 0 because a point load has no length or area to report. Both grid lines
    // through the column take the full weight.
    AddOnLine(s, 0, c.X, load_item::kAdditionalLoad, 0, w, name);
    AddOnLine(s, 1, c.Y, load_item::kAdditionalLoad, 0, w, name);
}

void AddColumnLoads() {
    const auto& plan = core::plan();
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int i = 0; i < plan.ColumnCount[s]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[s][i];
            AddColumnLoad(s, c, c.AddLoadG, c.AddLoadPe, c.AddLoadS, c.LoadName);
            AddColumnLoad(s, c, c.CorrectionLoadG, c.CorrectionLoadPe, c.CorrectionLoadS,
                          c.CorrectionNote);
        }
        // Columns of the second level set, at s + 4, add to the same storey, but only with their
        // additional loads; correction loads are read from the first set alone.
        for (int i = 0; i < plan.ColumnCount[s + 4]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[s + 4][i];
            AddColumnLoad(s, c, c.AddLoadG, c.AddLoadPe, c.AddLoadS, c.LoadName);
        }
    }
}

// Walks each chain until a negative index and adds both sides to GridLineTotals. The totals are
// added to, not overwritten, so a second run over the same chains would count them twice.
void TotalLineWeights() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        for (int d = 0; d <= 1; ++d) {
            for (int g = 0; g <= plan.UsedGridExtent[static_cast<std::size_t>(d)]; ++g) {
                for (int32_t i = h.WeightItemHeads(s, d, g); i >= 0; i = h.WeightItems[i].Next) {
                    h.GridLineTotals(s, d, g, 0, kEarthquake) += h.WeightItems[i].Weight[0];
                    h.GridLineTotals(s, d, g, 1, kEarthquake) += h.WeightItems[i].Weight[1];
                }
            }
        }
    }
}

}  // namespace

LineTarget LineWeightTarget(int16_t storey, int16_t family, int16_t g) {
    const auto& h = horizontal();
    const auto e = static_cast<std::size_t>(WallLineBoundIndex(kWeightGroup, storey, family));
    const int16_t first = h.FirstWallLine[e];
    const int16_t last = h.LastWallLine[e];
    if (g < first) return {first, 0, 0};
    if (g >= last) return {last, 0, 0};
    auto wallLine = [&](int k) {
        return h.AnyStoreyWallLineFlags(kWeightGroup, storey, family, k) != 0;
    };
    if (wallLine(g)) return {g, 0, 1};
    // Finds the nearest wall line below g. Starting from the first one gives a valid result even
    // if no later line is flagged.
    int16_t current = first;
    for (int16_t k = first; k < g; ++k)
        if (wallLine(k)) current = k;
    return {current, 1, 1};
}

void AddWeightItem(int16_t side, int16_t storey, int16_t family, int16_t line, int16_t kind,
                   float quantity, float weight, const std::string& name) {
    auto& h = horizontal();
    auto& count = h.WeightItemCount[0];
    auto& capacity = h.WeightItemCount[1];
    // The list grows before any pointer into it is taken, since link below may point at the Next
    // field of a stored item. Growing later could leave it pointing at moved storage.
    if (count >= capacity) {
        capacity += kWeightItemStep;
        h.WeightItems.Redimension(capacity);
    }
    const auto sd = static_cast<std::size_t>(side);
    int32_t& head = h.WeightItemHeads(storey, family, line);
    // Points at the field that must receive a new item's index: the chain head if the chain is
    // empty, otherwise the Next of its last item.
    int32_t* link = &head;
    for (int32_t i = head; i >= 0; i = h.WeightItems[i].Next) {
        WeightItemRecord& it = h.WeightItems[i];
        // The side is not part of the key, so one item holds the quantities and weights of both
        // sides.
        if (it.Kind == kind && it.Name == name) {
            it.Quantity[sd] += quantity;
            it.Weight[sd] += weight;
            return;
        }
        link = &it.Next;
    }
    WeightItemRecord& it = h.WeightItems[count];
    // Next is not set here, so the default record has to supply the negative value that ends the
    // chain.
    it = WeightItemRecord{};
    it.Kind = kind;
    it.Quantity[sd] = quantity;
    it.Weight[sd] = weight;
    it.Name = name;
    *link = count;
    ++count;
}

// The order of the calls fixes the order of new items within a chain. The totals must come last,
// as they see only items already filed.
void ComputeLineWeights() {
    AddWalls();
    AddLineLoads();
    AddFloorCells();
    AddPolygonPieces();
    AddEavePieces();
    AddColumnLoads();
    TotalLineWeights();
}

}  // namespace calc
