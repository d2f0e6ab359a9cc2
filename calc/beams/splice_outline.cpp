#include "calc/beams/splice_outline.h"

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/support_matrix.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace calc {

int16_t IsBeamEndOnFloorOutline(int16_t level, int16_t entry, int16_t end) {
    const DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    if (driver().LevelHasOutline[level] == 0) return r.OnPerimeter != 0 ? -1 : 0;
    const auto& plan = core::plan();
    const bool alongX = r.StartX != r.EndX;
    if (alongX && r.StartY != r.EndY) return 0;
    for (int16_t k = 0; k < plan.FloorSegmentCount; ++k) {
        const core::FloorSegmentRecord& s = plan.FloorSegmentTable[k];
        if (s.Level != level) continue;
        if (alongX) {
            if (s.Y1 != r.StartY || s.Y2 != r.EndY) continue;
            if (end != 0 ? (s.X1 < r.EndX && r.EndX <= s.X2) : (s.X1 <= r.StartX && r.StartX < s.X2)) return -1;
        } else {
            if (s.X1 != r.StartX || s.X2 != r.EndX) continue;
            if (end != 0 ? (s.Y1 < r.EndY && r.EndY <= s.Y2) : (s.Y1 <= r.StartY && r.StartY < s.Y2)) return -1;
        }
    }
    return 0;
}

int16_t SpliceDesignRecord(int16_t level, int16_t span, int16_t end, int16_t x, int16_t y, int32_t hx,
                           int32_t hy) {
    const auto& t = polyLoads();
    const auto& d = beamDesign();
    if (level >= t.SupportMatrixFirstLevel && level <= t.SupportMatrixLastLevel && hx >= 0 && hy >= 0 &&
        static_cast<size_t>(hx) < t.SupportMatrix.Extent(1) && static_cast<size_t>(hy) < t.SupportMatrix.Extent(2)) {
        const int16_t m = SupportAt(level, hx, hy);
        if (m >= 0 && m < d.DesignBeamCount[level]) return m;
    }
    for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
        const DesignBeamRecord& r = d.DesignBeamTable[level][e];
        if (r.SpanIndex != span) continue;
        if (end == 0 ? (r.StartX == x && r.StartY == y) : (r.EndX == x && r.EndY == y)) return e;
    }
    return -1;
}

void UpdateOutlineSpliceForces() { core::NotImplemented("UpdateOutlineSpliceForces"); }

}  // namespace calc
