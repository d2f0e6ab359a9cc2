/*
 * Turns the region numbers left in the cells' DivisionMark into partitions and passes each on to
 * the tributary division. CollectJoistPartitions lays down four directed edges per cell, cancels
 * the edges two cells share, merges what is left into straight runs and chains the outer ones into
 * an outline. BuildJoistPartitions runs that step first, then divides partition by partition, and
 * reports mixed floor kinds last. The steps share the tables in polyLoads().JoistPartitions, whose
 * entry 0 is a placeholder so that a region number is its own index. The cells must be labelled
 * beforehand, and the tables must stay in place until the division has read them.
 */
#include "calc/polyloads/joist_partitions.h"

#include <algorithm>
#include <unordered_map>

#include "calc/driver/driver_state.h"
#include "calc/polyloads/division_checks.h"
#include "calc/polyloads/division_tables.h"
#include "calc/polyloads/joist_panel_regions.h"
#include "calc/polyloads/support_matrix.h"
#include "calc/polyloads/tributary_polygons.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "geometry/region.h"
#include "plan_geometry/storey_outlines.h"

namespace calc {

namespace {

// Joist direction whose partitions keep their runs apart at the ends of inside members.
constexpr int16_t kJoistBothWays = 2;

// Packs a directed segment into one key, 16 bits per coordinate. Going through uint16_t keeps a
// negative value from spreading its sign bits over the other fields. Direction counts: (1,1)-(2,1)
// and (2,1)-(1,1) give different keys, which is what lets DropSharedCellEdges look for the
// opposite run of an edge.
uint64_t PartitionSegmentKey(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return (uint64_t(uint16_t(x1)) << 48) | (uint64_t(uint16_t(y1)) << 32) |
           (uint64_t(uint16_t(x2)) << 16) | uint64_t(uint16_t(y2));
}

// The floor kind a cell's map word gives; `running` when the word names none.
int16_t CellFloorKind(int32_t word, int16_t running) {
    // Asked before the four plain kinds, so a word that answers both questions yields its masked
    // bits and not a plain kind.
    if (core::MemberKindIs(core::kind_question::kSpecialFloorNumber, word) != 0)
        return static_cast<int16_t>(word & 4216);
    for (int16_t kind : {core::floor_kind::kRoofCeiling, core::floor_kind::kRoof,
                         core::floor_kind::kFloor, core::floor_kind::kCeiling}) {
        if (core::MemberClassIs(kind, word) != 0) return kind;
    }
    return running;
}

// Grows the parallel lists together, so that one partition number is valid in each of them. New
// entries start at zero, and Kind 0 is what marks a partition that has no first cell yet.
void ResizeJoistPartitions(JoistPartitionTables& t, std::size_t size) {
    t.Boundary.resize(size);
    t.Interior.resize(size);
    t.PartitionJoistDirection.resize(size, 0);
    t.Kind.resize(size, 0);
    t.FirstCellX.resize(size, 0);
    t.FirstCellY.resize(size, 0);
    t.Mixed.resize(size, 0);
}

// Takes the cell edges shared by two cells out of a partition's list (in the list's own order:
// the last segment fills each gap); those on a member become interior segments.
void DropSharedCellEdges(std::vector<PartitionSegment>& segments,
                         std::vector<PartitionSegment>& interior) {
    const std::size_t n = segments.size();
    std::unordered_map<uint64_t, std::size_t> at;
    at.reserve(n * 2);
    for (std::size_t k = 0; k < n; ++k) {
        const auto& s = segments[k];
        // emplace keeps the first index if the same directed segment occurs twice.
        at.emplace(PartitionSegmentKey(s.X1, s.Y1, s.X2, s.Y2), k);
    }
    std::vector<uint8_t> dropped(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
        const auto& s = segments[j];
        const auto found = at.find(PartitionSegmentKey(s.X2, s.Y2, s.X1, s.Y1));
        // Neighbouring cells run along their common edge in opposite directions: cell (1,1) has
        // (2,1)-(2,2) on its right, cell (2,1) has (2,2)-(2,1) on its left. The index test handles
        // such a pair once, at the lower of its two positions, so the interior list receives one
        // segment and not two.
        if (found == at.end() || found->second <= j) continue;
        dropped[j] = dropped[found->second] = 1;
        if (s.Carrier >= 0 && s.Carrier == segments[found->second].Carrier) interior.push_back(s);
    }
    std::size_t count = n;
    std::size_t j = 0;
    while (j < count) {
        if (dropped[j] != 0) {
            // j stays where it is, because the segment moved in may be a dropped one too. With
            // four segments and 1 and 3 dropped, position 1 first takes segment 3, then segment 2,
            // and the list ends as 0, 2.
            segments[j] = segments[count - 1];
            dropped[j] = dropped[count - 1];
            --count;
        } else {
            ++j;
        }
    }
    segments.resize(count);
}

// The end grid points of the members inside partition i, where joist direction 2 keeps runs
// apart.
core::Table<int16_t, 2> InteriorMemberEnds(int16_t level, int32_t partition) {
    const auto& interior =
        polyLoads().JoistPartitions.Interior[static_cast<std::size_t>(partition)];
    std::vector<int16_t> carriers;
    carriers.reserve(interior.size());
    // Interior segments have a carrier of 0 or more, since DropSharedCellEdges stores no others. A
    // member that covers several cell edges is listed several times, which only sets the same
    // marks again.
    for (const PartitionSegment& s : interior) carriers.push_back(s.Carrier);
    core::Table<int16_t, 2> ends = geometry::NewNodeMarks();
    MarkRegionMemberEnds(level, carriers, ends);
    return ends;
}

geometry::Point PartitionGridPoint(int16_t x, int16_t y) {
    const auto& p = core::plan().GridPointsScaled(x, y);
    return {p.x, p.y};
}

}  // namespace

// Lengthens segment i at either end with a later segment that meets it head to tail, so the
// direction of travel is kept: (1,1)-(2,1) and (2,1)-(3,1) become (1,1)-(3,1). The passes repeat
// because a lengthened segment can now meet one it was compared with before. Each merge removes a
// segment, so the loop ends.
void MergeCollinearPartitionSegments(std::vector<PartitionSegment>& segments,
                                     const core::Table<int16_t, 2>& endMarks,
                                     int16_t joistDirection) {
    auto joins = [&](int16_t x, int16_t y) {
        // The marks are read for joist direction 2 alone; for that direction the table must cover
        // the joints' grid points.
        return joistDirection != kJoistBothWays || endMarks(x, y) != 1;
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
            std::size_t j = i + 1;
            while (j < segments.size()) {
                PartitionSegment& a = segments[i];
                const PartitionSegment& b = segments[j];
                bool merge = false;
                if (a.Carrier == b.Carrier) {
                    // Segments on a common member are taken to be in line. Without a member the
                    // coordinates decide: (1,1)-(2,1) and (2,1)-(2,2) touch, but the second leaves
                    // the grid line y = 1, so the corner survives.
                    const bool onLine =
                        a.Carrier >= 0 || (a.X1 == a.X2 ? b.X1 == a.X1 && b.X2 == a.X1
                                                        : b.Y1 == a.Y1 && b.Y2 == a.Y1);
                    if (onLine && b.X2 == a.X1 && b.Y2 == a.Y1) {
                        if (joins(a.X1, a.Y1)) {
                            a.X1 = b.X1;
                            a.Y1 = b.Y1;
                            merge = true;
                        }
                    } else if (onLine && a.X2 == b.X1 && a.Y2 == b.Y1) {
                        if (joins(a.X2, a.Y2)) {
                            a.X2 = b.X2;
                            a.Y2 = b.Y2;
                            merge = true;
                        }
                    }
                }
                if (!merge) {
                    ++j;
                    continue;
                }
                // The last segment takes the free place and j is not advanced, so the newcomer is
                // compared with segment i next. As j is greater than i, segment i itself never
                // moves.
                segments[j] = segments.back();
                segments.pop_back();
                merged = true;
            }
        }
    }
}

// Rebuilds the shared tables from nothing, so the results of an earlier level are gone after the
// call. The order of the steps matters: shared edges can be cancelled only once each cell has
// added its edges, and only while the edges are still one cell long. After merging, opposite runs
// need no longer have matching end points.
int16_t CollectJoistPartitions(int16_t level, std::vector<geometry::Region>& outlines,
                               std::vector<int16_t>& kinds) {
    const auto& plan = core::plan();
    const auto& d = driver();
    JoistPartitionTables& t = polyLoads().JoistPartitions;
    t = JoistPartitionTables{};
    ResizeJoistPartitions(t, 1);

    // Cells: the partition's direction and kind, and the four edges counter-clockwise with the
    // members at their midpoints.
    int16_t running = 0;
    for (int16_t x = 1; x <= d.UsedGridExtentX[level] - 1; ++x) {
        for (int16_t y = 1; y <= d.UsedGridExtentY[level] - 1; ++y) {
            const core::JoistPanelCell& cell = plan.JoistPanelGrid(level, x, y);
            if (cell.FloorCode == 0 || cell.DivisionMark < 1) continue;
            const auto p = static_cast<std::size_t>(cell.DivisionMark);
            // The tables reach up to the highest mark met: mark 3 gives four entries, of which
            // entry 0 is unused.
            if (p >= t.Boundary.size()) ResizeJoistPartitions(t, p + 1);
            t.PartitionJoistDirection[p] = static_cast<int16_t>(cell.FloorCode & 3);
            // The kind carries over from cell to cell in scan order, so a cell whose word names
            // none takes that of the labelled cell scanned before it.
            running = CellFloorKind(plan.GridCellMap(level, 4 * x + 1, 4 * y + 1), running);
            if (t.Kind[p] == 0) {
                t.Kind[p] = running;
                t.FirstCellX[p] = x;
                t.FirstCellY[p] = y;
            } else if (t.Kind[p] != running) {
                t.Mixed[p] = 1;
            }
            const auto x1 = static_cast<int16_t>(x + 1), y1 = static_cast<int16_t>(y + 1);
            auto& b = t.Boundary[p];
            // The support matrix has two steps per grid line, so an odd index lies midway between
            // lines. For cell (1,1) the four lookups are (3,2), (4,3), (3,4) and (2,3). Its
            // right-hand neighbour reads (4,3) for the shared edge as well, so both sides see the
            // same carrier.
            b.push_back({x, y, x1, y, SupportAt(level, 2 * x + 1, 2 * y)});
            b.push_back({x1, y, x1, y1, SupportAt(level, 2 * x + 2, 2 * y + 1)});
            b.push_back({x1, y1, x, y1, SupportAt(level, 2 * x + 1, 2 * y + 2)});
            b.push_back({x, y1, x, y, SupportAt(level, 2 * x, 2 * y + 1)});
        }
    }
    const auto count = static_cast<int16_t>(t.Boundary.size() - 1);

    for (int16_t i = 1; i <= count; ++i) DropSharedCellEdges(t.Boundary[i], t.Interior[i]);

    // Straight runs merged; with joist direction 2 not across the ends of the members inside.
    const core::Table<int16_t, 2> noEnds = geometry::NewNodeMarks();
    for (int16_t i = 1; i <= count; ++i) {
        // Without interior segments there are no member ends to respect. The merge still reads the
        // marks for direction 2, hence noEnds is a dimensioned table and not a default one.
        const bool bothWays =
            t.PartitionJoistDirection[i] == kJoistBothWays && !t.Interior[i].empty();
        const core::Table<int16_t, 2> ends =
            bothWays ? InteriorMemberEnds(level, i) : core::Table<int16_t, 2>{};
        const auto& marks = bothWays ? ends : noEnds;
        MergeCollinearPartitionSegments(t.Boundary[i], marks, t.PartitionJoistDirection[i]);
        MergeCollinearPartitionSegments(t.Interior[i], marks, t.PartitionJoistDirection[i]);
    }

    outlines.assign(static_cast<std::size_t>(count) + 1, geometry::Region{});
    kinds.assign(t.Kind.begin(), t.Kind.end());
    for (int16_t i = 1; i <= count; ++i) {
        // A closed outline along grid lines needs at least four sides; with fewer, the region
        // stays empty.
        if (t.Boundary[i].size() < 4) continue;
        const PartitionEdges edges = JoistPartitionEdges(i);
        // Skips the placeholder and stops after the outer edges, so that interior segments do not
        // enter the outline.
        outlines[i] = geometry::ChainEdgesIntoRegion(std::vector<geometry::Segment>(
            edges.Edges.begin() + 1, edges.Edges.begin() + 1 + edges.OuterCount));
    }
    return count;
}

int16_t BuildJoistPartitions(int16_t level, std::vector<geometry::Region>& outlines, int16_t& count,
                             std::vector<int16_t>& kinds) {
    count = CollectJoistPartitions(level, outlines, kinds);
    const JoistPartitionTables& t = polyLoads().JoistPartitions;
    for (int16_t i = 1; i <= count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (IsFloorKind(kinds[at])) AddToLevelFloorArea(level, outlines[at]);
        BuildTributaryPolygons(level, JoistPartitionEdges(i), t.PartitionJoistDirection[at],
                               outlines[at], kinds[at], {});
    }
    const int16_t mixed = ReportMixedJoistPartitions(level);
    // A mixed partition has been divided like the others by now; the count only tells the driver
    // about it.
    driver().FloorDivisionAbort += mixed;
    return mixed;
}

// Fills three lists in step, each with a placeholder at entry 0. Four boundary segments and one
// interior give OuterCount 4 and Count 5. The result holds copies, so it outlives the tables.
PartitionEdges JoistPartitionEdges(int32_t partition) {
    const JoistPartitionTables& t = polyLoads().JoistPartitions;
    PartitionEdges edges;
    edges.Edges.resize(1);
    edges.GridEdges.resize(1);
    edges.MemberRefs.resize(1);
    auto append = [&](const PartitionSegment& s) {
        edges.Edges.push_back({PartitionGridPoint(s.X1, s.Y1), PartitionGridPoint(s.X2, s.Y2)});
        edges.GridEdges.push_back({{s.X1, s.Y1}, {s.X2, s.Y2}});
        edges.MemberRefs.push_back(s.Carrier);
    };
    for (const PartitionSegment& s : t.Boundary[static_cast<std::size_t>(partition)]) append(s);
    edges.OuterCount = static_cast<int32_t>(edges.Edges.size()) - 1;
    for (PartitionSegment s : t.Interior[static_cast<std::size_t>(partition)]) {
        // An interior segment has the direction of whichever cell came first, so (3,1)-(1,1) is
        // turned into (1,1)-(3,1). Boundary segments are not turned, as their direction follows
        // the outline.
        if (s.X1 > s.X2 || s.Y1 > s.Y2) s = {s.X2, s.Y2, s.X1, s.Y1, s.Carrier};
        append(s);
    }
    edges.Count = static_cast<int32_t>(edges.Edges.size()) - 1;
    return edges;
}

int16_t ReportMixedJoistPartitions(int16_t level) {
    const JoistPartitionTables& t = polyLoads().JoistPartitions;
    int16_t mixed = 0;
    for (std::size_t i = 1; i < t.Mixed.size(); ++i) {
        if (t.Mixed[i] == 0) continue;
        ReportNonUniformPartition(level, t.FirstCellX[i], t.FirstCellY[i]);
        ++mixed;
    }
    return mixed;
}

// Assigning a new object ends the life of the old segments; references into the tables must not be
// used afterwards.
void ReleaseJoistPartitions() {
    polyLoads().JoistPartitions = JoistPartitionTables{};
}

}  // namespace calc
