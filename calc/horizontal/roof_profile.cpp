/*
 * Builds for both grid directions a list of points (position and height above the eaves, in mm)
 * that traces the roof in section. BuildRoofProfile first collects positions from the wall spans
 * of the storey at StoreyCount, then adds the points where the slope breaks, and only then works
 * out heights. Where a penthouse stands, MarkWallSpans and CutPenthouseRun lower the finished
 * profile to 0 under it. The result lives in three arrays of horizontal(), where RoofProfileCount,
 * not the vector size, tells how many points count.
 */
#include "calc/horizontal/roof_profile.h"

#include <cmath>
#include <cstdlib>

#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int kShedFallingForward = 3;   // "片流れ→": highest at the first point
constexpr int kShedFallingBackward = 4;  // "片流れ←": highest at the last point
constexpr int kLastRidgedShape = 2;      // flat, gable and hip roofs are symmetric

int32_t Millimetres(float metres) {
    return core::ToLong(metres * 1000.0f);
}

int32_t GridMillimetres(int direction, int k) {
    return Millimetres(
        core::GridPosition(static_cast<int16_t>(direction), static_cast<int16_t>(k)));
}

// Room for n points of the direction; new places are zero.
void EnsureProfileRoom(int d, std::size_t n) {
    auto& h = horizontal();
    auto& pos = h.RoofProfilePositions[static_cast<std::size_t>(d)];
    auto& ht = h.RoofProfileHeights[static_cast<std::size_t>(d)];
    // Each vector grows on its own and never shrinks. A caller's reference to the vector stays
    // good after a resize, but one to an element may not.
    if (pos.size() < n) pos.resize(n, 0);
    if (ht.size() < n) ht.resize(n, 0);
}

// Takes out of the profile of direction d the roof over the run of walled penthouse spans from
// A to B: the profile steps down to 0 at A and back up at B. A run whose ends are not both
// profile points is left alone.
void CutPenthouseRun(int d, int32_t a, int32_t b) {
    auto& h = horizontal();
    const auto du = static_cast<std::size_t>(d);
    auto& pos = h.RoofProfilePositions[du];
    auto& ht = h.RoofProfileHeights[du];
    const int count = h.RoofProfileCount[du];
    int q = -1;
    for (int i = 0; i < count; ++i)
        if (pos[static_cast<std::size_t>(i)] == b) {
            q = i;
            break;
        }
    if (q < 0) return;
    int p = -1;
    for (int i = q - 1; i >= 0; --i)
        if (pos[static_cast<std::size_t>(i)] == a) {
            p = i;
            break;
        }
    if (p < 0) return;
    // The new lists are built apart because the old points are still being read. Points at 0,
    // 2000, 4000, 6000 with a run from 2000 to 4000 become 0, 2000, 2000, 4000, 4000, 6000: the
    // first 2000 and the second 4000 keep the old heights, the two between are 0. That is two
    // points more whatever lies inside the run, hence count + 2.
    std::vector<int32_t> newPos, newHt;
    for (int i = 0; i <= p; ++i)
        newPos.push_back(pos[static_cast<std::size_t>(i)]),
            newHt.push_back(ht[static_cast<std::size_t>(i)]);
    newPos.push_back(a), newHt.push_back(0);
    for (int i = p + 1; i <= q - 1; ++i)
        newPos.push_back(pos[static_cast<std::size_t>(i)]), newHt.push_back(0);
    newPos.push_back(b), newHt.push_back(0);
    newPos.push_back(b), newHt.push_back(ht[static_cast<std::size_t>(q)]);
    for (int i = q + 1; i < count; ++i)
        newPos.push_back(pos[static_cast<std::size_t>(i)]),
            newHt.push_back(ht[static_cast<std::size_t>(i)]);
    EnsureProfileRoom(d, newPos.size());
    std::copy(newPos.begin(), newPos.end(), pos.begin());
    std::copy(newHt.begin(), newHt.end(), ht.begin());
    h.RoofProfileCount[du] = static_cast<int16_t>(count + 2);
}

}  // namespace

WallSpanTable::WallSpanTable(int maxGrid) {
    for (auto& c : Covered) c.assign(static_cast<std::size_t>(maxGrid + 4), 0);
}

// Span s is kept at index s + 1, and spans outside the table read as uncovered. BuildRoofProfile
// relies on this when it asks for span -2 before the first place and for span MaxGrid + 3 after
// the last.
bool WallSpanTable::At(int direction, int span) const {
    const auto& c = Covered[static_cast<std::size_t>(direction)];
    const long i = span + 1L;
    return i >= 0 && static_cast<std::size_t>(i) < c.size() && c[static_cast<std::size_t>(i)] != 0;
}

void WallSpanTable::Set(int direction, int span) {
    auto& c = Covered[static_cast<std::size_t>(direction)];
    c[core::CheckedIndex(span + 1L, c.size())] = 1;
}

void MarkWallSpans(int16_t storey, WallSpanTable& table) {
    const auto& plan = core::plan();
    auto mark = [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        if (x1 == x2) {
            for (int k = y1; k <= y2 - 1; ++k) table.Set(1, k);
        } else if (y1 == y2) {
            for (int k = x1; k <= x2 - 1; ++k) table.Set(0, k);
        }
    };
    for (int i = 0; i < plan.WallCount[storey - 1]; ++i) {
        const core::WallRecord& w = plan.WallTable[storey][i];
        mark(w.X1, w.Y1, w.X2, w.Y2);
    }
    for (int i = 0; i < plan.BearingWallCount[storey - 1]; ++i) {
        const core::BearingWallRecord& w = plan.BearingWallTable[storey][i];
        mark(w.X1, w.Y1, w.X2, w.Y2);
    }
}

void InsertProfilePoint(int16_t direction, int32_t position) {
    auto& h = horizontal();
    const auto d = static_cast<std::size_t>(direction);
    auto& pos = h.RoofProfilePositions[d];
    const int count = h.RoofProfileCount[d];
    for (int i = 0; i < count; ++i) {
        const int32_t here = pos[static_cast<std::size_t>(i)];
        if (here == position) return;
        if (here > position) {
            // Shifts positions only, from the back so that none is overwritten before it is
            // copied. Heights stay where they were, so a call after they are filled would pair
            // them with the wrong points.
            EnsureProfileRoom(direction, static_cast<std::size_t>(count) + 1);
            for (int k = count; k > i; --k)
                pos[static_cast<std::size_t>(k)] = pos[static_cast<std::size_t>(k - 1)];
            pos[static_cast<std::size_t>(i)] = position;
            h.RoofProfileCount[d] = static_cast<int16_t>(count + 1);
            return;
        }
    }
}

void BuildRoofProfile() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const auto& g = core::general();
    const int shape = g.RoofShape;
    std::array<int32_t, 2> halfWidth{};
    for (int d = 0; d <= 1; ++d) {
        const auto du = static_cast<std::size_t>(d);
        h.RoofProfilePositions[du].assign(static_cast<std::size_t>(plan.MaxGrid + 3), 0);
        h.RoofProfileHeights[du].assign(static_cast<std::size_t>(plan.MaxGrid + 3), 0);
        auto& pos = h.RoofProfilePositions[du];
        int n = 0, last = 0;
        for (int k = 1; k <= plan.UsedGridExtent[du]; ++k) {
            if (h.WallSpanFlags(plan.StoreyCount, d, k) == 0) continue;
            EnsureProfileRoom(d, static_cast<std::size_t>(n) + 1);
            pos[static_cast<std::size_t>(n++)] = GridMillimetres(d, k);
            last = k;
        }
        EnsureProfileRoom(d, static_cast<std::size_t>(n) + 1);
        pos[static_cast<std::size_t>(n++)] = GridMillimetres(d, last + 1);
        const int16_t eave = core::ToShort(g.EaveOverhangs[du] * 1000.0f);
        // Only a direction without slope takes the overhang: the points move up one index and an
        // outer point is set at either end. Walls from 0 to 8000 with 0.6 m of eaves give a
        // profile from -600 to 8600.
        if (eave > 0 && g.RoofSlopes[du] == 0) {
            EnsureProfileRoom(d, static_cast<std::size_t>(n) + 2);
            for (int i = n; i >= 1; --i)
                pos[static_cast<std::size_t>(i)] = pos[static_cast<std::size_t>(i - 1)];
            pos[0] = pos[1] - eave;
            pos[static_cast<std::size_t>(n + 1)] = pos[static_cast<std::size_t>(n)] + eave;
            n += 2;
        }
        h.RoofProfileCount[du] = static_cast<int16_t>(n);
        int32_t width = pos[static_cast<std::size_t>(n - 1)] - pos[0];
        if (shape <= kLastRidgedShape) width = core::ToLong(width / 2.0);
        halfWidth[du] = width;
    }
    int32_t rise = Millimetres(g.MaxHeight - g.EaveHeight);
    if (rise < 1) rise = 1;
    for (int d = 0; d <= 1; ++d) {
        const auto du = static_cast<std::size_t>(d);
        const auto dd = static_cast<int16_t>(d);
        const float slope = g.RoofSlopes[du] / 10.0f;
        const int32_t fullRise = core::ToLong(slope * static_cast<float>(halfWidth[du]));
        auto& pos = h.RoofProfilePositions[du];
        auto lastPoint = [&] { return pos[static_cast<std::size_t>(h.RoofProfileCount[du] - 1)]; };
        if (g.RoofSlopes[du] > 0) {
            // The slope would climb past the entered height, so the roof is cut level there. With
            // a slope of 0.4 a gable 8000 wide would reach 1600; a rise of 1000 is met 2500 in
            // from each end, giving breaks at 2500 and 5500 from the first point.
            if (rise < fullRise) {
                const float run = core::SafeDivide(static_cast<float>(rise), slope);
                if (shape == kShedFallingForward) {
                    InsertProfilePoint(dd, core::ToLong(static_cast<float>(lastPoint()) - run));
                } else if (shape == kShedFallingBackward) {
                    InsertProfilePoint(dd, core::ToLong(static_cast<float>(pos[0]) + run));
                } else if (shape <= kLastRidgedShape) {
                    InsertProfilePoint(dd, core::ToLong(static_cast<float>(pos[0]) + run));
                    InsertProfilePoint(dd, core::ToLong(static_cast<float>(lastPoint()) - run));
                }
            } else if (shape <= kLastRidgedShape) {
                // The slope stays within the rise, so only the ridge is added; a shed is a
                // straight line between its ends and needs no further point.
                InsertProfilePoint(dd, pos[0] + halfWidth[du]);
            }
        }
        auto& ht = h.RoofProfileHeights[du];
        const int count = h.RoofProfileCount[du];
        for (int i = 0; i < count; ++i) {
            const auto iu = static_cast<std::size_t>(i);
            // A direction without slope has the full rise at every point. Otherwise offset is the
            // distance from the highest point, and -1, left for a shape not listed, gives 0. In a
            // gable 8000 wide with slope 0.4, the break at 2500 lies 1500 from the middle: 1600 -
            // 0.4 * 1500 = 1000.
            int32_t height = rise;
            if (g.RoofSlopes[du] > 0) {
                int64_t offset = -1;
                if (shape == kShedFallingForward)
                    offset = std::llabs(int64_t{pos[iu]} - pos[0]);
                else if (shape == kShedFallingBackward)
                    offset = std::llabs(int64_t{pos[iu]} - lastPoint());
                else if (shape <= kLastRidgedShape)
                    offset = std::llabs(int64_t{pos[iu]} - halfWidth[du] - pos[0]);
                height = offset < 0 ? 0
                                    : core::ToLong(static_cast<float>(fullRise) -
                                                   slope * static_cast<float>(offset));
                if (height > rise) height = rise;
            }
            ht[iu] = height;
        }
    }
    if (plan.PenthouseOn == 0) return;
    WallSpanTable spans(plan.MaxGrid);
    MarkWallSpans(plan.TopStorey, spans);
    const int top = plan.MaxGrid + 2;
    for (int d = 0; d <= 1; ++d) {
        int k = -1;
        for (;;) {
            int start = -2;
            for (; k <= top; ++k)
                if (spans.At(d, k) && !spans.At(d, k - 1)) {
                    start = k;
                    break;
                }
            if (start < -1) break;
            int end = -2;
            for (k = start + 1; k <= top + 1; ++k)
                if (!spans.At(d, k) && spans.At(d, k - 1)) {
                    end = k;
                    break;
                }
            // A run that ends past the used lines stops the search in this direction, so nothing
            // after it is cut either.
            if (end < 0 || end > plan.UsedGridExtent[static_cast<std::size_t>(d)]) break;
            CutPenthouseRun(d, GridMillimetres(d, start), GridMillimetres(d, end));
            k = end + 1;
        }
    }
}

}  // namespace calc
