#include "calc/polyloads/member_loads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/support_matrix.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/plan.h"
#include "core/text.h"

namespace calc {

namespace {

constexpr char kLineLoadDefaultName[] = "線荷重";
constexpr char kPointLoadDefaultName[] = "追加荷重";

// The far end index (along the walk's axis) of the member a support cell names, or -1 when
// the cell holds neither a design beam nor a beam of the level. Records keep the smaller
// index first; the larger one is taken so that the walk always moves on.
int16_t MemberFarEnd(int16_t level, int16_t code, bool alongY, int16_t& memberKind,
                     int16_t& entry) {
    if (code >= 0 && code < support_ref::kColumnBase) {
        const auto& b = beamDesign().DesignBeamTable[level][code];
        memberKind = load_member::kDesignBeam;
        entry = code;
        return alongY ? std::max(b.StartY, b.EndY) : std::max(b.StartX, b.EndX);
    }
    if (code >= support_ref::kBeamBase && code < support_ref::kLowerDesignBeamBase) {
        entry = static_cast<int16_t>(code - support_ref::kBeamBase);
        const auto& b = core::plan().BeamTable[level][entry];
        memberKind = load_member::kBeam;
        return alongY ? std::max(b.StartY, b.EndY) : std::max(b.StartX, b.EndX);
    }
    return -1;
}

// Walls, bearing walls and beams on the level under storey s that a wall of the storey can
// stand on: the beams of level s - 1 and, above storey 1, the walls of storey s - 1.
int32_t SupportsBelow(int16_t s) {
    const auto& plan = core::plan();
    int32_t n = plan.BeamCount[s - 1];
    if (s > 1) n += plan.WallCount[s - 2] + plan.BearingWallCount[s - 2];
    return n;
}

bool LoadAxisParallel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 == x2 || y1 == y2;
}

// The wall halves of one wall of storey s: the upper half hung from level s, the lower half
// standing on level s - 1 when something is there.
void SplitWallHalves(int16_t s, int32_t supportsBelow, int16_t x1, int16_t y1, int16_t x2,
                     int16_t y2, bool exterior) {
    const auto& prep = core::generalPrep();
    const float h = driver().StoreyHeights[s] / 2;
    const float u = exterior ? prep.OuterWallDeadLoads[s].Total : prep.InnerWallDeadLoads[s].Total;
    const int16_t surface = exterior ? 1 : 0;
    SplitLoadAlongMembers(0, s, x1, y1, x2, y2, u, h * u, h, surface, "");
    if (supportsBelow > 0)
        SplitLoadAlongMembers(1, static_cast<int16_t>(s - 1), x1, y1, x2, y2, u, h * u, h, surface,
                              "");
}

bool LoadsPresent(float g, float p, float pe, float s) {
    const float sum = std::fabs(g) + std::fabs(p) + std::fabs(pe) + std::fabs(s);
    return sum > 0.0001f;
}

std::string PointLoadName(const std::string& text) {
    return text.empty() ? std::string(kPointLoadDefaultName) : core::StripComment(text);
}

void AppendPointLoad(int16_t level, int16_t memberKind, int16_t entry, int16_t x, int16_t y,
                     float g, float p, float pe, float s, const std::string& text) {
    auto& line = PrepareMemberLoadLine();
    line.X0 = x;
    line.Y0 = y;
    line.LoadG = g;
    line.LoadP = p;
    line.LoadPe = pe;
    line.LoadS = s;
    AppendMemberLoadLine(level, memberKind, entry, load_line::kPointLoad, PointLoadName(text));
}

}  // namespace

void SplitLoadAlongMembers(int16_t sourceKind, int16_t level, int16_t x1, int16_t y1, int16_t x2,
                           int16_t y2, float unitLoad, float loadPerMetre, float height,
                           int16_t surfaceCode, const std::string& name) {
    const int16_t lineKind = sourceKind == 0   ? load_line::kWallAbove
                             : sourceKind == 1 ? load_line::kWallOn
                                               : load_line::kLineLoad;
    const bool alongY = x1 == x2;
    if (!alongY && y1 != y2) return;  // oblique
    // A line stored from its larger index to its smaller one is the same line; the walk runs
    // from the smaller.
    if (alongY && y2 < y1) std::swap(y1, y2);
    if (!alongY && x2 < x1) std::swap(x1, x2);
    const int16_t last = alongY ? y2 : x2;
    int16_t c = alongY ? y1 : x1;
    do {
        const int16_t code =
            alongY ? SupportAt(level, 2 * x1, 2 * c + 1) : SupportAt(level, 2 * c + 1, 2 * y1);
        int16_t memberKind = 0, entry = 0;
        const int16_t far = MemberFarEnd(level, code, alongY, memberKind, entry);
        if (far < 0) {
            // Nothing to lay this grid step on (an empty cell, a dummy roof beam): go on.
            ++c;
            continue;
        }
        const int16_t e = std::min(far, last);
        auto& line = PrepareMemberLoadLine();
        if (alongY) {
            line.X0 = x1;
            line.Y0 = c;
            line.X1 = x2;
            line.Y1 = e;
            line.Length = core::GridPointDistance(x1, c, x2, e);
        } else {
            line.X0 = c;
            line.Y0 = y1;
            line.X1 = e;
            line.Y1 = y2;
            line.Length = core::GridPointDistance(c, y1, e, y2);
        }
        line.LoadG = line.Length * loadPerMetre;
        line.UnitLoad = unitLoad;
        line.Height = height;
        line.SurfaceCode = surfaceCode;
        AppendMemberLoadLine(level, memberKind, entry, lineKind, name);
        c = e;
    } while (c < last);
}

void AssignLineAndWallLoads() {
    const auto& plan = core::plan();
    const auto& prep = core::generalPrep();
    for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
        const auto& r = plan.LineLoadTable[k];
        if (plan.LevelUsed[r.Level] == 0) continue;
        const std::string name =
            r.Name.empty() ? std::string(kLineLoadDefaultName) : core::StripComment(r.Name);
        SplitLoadAlongMembers(2, r.Level, r.X1, r.Y1, r.X2, r.Y2, 0, r.Load, 0, 0, name);
    }
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        const int32_t n = SupportsBelow(s);
        const float height = driver().StoreyHeights[s];
        const float u = prep.InnerWallDeadLoads[s].Total;
        for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k) {
            const auto& w = plan.WallTable[s][k];
            if (w.PartitionFlag != 1 || !LoadAxisParallel(w.X1, w.Y1, w.X2, w.Y2) || n <= 0)
                continue;
            SplitLoadAlongMembers(1, static_cast<int16_t>(s - 1), w.X1, w.Y1, w.X2, w.Y2, u,
                                  height * u, height, 0, "");
        }
    }
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        const int32_t n = SupportsBelow(s);
        for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k) {
            const auto& w = plan.BearingWallTable[s][k];
            if (LoadAxisParallel(w.X1, w.Y1, w.X2, w.Y2))
                SplitWallHalves(s, n, w.X1, w.Y1, w.X2, w.Y2, w.SideCode != 0);
        }
        for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k) {
            const auto& w = plan.WallTable[s][k];
            if (w.PartitionFlag == 0 && LoadAxisParallel(w.X1, w.Y1, w.X2, w.Y2))
                SplitWallHalves(s, n, w.X1, w.Y1, w.X2, w.Y2, w.SideCode != 0);
        }
    }
}

void AddAdditionalLoadLines() {
    auto& plan = core::plan();
    const auto& d = driver();
    const int16_t sillLevel = static_cast<int16_t>(plan.LowestStorey - 1);
    for (int16_t i = 0; i < d.PlaneCount; ++i) {
        const int16_t level = d.PlaneLevels[i];
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) {
            const auto& c = plan.ColumnTable[level][k];
            if (LoadsPresent(c.AddLoadG, c.AddLoadP, c.AddLoadPe, c.AddLoadS))
                AppendPointLoad(level, load_member::kColumn, k, c.X, c.Y, c.AddLoadG, c.AddLoadP,
                                c.AddLoadPe, c.AddLoadS, c.LoadName);
            if (LoadsPresent(c.CorrectionLoadG, c.CorrectionLoadP, c.CorrectionLoadPe,
                             c.CorrectionLoadS))
                AppendPointLoad(level, load_member::kColumn, k, c.X, c.Y, c.CorrectionLoadG,
                                c.CorrectionLoadP, c.CorrectionLoadPe, c.CorrectionLoadS,
                                c.CorrectionNote);
        }
        // The dummy-column correction leaves the sills' shares on the base level, where the
        // sills lie whatever the ground storey is made of.
        if (level != sillLevel) continue;
        for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
            const auto& b = plan.BeamTable[level][k];
            if (b.Kind != core::beam_kind::kSill) continue;
            if (LoadsPresent(b.CorrectionLoadG, b.CorrectionLoadP, b.CorrectionLoadPe,
                             b.CorrectionLoadS))
                AppendPointLoad(level, load_member::kBeam, k, 0, 0, b.CorrectionLoadG,
                                b.CorrectionLoadP, b.CorrectionLoadPe, b.CorrectionLoadS,
                                b.CorrectionNote);
        }
    }
}

}  // namespace calc
