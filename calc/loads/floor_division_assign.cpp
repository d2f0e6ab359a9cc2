// The strip pass of the grid floor division: every division strip is cut at the division
// points of its grid line and each piece goes to the member that carries it, following
// carrying lines without a column to the supports at their ends.
#include <algorithm>
#include <cmath>

#include "calc/driver/driver_state.h"
#include "calc/driver/general_check.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/plan_messages.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/floor_division_cells.h"
#include "core/fatal_error.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

namespace q = core::kind_question;
using floor_cells::Is;
using floor_cells::kTolerance;
using floor_cells::Word;

// One axis of the strip pass: the direction a line runs in and the queries that belong to it.
struct AssignAxis {
    int16_t along;           // 0 the line runs along X, 1 along Y
    int16_t sillAlong;       // sill point of a line in this direction
    int16_t sillAcross;      // sill point of a line across
    int16_t lineMember;      // beam, sill or wall of this direction
    int16_t carryingAlong;   // carrying point of this direction
    int16_t carryingAcross;  // carrying point of the other direction
    int32_t runHigher;       // cantilever run toward the higher index
    int32_t runLower;        // cantilever run toward the lower index
    // Fatal error numbers for a piece whose lower or upper segment end is no known kind of
    // support.
    int16_t errorLower, errorUpper;
};

// Indexed by direction. The second row mirrors the first with X and Y exchanged, so the steps
// below are written once in (u, v); a change to one row needs its counterpart in the other.
const AssignAxis kAssignAxes[2] = {
    {0, q::kSillAlongX, q::kSillAlongY, q::kBeamSillWallAlongX, q::kLineOrCantileverAlongX,
     q::kLineOrCantileverAlongY, floor_cells::kCantileverXEnd, floor_cells::kCantileverXStart, 130,
     131},
    {1, q::kSillAlongY, q::kSillAlongX, q::kBeamSillWallAlongY, q::kLineOrCantileverAlongY,
     q::kLineOrCantileverAlongX, floor_cells::kCantileverYEnd, floor_cells::kCantileverYStart, 132,
     133},
};

// A rectangle in the coordinates of an axis: u along it, v across it.
struct AxisRect {
    float u1, u2, v1, v2;
};

// Quarter point (along, across) of an axis as (qx, qy).
long AxisQX(const AssignAxis& ax, long u, long v) {
    // Along Y the two coordinates trade places: (u, v) = (8, 3) is quarter point (3, 8).
    return ax.along == 0 ? u : v;
}
long AxisQY(const AssignAxis& ax, long u, long v) {
    return ax.along == 0 ? v : u;
}

int32_t AxisWord(int16_t level, const AssignAxis& ax, long u, long v) {
    return Word(level, AxisQX(ax, u, v), AxisQY(ax, u, v));
}

void AppendAxisRect(int16_t level, const AssignAxis& ax, const AxisRect& r, int16_t support,
                    int16_t kind) {
    if (ax.along == 0)
        AppendTributaryRect(level, r.u1, r.v1, r.u2, r.v2, support, kind);
    else
        AppendTributaryRect(level, r.v1, r.u1, r.v2, r.u2, support, kind);
}

// Carries the rectangle along the line of the other axis through grid node (gu, gv) of ax.
void CarryAcross(int16_t level, const AssignAxis& ax, long gu, long gv, const AxisRect& r,
                 int16_t end, int16_t kind, int16_t depth) {
    const auto nodeX = static_cast<int16_t>(AxisQX(ax, gu, gv));
    const auto nodeY = static_cast<int16_t>(AxisQY(ax, gu, gv));
    // The carrying line crosses ax, so its direction is the opposite one. The rectangle goes back
    // to X and Y order here because CarryToLineEnds takes absolute sizes and corners.
    const int16_t lineDirection = ax.along == 0 ? 1 : 0;
    if (ax.along == 0)
        CarryToLineEnds(level, nodeX, nodeY, lineDirection, r.u2 - r.u1, r.v2 - r.v1, end, r.u1,
                        r.v1, kind, depth);
    else
        CarryToLineEnds(level, nodeX, nodeY, lineDirection, r.v2 - r.v1, r.u2 - r.u1, end, r.v1,
                        r.u1, kind, depth);
}

// FindSillMember at quarter point (u, v) of the axis with the side along it and across it.
int16_t AxisSillMember(int16_t level, const AssignAxis& ax, long u, long v, int16_t sideAlong,
                       int16_t sideAcross) {
    const auto qx = static_cast<int16_t>(AxisQX(ax, u, v));
    const auto qy = static_cast<int16_t>(AxisQY(ax, u, v));
    if (ax.along == 0) return FindSillMember(level, 0, qx, qy, sideAlong, sideAcross);
    // The sides swap together with the axis, since FindSillMember expects them as X and Y.
    return FindSillMember(level, 1, qx, qy, sideAcross, sideAlong);
}

// A piece of a strip at the end node (grid index gNode along the line g) of a segment.
// lower: the node is the segment's lower end.
void AssignPieceAtNode(int16_t level, const AssignAxis& ax, int16_t gNode, int16_t g,
                       const AxisRect& piece, bool lower, int16_t sgn, int16_t kind) {
    // Grid node k lies at quarter point 4k.
    const long qu = 4L * gNode;
    const long qg = 4L * g;
    const int32_t w = AxisWord(level, ax, qu, qg);
    // The piece at a lower end lies on the higher side of the node, hence +1; at an upper end it
    // lies on the lower side, hence -1.
    const int16_t end = lower ? 1 : -1;
    const auto& d = driver();
    // The first match wins, so the order is a priority: a sill across, a carrying line across, a
    // sill end, a column, and last a cantilever run that has to be followed to its root.
    if (Is(ax.sillAcross, w)) {
        AppendAxisRect(level, ax, piece,
                       floor_cells::NodeCode(level, AxisQX(ax, qu, qg), AxisQY(ax, qu, qg)), kind);
    } else if (Is(ax.carryingAcross, w)) {
        CarryAcross(level, ax, gNode, g, piece, end, kind, 0);
    } else if (Is(q::kSillEnd, w)) {
        AppendAxisRect(level, ax, piece, AxisSillMember(level, ax, qu, qg, end, sgn), kind);
    } else if (core::MemberClassIs(floor_cells::kColumn, w) != 0) {
        AppendAxisRect(level, ax, piece,
                       core::NodeMemberCode(level, static_cast<int16_t>(AxisQX(ax, qu, qg)),
                                            static_cast<int16_t>(AxisQY(ax, qu, qg))),
                       kind);
    } else if (lower && w == ax.runLower) {
        // Steps from node to node against the run until a word differs from the run mark. That
        // node is the root, and the crossing line there takes the load.
        long k = gNode;
        while (k >= 0 && AxisWord(level, ax, 4 * k, qg) == ax.runLower) --k;
        CarryAcross(level, ax, k, g, piece, end, kind, 0);
    } else if (!lower && w == ax.runHigher) {
        long k = gNode;
        while (k <= d.UsedGridExtentMax && AxisWord(level, ax, 4 * k, qg) == ax.runHigher) ++k;
        CarryAcross(level, ax, k, g, piece, end, kind, 0);
    } else {
        core::ShowFatalError(lower ? ax.errorLower : ax.errorUpper);
    }
}

float AxisPosition(const AssignAxis& ax, int16_t k) {
    return core::GridPosition(ax.along, k);
}

void AssignAlongAxis(int16_t level, const AssignAxis& ax, int16_t g, float sizeAlong,
                     float sizeAcross, int16_t side, float u0, float v0, int16_t kind) {
    auto& fd = floorDivision();
    const float uEnd = u0 + sizeAlong;
    const float vEnd = v0 + sizeAcross;
    // Side 0 occurs for the corner squares of the eaves; FindSillMember then treats it like the
    // lower side across the line.
    const int16_t sgn = side > 0 ? 1 : (side < 0 ? -1 : 0);
    const int16_t n = fd.DivisionLineMap(ax.along, g);
    const long qg = 4L * g;
    // Start of the part not yet handed out. It stays exactly u0 until the first segment has been
    // dealt with, which the fallback split below tests for.
    float cur = u0;
    for (int16_t i = 1; i <= n - 1; ++i) {
        const int16_t a = fd.DivisionCellMap(ax.along, g, i - 1);
        const int16_t b = fd.DivisionCellMap(ax.along, g, i);
        const float pa = AxisPosition(ax, a);
        const float pb = AxisPosition(ax, b);
        // The division points ascend, so once a segment starts at or past the strip's end no later
        // one can touch it.
        if (pa > uEnd || std::fabs(pa - uEnd) < kTolerance) break;
        // The segment ends before the strip begins.
        if (pb - cur <= kTolerance) continue;
        const float segEnd = std::min(pb, uEnd);
        const long qa = 4L * a;
        const long qb = 4L * b;
        // Asked one quarter point below b, inside the segment rather than at a node. A sill
        // carries along its whole length, so the piece goes to it undivided.
        if (Is(ax.sillAlong, AxisWord(level, ax, qb - 1, qg))) {
            AppendAxisRect(
                level, ax, {cur, segEnd, v0, vEnd},
                floor_cells::NodeCode(level, AxisQX(ax, qb - 1, qg), AxisQY(ax, qb - 1, qg)), kind);
            cur = pb;
            continue;
        }
        const int32_t w1 = AxisWord(level, ax, qa + 1, qg);
        // Split coordinate: the part below s goes to the support at a, the part above it to the
        // one at b. With s = pa all of it goes to b, with s = pb all of it goes to a. A cantilever
        // run therefore sends everything toward its root, and a member held at both ends splits
        // midway.
        float s;
        if (w1 == ax.runHigher)
            s = pa;
        else if (w1 == ax.runLower)
            s = pb;
        else if (Is(ax.lineMember, w1))
            s = core::GridMidPosition(ax.along, a, b);
        else if (AxisWord(level, ax, qb, qg) == ax.runHigher)
            s = pa;
        else if (AxisWord(level, ax, qa, qg) == ax.runLower)
            s = pb;
        else
            s = cur == u0 ? pa : pb;
        // Example: a at 0, b at 4, s = 2 and a strip from 1 to 3.5 give 1..2 to a and 2..3.5 to b.
        const float hi = std::min(segEnd, s);
        const float lo = std::max(cur, s);
        // Parts no longer than the tolerance are dropped, so a split at the edge of the piece
        // leaves no sliver rectangle.
        if (s - kTolerance > cur)
            AssignPieceAtNode(level, ax, a, g, {cur, hi, v0, vEnd}, true, sgn, kind);
        if (s + kTolerance < segEnd)
            AssignPieceAtNode(level, ax, b, g, {lo, segEnd, v0, vEnd}, false, sgn, kind);
        cur = pb;
    }
}

// A piece whose chain of carrying lines never reaches a column or a sill end.
void ReportEndlessCarry(int16_t level, int16_t nodeGridX, int16_t nodeGridY) {
    // Roof levels 5..8 are reported under the storey below them, so level 6 is named as 2.
    const int16_t storey = level > 4 ? static_cast<int16_t>(level - 4) : level;
    LogPlanLine(NodeMessage(kErrorPrefix, storey, nodeGridX, nodeGridY,
                            "の床荷重を受ける柱または土台が見つかりません。"));
    ++driver().FloorDivisionAbort;
}

}  // namespace

void AssignStrip(int16_t level, int16_t startGridX, int16_t startGridY, int16_t direction,
                 float sizeX, float sizeY, int16_t side, float x0, float y0, int16_t kind) {
    // The Y direction exchanges sizes and origin, because the strip pass expects the values along
    // the line first. Any other direction assigns nothing.
    if (direction == 0)
        AssignAlongAxis(level, kAssignAxes[0], startGridY, sizeX, sizeY, side, x0, y0, kind);
    else if (direction == 1)
        AssignAlongAxis(level, kAssignAxes[1], startGridX, sizeY, sizeX, side, y0, x0, kind);
}

void AssignDivisionStrips(int16_t level) {
    auto& fd = floorDivision();
    const int32_t count = fd.DivisionStrips.Count;
    for (int32_t k = 0; k < count; ++k) {
        const DivisionStrip s = fd.DivisionStrips.Items[k];
        AssignStrip(level, s.StartGridX, s.StartGridY, s.Direction, s.SizeX, s.SizeY, s.Side, s.X0,
                    s.Y0, s.Kind);
    }
}

void CarryToLineEnds(int16_t level, int16_t nodeGridX, int16_t nodeGridY, int16_t lineDirection,
                     float sizeX, float sizeY, int16_t end, float x1, float y1, int16_t kind,
                     int16_t depth) {
    if (lineDirection != 0 && lineDirection != 1) return;
    // CarryToLineEnds and CarryAcross call each other, switching direction each time. On a closed
    // ring of lines only this count ends the recursion.
    if (depth >= kMaxCarryDepth) {
        ReportEndlessCarry(level, nodeGridX, nodeGridY);
        return;
    }
    const AssignAxis& ax = kAssignAxes[lineDirection];
    const auto& plan = core::plan();
    // The end seen from the previous line becomes the side across this one: +1 means the piece
    // lies on the higher side.
    const int16_t sgn = end > 0 ? 1 : (end < 0 ? -1 : 0);
    // Along the line: u; across: v.
    const int16_t gu = lineDirection == 0 ? nodeGridX : nodeGridY;
    const int16_t gv = lineDirection == 0 ? nodeGridY : nodeGridX;
    const AxisRect r = lineDirection == 0 ? AxisRect{x1, x1 + sizeX, y1, y1 + sizeY}
                                          : AxisRect{y1, y1 + sizeY, x1, x1 + sizeX};
    const long qu = 4L * gu;
    const long qv = 4L * gv;
    // Both scans start at the node itself and stop at the first quarter point that does not carry
    // in this direction. If the node does not carry, both stop there and the two ends coincide.
    long kLow = qu;
    while (kLow >= 0 && Is(ax.carryingAlong, AxisWord(level, ax, kLow, qv))) --kLow;
    long kHigh = qu;
    while (kHigh <= plan.QuarterGridCapacity &&
           Is(ax.carryingAlong, AxisWord(level, ax, kHigh, qv)))
        ++kHigh;
    const int16_t gLow = QuarterToGridRound(static_cast<int16_t>(kLow));
    const int16_t gHigh = QuarterToGridRound(static_cast<int16_t>(kHigh));
    const int32_t w = AxisWord(level, ax, qu, qv);
    float s;
    // A cantilever run sends the whole rectangle to its root end: s at the lower edge leaves
    // everything for gHigh, s at the upper edge everything for gLow.
    if (w == ax.runHigher) {
        s = r.u1;
    } else if (w == ax.runLower) {
        s = r.u2;
    } else {
        s = core::GridMidPosition(lineDirection, gLow, gHigh);
        // Clamping keeps both parts inside the rectangle. With line ends at 0 and 6 and a piece
        // from 1 to 2.5, the middle 3 becomes 2.5 and the whole piece goes to the lower end.
        if (s < r.u1) s = r.u1;
        if (s > r.u2) s = r.u2;
    }
    const float hi = std::min(s, r.u2);
    const float lo = std::max(s, r.u1);
    const auto next = static_cast<int16_t>(depth + 1);
    // Hands one part to the support at a line end. A column or a sill end finishes the chain;
    // otherwise the crossing line at that node takes over, one level deeper.
    const auto endPiece = [&](int16_t gEnd, const AxisRect& piece, int16_t side) {
        const long qe = 4L * gEnd;
        const int32_t we = AxisWord(level, ax, qe, qv);
        if (core::MemberClassIs(floor_cells::kColumn, we) != 0) {
            AppendAxisRect(level, ax, piece,
                           core::NodeMemberCode(level, static_cast<int16_t>(AxisQX(ax, qe, qv)),
                                                static_cast<int16_t>(AxisQY(ax, qe, qv))),
                           kind);
        } else if (Is(q::kSillEnd, we)) {
            AppendAxisRect(level, ax, piece, AxisSillMember(level, ax, qe, qv, side, sgn), kind);
        } else {
            CarryAcross(level, ax, gEnd, gv, piece, side, kind, next);
        }
    };
    if (hi - kTolerance > r.u1) endPiece(gLow, {r.u1, hi, r.v1, r.v2}, 1);
    if (lo + kTolerance < r.u2) endPiece(gHigh, {lo, r.u2, r.v1, r.v2}, -1);
}

int16_t FindSillMember(int16_t level, int16_t lineDirection, int16_t qx, int16_t qy, int16_t sideX,
                       int16_t sideY) {
    // Sill members are looked up on level 0 only.
    if (level != 0) core::ShowFatalError(115);
    if (lineDirection != 0 && lineDirection != 1) return -1;
    const int32_t w = Word(level, qx, qy);
    int16_t code = floor_cells::NodeCode(level, qx, qy);
    // A code stored at the point itself takes precedence over its neighbours.
    if (code >= 0) return code;
    // A neighbour counts only if the point's word has the bit for that side and the map holds a
    // code there; otherwise the search moves on to the next candidate.
    const auto tryAt = [&](long x, long y, int32_t bit) {
        if ((w & bit) == 0) return false;
        code = floor_cells::NodeCode(level, x, y);
        return code >= 0;
    };
    const int32_t minusY = 0x80000, plusY = 0x100000, minusX = 0x200000, plusX = 0x400000;
    if (lineDirection == 0) {
        // Across the line first, then along it, the outer neighbour first.
        if (sideY <= 0) {
            if (tryAt(qx, qy - 1, minusY) || tryAt(qx, qy + 1, plusY)) return code;
        } else {
            if (tryAt(qx, qy + 1, plusY) || tryAt(qx, qy - 1, minusY)) return code;
        }
        // Side +1 along the line means the piece lies above the node, so the outer neighbour is
        // the lower one.
        if (sideX >= 1) {
            if (tryAt(qx - 1, qy, minusX) || tryAt(qx + 1, qy, plusX)) return code;
        } else {
            if (tryAt(qx + 1, qy, plusX) || tryAt(qx - 1, qy, minusX)) return code;
        }
    } else {
        // Same order with the axes exchanged: the piece's own side across the line, then the outer
        // neighbour along it.
        if (sideX <= 0) {
            if (tryAt(qx - 1, qy, minusX) || tryAt(qx + 1, qy, plusX)) return code;
        } else {
            if (tryAt(qx + 1, qy, plusX) || tryAt(qx - 1, qy, minusX)) return code;
        }
        if (sideY <= 0) {
            if (tryAt(qx, qy + 1, plusY) || tryAt(qx, qy - 1, minusY)) return code;
        } else {
            if (tryAt(qx, qy - 1, minusY) || tryAt(qx, qy + 1, plusY)) return code;
        }
    }
    // No neighbour matched, so code is still negative, which means no receiver.
    core::ShowFatalError(116);
    return code;
}

}  // namespace calc
