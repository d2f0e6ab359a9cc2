/*
 * Finds the depth a beam needs for bending and for shear over eight load cases, looks up the size
 * factor of glulam sections, and keeps ranked lists of the highest ratios. Both depth functions
 * take the size of each case's force, raise it by the ratio limits, solve for a depth per case and
 * return the largest counted one. Both also set the shared shear shape factor, so the later call
 * decides its value. The size factor lookup does not use them: it tries listed depths through a
 * check passed in by the caller.
 */
#include "report_engine/beam_sizing.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "report_engine/line_engine.h"

namespace report::engine {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kCases = 8;

// Cases whose depth counts: 3 and 6 are left out.
constexpr std::array<int, 6> kCountedCases{0, 1, 2, 4, 5, 7};

// Glulam depth limits (cm) with the bending size-adjustment factor up to that depth; 32767
// stands for any larger depth.
constexpr std::array<int16_t, 16> kMixedGradeDepths{10, 15,  20,  25,  30,  45,  60,  75,
                                                    90, 105, 120, 135, 150, 165, 180, 32767};
// Each factor belongs to the depth at the same index, so the two tables must keep the same length
// and order.
constexpr std::array<float, 16> kMixedGradeFactors{1.13f, 1.08f, 1.05f, 1.02f, 1.00f, 0.96f,
                                                   0.93f, 0.91f, 0.89f, 0.87f, 0.86f, 0.85f,
                                                   0.84f, 0.83f, 0.82f, 0.80f};
constexpr std::array<int16_t, 6> kUniformGradeDepths{10, 15, 20, 25, 30, 32767};
constexpr std::array<float, 6> kUniformGradeFactors{1.00f, 0.96f, 0.93f, 0.90f, 0.89f, 0.85f};

// A limit of 0 or one of 1 and more leaves the forces as they are; only a limit between them
// tightens the design.
bool LimitApplies(float limit) {
    return limit > 0.0001f && limit < 1;
}

// Dividing the force by the limit has the same effect as lowering the allowed ratio: with a limit
// of 0.8 a moment of 8 is sized as 10.
void DivideCases(std::array<float, kCases>& values, float limit, std::initializer_list<int> cases) {
    if (!LimitApplies(limit)) return;
    for (int k : cases) values[k] = core::SafeDivide(values[k], limit);
}

// Case 4 exists only in a heavy-snow area.
bool CaseComputed(const BeamSizingInput& beam, int k) {
    return k != 4 || beam.HeavySnowArea != 0;
}

// Starts from 0, so a skipped case, whose depth stays 0, cannot win.
float LargestCountedCase(const std::array<float, kCases>& depth) {
    float result = 0;
    for (int k : kCountedCases) result = std::max(result, depth[k]);
    return result;
}

// The mid-span notch as the sizing uses it: type 3 and depth 0 unless notches are given.
int16_t NotchType(const BeamSizingInput& beam) {
    return beam.NotchSpecified != 0 ? beam.MidNotchType : int16_t{3};
}
float NotchDepth(const BeamSizingInput& beam) {
    const int16_t type = NotchType(beam);
    // Any type other than 1 and 2 gives depth 0, so the notch drops out of the formulas.
    return type == 1 || type == 2 ? beam.MidNotchDepth : 0.0f;
}

float SizeFactor(double depth) {
    // The factor is 1 at a depth of 30, about 0.926 at 60, and above 1 for shallower sections.
    return static_cast<float>(std::pow(30.0 / depth, 1.0 / 9.0));
}

float RootOfAbs(float x) {
    return static_cast<float>(std::sqrt(std::fabs(x)));
}

}  // namespace

// Returned by reference to one static value, which callers can read and change: 4/3 after a round
// section, 1.5 after a rectangular one.
float& ShearShapeFactor() {
    static float factor = 1.5f;
    return factor;
}

// Solves M = c * fb * b * h² / 6 for h in each case; the factor scales the allowable side, so a
// smaller one gives a deeper beam. Round sections return before the factor is applied.
float DepthForStrength(const BeamSizingInput& beam, float factor) {
    // An upward load gives a negative moment: the depth is sized for its size.
    std::array<float, kCases> m = beam.BeamCaseMoments;
    for (float& v : m) v = std::fabs(v);
    DivideCases(m, beam.BeamRatioLimits[0], {0, 4});
    DivideCases(m, beam.BeamRatioLimits[3], {1, 2, 3, 5, 7});
    // Off the allowable-stress route the moment of case 7 must not drive the depth.
    if (beam.AllowableStressRoute == 0) m[7] = 0;

    const int16_t type = NotchType(beam);
    const float p = NotchDepth(beam);
    float c = beam.ZReductionFactor;
    float k1 = 0, k2 = 0;
    if (beam.NotchSpecified != 0) {
        // Type 2 replaces the single reduction by two trial factors, 0.45 and 0.6; with any other
        // type the notch is taken off the depth itself, so the factor becomes 1.
        if (type == 2) {
            c = 0;
            k1 = 0.45f;
            k2 = 0.6f;
        } else {
            c = 1.0f;
        }
    }
    const float b = beam.BeamWidth;
    const bool sawn = beam.MaterialClass == 0;
    std::array<float, kCases> depth{};

    if (beam.RoundSection != 0) {
        ShearShapeFactor() = 4.0f / 3.0f;
        for (int k = 0; k < kCases; ++k) {
            if (k == 3 || !CaseComputed(beam, k)) continue;
            const float fb = beam.BeamCaseBendingStress[k];
            // From the round section modulus π * d³ / 32, hence the cube root below.
            const float x = core::SafeDivide(32 * m[k], static_cast<float>(c * fb * kPi));
            depth[k] = static_cast<float>(std::pow(std::fabs(x), 1.0 / 3.0));
        }
        return LargestCountedCase(depth);
    }

    c *= factor;
    k1 *= factor;
    k2 *= factor;
    ShearShapeFactor() = 1.5f;
    for (int k = 0; k < kCases; ++k) {
        if (!CaseComputed(beam, k)) continue;
        const float fb = beam.BeamCaseBendingStress[k];
        if (type == 2) {
            float sizeK1 = 1, sizeK2 = 1;
            for (int pass = 0; pass < 10; ++pass) {
                float h1 = RootOfAbs(core::SafeDivide(6 * m[k], b * k1 * fb * sizeK1));
                float h2 = RootOfAbs(core::SafeDivide(6 * m[k], b * k2 * fb * sizeK2));
                // 0.45 is used with a net depth of at least twice the notch and 0.6 with at least
                // three times. For a notch of 5 the full depths are then at least 15 and 20, and
                // the smaller result is taken.
                h1 = std::max(h1, 2 * p);
                h2 = std::max(h2, 3 * p);
                sizeK1 = SizeFactor(p + h1);
                sizeK2 = SizeFactor(p + h2);
                depth[k] = std::min(h1, h2) + p;
                // Only sawn timber deeper than 30 goes round again with the new size factors; the
                // loop ends after ten passes without testing for convergence.
                if (!(sawn && depth[k] > 30)) break;
            }
        } else if (type == 1) {
            float sizeK = 1;
            for (int pass = 0; pass < 10; ++pass) {
                // The root is the net depth; the notch is added to give the full one.
                depth[k] = RootOfAbs(core::SafeDivide(6 * m[k], b * c * fb * sizeK)) + p;
                if (!(sawn && depth[k] > 30)) break;
                sizeK = SizeFactor(depth[k]);
            }
        } else {
            float h = RootOfAbs(core::SafeDivide(6 * m[k], b * c * fb));
            if (h > 30) {
                // h with the size factor (30 / h)^(1/9) on the allowable stress, solved for h.
                const float base = core::SafeDivide(
                    6 * m[k], static_cast<float>(std::pow(30.0, 1.0 / 9.0) * b * c * fb));
                // h² / h^(1/9) is h^(17/9), hence the exponent 9/17. A first depth of 40 becomes
                // about 40.7.
                h = static_cast<float>(std::pow(base, 9.0 / 17.0));
            }
            depth[k] = h;
        }
    }
    return LargestCountedCase(depth);
}

float DepthForShear(const BeamSizingInput& beam) {
    // An upward load gives a negative shear: the depth is sized for its size.
    std::array<float, kCases> q = beam.BeamCaseShears;
    for (float& v : q) v = std::fabs(v);
    DivideCases(q, beam.BeamRatioLimits[1], {0, 4});
    // Unlike the bending limits, these leave out case 7.
    DivideCases(q, beam.BeamRatioLimits[4], {1, 2, 3, 5});

    const float a = beam.NotchSpecified != 0 ? 1.0f : beam.AReductionFactor;
    const float b = beam.BeamWidth;
    const float p = NotchDepth(beam);
    std::array<float, kCases> depth{};
    float result;
    if (beam.RoundSection != 0) {
        const float kappa = 4.0f / 3.0f;
        ShearShapeFactor() = kappa;
        for (int k = 0; k < kCases; ++k) {
            if (k == 3 || !CaseComputed(beam, k)) continue;
            const float fs = beam.BeamCaseShearStress[k];
            depth[k] =
                RootOfAbs(core::SafeDivide(kappa * 4 * q[k], static_cast<float>(a * fs * kPi)));
        }
        result = LargestCountedCase(depth);
    } else {
        const float kappa = 1.5f;
        ShearShapeFactor() = kappa;
        for (int k = 0; k < kCases; ++k) {
            if (!CaseComputed(beam, k)) continue;
            const float fs = beam.BeamCaseShearStress[k];
            float x;
            if (NotchType(beam) == 2) {
                // Net depth x with κ·Q·(x + P) / (b·x²) = a·fs.
                const double d = core::SafeDivideDouble(kappa * q[k], a * fs);
                // Multiplied out this is b * x² - d * x - d * P = 0. With b = 10, d = 200 and P =
                // 15 the root is 30, and the full depth 45.
                x = static_cast<float>(PositiveQuadraticRoot(b, -d, -d * p));
            } else {
                x = core::SafeDivide(kappa * q[k], b * a * fs);
            }
            depth[k] = x + p;
        }
        result = LargestCountedCase(depth);
    }
    // With an end notch the beam must also be deep enough for the net area required there, spread
    // over its width.
    if ((beam.EndNotchType == 1 || beam.EndNotchType == 2) && beam.EndNetArea > 0)
        result = std::max(result, core::SafeDivide(beam.EndNetArea, b));
    return result;
}

// Returns the factor of the first listed depth at which all checked cases pass, capped at 1. For
// class 1, failing up to 45 and passing at 60 gives 0.93. The result is 0 for other classes and
// when no depth passes.
float SectionListFactor(int16_t materialClass, int16_t allowableStressRoute,
                        const DesignAtDepth& designAtDepth) {
    const int16_t* depths;
    const float* factors;
    size_t count;
    if (materialClass == 1) {
        depths = kMixedGradeDepths.data();
        factors = kMixedGradeFactors.data();
        count = kMixedGradeDepths.size();
    } else if (materialClass == 2) {
        depths = kUniformGradeDepths.data();
        factors = kUniformGradeFactors.data();
        count = kUniformGradeDepths.size();
    } else {
        return 0;
    }
    // Case 7 is checked only on the allowable-stress route, and case 6 is skipped on both.
    const int lastCase = allowableStressRoute != 0 ? 7 : 5;
    for (size_t i = 0; i < count; ++i) {
        const std::array<float, 8> ratios = designAtDepth(depths[i]);
        bool passes = true;
        for (int k = 0; k <= lastCase; ++k)
            if (k != 6 && RatioCheckFails(ratios[k])) passes = false;
        if (passes) return std::min(factors[i], 1.0f);
    }
    return 0;
}

// Takes the root with the plus sign, the larger one for a positive a. A vanishing a, no real root
// and a negative root each report their own number and give 0.
double PositiveQuadraticRoot(double a, double b, double c) {
    if (std::fabs(a) < 0.0001) {
        ReportInternalError(520);
        return 0;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) {
        ReportInternalError(521);
        return 0;
    }
    const double x1 = core::SafeDivideDouble(std::sqrt(disc) - b, 2 * a);
    if (x1 < 0) {
        ReportInternalError(522);
        return 0;
    }
    return x1;
}

// One set of lists for the whole program; entries stay until a list is cleared with InitTopRatios.
TopRatioLists& topRatioLists() {
    static TopRatioLists lists;
    return lists;
}

void InitTopRatios(TopRatioList& list) {
    list = TopRatioList{};
}

// Keeps the list in descending order with at most ten entries. A ratio equal to an existing one
// goes behind it, so the member added first stays ahead.
void AddTopRatio(TopRatioList& list, int16_t member, float ratio) {
    const TopRatioEntry pair{ratio, member};
    if (list.Count == 0) {
        list.Entries[0] = pair;
        list.Count = 1;
        return;
    }
    for (int i = 0; i < list.Count; ++i) {
        if (list.Entries[i].Ratio < ratio) {
            // The shift runs from the back so that no entry is overwritten before it is moved. It
            // writes index 10, so Entries needs eleven slots; the last is never counted.
            for (int k = 9; k >= i; --k) list.Entries[k + 1] = list.Entries[k];
            list.Entries[i] = pair;
            if (list.Count < 10) ++list.Count;
            return;
        }
    }
    // Not larger than any entry: it goes to the end, or is dropped when ten are there.
    if (list.Count < 10) list.Entries[list.Count++] = pair;
}

}  // namespace report::engine
