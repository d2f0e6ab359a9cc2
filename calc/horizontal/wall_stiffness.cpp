/*
 * Computes the allowable shear and stiffness of each bearing wall for two senses, lowers both for
 * walls that stand on beams, and adds the results up per wall line and storey.
 * ComputeWallStiffness sets the order: beam deflections first when the pass is 0, then the
 * strength of each storey, then the stiffness sums. The wall records in core::plan() carry the
 * values from one step to the next, so the sums are right only after the strengths are done. Walls
 * parallel to neither axis have direction -1 and are left out of strengths and sums.
 */
#include "calc/horizontal/wall_stiffness.h"

#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/beam_deflections.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/numbers.h"

namespace calc {

namespace {

// Allowable shear per metre of wall per unit of wall multiplier, N/m.
constexpr double kShearPerMultiplierMetre = 1960.0;
// A wall end whose supporting spans reach farther than this (m) stands on beams.
constexpr float kOnBeamReach = 0.01f;

// The cell map is addressed in quarter grid steps, so callers pass four times a grid line number,
// or that plus an offset.
bool CellIs(int16_t level, int16_t question, int x, int y) {
    return core::MemberKindIs(question, core::plan().GridCellMap(level, x, y)) != 0;
}
bool ColumnAt(int16_t level, int x, int y) {
    return core::MemberClassIs(core::cell_bit::kColumn, core::plan().GridCellMap(level, x, y)) != 0;
}

// A wall of direction 1 keeps X constant, so its X number names the line; otherwise its Y number
// does. Direction -1 would fall into the second case, so callers must sort such walls out first.
int16_t WallLine(const core::BearingWallRecord& w, int16_t direction) {
    return direction == 1 ? w.X1 : w.Y1;
}

// Pa0 and Ka of both senses and the P x used.
struct WallBase {
    std::array<float, 2> Pa0{};
    std::array<float, 2> Ka{};
};
// Pa0 is multiplier x 1960 x length, and Ka is factor x Pa0 / height. With multiplier 2, length
// 0.91 m, factor 150 and height 2.7 m, Pa0 is 3567.2 N and Ka about 198178 N/m. The wall's own
// factor wins unless it is 0, when the general one applies. EffectiveHeight must not be 0.
WallBase ComputeWallBase(core::BearingWallRecord& w) {
    WallBase base;
    w.EffectiveStiffnessFactor =
        w.StiffnessFactor != 0 ? w.StiffnessFactor : core::general().KhWallStiffnessFactor;
    for (std::size_t u = 0; u <= 1; ++u) {
        base.Pa0[u] =
            static_cast<float>(w.DirectionalMultiplier[u] * kShearPerMultiplierMetre * w.Length);
        w.BaseShearCapacity[u] = base.Pa0[u];
        float ka = static_cast<float>(w.EffectiveStiffnessFactor) * base.Pa0[u];
        ka = ka / w.EffectiveHeight;
        base.Ka[u] = ka;
        w.Stiffness[u] = ka;
    }
    return base;
}

// Stores C and the stiffness it leaves; multiplying by the height turns the stiffness per metre
// into one per radian, which is what the rotational sums add up.
void SetReducedStiffness(core::BearingWallRecord& w, std::size_t u, float c, float ka) {
    w.BeamReductionFactor[u] = c;
    w.StiffnessWork[u] = c * ka;
    w.ReducedStiffness[u] = w.StiffnessWork[u];
    w.RotationalStiffness[u] = w.ReducedStiffness[u] * w.EffectiveHeight;
}

// Beam deflections under the wall's ends and the factor C of each sense for a wall on beams.
std::array<float, 2> ReduceWallOnBeams(int16_t level, core::BearingWallRecord& w,
                                       const OnBeamAnswer& on, const WallBase& base) {
    const auto& table = horizontal().BeamDeflectionTable;
    const int16_t dir = WallDirection(w);
    const auto f = static_cast<int16_t>(1 - dir);
    const int16_t line = WallLine(w, dir);
    const int16_t p1 = dir == 1 ? w.Y1 : w.X1;
    const int16_t p2 = dir == 1 ? w.Y2 : w.X2;
    // The supporting span comes in quarter steps, but the deflection table and GridDistance take
    // grid line numbers, so both bounds are rounded to lines first.
    const int16_t low = QuarterToGridRound(on.Low);
    const int16_t high = QuarterToGridRound(on.High);
    const float span = core::GridDistance(dir, low, high);
    std::array<float, 2> c{};
    for (int u = 0; u <= 1; ++u) {
        auto& along =
            w.OnBeamValuesA[static_cast<std::size_t>(u)];  // primary beams, [first, second end]
        auto& across = w.OnBeamValuesB[static_cast<std::size_t>(u)];  // secondary beams
        along[0] = table(f, line, level, p1, u, 1);
        along[1] = table(f, line, level, p2, u, 1);
        across[0] = table(f, line, level, low, u, 2);
        across[1] = table(f, line, level, high, u, 2);
        // The deflection difference over the length is the tilt of the wall's base, and times the
        // height it is the sideways shift at the top. The factor 100 turns metres into centimetres
        // to match the table's deflections.
        const float t1 = core::SafeDivide(along[1] - along[0], w.Length * 100) * w.EffectiveHeight;
        const float t2 = core::SafeDivide(across[1] - across[0], span * 100) * w.EffectiveHeight;
        // The two senses tilt in opposite directions, so sense 1 takes the negated sum. A tilt
        // that does not add to the shift is set to 0, which gives C = 1.
        float settlement = u == 0 ? t1 + t2 : -t1 - t2;
        if (settlement < 0) settlement = 0;
        // Pa0 / Ka is the wall's own shift at its allowable shear, and C is its share of the total
        // shift. With 0.018 m of its own and 0.0054 m from the beams, C = 0.018 / 0.0234, about
        // 0.77.
        const float delta0 = core::SafeDivide(base.Pa0[static_cast<std::size_t>(u)],
                                              base.Ka[static_cast<std::size_t>(u)]);
        c[static_cast<std::size_t>(u)] = core::SafeDivide(delta0, settlement + delta0);
    }
    return c;
}

}  // namespace

// Returns 1 for a wall along Y, 0 for one along X and -1 for a slanting one. A wall whose ends
// coincide passes the first test and counts as 1.
int16_t WallDirection(const core::BearingWallRecord& wall) {
    if (wall.X1 == wall.X2) return 1;
    if (wall.Y1 == wall.Y2) return 0;
    return -1;
}

OnBeamAnswer TestWallOnBeams(int16_t level, const core::BearingWallRecord& wall) {
    namespace q = core::kind_question;
    const int16_t w = WallDirection(wall);
    const int qx1 = 4 * wall.X1, qx2 = 4 * wall.X2, qy1 = 4 * wall.Y1, qy2 = 4 * wall.Y2;
    OnBeamAnswer answer;
    answer.Low = static_cast<int16_t>(w == 1 ? qy1 : qx1);
    answer.High = static_cast<int16_t>(w == 1 ? qy2 : qx2);
    // On a cantilever from its first end on.
    if (w == 1 ? CellIs(level, q::kCantilever, qx1, qy1 + 1)
               : CellIs(level, q::kCantilever, qx1 + 1, qy1)) {
        answer.OnBeams = true;
        return answer;
    }
    // Both ends are looked at: each end that stands on no column moves its bound (low for the
    // first end, high for the second) to its supporting span.
    for (int end = 0; end <= 1; ++end) {
        const int x = end == 0 ? qx1 : qx2;
        const int y = end == 0 ? qy1 : qy2;
        // An end on a column needs no supporting span, so its bound stays at the wall's own end.
        if (ColumnAt(level, x, y)) continue;
        const SupportingSpan along =
            FindSupportingSpan(level, w, static_cast<int16_t>(x), static_cast<int16_t>(y));
        if (end == 0)
            answer.Low = along.Low;
        else
            answer.High = along.High;
        // Turns a position along the wall into map coordinates; the other coordinate can come from
        // the first end, since it is the same at both.
        auto nodeOf = [&](int16_t position) {
            return w == 1 ? std::array<int, 2>{qx1, position} : std::array<int, 2>{position, qy1};
        };
        const auto n1 = nodeOf(along.Low);
        const auto n2 = nodeOf(along.High);
        if (CellIs(level, q::kCantilever, n1[0], n1[1]) ||
            CellIs(level, q::kCantilever, n2[0], n2[1]))
            answer.OnBeams = true;
        const auto across = static_cast<int16_t>(1 - w);
        const SupportingSpan at1 = FindSupportingSpan(level, across, static_cast<int16_t>(n1[0]),
                                                      static_cast<int16_t>(n1[1]));
        const SupportingSpan at2 = FindSupportingSpan(level, across, static_cast<int16_t>(n2[0]),
                                                      static_cast<int16_t>(n2[1]));
        // Adds the distance from the wall's end to a support and the distance from that support to
        // the supports of the beam crossing there. An end right at its support, with that support
        // 0.91 m along a crossing beam, gives 0 + 0.91 and so still counts as on beams.
        if (along.LowDistance + at1.LowDistance > kOnBeamReach ||
            along.LowDistance + at1.HighDistance > kOnBeamReach ||
            along.HighDistance + at2.LowDistance > kOnBeamReach ||
            along.HighDistance + at2.HighDistance > kOnBeamReach)
            answer.OnBeams = true;
    }
    return answer;
}

void ComputeStoreyWallStrength(int16_t storey, std::array<int16_t, 2>& flags, int16_t pass) {
    auto& plan = core::plan();
    auto& d = driver();
    const auto& l = loads();
    flags = {0, 0};
    // The count array starts at 0 for storey 1, while the wall table is indexed by the storey
    // number itself.
    const int count = plan.BearingWallCount[storey - 1];
    // The lowest storey has no beams below to consider, and pass -1 treats every storey that way,
    // so C stays 1 throughout.
    const bool lowest = storey == plan.LowestStorey || pass == -1;
    const auto level = static_cast<int16_t>(storey - 1);
    for (int i = 0; i < count; ++i) {
        core::BearingWallRecord& w = plan.BearingWallTable[storey][i];
        const int16_t dir = WallDirection(w);
        if (lowest) w.OnBeamFlag = 0;
        if (dir < 0) continue;
        std::array<float, 2> c{1, 1};
        if (lowest) {
            const WallBase base = ComputeWallBase(w);
            for (std::size_t u = 0; u <= 1; ++u) {
                SetReducedStiffness(w, u, 1.0f, base.Ka[u]);
                w.OnBeamValuesA[u] = {0, 0};
                w.OnBeamValuesB[u] = {0, 0};
            }
        } else {
            const OnBeamAnswer on = TestWallOnBeams(level, w);
            const WallBase base = ComputeWallBase(w);
            if (on.OnBeams) {
                for (std::size_t u = 0; u <= 1; ++u) {
                    w.OnBeamValuesA[u] = {0, 0};
                    w.OnBeamValuesB[u] = {0, 0};
                }
                // A single wall on beams is enough to flag its direction for the whole storey.
                flags[static_cast<std::size_t>(dir)] = -1;
                w.OnBeamFlag = -1;
                c = ReduceWallOnBeams(level, w, on, base);
                for (std::size_t u = 0; u <= 1; ++u) SetReducedStiffness(w, u, c[u], base.Ka[u]);
            } else {
                // A wall off the beams keeps its full strength: C = 1.
                w.OnBeamFlag = 0;
                for (std::size_t u = 0; u <= 1; ++u) SetReducedStiffness(w, u, 1.0f, base.Ka[u]);
            }
        }
        for (std::size_t u = 0; u <= 1; ++u) {
            const float pa0 = w.BaseShearCapacity[u];
            float pa = pa0 * c[u];
            // The reduced strength is held between 0 and Pa0, so support on beams can never raise
            // it. With C = 1 on the lowest storey there is nothing to limit.
            if (!lowest) {
                if (pa < 0) pa = 0;
                if (pa > pa0) pa = pa0;
            }
            w.ShearCapacity[u] = pa;
        }
    }
    for (int i = 0; i < count; ++i) {
        const core::BearingWallRecord& w = plan.BearingWallTable[storey][i];
        const int16_t dir = WallDirection(w);
        if (dir < 0) continue;
        const int16_t line = WallLine(w, dir);
        for (int u = 0; u <= 1; ++u) {
            // Adds onto what the tables already hold, so they must be at zero before each pass, or
            // walls are counted twice.
            d.LineAllowableStrengths(storey, dir, line, u) +=
                w.ShearCapacity[static_cast<std::size_t>(u)];
            d.StoreyAllowableStrengths(storey, dir, u) +=
                w.ShearCapacity[static_cast<std::size_t>(u)];
        }
    }
    // Index 2 is not a sense: it takes over the wall strengths of the loads state unchanged,
    // without any beam reduction.
    for (int dir = 0; dir <= 1; ++dir) {
        for (int k = 1; k <= plan.MaxGrid - 1; ++k)
            d.LineAllowableStrengths(storey, dir, k, 2) = l.LineWallStrengths(storey, dir, k, 2);
        d.StoreyAllowableStrengths(storey, dir, 2) = l.StoreyWallStrengths(storey, dir, 2);
    }
}

// Flags are stored as storey - 1 + 4 x direction, so storey 2 in direction 1 lands at 5. Storey
// numbers must stay within 1 to 4, or the two directions overlap.
void ComputeWallStrengthByStorey(int16_t pass) {
    auto& h = horizontal();
    const auto& plan = core::plan();
    h.StoreyBeamReductionFlags.fill(0);
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        std::array<int16_t, 2> flags{};
        ComputeStoreyWallStrength(s, flags, pass);
        for (int dir = 0; dir <= 1; ++dir)
            h.StoreyBeamReductionFlags[static_cast<std::size_t>(s - 1 + 4 * dir)] =
                flags[static_cast<std::size_t>(dir)];
    }
}

// Uses the stiffness already reduced by C, so it must follow ComputeWallStrengthByStorey of the
// same pass.
void SumLineStiffness() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    h.LineStiffness.Dimension(4, 1, plan.MaxGrid, 1);
    h.StoreyStiffness.Dimension(4, 1, 1);
    h.LineRotStiffness.Dimension(4, 1, plan.MaxGrid, 1);
    h.StoreyRotStiffness.Dimension(4, 1, 1);
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int i = 0; i < plan.BearingWallCount[s - 1]; ++i) {
            const core::BearingWallRecord& w = plan.BearingWallTable[s][i];
            const int16_t dir = WallDirection(w);
            if (dir < 0) continue;
            const int16_t line = WallLine(w, dir);
            for (int k = 0; k <= 1; ++k) {
                const auto ku = static_cast<std::size_t>(k);
                h.LineStiffness(s, dir, line, k) += w.ReducedStiffness[ku];
                h.StoreyStiffness(s, dir, k) += w.ReducedStiffness[ku];
                h.LineRotStiffness(s, dir, line, k) += w.RotationalStiffness[ku];
                h.StoreyRotStiffness(s, dir, k) += w.RotationalStiffness[ku];
            }
        }
    }
}

void ComputeWallStiffness(int16_t pass) {
    if (core::general().Routes.AllowableStressRoute == 0) return;
    // ReduceWallOnBeams reads these tables, so they are built before the strengths. Pass -1 never
    // looks at beams and needs none.
    if (pass == 0) BuildBeamDeflectionTables();
    ComputeWallStrengthByStorey(pass);
    SumLineStiffness();
}

}  // namespace calc
