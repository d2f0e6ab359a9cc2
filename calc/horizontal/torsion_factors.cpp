/*
 * Turns the wall stiffness of the grid lines into centres of rigidity, eccentricity ratios and
 * finally a correction factor alpha per line, separately for each storey, load case and sense. The
 * three steps run in that order and pass their results through the flat and per-line torsion
 * tables of the shared state. For a family A of resisting lines, the entries with X equal to A
 * describe those lines themselves, and the entries with the other X describe the crossing lines
 * that also resist the twist.
 */
#include "calc/horizontal/torsion_factors.h"

#include <cmath>

#include "calc/driver/driver_state.h"
#include "calc/horizontal/eccentricity.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int16_t kMaxCentrePasses = 5;
// In metres, like the grid positions and load centres it is compared with.
constexpr float kCentreSettled = 0.0001f;
constexpr float kNoCorrectionRatio = 0.15f;

// Valid for storeys 1..4, which give elements 0..63; storey 0 would fall on -1 or on an element of
// another combination.
std::size_t Sum(int s, int a, int x, int c, int b) {
    return static_cast<std::size_t>(TorsionSumIndex(s, a, x, c, b));
}
std::size_t Storey(int s, int a, int c, int b) {
    return static_cast<std::size_t>(TorsionStoreyIndex(s, a, c, b));
}
float LoadCentre(int c, int axis, int s) {
    return horizontal().TorsionLoadCentre[static_cast<std::size_t>(TorsionCentreIndex(c, axis, s))];
}

}  // namespace

// Sums the stiffness of the lines of family x and finds their centre of rigidity. Lines of the
// loaded family all take sense b, so one pass is enough. Crossing lines take opposite senses on
// the two sides of the centre, and the centre depends in turn on those senses, so it is found by
// iteration. Returns the number of passes made, at most 5.
int16_t ComputeTorsionLineStiffness(int16_t s, int16_t a, int16_t x, int16_t c, int16_t b) {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const int16_t lines = driver().UsedGridExtentMax;
    const std::size_t at = Sum(s, a, x, c, b);
    const bool crossing = x != a;
    const int16_t passes = crossing ? kMaxCentrePasses : 1;
    int16_t baseSense = b;
    float ref = 0;
    if (crossing) {
        // The twist follows the side on which the loaded family's centre of rigidity lies, so that
        // family must be done first. With b = 0, a centre at 4 m and the load at 3 m, baseSense
        // becomes 1.
        if (h.TorsionRigidityCentre[Sum(s, a, a, c, b)] > LoadCentre(c, a, s))
            baseSense = static_cast<int16_t>(b ^ 1);
        // The first pass splits the crossing lines at the load centre, as their own centre is not
        // known yet.
        ref = LoadCentre(c, x, s);
    }
    // Walls on X grid lines (x = 0) run in direction 1, and those on Y grid lines in direction 0.
    const int wallDirection = x ^ 1;
    int16_t pass = 1;
    for (;; ++pass) {
        h.TorsionSumDi[at] = 0;
        h.TorsionSumD[at] = 0;
        // Clears up to MaxGrid, beyond the lines summed below, so that unused lines hold no
        // stiffness from an earlier run.
        for (int j = 0; j <= plan.MaxGrid; ++j) {
            h.LineStiffnessDi(s, a, x, j, c, b) = 0;
            h.TorsionLineStiffness(s, a, x, j, c, b) = 0;
        }
        for (int16_t j = 1; j <= lines; ++j) {
            int16_t w = b;
            // A line exactly at the reference counts with the far side.
            if (crossing)
                w = core::GridPosition(x, j) >= ref ? static_cast<int16_t>(baseSense ^ 1)
                                                    : baseSense;
            const float di = h.LineStiffness(s, wallDirection, j, w);
            const auto d = static_cast<float>(h.LineRotStiffness(s, wallDirection, j, w));
            h.LineStiffnessDi(s, a, x, j, c, b) = di;
            h.TorsionLineStiffness(s, a, x, j, c, b) = d;
            h.TorsionSumDi[at] += di;
            h.TorsionSumD[at] += d;
            h.TorsionLineSense(s, a, x, j, c, b) = w;
        }
        h.TorsionSumDPos[at] = 0;
        for (int16_t j = 1; j <= lines; ++j) {
            const float moment =
                core::GridPosition(x, j) * h.TorsionLineStiffness(s, a, x, j, c, b);
            h.TorsionLineMoment(s, a, x, j, c, b) = moment;
            h.TorsionSumDPos[at] += moment;
        }
        const float centre = core::SafeDivide(h.TorsionSumDPos[at], h.TorsionSumD[at]);
        h.TorsionRigidityCentre[at] = centre;
        h.TorsionSumDDist2[at] = 0;
        // Makes distances positive on the load's side of the centre: with the centre at 4 m and
        // the load at 3 m, a line at 1 m gets +3. The squared term is unaffected.
        const double sign = LoadCentre(c, x, s) - centre < 0 ? -1.0 : 1.0;
        for (int16_t j = 1; j <= lines; ++j) {
            const double distance = (static_cast<double>(core::GridPosition(x, j)) - centre) * sign;
            const double inertia = distance * distance * h.TorsionLineStiffness(s, a, x, j, c, b);
            h.TorsionLineDistance(s, a, x, j, c, b) = distance;
            h.TorsionLineInertia(s, a, x, j, c, b) = inertia;
            h.TorsionSumDDist2[at] += inertia;
        }
        if (!crossing || pass >= passes) break;
        // Tested after the distances and inertias are stored, so they belong to the centre just
        // computed. If the centre keeps moving, the fifth pass stands.
        if (std::fabs(ref - centre) < kCentreSettled) break;
        ref = centre;
    }
    return pass;
}

void ComputeAllLineStiffness() {
    const auto& plan = core::plan();
    for (int16_t c = 0; c <= 1; ++c)
        for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s)
            for (int16_t a = 0; a <= 1; ++a)
                for (int16_t b = 0; b <= 1; ++b) {
                    // The loaded family goes first because the crossing call reads its centre of
                    // rigidity.
                    ComputeTorsionLineStiffness(s, a, a, c, b);
                    ComputeTorsionLineStiffness(s, a, static_cast<int16_t>(a ^ 1), c, b);
                }
}

void ComputeTorsionEccentricity() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    for (int c = 0; c <= 1; ++c)
        for (int s = plan.TopStorey; s >= plan.LowestStorey; --s)
            for (int a = 0; a <= 1; ++a)
                for (int b = 0; b <= 1; ++b) {
                    for (int x = 0; x <= 1; ++x)
                        h.TorsionEccentricDistance[Sum(s, a, x, c, b)] =
                            LoadCentre(c, x, s) - h.TorsionRigidityCentre[Sum(s, a, x, c, b)];
                    // The torsional stiffness J takes both families, the loaded lines and the
                    // crossing ones.
                    const auto j = static_cast<float>(h.TorsionSumDDist2[Sum(s, a, 0, c, b)] +
                                                      h.TorsionSumDDist2[Sum(s, a, 1, c, b)]);
                    h.TorsionStiffnessJ[Storey(s, a, c, b)] = j;
                    for (int r = 0; r <= 1; ++r) {
                        // The elastic radius is the root of J over the translational stiffness. J
                        // = 900 and D = 100 give 3 m, and an eccentricity of 0.6 m then gives a
                        // ratio of 0.2.
                        const auto re = static_cast<float>(std::sqrt(
                            std::fabs(core::SafeDivide(j, h.TorsionSumD[Sum(s, a, r ^ 1, c, b)]))));
                        h.TorsionRadiusWork[Sum(s, a, r, c, b)] = re;
                        h.TorsionRatioWork[Sum(s, a, r, c, b)] = core::SafeDivide(
                            std::fabs(h.TorsionEccentricDistance[Sum(s, a, r ^ 1, c, b)]), re);
                    }
                    // Loading direction a ^ 1 is the one the lines of family a resist; its entry
                    // was built from their own stiffness sum and eccentricity.
                    h.TorsionElasticRadius[Storey(s, a, c, b)] =
                        h.TorsionRadiusWork[Sum(s, a, a ^ 1, c, b)];
                    h.TorsionEccentricityRatio[Storey(s, a, c, b)] =
                        h.TorsionRatioWork[Sum(s, a, a ^ 1, c, b)];
                }
    // Loading along X is resisted by the walls on Y grid lines, hence the swapped family. Only the
    // earthquake case counts, with the larger of both senses.
    for (int d = 0; d <= 1; ++d) {
        const int a = d ^ 1;
        float largest = 0;
        for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
            for (int b = 0; b <= 1; ++b)
                largest = std::fmax(largest, h.TorsionEccentricityRatio[Storey(s, a, 1, b)]);
        h.MaxEccentricityRatio[static_cast<std::size_t>(d)] = largest;
    }
    FlagEccentricityOver015();
}

void ComputeTorsionFactors() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const bool penthouseFlat = core::general().PenthouseNoEccentricity != 0;
    for (int c = 0; c <= 1; ++c)
        for (int s = plan.TopStorey; s >= plan.LowestStorey; --s)
            for (int a = 0; a <= 1; ++a)
                for (int b = 0; b <= 1; ++b) {
                    const float sumD = h.TorsionSumD[Sum(s, a, a, c, b)];
                    const float e = std::fabs(h.TorsionEccentricDistance[Sum(s, a, a, c, b)]);
                    const float j = h.TorsionStiffnessJ[Storey(s, a, c, b)];
                    const float centre = h.TorsionRigidityCentre[Sum(s, a, a, c, b)];
                    const float towards = centre - LoadCentre(c, a, s);
                    // With this sign, lines on the load's side of the centre get alpha above 1 and
                    // those on the far side below 1.
                    const float sign = towards > 0 ? 1.0f : (towards < 0 ? -1.0f : 0.0f);
                    // A ratio of exactly 0.15 still counts as not eccentric.
                    const bool eccentric =
                        h.TorsionEccentricityRatio[Storey(s, a, c, b)] > kNoCorrectionRatio;
                    const int16_t mode = h.TorsionCorrectionModes[static_cast<std::size_t>(a)]
                                                                 [static_cast<std::size_t>(c)];
                    for (int16_t line = 0; line <= plan.UsedGridExtent[static_cast<std::size_t>(a)];
                         ++line) {
                        float alpha = 1.0f;
                        if (eccentric) {
                            // With the centre at 4 m, the load at 3 m, sumD = 100 and J = 500, a
                            // line at 1 m gets 1 + 300 / 500 = 1.6 and one at 7 m gets 0.4.
                            const float product =
                                sumD * e *
                                (centre - core::GridPosition(static_cast<int16_t>(a), line));
                            alpha = 1.0f + sign * core::SafeDivide(product, j);
                        }
                        // Applies to storeys above StoreyCount only, and overrides whatever the
                        // ratio gave.
                        if (penthouseFlat && s > plan.StoreyCount) alpha = 1.0f;
                        // Mode 1 keeps reductions as well as increases; mode 2 would raise the 0.4
                        // above to 1.0 but keep the 1.6.
                        if (mode == 0 || (mode == 2 && alpha < 1.0f)) alpha = 1.0f;
                        h.TorsionCorrectionFactor(s, a, line, c, b) = alpha;
                    }
                }
}

}  // namespace calc
