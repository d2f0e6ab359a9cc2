#include "calc/members/beam_runs.h"

#include "calc/driver/grid_positions.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

constexpr int16_t kSpanWalkError = 470;
constexpr int16_t kMarkWalkError = 410;

// Every run of the map ends inside the map; a walk that reaches its edge found a map that the
// plan check did not write, and stops there with the internal error in the message log.
bool InsideMap(int q) {
    return q >= 0 && q <= core::plan().QuarterGridCapacity;
}

}  // namespace

void FindBeamSpanEnds(int16_t level, int16_t direction, int16_t qx, int16_t qy, int16_t& minusEnd,
                      int16_t& plusEnd, float& minusLength, float& plusLength) {
    const auto& map = core::plan().GridCellMap;
    int16_t code = 0;
    if (direction == 0)
        code = core::kind_question::kBeamSillWallAlongX;
    else if (direction == 1)
        code = core::kind_question::kBeamSillWallAlongY;
    else {
        report::engine::ReportInternalError(kSpanWalkError);
        return;
    }
    const int start = direction == 0 ? qx : qy;
    auto runsOn = [&](int q) {
        if (!InsideMap(q)) {
            report::engine::ReportInternalError(kSpanWalkError);
            return false;
        }
        const int32_t w = direction == 0 ? map(level, q, qy) : map(level, qx, q);
        return core::MemberKindIs(code, w) != 0;
    };
    int plus = start;
    do plus += 4;
    while (runsOn(plus));
    int minus = start;
    do minus -= 4;
    while (runsOn(minus));
    minusEnd = static_cast<int16_t>(minus);
    plusEnd = static_cast<int16_t>(plus);
    const int16_t sx = QuarterToGridRound(qx);
    const int16_t sy = QuarterToGridRound(qy);
    // An end that a walk left on or beyond the map's edge has no grid node: its length is 0 and
    // the caller drops what it would hand to it.
    auto lengthTo = [&](int16_t end) {
        const int16_t node = QuarterToGridRound(end);
        if (!InsideMap(end) || node > core::plan().GridCapacity) return 0.0f;
        return direction == 0 ? core::GridPointDistance(sx, sy, node, sy)
                              : core::GridPointDistance(sx, sy, sx, node);
    };
    minusLength = lengthTo(minusEnd);
    plusLength = lengthTo(plusEnd);
}

int16_t FollowLoadPassingMark(int16_t level, int16_t qx, int16_t qy, int16_t& x, int16_t& y) {
    const auto& map = core::plan().GridCellMap;
    const int32_t w = map(level, qx, qy);
    int dx = 0, dy = 0;
    if (w == core::cell_bit::kCantileverXFreeStart)  // 0x20000: the load goes to +X
        dx = 1;
    else if (w == core::cell_bit::kCantileverXFreeEnd)  // 0x40000: to -X
        dx = -1;
    else if (w == core::cell_bit::kCantileverYFreeEnd)  // 0x10000: to -Y
        dy = -1;
    else if (w == core::cell_bit::kCantileverYFreeStart)  // 0x8000: to +Y
        dy = 1;
    else {
        report::engine::ReportInternalError(kMarkWalkError);
        return kNoMarkTarget;
    }
    int kx = qx, ky = qy;
    do {
        kx += dx;
        ky += dy;
        if (!InsideMap(kx) || !InsideMap(ky)) {
            report::engine::ReportInternalError(kMarkWalkError);
            return kNoMarkTarget;
        }
    } while (map(level, kx, ky) == w);
    x = QuarterToGridRound(static_cast<int16_t>(kx));
    y = QuarterToGridRound(static_cast<int16_t>(ky));
    return dx != 0 ? 1 : 0;
}

}  // namespace calc
