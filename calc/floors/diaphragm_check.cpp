/*
 * Finds what each floor plane can carry in shear and the tension its joints must take.
 * RunDiaphragmCheck sizes the shared tables and computes the line loads, then for one storey at a
 * time rebuilds the cell grid, lists the frame lines, numbers the regions, takes the weakest
 * section of every band and derives the spans; the moments and the joint list follow after the
 * last storey. The frame-line lists in diaphragmTables() hold only the storey in hand, so the
 * per-storey steps must stay together and in this order. Load direction d acts on bands between
 * lines of direction 1 - d.
 */
#include "calc/floors/diaphragm_check.h"

#include <algorithm>
#include <vector>

#include "calc/floors/diaphragm_grid.h"
#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/floors/floor_checks.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/output_file.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

// Internal inconsistencies of the check go to the message log (the run never waits for a box).
constexpr int16_t kBandValueMissingX = 840;
// ComputeBandCapacity picks between this number and the one before it by load direction, 1 or 0.
constexpr int16_t kBandValueMissingY = 841;
constexpr int16_t kRegionCountMismatch = 845;
// Starting minimum for the search of the weakest section. It lies above real section sums, so the
// first section scanned always replaces it, even one whose sum is 0.
constexpr float kBandNoRowYet = 3e38f;

// Flattens group, storey and line direction into the one subscript that FirstWallLine and
// LastWallLine share.
std::size_t DiaphragmBoundIndex(int16_t storey, int16_t lineDirection) {
    return static_cast<std::size_t>(WallLineBoundIndex(kDiaphragmWallGroup, storey, lineDirection));
}

// Regions of one sub-rectangle [xa, xb) x [ya, yb) of a frame cell.
void NumberSubRectangle(DiaphragmGridState& cells, int16_t s, int xa, int xb, int ya, int yb,
                        int16_t& counter) {
    auto& t = diaphragmTables();
    const auto& grid = cells.DiaphragmCellGrid;
    // The number goes up once, at the first cell with floor. A sub-rectangle without floor
    // therefore uses no number, and the floor cells of any other share one.
    bool hadFloor = false;
    for (int l = xa; l < xb; ++l)
        for (int m = ya; m < yb; ++m) {
            if (!DiaphragmCellHasFloor(cells, s, l, m)) continue;
            if (!hadFloor) {
                ++counter;
                hadFloor = true;
            }
            cells.CellRegions(l, m) = counter;
        }
    // The corner cell can speak for the whole rectangle because NumberFrameCell cuts at every
    // change of strength. A negative strength there records no region.
    if (!hadFloor || grid(xa, ya) < 0) return;
    const auto si = static_cast<std::size_t>(s);
    auto& count = t.DiaphragmRegionCount[si];
    ++count;
    DiaphragmRegion r;
    r.X1 = static_cast<int16_t>(xa);
    r.Y1 = static_cast<int16_t>(ya);
    r.X2 = static_cast<int16_t>(xb);
    r.Y2 = static_cast<int16_t>(yb);
    r.ShearStrength = grid(xa, ya);
    auto& regions = t.DiaphragmRegions[si];
    // Regions are stored from index 1, so the vector needs count + 1 entries.
    if (regions.size() <= static_cast<std::size_t>(count))
        regions.resize(static_cast<std::size_t>(count) + 1);
    regions[static_cast<std::size_t>(count)] = r;
    // The two counts advance by different tests, floor in any cell against the strength of the
    // corner cell. They must agree, or the number written to CellRegions would not be the index of
    // its entry in DiaphragmRegions.
    if (count != counter) report::engine::ReportInternalError(kRegionCountMismatch);
}

// The break lines of a frame cell in one direction: the start, every line where the strength
// changes, then the end.
std::vector<int> FrameCellBreaks(int from, int to, const std::vector<bool>& breaks) {
    // The flags count from the start of the cell, not of the grid. With from = 3, to = 8 and flags
    // 0 and 2 set, the result is 3, 5, 8, which the caller reads as the pieces 3-5 and 5-8.
    std::vector<int> lines;
    for (int k = from; k < to; ++k)
        if (breaks[static_cast<std::size_t>(k - from)]) lines.push_back(k);
    lines.push_back(to);
    return lines;
}

// Cuts one frame cell into a mesh of rectangles of equal strength and numbers each. The cuts run
// through the full cell, so a change in a single row splits the other rows too, and one patch of
// equal strength can end up as several regions.
void NumberFrameCell(DiaphragmGridState& cells, int16_t s, int x0, int x1, int y0, int y1,
                     int16_t& counter) {
    bool anyFloor = false;
    for (int l = x0; l < x1 && !anyFloor; ++l)
        for (int m = y0; m < y1 && !anyFloor; ++m) anyFloor = DiaphragmCellHasFloor(cells, s, l, m);
    if (!anyFloor) return;
    const auto& grid = cells.DiaphragmCellGrid;
    // One flag more than there are cells, because the comparison below also marks the far edge, at
    // index x1 - x0.
    std::vector<bool> breakX(static_cast<std::size_t>(x1 - x0 + 1), false);
    std::vector<bool> breakY(static_cast<std::size_t>(y1 - y0 + 1), false);
    breakX[0] = true;
    breakY[0] = true;
    for (int l = x0; l < x1; ++l)
        for (int m = y0; m < y1; ++m) {
            if (grid(l, m) != grid(l + 1, m)) breakX[static_cast<std::size_t>(l + 1 - x0)] = true;
            if (grid(l, m) != grid(l, m + 1)) breakY[static_cast<std::size_t>(m + 1 - y0)] = true;
        }
    const std::vector<int> xs = FrameCellBreaks(x0, x1, breakX);
    const std::vector<int> ys = FrameCellBreaks(y0, y1, breakY);
    for (std::size_t a = 0; a + 1 < xs.size(); ++a)
        for (std::size_t b = 0; b + 1 < ys.size(); ++b)
            NumberSubRectangle(cells, s, xs[a], xs[a + 1], ys[b], ys[b + 1], counter);
}

// The cell (c, r) of the band seen along direction 0, or its transpose for direction 1.
float BandCell(const DiaphragmGridState& cells, int16_t direction, int along, int across) {
    const auto& grid = cells.DiaphragmCellGrid;
    return direction == 0 ? grid(along, across) : grid(across, along);
}

}  // namespace

int16_t DiaphragmFirstLine(int16_t storey, int16_t lineDirection) {
    return horizontal().FirstWallLine.at(DiaphragmBoundIndex(storey, lineDirection));
}

int16_t DiaphragmLastLine(int16_t storey, int16_t lineDirection) {
    return horizontal().LastWallLine.at(DiaphragmBoundIndex(storey, lineDirection));
}

bool DiaphragmWallLineSet(int16_t storey, int16_t lineDirection, int16_t line) {
    const auto& flags = horizontal().WallLineFlags;
    // Negative indices are tested before the casts, which would turn them into huge positive
    // values. The line direction is not tested and must be 0 or 1.
    if (flags.Empty() || line < 0 || storey < 0 ||
        static_cast<std::size_t>(storey) >= flags.Extent(1) ||
        static_cast<std::size_t>(line) >= flags.Extent(3))
        return false;
    return flags(kDiaphragmWallGroup, storey, lineDirection, line) != 0;
}

void RunDiaphragmCheck(DiaphragmGridState& grid) {
    const auto& plan = core::plan();
    const int16_t top = TopStoreyForForces();
    SizeDiaphragmTables();
    ComputeDiaphragmLineLoads();
    for (int16_t s = plan.LowestStorey; s <= top; ++s) {
        // One grid object serves all storeys, so it has to be set up again before anything reads
        // it for the next one.
        InitDiaphragmGrid(grid, s);
        BuildFrameLinesAndRegions(grid, s);
        ComputeUnitShearCapacities(grid, s);
        ComputeSpansAndJointForces(s);
    }
    ComputeDiaphragmMoments();
    CollectDiaphragmJointResults();
}

void BuildFrameLinesAndRegions(DiaphragmGridState& grid, int16_t s) {
    auto& t = diaphragmTables();
    t.FrameLinesX.clear();
    t.FrameLinesY.clear();
    t.DiaphragmRegionCount.at(static_cast<std::size_t>(s)) = 0;
    // A blank entry takes index 0, so that region numbers can start at 1 and serve directly as
    // subscripts.
    t.DiaphragmRegions.at(static_cast<std::size_t>(s)).assign(1, DiaphragmRegion{});
    // Runs on through all frame cells of the storey, which makes region numbers unique within it.
    int16_t counter = 0;
    for (int16_t e = 0; e <= 1; ++e) {
        auto& list = e == 0 ? t.FrameLinesX : t.FrameLinesY;
        for (int16_t i = DiaphragmFirstLine(s, e); i <= DiaphragmLastLine(s, e); ++i)
            if (DiaphragmWallLineSet(s, e, i)) list.push_back(i);
    }
    // Written as a + 1 < size so that an empty list does not wrap the unsigned size. With fewer
    // than two lines in either direction there is no frame cell and no region.
    for (std::size_t a = 0; a + 1 < t.FrameLinesX.size(); ++a)
        for (std::size_t b = 0; b + 1 < t.FrameLinesY.size(); ++b)
            NumberFrameCell(grid, s, t.FrameLinesX[a], t.FrameLinesX[a + 1], t.FrameLinesY[b],
                            t.FrameLinesY[b + 1], counter);
}

void ComputeUnitShearCapacities(const DiaphragmGridState& grid, int16_t s) {
    const auto& t = diaphragmTables();
    const std::vector<int16_t> ys = t.FrameLinesY;
    const std::vector<int16_t> xs = t.FrameLinesX;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k)
        ComputeBandCapacity(grid, s, 0, DiaphragmFirstLine(s, 0), ys[k], DiaphragmLastLine(s, 0),
                            ys[k + 1]);
    for (std::size_t k = 0; k + 1 < xs.size(); ++k)
        ComputeBandCapacity(grid, s, 1, xs[k], DiaphragmFirstLine(s, 1), xs[k + 1],
                            DiaphragmLastLine(s, 1));
}

void ComputeBandCapacity(const DiaphragmGridState& grid, int16_t s, int16_t direction, int16_t x0,
                         int16_t y0, int16_t x1, int16_t y1) {
    if (direction != 0 && direction != 1) return;
    auto& t = diaphragmTables();
    // Along: the cells of a section; across: the sections (rows for direction 0).
    const int alongFrom = direction == 0 ? x0 : y0;
    const int alongTo = direction == 0 ? x1 : y1;
    const int acrossFrom = direction == 0 ? y0 : x0;
    const int acrossTo = direction == 0 ? y1 : x1;
    const auto d = direction;
    float smallest = kBandNoRowYet;
    int weakest = acrossFrom;
    float maxUnit = 0;
    for (int r = acrossFrom; r < acrossTo; ++r) {
        float sum = 0;
        for (int c = alongFrom; c < alongTo; ++c) {
            const float v = BandCell(grid, d, c, r);
            // Written this way round so that zero, negative and not-a-number strengths all add
            // nothing.
            if (!(v > 0)) continue;
            // A section carries the sum of length times strength: lengths 2 and 1 with strengths
            // 1000 and 3000 give 5000.
            sum += core::GridDistance(d, static_cast<int16_t>(c), static_cast<int16_t>(c + 1)) * v;
            // Taken over every section of the band, not just the weakest one;
            // ComputeSpansAndJointForces needs this largest value.
            if (v > maxUnit) maxUnit = v;
        }
        // The strict comparison keeps the first of equal sections. A section with no strength at
        // all sums to 0 and brings the band's capacity to 0.
        if (sum < smallest) {
            smallest = sum;
            weakest = r;
        }
    }
    // The distinct strengths of the weakest section in order along it.
    std::vector<float> values;
    // The second condition skips a band without sections, where weakest would name a row that was
    // never scanned.
    for (int c = alongFrom; c < alongTo && acrossFrom < acrossTo; ++c) {
        const float v = BandCell(grid, d, c, weakest);
        if (!(v > 0)) continue;
        if (std::find(values.begin(), values.end(), v) == values.end() &&
            values.size() < static_cast<std::size_t>(kDiaphragmUnitShearSlots))
            values.push_back(v);
    }
    std::vector<float> lengths(values.size(), 0.0f);
    // Strengths beyond the slots are not listed; Qa still takes their share.
    float unlisted = 0;
    for (int c = alongFrom; c < alongTo && acrossFrom < acrossTo; ++c) {
        const float v = BandCell(grid, d, c, weakest);
        if (!(v > 0)) continue;
        const float len =
            core::GridDistance(d, static_cast<int16_t>(c), static_cast<int16_t>(c + 1));
        const auto it = std::find(values.begin(), values.end(), v);
        // Reached once the slots are full and a further strength turns up. The exact float search
        // is otherwise sure to hit, since both passes read the same cells.
        if (it == values.end()) {
            report::engine::ReportInternalError(d == 0 ? kBandValueMissingX : kBandValueMissingY);
            unlisted += len * v;
            continue;
        }
        lengths[static_cast<std::size_t>(it - values.begin())] += len;
    }
    float capacity = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Only as many slots as there are distinct strengths are written, under the first line of
        // the band; readers of the details must use that line.
        t.DiaphragmUnitShears(s, d, acrossFrom, k) = values[k];
        t.DiaphragmSegmentLengths(s, d, acrossFrom, k) = lengths[k];
        const float segment = lengths[k] * values[k];
        t.DiaphragmSegmentCapacities(s, d, acrossFrom, k) = segment;
        capacity += segment;
    }
    capacity += unlisted;
    t.DiaphragmCapacity(s, d, acrossFrom) = capacity;
    // Capacity and largest strength are repeated on every grid line inside the band, so a lookup
    // need not start at its first line.
    for (int r = acrossFrom + 1; r < acrossTo; ++r) t.DiaphragmCapacity(s, d, r) = capacity;
    for (int r = acrossFrom; r < acrossTo; ++r) t.DiaphragmMaxUnitShears(s, d, r) = maxUnit;
}

void ComputeSpansAndJointForces(int16_t s) {
    auto& t = diaphragmTables();
    const bool pullOut = core::general().BeamJointPullOut != 0;
    for (int16_t d = 0; d <= 1; ++d) {
        const auto e = static_cast<int16_t>(1 - d);
        const int16_t last = DiaphragmLastLine(s, e);
        for (int16_t i = DiaphragmFirstLine(s, e); i < last; ++i) {
            if (!DiaphragmWallLineSet(s, e, i)) continue;
            // Looks for the next flagged line; a line with none after it starts no span and is
            // skipped.
            int16_t j = -1;
            for (int16_t k = static_cast<int16_t>(i + 1); k <= last; ++k)
                if (DiaphragmWallLineSet(s, e, k)) {
                    j = k;
                    break;
                }
            if (j < 0) continue;
            const float span = core::GridDistance(e, i, j);
            t.DiaphragmSpans(s, d, i) = span;
            // With the pull-out calculation on, only the span is stored here and JointForces is
            // left alone.
            if (pullOut) continue;
            // A span of 4 with a largest strength of 2000 gives 4 x 2000 / 2 = 4000.
            const float tn1 = span * t.DiaphragmMaxUnitShears(s, d, i) / 2;
            for (int16_t k = i; k < j; ++k) t.JointForces(s, d, k) = tn1;
        }
    }
}

void CollectDiaphragmJointResults() {
    const auto& plan = core::plan();
    const auto& h = horizontal();
    const auto& t = diaphragmTables();
    auto& joints = datafile::outputResults().Joints;
    // Cleared before the route test, so a run without the allowable-stress route does not keep the
    // joints of an earlier one.
    joints.clear();
    if (core::general().Routes.AllowableStressRoute == 0) return;
    const int16_t last = std::min<int16_t>(plan.StoreyCount, TopStoreyForForces());
    for (int16_t s = last; s >= plan.LowestStorey; --s)
        for (int16_t pass = 0; pass <= 1; ++pass) {
            // pass is the load direction and d the direction of the lines across it; JointForces
            // is indexed by the first, the line flags by the second.
            const auto d = static_cast<int16_t>(1 - pass);
            int16_t previous = -1;
            for (int16_t i = DiaphragmFirstLine(s, d); i <= DiaphragmLastLine(s, d); ++i) {
                // These flags are not the ones that formed the spans. As TN1 is stored on every
                // grid line of a span, a pair that starts inside a span still finds its force.
                if (h.DiaphragmLineFlags(kDiaphragmWallGroup, s, d, i) == 0) continue;
                if (previous >= 0) {
                    // Storeys are listed from the top down, so reaching the limit drops the lower
                    // ones.
                    if (joints.size() >= datafile::kJointResultLimit) return;
                    datafile::JointResult j;
                    j.Storey = s;
                    j.Direction = d;
                    j.FirstLine = previous;
                    j.SecondLine = i;
                    j.Force = t.JointForces(s, pass, previous);
                    const int16_t hw = SelectHardwareForForce(j.Force);
                    // The file counts hardware from 1, so index 0 is written as 1, while the
                    // no-hardware value passes through unchanged.
                    j.Hardware = hw == kNoSpliceHardware ? hw : static_cast<int16_t>(hw + 1);
                    joints.push_back(j);
                }
                previous = i;
            }
        }
}

}  // namespace calc
