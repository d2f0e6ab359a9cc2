// The wall layers of the storey plan: bearing walls as their axis (with their wall
// multipliers and brace symbols on the bearing-wall plan, as a three-line band on the wall
// and framing plans) and the other walls as a two-line band, partitions as a closed box.
#include <cmath>

#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "print/storey_plan.h"
#include "print/storey_plan_page.h"

namespace print {

namespace {

// What the brace symbol shows: nothing for code 0; N > 0 and Z > 0 crossed braces.
struct WallBraceState {
    int16_t code = 0;
    int16_t n = 0;
    int16_t z = 0;
};

WallBraceState WallBraceStateOf(const core::BearingWallRecord& w) {
    WallBraceState s;
    if (w.BracingSystem == 1) {
        s.code = w.ProprietaryHighMultiplier != w.ProprietaryLowMultiplier ? 1 : 0;
        if (s.code != 0) {
            s.n = w.ProprietaryOrientation >= 1 ? 1 : 0;
            s.z = w.ProprietaryOrientation < 0 ? 1 : 0;
        }
        return s;
    }
    s.code = w.BracingCode;
    s.n = static_cast<int16_t>(w.BracingCode & 0xFF);
    s.z = static_cast<int16_t>((w.BracingCode >> 8) & 0xFF);
    return s;
}

// The multiplier labels of a bearing wall: left of a vertical wall reading upwards, above a
// horizontal one; of two labels the first (the positive direction's) farther from the wall.
void PrintWallMultiplierLabels(StoreyPlanPage& page, const core::BearingWallRecord& w,
                               bool vertical) {
    const double xs = page.NX(w.X1, w.Y1), ys = page.NY(w.X1, w.Y1);
    const double xe = page.NX(w.X2, w.Y2), ye = page.NY(w.X2, w.Y2);
    const double th = page.TH;
    auto place = [&](const std::string& t, int rowsOut) {
        if (vertical)
            page.PrintTurned(xs - rowsOut * th, (ys + ye + page.W(t)) / 2, t);
        else
            page.PrintAt((xs + xe - page.W(t)) / 2, ye - rowsOut * th, t);
    };
    const auto& d = w.DirectionalMultiplier;
    if (page.wallLabels == 0 || std::fabs(d[0] - d[1]) < 0.0001f) {
        const float m = page.wallLabels == 1 ? d[0] : w.WallMultiplier;
        place(core::FormatFixedDecimals(m, 1), 1);
        return;
    }
    place(core::FormatFixedDecimals(d[0], 1), 2);
    place(core::FormatFixedDecimals(d[1], 1), 1);
}

// The brace symbol beside the middle of the wall, right of a vertical wall or below a
// horizontal one, at the straight grid positions.
void DrawWallBraceSymbol(StoreyPlanPage& page, const core::BearingWallRecord& w, bool vertical,
                         const WallBraceState& brace, int32_t h, int32_t f) {
    std::vector<platform::PointF> pts;
    auto add = [&](double a, double b) {
        pts.push_back({static_cast<float>(a), static_cast<float>(b)});
    };
    if (vertical) {
        const double x = page.XAt(w.X1);
        const double u = core::ToLong((page.YAt(w.Y1) + static_cast<double>(page.YAt(w.Y2))) / 2);
        add(x + 2 * h, u - f);
        add(x + 2 * h, u + f);
        if (brace.n > 0 && brace.z > 0) {
            add(x + h, u + f);
            add(x + 2 * h, u - f);
            add(x + h, u - f);
            add(x + 2 * h, u + f);
        } else if (brace.n > 0) {
            add(x + h, u + f);
            add(x + 2 * h, u - f);
        } else {
            add(x + h, u - f);
            add(x + 2 * h, u - f);
        }
    } else {
        const double y = page.YAt(w.Y1);
        const double u = core::ToLong((page.XAt(w.X1) + static_cast<double>(page.XAt(w.X2))) / 2);
        add(u - f, y + 2 * h);
        add(u + f, y + 2 * h);
        if (brace.n > 0 && brace.z > 0) {
            add(u - f, y + h);
            add(u - f, y + 2 * h);
            add(u + f, y + h);
            add(u + f, y + 2 * h);
        } else if (brace.n > 0) {
            add(u - f, y + h);
            add(u - f, y + 2 * h);
        } else {
            add(u + f, y + h);
            add(u - f, y + 2 * h);
        }
    }
    page.printer.Polyline(pts);
}

}  // namespace

void DrawPlanWallLayers(StoreyPlanPage& page) {
    const auto& plan = core::plan();
    const int16_t p = page.level;
    // Walls stand on the floors of storeys 1 to 4, never on the level below the lowest
    // timber storey.
    if (p < 1 || p > 4 || p == plan.LowestStorey - 1) return;
    const int16_t use = page.useGridPoints;
    const bool wallPlan = page.kind == kPlanBearingWalls;
    const int32_t h = core::ToLong(page.q), f = core::ToLong(2.0 * page.q);
    for (int16_t n = 0; n < plan.BearingWallCount[p - 1]; ++n) {
        core::YieldAndCheckAbort();
        const core::BearingWallRecord& w = plan.BearingWallTable[p][n];
        const WallBraceState brace = WallBraceStateOf(w);
        const bool vertical = w.X1 == w.X2;
        if (!vertical && w.Y1 != w.Y2) continue;
        page.Draw(MemberAxisLine(use, 40, w.X1, w.Y1, w.X2, w.Y2));
        if (!wallPlan) {
            page.Draw(MemberDoubleLine(use, 40, 20, w.X1, w.Y1, w.X2, w.Y2));
            continue;
        }
        PrintWallMultiplierLabels(page, w, vertical);
        if (page.wallLabels == 1 && brace.code != 0)
            DrawWallBraceSymbol(page, w, vertical, brace, h, f);
    }
    if (wallPlan) return;
    for (int16_t n = 0; n < plan.WallCount[p - 1]; ++n) {
        core::YieldAndCheckAbort();
        const core::WallRecord& w = plan.WallTable[p][n];
        if (w.X1 != w.X2 && w.Y1 != w.Y2) continue;
        const MemberOutline o = MemberDoubleLine(use, 40, 13, w.X1, w.Y1, w.X2, w.Y2);
        if (w.PartitionFlag != 0)
            page.printer.Box(static_cast<float>(o.X1[0]), static_cast<float>(o.Y1[0]),
                             static_cast<float>(o.X1[1]), static_cast<float>(o.Y1[1]), false, 0);
        else
            page.Draw(o);
    }
}

}  // namespace print
