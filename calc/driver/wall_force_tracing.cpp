/*
 * Turns the horizontal share of each bearing wall into a pair of vertical end forces and follows
 * them through beams and columns down the building. TraceWallForces sets the order: clear the
 * tables, build the wall records, code the nodes of all lines, then work from the top storey down,
 * tracing the walls of a storey before its column forces are carried to the one below. The steps
 * communicate through traceTables(), and the node codes must be complete first because a walk can
 * cross to parallel lines. ColumnEndFactors is an input that has to be filled beforehand, and
 * ColumnHorizontalForceMaxima reads the finished forces.
 */
#include "calc/driver/wall_force_tracing.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/line_walls.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"

namespace calc {

namespace {

constexpr int kWind = 0;
constexpr int kEarthquake = 1;
constexpr int kCapacity = 2;

// Nodes of the walk in progress at one storey, so that a walk never comes back to a node it
// is already passing through.
std::vector<std::pair<int16_t, int16_t>>& pathNodes() {
    // Empty between top-level calls, since TraceNodeForce removes on return the node it added.
    // That lets one list serve all storeys and directions although it stores only line and
    // position.
    static std::vector<std::pair<int16_t, int16_t>> nodes;
    return nodes;
}

// Grid indices a walk may reach: the grid lines between the two sentinel lines.
bool InsideGrid(int index) {
    return index >= 1 && index <= core::plan().MaxGrid - 1;
}

float NodeDistance(int direction, int line1, int p1, int line2, int p2) {
    // Direction 0 lines are X lines: node (X = line, Y = position).
    if (direction == 0)
        return core::GridPointDistance(static_cast<int16_t>(line1), static_cast<int16_t>(p1),
                                       static_cast<int16_t>(line2), static_cast<int16_t>(p2));
    return core::GridPointDistance(static_cast<int16_t>(p1), static_cast<int16_t>(line1),
                                   static_cast<int16_t>(p2), static_cast<int16_t>(line2));
}

int16_t Code(int d, int line, int storey, int p) {
    return traceTables().NodeCodeMap(d, line, storey, p);
}

// Adds to what the node already holds, so walls that meet at a node, and forces carried from
// above, sum up. The tables must therefore be zeroed before each trace.
void AddForces(core::Table<float, 6>& table, int d, int line, int storey, int p,
               const CaseForces& f) {
    for (int i = 0; i < 6; ++i)
        for (int m = 0; m <= 1; ++m) table(i, d, line, storey, p, m) += f[i][m];
}

CaseForces Scaled(const CaseForces& f, double factor) {
    CaseForces out{};
    for (int i = 0; i < 6; ++i)
        for (int m = 0; m <= 1; ++m) out[i][m] = static_cast<float>(f[i][m] * factor);
    return out;
}

// First index from `from` stepping by `step` (at least one step) whose code fails `keepGoing`;
// -1 when the walk leaves the grid first.
template <class Pred>
int WalkFrom(int from, int step, Pred keepGoing) {
    int i = from + step;
    while (InsideGrid(i) && keepGoing(i)) i += step;
    return InsideGrid(i) ? i : -1;
}

// Hands F to the two supports found on either side, in proportion to the distances; nothing
// when either side has no support or the supports coincide.
template <class Distance, class Continue>
void SplitBetween(int lower, int upper, const CaseForces& f, Distance distance, Continue next) {
    // A force that lacks a support on one side is not handed on at all, not even to the side that
    // has one.
    if (lower < 0 || upper < 0) return;
    const double a = distance(lower);
    const double b = distance(upper);
    if (a + b <= 0.0001) return;
    // The weights are crossed so that the nearer support takes more: with the lower support at
    // distance 1 and the upper at 3, the lower gets 3/4 and the upper 1/4. Both parts add up to
    // the full force.
    next(lower, Scaled(f, b / (a + b)));
    next(upper, Scaled(f, a / (a + b)));
}

}  // namespace

TraceTables& traceTables() {
    static TraceTables tables;
    return tables;
}

void ResetTraceState() {
    traceTables() = TraceTables{};
}

void DimensionTraceTables() {
    auto& t = traceTables();
    const int g = core::plan().GridCapacity;
    // One extent of one table stands for the size of all of them, so the tables must be
    // dimensioned together. Indices run from 0 to the capacity, hence g + 1 entries.
    if (t.NodeCodeMap.Extent(1) == static_cast<std::size_t>(g + 1)) return;
    t.WallLineTable.Dimension(1, g, 4, g);
    t.NodeCodeMap.Dimension(1, g, 4, g);
    t.NodeWallForces.Dimension(5, 1, g, 4, g, 1);
    t.BeamSupportForces.Dimension(5, 1, g, 4, g, 1);
    t.ColumnEndFactors.Dimension(1, g, 4, g);
    t.ColumnHorizontalMaxForces.Dimension(1, 4, g, g);
}

// Clears what a trace accumulates. ColumnEndFactors is left out because it is an input of the
// trace, and ColumnHorizontalMaxForces because its values are overwritten at the columns, not
// added to.
void ResetTraceTables() {
    auto& t = traceTables();
    DimensionTraceTables();
    DimensionHorizontalTables();
    t.WallLineTable.Fill(WallLineRecord{});
    t.NodeCodeMap.Fill(node_code::kNone);
    t.NodeWallForces.Fill(0);
    t.BeamSupportForces.Fill(0);
    horizontal().BeamNodeForceTable.Fill(0);
}

double WallShearShare(int k, int direction, int storey, float multiplier, float length, int m,
                      const core::BearingWallRecord& wall) {
    const auto& l = loads();
    const int e = StoreyDir4(storey, direction);
    // By stiffness, a wall with 2 of a storey's 10 units takes a fifth of the shear: 1000 N of
    // 5000 N. Capacity does not depend on the storey shear, so it goes to the strength formula in
    // either mode.
    if (k != kCapacity && driver().StiffnessShareMode != 0) {
        const float q = k == kWind ? l.StoreyWindShear[e] : l.SeismicDesignShear[e];
        return core::SafeDivideDouble(static_cast<double>(wall.Stiffness[m]) * q,
                                      horizontal().StoreyStiffness(storey, direction, m));
    }
    // Stays 1 for capacity. The ratio arrays hold eight storey and direction entries for each
    // loading direction, hence the offset 8 * m.
    float ratio = 1.0f;
    if (k == kWind) ratio = l.WindShearRatio[e + 8 * m];
    if (k == kEarthquake) ratio = l.SeismicShearRatio[e + 8 * m];
    // For example multiplier 2, length 0.9 and ratio 0.5 give 2 × 1960 × 0.9 × 0.5 = 1764 N.
    return static_cast<double>(multiplier) * kWallStrengthPerMetre * length * ratio;
}

// Fills one record per wall, keyed by direction, line, storey and start position. Walls that are
// skipped leave the cleared record with Present 0, which TraceWallLine passes over.
void BuildWallLineTable() {
    auto& t = traceTables();
    const auto& plan = core::plan();
    const auto& d = driver();
    // Raises only the earthquake end force; the stored share stays without it.
    const float f1791 = core::general().Notice1791Bracing != 0 ? 1.5f : 1.0f;
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int i = 0; i < plan.BearingWallCount[s - 1]; ++i) {
            const core::BearingWallRecord& w = plan.BearingWallTable[s][i];
            // A diagonal wall lies on no grid line and so has no place in the table.
            if (w.X1 != w.X2 && w.Y1 != w.Y2) continue;
            // Which fields make a wall count depends on its bracing system. System 1 needs one of
            // three multipliers above zero, system 0 a sheathing multiplier or a bracing code; any
            // other system carries nothing.
            bool counts = false;
            if (w.BracingSystem == 1)
                counts = w.SheathingMultiplier > 0 || w.ProprietaryHighMultiplier > 0 ||
                         w.ProprietaryLowMultiplier > 0;
            else if (w.BracingSystem == 0)
                counts = w.SheathingMultiplier > 0 || w.BracingCode != 0;
            if (!counts) continue;
            int direction, line, start, end;
            float length;
            if (w.X1 == w.X2) {
                direction = 0, line = w.X1, start = w.Y1, end = w.Y2;
                length = core::GridPointDY(w.X1, w.Y1, w.Y2);
            } else {
                direction = 1, line = w.Y1, start = w.X1, end = w.X2;
                length = core::GridPointDX(w.Y1, w.X1, w.X2);
            }
            // A wall without length has no end force; it carries nothing.
            if (!(length > 0)) continue;
            WallLineRecord& r = t.WallLineTable(direction, line, s, start);
            r.Present = -1;
            r.EndPosition = static_cast<int16_t>(end);
            r.Multiplier = w.DirectionalMultiplier;
            for (int m = 0; m <= 1; ++m) {
                for (int k = kWind; k <= kCapacity; ++k) {
                    // A wall on an X grid line (direction 0) runs along Y and resists the shear in
                    // Y, so the storey quantities are read for the opposite direction index.
                    r.Share[m][k] = static_cast<float>(
                        WallShearShare(k, 1 - direction, s, r.Multiplier[m], length, m, w));
                    // Overturning moment over wall length. A share of 1960 N with a lever height
                    // of 2.7 and a length of 0.9 gives 5880 N at each end, or 8820 N for
                    // earthquake when the factor 1.5 applies. Height and length must be in the
                    // same unit.
                    float force = d.WallLeverHeights[s] * r.Share[m][k] / length;
                    if (k == kEarthquake) force *= f1791;
                    r.EndForce[m][k] = force;
                }
            }
        }
    }
}

// Writes the codes of one line in four passes, and a later pass overwrites an earlier one:
// columns, members crossing the line, sills of the lowest plane, then cantilever tips on the line.
// Changing the order changes what a trace meets where several of them share a node. Nodes no pass
// reaches keep kNone from the reset.
void BuildNodeCodes(int16_t direction, int16_t line) {
    auto& t = traceTables();
    const auto& plan = core::plan();
    const auto& d = driver();
    const auto& design = beamDesign();
    const int lowest = d.LowestPlaneStorey;
    for (int s = lowest; s <= plan.TopStorey; ++s) {
        for (int i = 0; i < plan.ColumnCount[s]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[s][i];
            if (direction == 0 && c.X == line)
                t.NodeCodeMap(direction, line, s, c.Y) = node_code::kColumn;
            if (direction == 1 && c.Y == line)
                t.NodeCodeMap(direction, line, s, c.X) = node_code::kColumn;
        }
    }
    for (int s = lowest; s <= plan.TopStorey; ++s) {
        for (int i = 0; i < design.DesignBeamCount[s]; ++i) {
            const DesignBeamRecord& b = design.DesignBeamTable[s][i];
            const int start = direction == 1 ? b.StartY : b.StartX;
            const int end = direction == 1 ? b.EndY : b.EndX;
            const int position = direction == 1 ? b.StartX : b.StartY;
            int16_t code = node_code::kNone;
            if (b.Kind == core::beam_kind::kCantileverFreeEnd) {
                if (start < line && line <= end) code = node_code::kCrossingFreeEnd;
            } else if (b.Kind == core::beam_kind::kCantileverFreeStart) {
                if (start <= line && line < end) code = node_code::kCrossingFreeStart;
            } else if (start < line && line < end) {
                code = node_code::kCrossingBeam;
            }
            if (code != node_code::kNone) t.NodeCodeMap(direction, line, s, position) = code;
        }
    }
    for (int i = 0; i < plan.BeamCount[lowest]; ++i) {
        const core::BeamRecord& b = plan.BeamTable[lowest][i];
        if (b.Deleted != 0 || b.Kind != core::beam_kind::kSill) continue;
        const int from = direction == 1 ? b.StartY : b.StartX;
        const int to = direction == 1 ? b.EndY : b.EndX;
        // Takes in sills along the line as well as those crossing it. A crossing sill has equal
        // first and last positions and marks one node, one along the line marks its whole run.
        if (!(from <= line && line <= to)) continue;
        const int first = direction == 1 ? b.StartX : b.StartY;
        const int last = direction == 1 ? b.EndX : b.EndY;
        for (int p = first; p <= last; ++p)
            t.NodeCodeMap(direction, line, lowest, p) = node_code::kSill;
    }
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int i = 0; i < design.DesignBeamCount[s]; ++i) {
            const DesignBeamRecord& b = design.DesignBeamTable[s][i];
            const bool onLine = direction == 1 ? (b.StartY == line && b.EndY == line)
                                               : (b.StartX == line && b.EndX == line);
            if (!onLine) continue;
            if (b.Kind == core::beam_kind::kCantileverFreeEnd)
                t.NodeCodeMap(direction, line, s, direction == 1 ? b.EndX : b.EndY) =
                    node_code::kFreeEndTipOnLine;
            else if (b.Kind == core::beam_kind::kCantileverFreeStart)
                t.NodeCodeMap(direction, line, s, direction == 1 ? b.StartX : b.StartY) =
                    node_code::kFreeStartTipOnLine;
        }
    }
}

// Sends the end forces of each wall starting on this line into the trace. Needs the wall records,
// the column-end factors and the node codes to be in place.
void TraceWallLine(int16_t direction, int16_t line, int16_t storey) {
    auto& t = traceTables();
    const auto& plan = core::plan();
    const int d = direction;
    for (int p = 1; p <= plan.UsedGridExtent[1 - d]; ++p) {
        const WallLineRecord& r = t.WallLineTable(d, line, storey, p);
        if (!r.Present) continue;
        const int e = r.EndPosition;
        CaseForces atStart{}, atEnd{};
        for (int k = 0; k <= 2; ++k) {
            // The two ends form a couple: equal and opposite forces, with signs that swap with the
            // loading direction. An end force of 5880 N in both directions gives {5880, -5880} at
            // the end and {-5880, 5880} at the start.
            atEnd[k] = {r.EndForce[0][k], -r.EndForce[1][k]};
            atStart[k] = {-r.EndForce[0][k], r.EndForce[1][k]};
        }
        // Each end takes the factor of its own node, so cases 3 to 5 need not balance between the
        // two ends as cases 0 to 2 do.
        const float startFactor = t.ColumnEndFactors(d, line, storey, p);
        const float endFactor = t.ColumnEndFactors(d, line, storey, e);
        for (int k = 0; k <= 2; ++k) {
            for (int m = 0; m <= 1; ++m) {
                atStart[k + 3][m] = atStart[k][m] * startFactor;
                atEnd[k + 3][m] = atEnd[k][m] * endFactor;
            }
        }
        const auto position = static_cast<int16_t>(p);
        const auto endPosition = static_cast<int16_t>(e);
        TraceNodeForce(direction, line, storey, position, atStart);
        TraceNodeForce(direction, line, storey, endPosition, atEnd);
        // The beams of the level below receive the end forces as they leave the wall, apart from
        // the node trace. The lowest storey is excluded, so the level below is always one of the
        // traced storeys.
        if (core::general().Routes.AllowableStressRoute != 0 && storey > plan.LowestStorey) {
            const auto below = static_cast<int16_t>(storey - 1);
            DistributeForceAlongBeams(direction, line, below, position, atStart, 1);
            DistributeForceAlongBeams(direction, line, below, endPosition, atEnd, 1);
        }
    }
}

// Follows a force within one storey, calling itself for each support until it meets a column or a
// sill, or finds no further support. The direction and storey stay the same throughout; only line
// and position change.
void TraceNodeForce(int16_t direction, int16_t line, int16_t storey, int16_t position,
                    const CaseForces& forces) {
    auto& t = traceTables();
    auto& path = pathNodes();
    const int d = direction;
    const std::pair<int16_t, int16_t> node{line, position};
    // Without this, beams that support each other in a ring would recurse without end. The part of
    // the force that comes back to such a node is dropped.
    if (std::find(path.begin(), path.end(), node) != path.end()) return;
    path.push_back(node);
    // Removes the node on every return path. It guards only the walk now in progress: a node may
    // be reached again by another branch, for instance when both halves of a split end at the same
    // column, and then both are added.
    struct PopOnExit {
        std::vector<std::pair<int16_t, int16_t>>& path;
        ~PopOnExit() { path.pop_back(); }
    } pop{path};

    const int16_t c = Code(d, line, storey, position);
    // The force ends at a sill and is not recorded there.
    if (c == node_code::kSill) return;
    // The walk stops here for this storey; CarryColumnForcesDown later takes the sum at the column
    // to the storey below.
    if (c == node_code::kColumn) {
        AddForces(t.NodeWallForces, d, line, storey, position, forces);
        return;
    }
    const auto traceAt = [&](int otherLine, int otherPosition, const CaseForces& f) {
        TraceNodeForce(direction, static_cast<int16_t>(otherLine), storey,
                       static_cast<int16_t>(otherPosition), f);
    };
    if (c == node_code::kCrossingBeam || c == node_code::kCrossingFreeEnd ||
        c == node_code::kCrossingFreeStart) {
        // Recorded at the loaded point of the beam as well as at the support it ends in. This does
        // not carry the force down twice, because CarryColumnForcesDown takes only nodes coded as
        // column.
        AddForces(t.NodeWallForces, d, line, storey, position, forces);
        // The crossing member's supports lie on neighbouring parallel lines at this position.
        const auto supportAt = [&](int supportLine, const CaseForces& f) {
            // Notes the reaction at the support, then goes on from there, since the support may
            // itself be a beam or an uncoded node.
            AddForces(t.BeamSupportForces, d, supportLine, storey, position, f);
            traceAt(supportLine, position, f);
        };
        const auto sameCode = [&](int16_t code) {
            // The code is captured by value because the parameter is gone once sameCode returns,
            // while the lambda is used afterwards.
            return [&, code](int l) { return Code(d, l, storey, position) == code; };
        };
        if (c == node_code::kCrossingFreeEnd) {
            // A cantilever has a single support, which takes the full force whatever the distance.
            const int support = WalkFrom(line, -1, sameCode(node_code::kCrossingFreeEnd));
            if (support >= 0) supportAt(support, forces);
        } else if (c == node_code::kCrossingFreeStart) {
            const int support = WalkFrom(line, +1, sameCode(node_code::kCrossingFreeStart));
            if (support >= 0) supportAt(support, forces);
        } else {
            const int lower = WalkFrom(line, -1, sameCode(node_code::kCrossingBeam));
            const int upper = WalkFrom(line, +1, sameCode(node_code::kCrossingBeam));
            SplitBetween(
                lower, upper, forces,
                [&](int l) { return NodeDistance(d, line, position, l, position); }, supportAt);
        }
        return;
    }
    // Nothing that carries the force stands here: it moves along the line to the nearest coded
    // nodes (only toward the support from a cantilever's free end).
    const auto uncoded = [&](int p) { return Code(d, line, storey, p) == node_code::kNone; };
    const auto alongLine = [&](int p, const CaseForces& f) { traceAt(line, p, f); };
    if (c == node_code::kFreeEndTipOnLine) {
        const int next = WalkFrom(position, -1, uncoded);
        if (next >= 0) alongLine(next, forces);
    } else if (c == node_code::kFreeStartTipOnLine) {
        const int next = WalkFrom(position, +1, uncoded);
        if (next >= 0) alongLine(next, forces);
    } else {
        // With coded nodes at distances 2 below and 1 above, the lower one gets 1/3 of the force
        // and the upper one 2/3.
        const int lower = WalkFrom(position, -1, uncoded);
        const int upper = WalkFrom(position, +1, uncoded);
        SplitBetween(
            lower, upper, forces, [&](int p) { return NodeDistance(d, line, position, line, p); },
            alongLine);
    }
}

// Run after all lines of the storey have been traced, because a walk begun on one line can still
// add to a column on another. It writes only to the storey below, so the sums it reads do not
// change under it.
void CarryColumnForcesDown(int16_t direction, int16_t line, int16_t storey) {
    auto& t = traceTables();
    const auto& plan = core::plan();
    const int d = direction;
    for (int p = 1; p <= plan.UsedGridExtent[1 - d]; ++p) {
        if (Code(d, line, storey, p) != node_code::kColumn) continue;
        CaseForces copy{};
        bool any = false;
        for (int i = 0; i < 6; ++i) {
            for (int m = 0; m <= 1; ++m) {
                copy[i][m] = t.NodeWallForces(i, d, line, storey, p, m);
                // A column whose twelve values are all practically zero starts no walk.
                if (std::fabs(copy[i][m]) > 0.0001f) any = true;
            }
        }
        if (any)
            TraceNodeForce(direction, line, static_cast<int16_t>(storey - 1),
                           static_cast<int16_t>(p), copy);
    }
}

void TraceWallForces() {
    const auto& plan = core::plan();
    const auto& d = driver();
    ResetTraceTables();
    BuildWallLineTable();
    for (int16_t dir = 0; dir <= 1; ++dir)
        for (int16_t line = 1; line <= plan.UsedGridExtent[dir]; ++line) BuildNodeCodes(dir, line);
    for (int16_t dir = 0; dir <= 1; ++dir) {
        // From the top down, so that the sums at a storey already hold what came from above when
        // they are carried on.
        for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
            const auto storey = static_cast<int16_t>(s);
            for (int16_t line = 1; line <= plan.UsedGridExtent[dir]; ++line)
                TraceWallLine(dir, line, storey);
            // The lowest storey hands its forces to the plane below it only when the base level is
            // in use; otherwise the trace ends at its columns.
            if (d.BaseLevelInUse == -1 || s != plan.LowestStorey)
                for (int16_t line = 1; line <= plan.UsedGridExtent[dir]; ++line)
                    CarryColumnForcesDown(dir, line, storey);
        }
    }
}

void ColumnHorizontalForceMaxima() {
    auto& t = traceTables();
    const auto& plan = core::plan();
    DimensionTraceTables();
    for (int s = driver().LowestPlaneStorey; s <= plan.TopStorey; ++s) {
        for (int i = 0; i < plan.ColumnCount[s]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[s][i];
            for (int k = 0; k <= 1; ++k) {
                // Starting from zero leaves out negative forces, so a column with none above zero
                // gets 0. Values are compared, not added: 4000 from one direction and 2500 from
                // the other give 4000.
                float value = 0;
                for (int m = 0; m <= 1; ++m) {
                    value = std::max(value, t.NodeWallForces(k, 0, c.X, s, c.Y, m));
                    // For direction 1 the line is the Y index and the position the X index, so the
                    // two swap places.
                    value = std::max(value, t.NodeWallForces(k, 1, c.Y, s, c.X, m));
                }
                t.ColumnHorizontalMaxForces(k, s, c.X, c.Y) = value;
            }
        }
    }
}

float ColumnLoadRecordValue(int16_t level, int16_t entry, int16_t selector) {
    const auto& list = loadPaths().LoadPathList;
    int32_t index = core::plan().ColumnTable[level][entry].LoadPathHead;
    // The records form a chain of indices that ends at -1, so a column without records returns 0
    // at once. The first outer-wall record decides; later ones are not looked at.
    while (index != -1) {
        const LoadPathRecord& r = list[index];
        if (r.SourceCode == kOuterWallSource) {
            if (selector == 0) return r.MeasureA;
            if (selector == 1) return r.MeasureB;
            return 0;
        }
        index = r.Next;
    }
    return 0;
}

}  // namespace calc
