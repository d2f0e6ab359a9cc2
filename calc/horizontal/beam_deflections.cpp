/*
 * Computes how far beams sag under the wall-end forces on their nodes and sums the results per
 * grid node. BuildBeamDeflectionTables sizes the shared tables in horizontal() and then runs
 * AccumulateBeamDeflections per storey for both line families. That method reads
 * BeamNodeForceTable, which must already hold the forces DistributeForceAlongBeams places, and
 * adds up closed-form deflections, one load at a time. The cell map decides whether a cantilever
 * is treated as an overhang with a back span or as fixed at its support. FindSupportingSpan uses
 * the same map to measure the span around a point.
 */
#include "calc/horizontal/beam_deflections.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

// Forces up to this size neither mark a beam as loaded nor add any deflection.
constexpr float kForceThreshold = 0.0001f;
constexpr float kLengthThreshold = 0.0001f;
// Tested as a bit, so it catches any cantilever kind; which end is free is decided by comparing
// the whole kind.
constexpr int16_t kCantileverBit = 256;

int16_t BeamRunQuestion(int16_t direction) {
    return direction == 0 ? core::kind_question::kBeamSillWallAlongX
                          : core::kind_question::kBeamSillWallAlongY;
}

// Whether quarter point (x, y) of the level answers the question; a point off the map does not.
bool CellAnswers(int16_t level, int16_t question, int x, int y) {
    const auto& map = core::plan().GridCellMap;
    // The bounds are tested before the map is read, and negatives before the casts, since a
    // negative int would turn into a huge size_t.
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= map.Extent(1) ||
        static_cast<std::size_t>(y) >= map.Extent(2))
        return false;
    return core::MemberKindIs(question, map(level, x, y)) != 0;
}

// Last quarter coordinate along a direction that lies on the cell map and on a grid line of the
// position tables.
int QuarterEdge(int16_t direction) {
    // There are four quarter points per grid step. With a last map index of 40 and a last grid
    // line of 9 the result is min(40, 36) = 36, so a walk that stops here can still be converted
    // to a grid line.
    const auto& plan = core::plan();
    const int mapEdge = static_cast<int>(plan.GridCellMap.Extent(direction == 0 ? 1 : 2)) - 1;
    const int lastLine = static_cast<int>(plan.GridPositions.Extent(1)) - 1;
    return std::min(mapEdge, 4 * lastLine);
}

}  // namespace

float BeamYoungModulus(int16_t timberKind) {
    const auto& g = core::general();
    const std::size_t k = core::CheckedIndex(timberKind, g.TimberStrengthTable.size());
    // CheckInertiaFactor is the factor on Young's modulus of the timber (1 unless a file says
    // otherwise).
    return g.CheckInertiaFactor * g.TimberStrengthTable[k].Strengths[5];
}

// Deflection at x from the start of a simply supported beam, with load p at a from the start and b
// from the end. Check at midspan, a = b = x = l/2: shape = 2 + 1 - 1 = 2, which gives p l^3 / (48
// E I).
float SimpleBeamPointDeflection(int16_t kind, float p, float a, float b, float x, float inertia,
                                float modulus) {
    if ((kind & kCantileverBit) != 0) {
        report::engine::ReportInternalError(813);
        return 0;
    }
    const float l = a + b;
    float xs = x, sa = a, sb = b;
    // The formula holds between a support and the load. Past the load the beam is mirrored: a =
    // 100, b = 300, x = 200 becomes xs = 200, sa = 300, sb = 100.
    if (x > a) {
        xs = l - x;
        sa = b;
        sb = a;
    }
    // A load on a support bends nothing.
    if (!(sa > 0) || !(sb > 0)) return 0;
    const float shape = 2 * xs / sa + xs / sb - xs * xs * xs / (sa * sa * sb);
    return core::SafeDivide(p * sa * sa * sb * sb * shape, 6 * modulus * inertia * l);
}

// Deflection of an overhang with load p at c beyond its support, where l is the back span and x
// counts from the far support of that span. The polynomial covers the part from the support to the
// load and is zero at the support (t = 1).
float OverhangPointDeflection(float p, float l, float c, float x, float inertia, float modulus) {
    if (l < kLengthThreshold || c < kLengthThreshold) return 0;
    const double e =
        core::SafeDivideDouble(static_cast<double>(p) * l * l, 6.0 * modulus * inertia);
    const double g = static_cast<double>(c) / l;
    const double t = static_cast<double>(x) / l;
    const double beyond = static_cast<double>(x) - l - c;
    // Past the load the beam stays straight: the deflection at the load plus slope times distance.
    // Both branches agree at the load; for c = l/2 each gives 0.75 * e * l.
    if (beyond > 0.0001)
        return static_cast<float>(beyond * (2 * g + 3 * g * g) * e +
                                  2 * (g * g + g * g * g) * e * l);
    return static_cast<float>((-t * t * t + 3 * (1 + g) * t * t - (4 * g + 3) * t + (1 + g)) * e *
                              l);
}

// Deflection of a beam fixed at one end. Unlike the other two formulas, a and x count from the
// free tip, and b is the distance from the load to the fixed end. With the load at the tip (a = 0,
// x = 0) the factor is 2, which gives p l^3 / (3 E I).
float CantileverPointDeflection(float p, float a, float b, float x, float inertia, float modulus) {
    const float l = a + b;
    if (b < kLengthThreshold || l < kLengthThreshold) {
        report::engine::ReportInternalError(815);
        return 0;
    }
    const double e =
        core::SafeDivideDouble(static_cast<double>(p) * l * l * l, 6.0 * modulus * inertia);
    const double beta = static_cast<double>(b) / l;
    const double xi = static_cast<double>(x) / l;
    // Between load and fixed end the beam curves; on the tip side of the load it is straight,
    // hence the expression linear in xi below.
    if (x >= a) return static_cast<float>((1 - xi) * (1 - xi) * (3 * beta - 1 + xi) * e);
    return static_cast<float>((-beta * beta * beta + 3 * beta * beta - 3 * beta * beta * xi) * e);
}

// Length of the run of beam, sill or wall cells through quarter point (x, y). Returns 0 if the
// point itself does not answer, which the caller takes as no back span.
float BackSpanLength(int16_t level, int16_t direction, int16_t x, int16_t y) {
    if (direction != 0 && direction != 1) {
        report::engine::ReportInternalError(822);
        return 0;
    }
    const int16_t question = BeamRunQuestion(direction);
    if (!CellAnswers(level, question, x, y)) return 0;
    const int start = direction == 0 ? x : y;
    const int edge = QuarterEdge(direction);
    auto answers = [&](int v) {
        return direction == 0 ? CellAnswers(level, question, v, y)
                              : CellAnswers(level, question, x, v);
    };
    // Walks stop at the edge of the cell map.
    int hi = start;
    // Each walk keeps the first point that fails, or the edge, and that point is then rounded to a
    // grid line.
    while (hi < edge) {
        ++hi;
        if (!answers(hi)) break;
    }
    int lo = start;
    while (lo > 0) {
        --lo;
        if (!answers(lo)) break;
    }
    return core::GridDistance(direction, QuarterToGridRound(static_cast<int16_t>(lo)),
                              QuarterToGridRound(static_cast<int16_t>(hi)));
}

// Finds the ends of the span around a quarter point and the distance to each. It steps a whole
// grid unit at a time, so gaps between nodes go unnoticed. From 12, with 16 answering and 20 not,
// High is 20.
SupportingSpan FindSupportingSpan(int16_t level, int16_t direction, int16_t x, int16_t y) {
    SupportingSpan span;
    const int start = direction == 1 ? y : x;
    span.Low = span.High = static_cast<int16_t>(start);
    if (direction != 0 && direction != 1) {
        report::engine::ReportInternalError(820);
        return span;
    }
    const int16_t question = BeamRunQuestion(direction);
    if (!CellAnswers(level, question, x, y)) return span;
    auto answers = [&](int v) {
        return direction == 0 ? CellAnswers(level, question, v, y)
                              : CellAnswers(level, question, x, v);
    };
    // Each end stops at the first node that does not answer, or at the edge of the cell map.
    const int edge = QuarterEdge(direction);
    int hi = start;
    // Tested before the step, so no point beyond the edge is read; at the edge the last answering
    // point becomes the end.
    while (hi + 4 <= edge) {
        hi += 4;
        if (!answers(hi)) break;
    }
    int lo = start;
    while (lo - 4 >= 0) {
        lo -= 4;
        if (!answers(lo)) break;
    }
    span.Low = static_cast<int16_t>(lo);
    span.High = static_cast<int16_t>(hi);
    const int16_t here = QuarterToGridRound(static_cast<int16_t>(start));
    span.LowDistance = core::GridDistance(direction, here, QuarterToGridRound(span.Low));
    span.HighDistance = core::GridDistance(direction, here, QuarterToGridRound(span.High));
    return span;
}

// Sizes the tables before anything is accumulated. The flag table is indexed by beam number, so
// its last bound is the largest beam count of any storey.
void BuildBeamDeflectionTables() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const auto& design = beamDesign();
    int n = 0;
    for (int level = plan.LowestStorey; level <= plan.StoreyCount; ++level)
        n = std::max<int>(n, design.DesignBeamCount[level]);
    h.LoadedBeamFlags.Dimension(1, 4, 1, n);
    h.BeamDeflectionTable.Dimension(1, plan.MaxGrid, 4, plan.MaxGrid, 1, 2);
    for (int16_t level = plan.LowestStorey; level <= plan.TopStorey - 1; ++level) {
        if (design.DesignBeamCount[level] <= 0) continue;
        AccumulateBeamDeflections(level, 0);
        AccumulateBeamDeflections(level, 1);
    }
}

// Handles the beams of one storey for the wall lines of one family. It also writes to the beam
// records: loaded beams get CarriesBearingWall and BeamInertia.
void AccumulateBeamDeflections(int16_t level, int16_t family) {
    auto& h = horizontal();
    auto& design = beamDesign();
    const auto& forces = h.BeamNodeForceTable;
    const int16_t f = family;
    // The support of the last cantilever; a cantilever of another kind keeps it.
    int16_t support = 0;
    for (int j = 0; j < design.DesignBeamCount[level]; ++j) {
        DesignBeamRecord& beam = design.DesignBeamTable[level][j];
        int16_t b, m, start, end;
        // b is the direction the beam runs in (1 along Y, 0 along X) and m its fixed coordinate.
        // Oblique beams are skipped.
        if (beam.StartX == beam.EndX) {
            b = 1, m = beam.StartX, start = beam.StartY, end = beam.EndY;
        } else if (beam.StartY == beam.EndY) {
            b = 0, m = beam.StartY, start = beam.StartX, end = beam.EndX;
        } else {
            continue;
        }
        // Supports do not deflect, so only nodes between them count, plus the free end of a
        // cantilever. A beam from 3 to 6 covers 4 and 5; with its end free, 4 to 6.
        int16_t first = static_cast<int16_t>(start + 1), last = static_cast<int16_t>(end - 1);
        if (beam.Kind == core::beam_kind::kCantileverFreeEnd) last = end;
        if (beam.Kind == core::beam_kind::kCantileverFreeStart) first = start;
        // A crossing beam meets a different wall line at each node, so the node is the line index
        // and m the position. A beam lying in the line has m as its line and the node as position.
        const bool crossing = b == f;
        auto force = [&](int16_t k, int i) {
            return crossing ? forces(f, k, level, m, i) : forces(f, m, level, k, i);
        };

        bool loaded = false;
        for (int i = 0; i <= 1; ++i) {
            for (int16_t k = first; k <= last; ++k) {
                if (std::fabs(force(k, i)) > kForceThreshold) {
                    h.LoadedBeamFlags(f, level, i, j) = crossing ? 2 : 1;
                    beam.CarriesBearingWall = -1;
                    // The break leaves only the node loop, so the flag is set separately for each
                    // i.
                    loaded = true;
                    break;
                }
            }
        }
        if (!loaded) continue;

        const float modulus = BeamYoungModulus(beam.TimberKind);
        float inertia;
        if (beam.Kind == core::beam_kind::kLog) {
            inertia = static_cast<float>(std::pow(static_cast<double>(beam.Width), 4) *
                                         std::numbers::pi / 64);
        } else {
            inertia =
                static_cast<float>(std::pow(static_cast<double>(beam.Depth), 3) * beam.Width / 12);
            // The reduction factor applies only to sawn sections without notches given; logs never
            // get it.
            if (beam.NotchesGiven == 0) inertia = inertia * driver().IReductionFactor;
        }
        // With a section in mm this gives cm^4, matching the distances multiplied by 100 below:
        // 120 x 300 gives 2.7e8 / 10^4 = 27000.
        inertia = inertia / 10000;
        beam.BeamInertia = inertia;

        const bool cantilever = (beam.Kind & kCantileverBit) != 0;
        float cantileverLength = 0, backSpan = 0;
        if (cantilever) {
            cantileverLength = core::GridDistance(b, start, end);
            if (beam.Kind == core::beam_kind::kCantileverFreeEnd) {
                // Starts one quarter point behind the support, on the side away from the
                // cantilever: StartX = 3 gives 11. Starting on the cantilever side would measure
                // the cantilever itself.
                backSpan = b == 0 ? BackSpanLength(level, b, 4 * beam.StartX - 1, 4 * beam.StartY)
                                  : BackSpanLength(level, b, 4 * beam.StartX, 4 * beam.StartY - 1);
                support = start;
            } else if (beam.Kind == core::beam_kind::kCantileverFreeStart) {
                backSpan = b == 0 ? BackSpanLength(level, b, 4 * beam.EndX + 1, 4 * beam.EndY)
                                  : BackSpanLength(level, b, 4 * beam.EndX, 4 * beam.EndY + 1);
                support = end;
            } else {
                report::engine::ReportInternalError(crossing ? 810 : 811);
            }
        }
        for (int i = 0; i <= 1; ++i) {
            for (int16_t loadNode = first; loadNode <= last; ++loadNode) {
                const float p = force(loadNode, i);
                if (!(std::fabs(p) > kForceThreshold)) continue;
                // Every load contributes to every free node of the beam, so the += below
                // superimposes the loads.
                for (int16_t node = first; node <= last; ++node) {
                    float delta;
                    if (!cantilever) {
                        delta = SimpleBeamPointDeflection(
                            beam.Kind, p, core::GridDistance(b, start, loadNode) * 100,
                            core::GridDistance(b, end, loadNode) * 100,
                            core::GridDistance(b, start, node) * 100, inertia, modulus);
                    } else {
                        const float r = core::GridDistance(b, support, loadNode) * 100;
                        // Without a back span the support is taken as fixed, and x is turned round
                        // to count from the tip: for a 1.82 m cantilever a node 0.91 m out has x =
                        // 91.
                        if (std::fabs(backSpan) < kLengthThreshold) {
                            const float x =
                                (cantileverLength - core::GridDistance(b, support, node)) * 100;
                            delta = CantileverPointDeflection(p, cantileverLength * 100 - r, r, x,
                                                              inertia, modulus);
                        } else {
                            // Here x counts from the far end of the back span: 2.73 m of back span
                            // and a node 0.91 m out give 364.
                            const float x = (core::GridDistance(b, support, node) + backSpan) * 100;
                            delta =
                                OverhangPointDeflection(p, backSpan * 100, r, x, inertia, modulus);
                        }
                    }
                    // The last index keeps crossing beams (2) apart from beams in the line (1), so
                    // two beams meeting at a node do not mix their deflections.
                    if (crossing)
                        h.BeamDeflectionTable(f, node, level, m, i, 2) += delta;
                    else
                        h.BeamDeflectionTable(f, m, level, node, i, 1) += delta;
                }
            }
        }
    }
}

}  // namespace calc
