// The point loads of the beam under check, one item per node with the sum of everything acting
// there: beams, columns and struts resting on the beam; the vertical forces the horizontal loads
// produce at frame-line nodes; the forces carried along chains of beams; and the loads at the
// free end of a cantilever.
#include <algorithm>
#include <cmath>

#include "calc/driver/wall_force_tracing.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/beam_loads.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int16_t kCantileverKindError = 463;
constexpr float kNoValue = -3e38f;

bool PointOverThreshold(float v) {
    return std::fabs(v) > 0.0001f;
}

// A table that no step of this run has dimensioned holds no load yet.
using core::ValueOrZero;

// Grid node of index k along the beam.
void NodeOf(int16_t k, int16_t& x, int16_t& y) {
    const auto& b = currentBeamBlock();
    x = b.Direction == 0 ? k : b.LineIndex;
    y = b.Direction == 0 ? b.LineIndex : k;
}

struct NodeVertical {
    float P0 = 0;  // vertical
    float P1 = 0;  // vertical for deflection
    float S = 0;   // snow
};

// Loads that the takedown carried into a column or strut standing at the node, of the level.
void AddStandingMember(NodeVertical& v, int16_t level, int16_t x, int16_t y) {
    const auto& n = takedown().NodeLoadTable;
    const float n0 = ValueOrZero(n, 0, level, x, y);
    const float n2 = ValueOrZero(n, 2, level, x, y);
    const float n3 = ValueOrZero(n, 3, level, x, y);
    const float n4 = ValueOrZero(n, 4, level, x, y);
    v.P0 += n2;
    v.P1 += n4 - (n0 - n2);
    v.S += n3 - n2;
}

void AddVerticalPointLoads() {
    const auto& b = currentBeamBlock();
    const auto& plan = core::plan();
    const auto& t = polyLoads();
    for (int16_t k = b.InteriorFrom; k <= b.InteriorTo; ++k) {
        int16_t x = 0, y = 0;
        NodeOf(k, x, y);
        NodeVertical v;
        v.P0 = ValueOrZero(t.BeamEndNodeLoads, b.Level, x, y, 0);
        v.P1 = ValueOrZero(t.BeamEndNodeLoads, b.Level, x, y, 1);
        v.S = ValueOrZero(t.BeamEndNodeSnowLoads, b.Level, x, y);
        if (b.Level < 5) {
            const auto roof = static_cast<int16_t>(b.Level + 4);
            if (core::MemberKindIs(core::kind_question::kDummyColumn,
                                   plan.GridCellMap(roof, 4 * x, 4 * y)) != 0) {
                v.P0 += ValueOrZero(t.BeamEndNodeLoads, roof, x, y, 0);
                v.P1 += ValueOrZero(t.BeamEndNodeLoads, roof, x, y, 1);
                v.S += ValueOrZero(t.BeamEndNodeSnowLoads, roof, x, y);
            }
        }
        if (b.Level < plan.TopStorey) AddStandingMember(v, static_cast<int16_t>(b.Level + 1), x, y);
        if (b.Level >= plan.LowestStorey && b.Level <= plan.TopStorey)
            AddStandingMember(v, static_cast<int16_t>(b.Level + 4), x, y);
        if (!PointOverThreshold(v.P0)) continue;
        ComponentValues item{};
        item[0] = v.P0;
        item[18] = v.P1;
        item[1] = v.S;
        AddBeamLoadItem(beam_load_kind::kPoint, k, k, item);
    }
}

void AddHorizontalForcePointLoads() {
    const auto& b = currentBeamBlock();
    const auto& t = traceTables();
    const int16_t own = b.Direction == 0 ? 1 : 0;
    const auto crossing = static_cast<int16_t>(1 - own);
    const auto above = static_cast<int16_t>(b.Level + 1);
    for (int16_t k = b.InteriorFrom; k <= b.InteriorTo; ++k) {
        int16_t x = 0, y = 0;
        NodeOf(k, x, y);
        ComponentValues item{};
        for (std::size_t c = 10; c <= 13; ++c) item[c] = kNoValue;
        const bool columnAbove = core::ColumnAtNode(above, x, y);
        for (int u = 0; u <= 1; ++u) {
            std::array<float, 2> a{};
            std::array<float, 2> cross{};
            for (int s = 0; s <= 1; ++s) {
                a[s] = ValueOrZero(t.BeamSupportForces, u, own, b.LineIndex, b.Level, k, s);
                if (columnAbove)
                    a[s] += ValueOrZero(t.NodeWallForces, u, own, b.LineIndex, above, k, s);
                cross[s] = ValueOrZero(t.NodeWallForces, u, crossing, k, b.Level, b.LineIndex, s);
            }
            const std::size_t base = u == 0 ? 2 : 6;
            item[base] = a[0];
            item[base + 1] = cross[0];
            item[base + 2] = a[1];
            item[base + 3] = cross[1];
            item[10] = std::max(item[10], a[0]);
            item[11] = std::max(item[11], cross[0]);
            item[12] = std::max(item[12], a[1]);
            item[13] = std::max(item[13], cross[1]);
        }
        if (PointOverThreshold(item[10]) || PointOverThreshold(item[11]) ||
            PointOverThreshold(item[12]) || PointOverThreshold(item[13]))
            AddBeamLoadItem(beam_load_kind::kPoint, k, k, item);
    }
}

void AddBeamChainPointLoads() {
    const auto& b = currentBeamBlock();
    const auto& chain = horizontal().BeamNodeForceTable;
    const int16_t own = b.Direction == 0 ? 1 : 0;
    const auto crossing = static_cast<int16_t>(1 - own);
    for (int16_t k = b.InteriorFrom; k <= b.InteriorTo; ++k) {
        std::array<float, 2> a{};
        std::array<float, 2> cross{};
        for (int s = 0; s <= 1; ++s) {
            a[s] = ValueOrZero(chain, own, b.LineIndex, b.Level, k, s);
            cross[s] = ValueOrZero(chain, crossing, k, b.Level, b.LineIndex, s);
        }
        if (!PointOverThreshold(std::fabs(a[0]) + std::fabs(cross[0]) + std::fabs(a[1]) +
                                std::fabs(cross[1])))
            continue;
        ComponentValues item{};
        item[14] = a[0];
        item[15] = cross[0];
        item[16] = a[1];
        item[17] = cross[1];
        AddBeamLoadItem(beam_load_kind::kPoint, k, k, item);
    }
}

// The free end of a cantilever: SpanTo when it is fixed at its start (272), SpanFrom when fixed
// at its end (288). Any other kind has no known tip: the error line, and false.
bool CantileverTip(int16_t& tip) {
    const auto& b = currentBeamBlock();
    if (b.BeamKind == core::beam_kind::kCantileverFreeEnd) {
        tip = b.SpanTo;
        return true;
    }
    if (b.BeamKind == core::beam_kind::kCantileverFreeStart) {
        tip = b.SpanFrom;
        return true;
    }
    LogBeamFatalError(kCantileverKindError, b.Level);
    return false;
}

void AddCantileverTipLoads(int16_t entry) {
    const auto& b = currentBeamBlock();
    int16_t tip = 0;
    if (PointOverThreshold(b.AddedPointLoad) && CantileverTip(tip)) {
        ComponentValues item{};
        item[0] = b.AddedPointLoad;
        item[18] = b.AddedPointLoad;
        AddBeamLoadItem(beam_load_kind::kPoint, tip, tip, item);
    }
    if ((b.BeamKind & 0x100) == 0) return;
    // The polygon floor division lists the floor shares on a cantilever's axis; each of this
    // beam's goes to its free end, without a threshold.
    const auto& t = polyLoads();
    if (t.LoadAreaNodeCount[0] <= 0) return;
    if (!CantileverTip(tip)) return;
    for (int32_t k = 0; k < t.LoadAreaNodeCount[0]; ++k) {
        const CantileverLoad& share = t.CantileverLoadList[k];
        if (share.Level != b.Level || share.Entry != entry) continue;
        ComponentValues item{};
        item[0] = share.GpShare;
        item[1] = share.SnowShare;
        item[18] = share.GpeShare;
        AddBeamLoadItem(beam_load_kind::kPoint, tip, tip, item);
    }
}

}  // namespace

void AddPointBeamLoads(int16_t entry) {
    const auto& b = currentBeamBlock();
    const bool straight = b.Direction == 0 || b.Direction == 1;
    if (straight) AddVerticalPointLoads();
    if (straight && b.Level < core::plan().TopStorey) {
        AddHorizontalForcePointLoads();
        AddBeamChainPointLoads();
    }
    AddCantileverTipLoads(entry);
}

}  // namespace calc
