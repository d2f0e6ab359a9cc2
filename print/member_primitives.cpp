/*
 * Turns a member given by two grid nodes into at most four line segments and draws them. Each
 * shape function first fits the member into a frame where it runs straight along the page, then
 * writes its corners with plain additions of inset and width, and last passes them to one
 * finishing step that turns them back about the start node if the grid line was bent. Oblique
 * members leave before any corner is computed. Paper y grows downward, so a Y line starts at the
 * larger y and insets subtract from its start and add to its end. Nothing is kept between calls.
 */
#include "print/member_primitives.h"

#include <cmath>

#include "core/plan.h"
#include "geometry/lines.h"
#include "print/figure_frame.h"

namespace print {

namespace {

// A member straightened for building its shape: start (sx, sy), end (ex, ey) in paper twips,
// and the angle to turn the shape back by when the member is bent.
struct MemberFrameFit {
    // When set, the coordinates below were never filled in and stay 0, so each shape function must
    // test this first.
    bool oblique = false;
    bool yLine = false;
    bool bent = false;
    double theta = 0;
    // For a bent member the end point is the straightened one, not where the node prints; only
    // turning by theta about the start brings it back.
    double sx = 0, sy = 0, ex = 0, ey = 0;
};

// Equal x indices win over equal y indices, so a member with both nodes the same counts as a Y
// line. Bending is looked for only when grid points are in use, since otherwise there are no moved
// points to compare.
MemberFrameFit FitMemberFrame(int16_t useGridPoints, int16_t startX, int16_t startY, int16_t endX,
                              int16_t endY) {
    MemberFrameFit f;
    f.yLine = startX == endX;
    if (!f.yLine && startY != endY) {
        f.oblique = true;
        return f;
    }
    f.sx = GridNodePaperX(useGridPoints, startX, startY);
    f.sy = GridNodePaperY(useGridPoints, startX, startY);
    f.ex = GridNodePaperX(useGridPoints, endX, endY);
    f.ey = GridNodePaperY(useGridPoints, endX, endY);
    if (useGridPoints == 0) return f;
    const auto& points = core::plan().GridPoints;
    const core::GridPoint& a = points(startX, startY);
    const core::GridPoint& b = points(endX, endY);
    // A Y line should keep one x and an X line one y; the plan points are compared exactly, so
    // even a tiny difference takes the rotated path.
    f.bent = f.yLine ? a.x != b.x : a.y != b.y;
    if (!f.bent) return f;
    f.theta = geometry::VectorAngle(f.sx, f.sy, f.ex, f.ey);
    // The vector angle is 0 along the horizontal, so a Y line adds a quarter turn to leave only
    // its lean from the vertical.
    if (f.yLine) f.theta += geometry::kHalfPi;
    // The start is the pivot and does not move. The end is overwritten in place, keeping the node
    // distance but losing the lean.
    geometry::RotatePointF(f.sx, f.sy, -f.theta, f.ex, f.ey, f.ex, f.ey);
    return f;
}

struct MemberOutlineSegment {
    double x1, y1, x2, y2;
};

// Accepts segments in the straightened frame, in drawing order. The count comes from the list, and
// the result arrays hold 11 entries, so a longer list would write past them.
MemberOutline FinishMemberOutline(const MemberFrameFit& f,
                                  std::initializer_list<MemberOutlineSegment> segments) {
    MemberOutline o;
    int16_t k = 0;
    // Each segment is taken by value because list elements are const and the rotation below
    // changes the ends in place.
    for (MemberOutlineSegment s : segments) {
        if (f.bent) {
            geometry::RotatePointF(f.sx, f.sy, f.theta, s.x1, s.y1, s.x1, s.y1);
            geometry::RotatePointF(f.sx, f.sy, f.theta, s.x2, s.y2, s.x2, s.y2);
        }
        o.X1[k] = s.x1;
        o.Y1[k] = s.y1;
        o.X2[k] = s.x2;
        o.Y2[k] = s.y2;
        ++k;
    }
    o.SegmentCount = k;
    return o;
}

}  // namespace

MemberOutline MemberAxisLine(int16_t useGridPoints, int16_t inset, int16_t startX, int16_t startY,
                             int16_t endX, int16_t endY) {
    const MemberFrameFit f = FitMemberFrame(useGridPoints, startX, startY, endX, endY);
    if (f.oblique) {
        MemberOutline o;
        o.SegmentCount = 1;
        return o;
    }
    // With an inset of 50, an X line from x 1000 to 3000 becomes 1050 to 2950, and a Y line from y
    // 3000 up to 1000 becomes 2950 to 1050.
    const double q = inset, sx = f.sx, sy = f.sy, ex = f.ex, ey = f.ey;
    if (f.yLine) return FinishMemberOutline(f, {{sx, sy - q, ex, ey + q}});
    return FinishMemberOutline(f, {{sx + q, sy, ex - q, ey}});
}

MemberOutline MemberDoubleLine(int16_t useGridPoints, int16_t inset, int16_t halfWidth,
                               int16_t startX, int16_t startY, int16_t endX, int16_t endY) {
    const MemberFrameFit f = FitMemberFrame(useGridPoints, startX, startY, endX, endY);
    if (f.oblique) return {};
    const double q = inset, w = halfWidth, sx = f.sx, sy = f.sy, ex = f.ex, ey = f.ey;
    if (f.yLine)
        return FinishMemberOutline(
            f, {{sx + w, sy - q, ex + w, ey + q}, {ex - w, ey + q, sx - w, sy - q}});
    // The second line runs back from end to start. Inset 50 and half width 30 on y 2000 give y
    // 2030 from left to right, then y 1970 from right to left.
    return FinishMemberOutline(
        f, {{sx + q, sy + w, ex - q, ey + w}, {ex - q, ey - w, sx + q, sy - w}});
}

MemberOutline MemberBox(int16_t useGridPoints, int16_t inset, int16_t startX, int16_t startY,
                        int16_t endX, int16_t endY) {
    const MemberFrameFit f = FitMemberFrame(useGridPoints, startX, startY, endX, endY);
    if (f.oblique) return {};
    // The one inset serves as end gap and as half width: with 50, a node distance of 2000 gives a
    // box 1900 long and 100 wide. The four sides run round in order, each starting where the last
    // one stopped.
    const double q = inset, sx = f.sx, sy = f.sy, ex = f.ex, ey = f.ey;
    if (f.yLine)
        return FinishMemberOutline(f, {{sx - q, sy - q, sx + q, sy - q},
                                       {sx + q, sy - q, ex + q, ey + q},
                                       {ex + q, ey + q, ex - q, ey + q},
                                       {ex - q, ey + q, sx - q, sy - q}});
    return FinishMemberOutline(f, {{sx + q, sy + q, ex - q, ey + q},
                                   {ex - q, ey + q, ex - q, ey - q},
                                   {ex - q, ey - q, sx + q, sy - q},
                                   {sx + q, sy - q, sx + q, sy + q}});
}

MemberOutline MemberSideTrapezoid(int16_t useGridPoints, int16_t inset, int16_t width,
                                  int16_t startX, int16_t startY, int16_t endX, int16_t endY) {
    const MemberFrameFit f = FitMemberFrame(useGridPoints, startX, startY, endX, endY);
    if (f.oblique) return {};
    // Each sloping end moves by the width both along and across the axis, which makes the 45
    // degrees. Inset 50 and width 100 on a node distance of 2000 leave a base of 1900 and a top of
    // 1700; the distance has to exceed twice inset plus width for the top to keep its direction.
    const double q = inset, w = width, sx = f.sx, sy = f.sy, ex = f.ex, ey = f.ey;
    if (f.yLine)
        return FinishMemberOutline(f, {{sx, sy - q, sx - w, sy - q - w},
                                       {sx - w, sy - q - w, ex - w, ey + q + w},
                                       {ex - w, ey + q + w, ex, ey + q},
                                       {ex, ey + q, sx, sy - q}});
    return FinishMemberOutline(f, {{sx + q, sy, ex - q, ey},
                                   {ex - q, ey, ex - q - w, ey - w},
                                   {ex - q - w, ey - w, sx + q + w, sy - w},
                                   {sx + q + w, sy - w, sx + q, sy}});
}

MemberOutline MemberWedge(int16_t useGridPoints, int16_t inset, int16_t width, int16_t beyond,
                          int16_t startX, int16_t startY, int16_t endX, int16_t endY,
                          int16_t wedgeSide) {
    const MemberFrameFit f = FitMemberFrame(useGridPoints, startX, startY, endX, endY);
    if (f.oblique) return {};
    // The apex passes the far node, so its offset has the opposite sign to an inset there: on an X
    // line the end gives ex + t for the apex but ex - q for the perpendicular.
    const double q = inset, w = width, t = beyond, sx = f.sx, sy = f.sy, ex = f.ex, ey = f.ey;
    if (wedgeSide == 1) {
        if (f.yLine)
            return FinishMemberOutline(f, {{sx, sy - q, sx - w, sy - q},
                                           {sx - w, sy - q, ex, ey - t},
                                           {ex, ey - t, sx, sy - q}});
        return FinishMemberOutline(
            f,
            {{sx + q, sy, ex + t, ey}, {ex + t, ey, sx + q, sy - w}, {sx + q, sy - w, sx + q, sy}});
    }
    if (f.yLine)
        return FinishMemberOutline(
            f,
            {{ex, ey + q, ex - w, ey + q}, {ex - w, ey + q, sx, sy + t}, {sx, sy + t, ex, ey + q}});
    return FinishMemberOutline(
        f, {{sx - t, sy, ex - q, ey}, {ex - q, ey, ex - q, ey - w}, {ex - q, ey - w, sx - t, sy}});
}

MemberOutline MemberEndBarLine(int16_t useGridPoints, int16_t inset, int16_t beyond, int16_t startX,
                               int16_t startY, int16_t endX, int16_t endY, int16_t barSide) {
    const MemberFrameFit f = FitMemberFrame(useGridPoints, startX, startY, endX, endY);
    if (f.oblique) return {};
    const double q = inset, t = beyond, sx = f.sx, sy = f.sy, ex = f.ex, ey = f.ey;
    // The axis comes first and the bar second. The bar reaches one inset to each side of the axis,
    // so a larger inset also lengthens it.
    if (barSide == 1) {
        if (f.yLine)
            return FinishMemberOutline(
                f, {{sx, sy - q, ex, ey - t}, {sx - q, sy - q, sx + q, sy - q}});
        return FinishMemberOutline(f, {{sx + q, sy, ex + t, ey}, {sx + q, sy - q, sx + q, sy + q}});
    }
    if (f.yLine)
        return FinishMemberOutline(f, {{sx, sy + t, ex, ey + q}, {ex + q, ey + q, ex - q, ey + q}});
    return FinishMemberOutline(f, {{sx - t, sy, ex - q, ey}, {ex - q, ey - q, ex - q, ey + q}});
}

MemberOutline MemberThirdPointTriangle(int16_t useGridPoints, int16_t inset, int16_t height,
                                       int16_t startX, int16_t startY, int16_t endX, int16_t endY) {
    const MemberFrameFit f = FitMemberFrame(useGridPoints, startX, startY, endX, endY);
    if (f.oblique) return {};
    const double q = inset, h = height, sx = f.sx, sy = f.sy, ex = f.ex, ey = f.ey;
    if (f.yLine) {
        // The third is taken from the full node distance, not from the shortened base, so the apex
        // stays put when the inset changes: nodes at 0 and 3000 put it at 1000 from the start.
        const double m = sy + (ey - sy) / 3;
        return FinishMemberOutline(
            f, {{sx, sy - q, sx - h, m}, {sx - h, m, ex, ey + q}, {ex, ey + q, sx, sy - q}});
    }
    const double n = sx + (ex - sx) / 3;
    return FinishMemberOutline(
        f, {{sx + q, sy, ex - q, ey}, {ex - q, ey, n, ey - h}, {n, ey - h, sx + q, sy}});
}

// Coordinates stay double through the rotation and are narrowed to float only here. An outline
// with count 0 draws nothing.
void DrawMemberOutline(platform::PrinterSurface& printer, const MemberOutline& outline) {
    for (int16_t k = 0; k < outline.SegmentCount; ++k)
        printer.Line(static_cast<float>(outline.X1[k]), static_cast<float>(outline.Y1[k]),
                     static_cast<float>(outline.X2[k]), static_cast<float>(outline.Y2[k]));
}

}  // namespace print
