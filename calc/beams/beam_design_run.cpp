/*
 * Settles one timber kind, width and depth for each beam span of the nine levels by repeated
 * passes over the design state that beamDesign() holds. Pass 0 fills the design records from the
 * input, the general items and the member-check registrations, so it has to come before later
 * passes. Each pass then sizes the records, folds the records of a span into one section and hands
 * that section back to them through SpanIndex. The result stays -1 until a pass repeats the
 * sections of the pass before. Separate steps mark records lying over floor polygons and rank the
 * section kinds of the spans.
 */
#include "calc/beams/beam_design_run.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/beams/beam_depth.h"
#include "calc/beams/design_records.h"
#include "calc/beams/span_assembly.h"
#include "calc/beams/splice_outline.h"
#include "calc/driver/general_check.h"
#include "calc/driver/plan_messages.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "geometry/boolean.h"
#include "geometry/polygon.h"
#include "geometry/region.h"

namespace calc {

namespace {

constexpr int32_t kOutsideBuildingClass = 0x2000000;
constexpr int16_t kWallAlongXQuery = 16407;
constexpr int16_t kWallAlongYQuery = 16408;
constexpr int16_t kRestsOnFramingBelowQuery = 16469;

bool PassCellOutside(int16_t level, int32_t qx, int32_t qy) {
    const auto& map = core::plan().GridCellMap;
    if (qx < 0 || qy < 0 || qx >= static_cast<int32_t>(map.Extent(1)) ||
        qy >= static_cast<int32_t>(map.Extent(2)))
        return false;
    return core::MemberClassIs(kOutsideBuildingClass, map(level, qx, qy)) != 0;
}

// 1 when a quarter-grid cell beside the member from (x1, y1) to (x2, y2) lies outside the
// building or under the eaves at some grid step; 0 for an oblique member.
int16_t PassPerimeterTest(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Grid line x lies at quarter point 4x, so one point to either side is a cell beside the
    // member, and 4y + 2 is the middle of the step. For x1 = 3 and y = 5 the cells are (13, 22)
    // and (11, 22). The ends must ascend, or the loop has no step to test.
    if (x1 == x2) {
        for (int32_t y = y1; y <= y2 - 1; ++y) {
            if (PassCellOutside(level, 4 * x1 + 1, 4 * y + 2) ||
                PassCellOutside(level, 4 * x1 - 1, 4 * y + 2))
                return 1;
        }
        return 0;
    }
    if (y1 == y2) {
        for (int32_t x = x1; x <= x2 - 1; ++x) {
            if (PassCellOutside(level, 4 * x + 2, 4 * y1 + 1) ||
                PassCellOutside(level, 4 * x + 2, 4 * y1 - 1))
                return 1;
        }
        return 0;
    }
    return 0;
}

bool RegistrationMatches(const core::CheckBeamRecord& c, int16_t level, const DesignBeamRecord& r) {
    return c.Level == level && c.StartX == r.StartX && c.EndX == r.EndX && c.StartY == r.StartY &&
           c.EndY == r.EndY;
}

// Goes through the whole list without stopping at a match. With two registrations for one beam the
// later one's values stay, yet both are marked used and so both survive
// DropUnmatchedRegistrations.
void ApplyRegistrations(int16_t level, DesignBeamRecord& r, std::vector<bool>& used) {
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.CheckBeamCount; ++k) {
        const core::CheckBeamRecord& c = plan.CheckBeamList[k];
        if (!RegistrationMatches(c, level, r)) continue;
        r.NotchesGiven = c.NotchSpecified;
        // A registration without notches sets the end notch kind to 0, whereas a beam with no
        // registration keeps the 3 that PrepareDesignRecords gave it.
        if (c.NotchSpecified != 0) {
            r.MidNotchKind = c.SpanNotchKind;
            r.MidNotchDepth = c.SpanNotchHeight;
            r.EndNotchKind = c.EndNotchKind;
            r.EndNetArea = c.EndNotchNetArea;
        } else {
            r.MidNotchKind = 0;
            r.MidNotchDepth = 0;
            r.EndNotchKind = 0;
            r.EndNetArea = 0;
        }
        r.AddedUniformLoad = c.AddedLineLoad;
        r.AddedPointLoad = c.AddedPointLoad;
        r.DetailedCheck = c.DetailedCheck;
        r.OutputResults = c.OutputResults;
        used[static_cast<size_t>(k)] = true;
    }
}

// For an axis-parallel beam the map word one quarter point past the start decides, so only the
// first grid step is looked at. An oblique beam is compared with the wall tables by its exact ends
// instead.
int16_t WallAlongBeamOf(int16_t level, const DesignBeamRecord& r) {
    const auto& plan = core::plan();
    if (r.StartX == r.EndX) {
        return core::MemberKindIs(kWallAlongYQuery,
                                  plan.GridCellMap(level, 4 * r.StartX, 4 * r.StartY + 1)) != 0;
    }
    if (r.StartY == r.EndY) {
        return core::MemberKindIs(kWallAlongXQuery,
                                  plan.GridCellMap(level, 4 * r.StartX + 1, 4 * r.StartY)) != 0;
    }
    if (level < plan.LowestStorey || level > plan.TopStorey || level < 1 || level > 4) return 0;
    auto same = [&](const auto& w) {
        return w.X1 == r.StartX && w.X2 == r.EndX && w.Y1 == r.StartY && w.Y2 == r.EndY;
    };
    for (int16_t k = 0; k < plan.WallCount[level - 1]; ++k) {
        const auto& w = plan.WallTable[level][k];
        if (w.PartitionFlag != 1 && same(w)) return 1;
    }
    for (int16_t k = 0; k < plan.BearingWallCount[level - 1]; ++k)
        if (same(plan.BearingWallTable[level][k])) return 1;
    return 0;
}

// Registrations that matched no design record leave the list, each with a Warning line naming
// it: the last entry moves into its place.
void DropUnmatchedRegistrations(std::vector<bool>& used) {
    // k stays where it is after a removal, because the entry moved in has not been looked at yet.
    // With used = {true, false, true} entry 1 is dropped, entry 2 takes its place and is then
    // found used, and the count ends at 2.
    auto& plan = core::plan();
    int16_t k = 0;
    while (k < plan.CheckBeamCount) {
        if (used[static_cast<size_t>(k)]) {
            ++k;
            continue;
        }
        // c refers to the list slot itself, so the message has to be built before the last entry
        // overwrites it.
        const core::CheckBeamRecord& c = plan.CheckBeamList[k];
        if (c.Level >= 0 && c.Level <= 8) {
            LogPlanLine(CellRangeMessage(kWarningPrefix, c.Level, c.StartX, c.StartY, c.EndX,
                                         c.EndY,
                                         "算定梁の登録に該当する梁が無いため、登録を削除します。"));
        } else {
            LogPlanLine(std::string(kWarningPrefix) + "階の範囲外の算定梁の登録を削除します。");
        }
        const int16_t last = static_cast<int16_t>(plan.CheckBeamCount - 1);
        plan.CheckBeamList[k] = plan.CheckBeamList[last];
        used[static_cast<size_t>(k)] = used[static_cast<size_t>(last)];
        plan.CheckBeamCount = last;
    }
}

}  // namespace

// The plan check leaves every level's design beams sorted; a level is sorted again only when
// something changed its order since, so that records with equal keys, which the sort exchanges,
// keep the places the check gave them.
void SortSpanRecords() {
    for (int16_t level = 0; level <= 8; ++level) {
        if (!DesignBeamsInOrder(level)) SortDesignBeams(level);
    }
}

void PrepareDesignRecords() {
    auto& d = beamDesign();
    const auto& plan = core::plan();
    const auto& g = core::general();
    std::vector<bool> used(static_cast<size_t>(std::max<int16_t>(plan.CheckBeamCount, 0)), false);
    for (int16_t level = 0; level <= 8; ++level) {
        // The level just under the lowest storey has no perimeter beams: its spans and records get
        // 0 without a look at the map.
        const bool lowest = level == plan.LowestStorey - 1;
        for (int16_t s = 0; s < d.BeamSpanCount[level]; ++s) {
            BeamSpanRecord& span = d.BeamSpanTable[level][s];
            if (lowest) {
                span.OnPerimeter = 0;
                continue;
            }
            int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            GetSpanSourceEnds(level, s, x1, y1, x2, y2);
            span.OnPerimeter = PassPerimeterTest(level, x1, y1, x2, y2);
        }
        for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
            DesignBeamRecord& r = d.DesignBeamTable[level][e];
            r.OnPerimeter =
                lowest ? 0 : PassPerimeterTest(level, r.StartX, r.StartY, r.EndX, r.EndY);
            r.SpanOnPerimeter = d.BeamSpanTable[level][r.SpanIndex].OnPerimeter;
            r.TimberKind = r.InputTimberKind != 0 ? r.InputTimberKind : g.BeamTimberKinds[0];
            if (r.InputWidth > 0) {
                r.Width = r.InputWidth;
            } else {
                // The span's flag is used, not the record's own, so records of one span fall back
                // to the same width: entry 0 on the perimeter, entry 1 elsewhere.
                r.Width = g.BeamWidths[r.SpanOnPerimeter == 1 ? 0 : 1];
            }
            r.Depth = r.InputDepth;
            r.MidNotchKind = 0;
            r.MidNotchDepth = 0;
            r.EndNotchKind = 3;
            r.EndNetArea = 0;
            r.NotchesGiven = 0;
            r.AddedUniformLoad = 0;
            r.AddedPointLoad = 0;
            r.DetailedCheck = 0;
            r.OutputResults = 0;
            // Has to follow the defaults above, which would otherwise wipe the registered notches,
            // loads and output switches.
            ApplyRegistrations(level, r, used);
            r.WallAlongBeam = WallAlongBeamOf(level, r);
        }
    }
    DropUnmatchedRegistrations(used);
}

void DecideSpanSections() {
    auto& d = beamDesign();
    const auto& g = core::general();
    for (int16_t level = 0; level <= 8; ++level) {
        // The design beams of each span, in table order.
        std::vector<std::vector<int16_t>> spanBeams(
            static_cast<size_t>(std::max<int16_t>(d.BeamSpanCount[level], 0)));
        for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
            const int16_t s = d.DesignBeamTable[level][e].SpanIndex;
            if (s >= 0 && s < d.BeamSpanCount[level])
                spanBeams[static_cast<size_t>(s)].push_back(e);
        }
        for (int16_t s = 0; s < d.BeamSpanCount[level]; ++s) {
            BeamSpanRecord& span = d.BeamSpanTable[level][s];
            span.OutputCount = 0;
            span.StartJointCode = 0;
            span.EndJointCode = 0;
            std::array<int16_t, 13> largest{};
            int16_t inputKind = 0, kind = 0, width = 0;
            for (const int16_t e : spanBeams[static_cast<size_t>(s)]) {
                const DesignBeamRecord& r = d.DesignBeamTable[level][e];
                if (r.OutputResults != 0) ++span.OutputCount;
                for (int end = 0; end < 2; ++end) {
                    const int16_t table = r.EndHardwareTable[end];
                    const int16_t number = r.EndHardwareNumber[end];
                    int16_t code = 0;
                    // Table and number are packed into one code: number 0 of table 2 gives 201,
                    // number 1 of table 0 gives 101 and number 1 of table 1 gives 11.
                    if (table == 2 && number >= 0) {
                        code = static_cast<int16_t>(number + 201);
                    } else if (table == 0 && number >= 1) {
                        code = static_cast<int16_t>(number + 100);
                    } else if (table == 1 && number >= 1) {
                        code = static_cast<int16_t>(number + 10);
                    }
                    // An end without hardware leaves the code found at an earlier record, so for
                    // each end the last record with a code decides.
                    if (code == 0) continue;
                    (end == 0 ? span.StartJointCode : span.EndJointCode) = code;
                }
                if (r.TimberKind >= 1 && r.TimberKind <= 12)
                    largest[static_cast<size_t>(r.TimberKind)] =
                        std::max(largest[static_cast<size_t>(r.TimberKind)], r.Depth);
                // Overwritten by each record in turn, so the last record in table order supplies
                // the input kind, the member kind and the width of the span.
                inputKind = r.InputTimberKind;
                kind = r.Kind;
                width = r.Width;
            }
            span.TimberKind = inputKind != 0 ? inputKind : g.BeamTimberKinds[0];
            bool decided = false;
            // The list is searched from its end, so the latest listed kind in use wins even with a
            // smaller depth: with the list {3, 5}, 240 for kind 3 and 180 for kind 5 the span
            // becomes kind 5 with depth 180.
            for (int i = d.BeamUpgradeCount - 1; i >= 0 && !decided; --i) {
                const int16_t k = d.BeamUpgradeList[static_cast<size_t>(i)];
                if (k >= 1 && k <= 12 && largest[static_cast<size_t>(k)] > 0) {
                    span.TimberKind = k;
                    span.Depth = largest[static_cast<size_t>(k)];
                    decided = true;
                }
            }
            // Reached with nothing decided when no listed kind has a depth; the highest kind
            // number with one is taken. Without any positive depth span.Depth keeps its former
            // value and the kind remains the fallback set above.
            for (int16_t k = 12; k >= 1 && !decided; --k) {
                if (largest[static_cast<size_t>(k)] > 0) {
                    span.TimberKind = k;
                    span.Depth = largest[static_cast<size_t>(k)];
                    decided = true;
                }
            }
            span.Width = kind == 8 ? span.Depth : width;
        }
    }
}

// Compares before it copies: the Prev fields still hold what the previous pass handed out, and the
// second loop overwrites them.
int16_t FinishDesignPass(int16_t pass) {
    auto& d = beamDesign();
    int16_t result = -1;
    if (pass != 0) {
        result = 0;
        for (int16_t level = 0; level <= 8 && result == 0; ++level) {
            for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
                const DesignBeamRecord& r = d.DesignBeamTable[level][e];
                const BeamSpanRecord& span = d.BeamSpanTable[level][r.SpanIndex];
                if (r.PrevDepth != span.Depth || r.PrevWidth != span.Width ||
                    r.PrevTimberKind != span.TimberKind) {
                    result = -1;
                    break;
                }
            }
        }
    }
    // Runs over all levels even when a difference was found, because the next pass has to start
    // from the spans' sections and compare against them.
    for (int16_t level = 0; level <= 8; ++level) {
        for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
            DesignBeamRecord& r = d.DesignBeamTable[level][e];
            const BeamSpanRecord& span = d.BeamSpanTable[level][r.SpanIndex];
            r.Depth = span.Depth;
            r.Width = span.Width;
            r.TimberKind = span.TimberKind;
            r.PrevDepth = r.Depth;
            r.PrevWidth = r.Width;
            r.PrevTimberKind = r.TimberKind;
        }
    }
    return result;
}

void RebuildBeamUpgradeList() {
    auto& d = beamDesign();
    d.BeamUpgradeList.fill(0);
    d.BeamUpgradeCount = 0;
    for (int16_t k : core::general().BeamTimberKinds) {
        // Entries of 0 or less are skipped and the rest packed together in their order, which
        // matters because DecideSpanSections gives later entries precedence.
        if (k > 0) d.BeamUpgradeList[static_cast<size_t>(d.BeamUpgradeCount++)] = k;
    }
}

int16_t DesignBeamsPass(int16_t pass) {
    auto& d = beamDesign();
    if (pass == 0) {
        PrepareDesignRecords();
        if (core::general().Routes.PolygonFloorDivision != 0) MarkPolygonFloorSides();
        for (int16_t level = 0; level <= 8; ++level) {
            for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
                DesignBeamRecord& r = d.DesignBeamTable[level][e];
                r.PrevTimberKind = -1;
                r.PrevWidth = -1;
                r.PrevDepth = -1;
            }
        }
        RebuildBeamUpgradeList();
    }
    // Record depths have to be settled before DecideSpanSections gathers their maxima, and the
    // receiving-beam step comes before FinishDesignPass so that the comparison and the copy back
    // use the final span sections.
    SizeBeamDepths();
    ApplyJointHardwareMinimum();
    DecideSpanSections();
    if (core::general().BeamDepthOptions[0] != 0) MatchReceivingBeamDepth();
    return FinishDesignPass(pass);
}

void UpdateBeamsAfterTorsion() {
    UpdateOutlineSpliceForces();
}

int16_t BeamOverFloorArea(const geometry::Region& set, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2) {
    const int32_t mx = x1 + (x2 - x1) / 2;
    const int32_t my = y1 + (y2 - y1) / 2;
    // Answers the simple case without building an overlap polygon. When the midpoint misses, the
    // rhombus below still finds a floor that covers another part of the beam.
    if ((x1 == x2 || y1 == y2) && geometry::PointIn({mx, my}, set) >= 0) return 1;
    const int32_t eps = geometry::ToMicroUnits(0.01f);
    const bool acrossX =
        std::abs(static_cast<int64_t>(x1) - x2) < std::abs(static_cast<int64_t>(y1) - y2);
    const int32_t dx = acrossX ? eps : 0;
    const int32_t dy = acrossX ? 0 : eps;
    // Counter-clockwise: the side to the right of the direction of travel first.
    const int64_t cross = static_cast<int64_t>(x2 - x1) * dy - static_cast<int64_t>(y2 - y1) * dx;
    // For a beam from (0, 0) to (100, 0) the offset is in Y and cross is positive, so sign is -1
    // and the corners run (0, 0), (50, -eps), (100, 0), (50, eps), which is counter-clockwise.
    const int32_t sign = cross > 0 ? -1 : 1;
    const geometry::Ring rhombus = geometry::MakeRing(
        {{x1, y1}, {mx + sign * dx, my + sign * dy}, {x2, y2}, {mx - sign * dx, my - sign * dy}});
    const geometry::Region overlap =
        geometry::Boolean(set, rhombus, geometry::kBooleanIntersection);
    return !overlap.empty() && geometry::Area(overlap) > 0 ? 1 : 0;
}

namespace {

int16_t FloorSideOfSegment(const geometry::Region& set, int16_t x1, int16_t y1, int16_t x2,
                           int16_t y2) {
    const auto& points = core::plan().GridPointsScaled;
    const core::GridPoint a = points(x1, y1);
    const core::GridPoint b = points(x2, y2);
    return BeamOverFloorArea(set, a.x, a.y, b.x, b.y);
}

// Roof-framing level over a design record of storey s that carries no floor of its own: the runs
// of the record's nodes over points that rest on the framing below decide its flags.
void MarkRoofRestingRuns(int16_t storey, DesignBeamRecord& r, const geometry::Region& roof) {
    const bool alongX = r.StartY == r.EndY;
    if (!alongX && r.StartX != r.EndX) return;
    const int16_t from = alongX ? r.StartX : r.StartY;
    const int16_t to = alongX ? r.EndX : r.EndY;
    const int16_t line = alongX ? r.StartY : r.StartX;
    const auto& map = core::plan().GridCellMap;
    const int16_t roofLevel = static_cast<int16_t>(storey + 4);
    auto restsPast = [&](int16_t n) {
        // The quarter point just past node n stands for the whole step from n to n + 1, for
        // example 13 for node 3.
        const int32_t q = 4 * n + 1;
        const int32_t word = alongX ? map(roofLevel, q, 4 * line) : map(roofLevel, 4 * line, q);
        return core::MemberKindIs(kRestsOnFramingBelowQuery, word) != 0;
    };
    int16_t n = from;
    while (n < to) {
        if (!restsPast(n)) {
            ++n;
            continue;
        }
        // Neighbouring steps are joined before the floor test: with steps 3 and 4 resting, one
        // segment from node 3 to node 5 is tested and the scan goes on at 5.
        int16_t end = static_cast<int16_t>(n + 1);
        while (end < to && restsPast(end)) ++end;
        r.FloorSideFlags = alongX ? FloorSideOfSegment(roof, n, line, end, line)
                                  : FloorSideOfSegment(roof, line, n, line, end);
        n = end;
    }
}

}  // namespace

// Works in two sweeps. The first gives each record the answer for its own level's floor, with 0
// where the level has none. The second looks at the roof level four above and touches only records
// still at 0, so a floor of the own level takes precedence.
void MarkPolygonFloorSides() {
    auto& d = beamDesign();
    const auto& regions = polyLoads().LevelFloorRegions;
    for (int16_t level = 0; level <= 8; ++level) {
        const geometry::Region& set = regions[static_cast<size_t>(level)];
        for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
            DesignBeamRecord& r = d.DesignBeamTable[level][e];
            r.FloorSideFlags =
                set.empty() ? 0 : FloorSideOfSegment(set, r.StartX, r.StartY, r.EndX, r.EndY);
        }
    }
    const auto& plan = core::plan();
    for (int16_t s = 1; s <= plan.TopStorey && s + 4 <= 8; ++s) {
        const geometry::Region& roof = regions[static_cast<size_t>(s + 4)];
        if (roof.empty()) continue;
        for (int16_t e = 0; e < d.DesignBeamCount[s]; ++e) {
            DesignBeamRecord& r = d.DesignBeamTable[s][e];
            if (r.FloorSideFlags == 0) MarkRoofRestingRuns(s, r, roof);
        }
    }
}

void ListBeamKinds() {
    auto& d = beamDesign();
    auto& kinds = d.BeamSectionKinds;
    kinds.clear();
    for (int16_t level = 0; level <= 8; ++level) {
        for (int16_t s = 0; s < d.BeamSpanCount[level]; ++s) {
            const BeamSpanRecord& span = d.BeamSpanTable[level][s];
            auto it = std::find_if(kinds.begin(), kinds.end(), [&](const BeamSectionKind& k) {
                return k.TimberKind == span.TimberKind && k.Width == span.Width;
            });
            if (it != kinds.end()) {
                ++it->Count;
            } else {
                kinds.push_back({span.TimberKind, span.Width, 1});
            }
        }
    }
    // Sorts by falling count: {2, 5, 3} becomes {5, 2, 3} and then {5, 3, 2}.
    for (size_t i = 0; i < kinds.size(); ++i) {
        for (size_t j = i + 1; j < kinds.size(); ++j) {
            if (kinds[i].Count < kinds[j].Count) std::swap(kinds[i], kinds[j]);
        }
    }
    d.BeamSectionKindCount = static_cast<int16_t>(std::min<size_t>(kinds.size(), 32767));
    // Positions can be assigned only after the sort, which moves the entries. Each pair occurs
    // once in the list, so the search may stop at the first match.
    for (int16_t level = 0; level <= 8; ++level) {
        for (int16_t s = 0; s < d.BeamSpanCount[level]; ++s) {
            BeamSpanRecord& span = d.BeamSpanTable[level][s];
            for (size_t i = 0; i < kinds.size(); ++i) {
                if (kinds[i].TimberKind == span.TimberKind && kinds[i].Width == span.Width) {
                    span.SectionKindIndex = static_cast<int16_t>(i);
                    break;
                }
            }
        }
    }
}

}  // namespace calc
