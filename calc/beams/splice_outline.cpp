/*
 * Decides which beam-end splices carry the floor diaphragm's joint force and refreshes their
 * tensions in place. Views holding pointers into the brace end joint records are indexed by node
 * and slot; each span end then looks up its splice, finds the design beam ending there and tests
 * that end against the floor segments. The design beams, support matrix, floor segments and joint
 * forces are read as they stand, so they must be current before the update runs.
 */
#include "calc/beams/splice_outline.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/torsion.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/support_matrix.h"
#include "core/plan.h"

namespace calc {

int16_t IsBeamEndOnFloorOutline(int16_t level, int16_t entry, int16_t end) {
    const DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    // Without an outline the answer is for the whole beam, so both ends get the same result.
    if (driver().LevelHasOutline[level] == 0) return r.OnPerimeter != 0 ? -1 : 0;
    const auto& plan = core::plan();
    const bool alongX = r.StartX != r.EndX;
    // An oblique beam never matches, since segments are compared only along X or Y.
    if (alongX && r.StartY != r.EndY) return 0;
    for (int16_t k = 0; k < plan.FloorSegmentCount; ++k) {
        const core::FloorSegmentRecord& s = plan.FloorSegmentTable[k];
        if (s.Level != level) continue;
        if (alongX) {
            if (s.Y1 != r.StartY || s.Y2 != r.EndY) continue;
            // The segment must cover the stretch just inside the beam's end, not merely touch its
            // node. With a segment from X 1 to 4, a beam ending at 4 matches (1 < 4 <= 4), but one
            // starting at 4 does not (4 < 4 fails). This relies on X1 being below X2.
            if (end != 0 ? (s.X1 < r.EndX && r.EndX <= s.X2)
                         : (s.X1 <= r.StartX && r.StartX < s.X2))
                return -1;
        } else {
            if (s.X1 != r.StartX || s.X2 != r.EndX) continue;
            if (end != 0 ? (s.Y1 < r.EndY && r.EndY <= s.Y2)
                         : (s.Y1 <= r.StartY && r.StartY < s.Y2))
                return -1;
        }
    }
    return 0;
}

int16_t SpliceDesignRecord(int16_t level, int16_t span, int16_t end, int16_t x, int16_t y,
                           int32_t hx, int32_t hy) {
    const auto& t = polyLoads();
    const auto& d = beamDesign();
    if (level >= t.SupportMatrixFirstLevel && level <= t.SupportMatrixLastLevel && hx >= 0 &&
        hy >= 0 && static_cast<size_t>(hx) < t.SupportMatrix.Extent(1) &&
        static_cast<size_t>(hy) < t.SupportMatrix.Extent(2)) {
        const int16_t m = SupportAt(level, hx, hy);
        // An index outside the level's current design beams is not used; the search by span and
        // node below takes over.
        if (m >= 0 && m < 5000 && m < d.DesignBeamCount[level]) return m;
    }
    for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e) {
        const DesignBeamRecord& r = d.DesignBeamTable[level][e];
        if (r.SpanIndex != span) continue;
        if (end == 0 ? (r.StartX == x && r.StartY == y) : (r.EndX == x && r.EndY == y)) return e;
    }
    return -1;
}

namespace {

// Slots of the splice index at a node: A along Y at a start, B along Y at an end, C along X at
// an end, D along X at a start.
enum SpliceSlot { kSpliceA, kSpliceB, kSpliceC, kSpliceD };
using SpliceKey = std::tuple<int16_t, int16_t, int16_t, int>;  // storey, x, y, slot

}  // namespace

void UpdateSpliceForces(std::vector<SpliceForceView>& splices, const JointForceLookup& jointForce) {
    // Splices sharing storey, node and slot overwrite one another here, so only the last one has
    // its TN1 settled.
    std::map<SpliceKey, size_t> index;
    for (size_t k = 0; k < splices.size(); ++k) {
        const SpliceForceView& v = splices[k];
        int slot;
        if (v.Direction == 1 && v.Side == 1) {
            slot = kSpliceA;
        } else if (v.Direction == 1 && v.Side == -1) {
            slot = kSpliceB;
        } else if (v.Direction == 0 && v.Side == -1) {
            slot = kSpliceC;
        } else if (v.Direction == 0 && v.Side == 1) {
            slot = kSpliceD;
        } else {
            continue;
        }
        // LineIndex and Position swap roles with the direction; this puts them back into (x, y)
        // order to match the span ends.
        const int16_t x = v.Direction == 1 ? v.LineIndex : v.Position;
        const int16_t y = v.Direction == 1 ? v.Position : v.LineIndex;
        index[{v.Storey, x, y, slot}] = k;
    }
    const auto& plan = core::plan();
    const auto& d = beamDesign();
    // The direction passed on to jointForce is numbered the opposite way to
    // SpliceForceView::Direction: 0 here means along Y.
    auto settle = [&](int16_t s, int16_t span, int16_t end, int16_t x, int16_t y, int slot,
                      int32_t hx, int32_t hy, int16_t direction, int16_t interval) {
        const auto it = index.find({s, x, y, slot});
        if (it == index.end()) return;
        const int16_t m = SpliceDesignRecord(s, span, end, x, y, hx, hy);
        const bool outline = m >= 0 && IsBeamEndOnFloorOutline(s, m, end) == -1;
        *splices[it->second].TN1 = outline ? jointForce(s, direction, interval) : 0.0f;
    };
    for (int16_t s = plan.LowestStorey; s <= plan.StoreyCount; ++s) {
        if (s < 0 || s > 8) continue;
        for (int16_t span = 0; span < d.BeamSpanCount[s]; ++span) {
            int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            GetSpanSourceEnds(s, span, x1, y1, x2, y2);
            if (x1 == x2) {
                // The half-grid point and the interval both lie just inside the span. For y from 2
                // to 5, the start uses half-grid 5 and interval 2, the end half-grid 9 and
                // interval 4. Ends must therefore come in ascending order.
                settle(s, span, 0, x1, y1, kSpliceA, 2 * x1, 2 * y1 + 1, 0, y1);
                settle(s, span, 1, x2, y2, kSpliceB, 2 * x2, 2 * y2 - 1, 0,
                       static_cast<int16_t>(y2 - 1));
            } else if (y1 == y2) {
                settle(s, span, 0, x1, y1, kSpliceD, 2 * x1 + 1, 2 * y1, 1, x1);
                settle(s, span, 1, x2, y2, kSpliceC, 2 * x2 - 1, 2 * y2, 1,
                       static_cast<int16_t>(x2 - 1));
            }
        }
    }
    // Runs after all TN1 values are settled, and also covers splices that no span end reached.
    for (SpliceForceView& v : splices) *v.GoverningTension = std::max(*v.TN1, *v.TN2);
}

void UpdateOutlineSpliceForces() {
    auto& h = horizontal();
    std::vector<SpliceForceView> views;
    for (int16_t k = 0; k < h.BraceEndJointCount; ++k) {
        BraceEndJointRecord& r = h.BraceEndJoints[k];
        // The views point into the joint table, so it must not be reallocated until the update
        // returns.
        views.push_back({r.Storey, r.Direction, r.Line, r.EndIndex, r.Side, &r.TN1, &r.TN2,
                         &r.GoverningTension});
    }
    const auto& forces = diaphragmTables().JointForces;
    UpdateSpliceForces(views, [&forces](int16_t storey, int16_t direction, int16_t interval) {
        // An interval outside the table gives no force, for example -1 from a span end at grid
        // index 0.
        if (storey < 0 || direction < 0 || interval < 0 ||
            static_cast<size_t>(storey) >= forces.Extent(0) ||
            static_cast<size_t>(direction) >= forces.Extent(1) ||
            static_cast<size_t>(interval) >= forces.Extent(2))
            return 0.0f;
        return forces(storey, direction, interval);
    });
}

}  // namespace calc
