/*
 * Works down a single chain in which each quantity feeds the next: height, period, weight sums,
 * weight ratios, distribution factors, shear coefficients, shears and finally force per weight.
 * ComputeSeismicForces fills the chain in loads(); ComputeSeismicShearRatios then divides the
 * design shears it left there by strengths, and ZoneSectionRatios copies part of those ratios out.
 * The three share state through loads() and pass nothing to each other, so they have to run in
 * that order.
 */
#include "calc/driver/seismic_forces.h"

#include <cmath>

#include "core/choice_lists.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

// Storeys outside the entered list give 0, so the caller can loop over the plan's storeys without
// checking the list's length.
float AddedSeismicForce(int storey) {
    const auto& forces = core::general().AddedSeismicForces;
    if (storey < 0 || storey >= static_cast<int>(forces.size())) return 0;
    return forces[static_cast<std::size_t>(storey)];
}

}  // namespace

// The product of two singles fits a double exactly, so the cast back is the one rounding.
float Product2(float a, float b) {
    return static_cast<float>(static_cast<double>(a) * b);
}

float Product3(float a, float b, float c) {
    return static_cast<float>(static_cast<double>(a) * b * c);
}

// At alpha = 1 the bracket is 0 and the result is 1 for any period. With alpha = 0.25 and period =
// 0.5, b is 2 and the result is 1 + 1.75 x 1 / 2.5 = 1.7.
float AiDistribution(float alpha, float period) {
    const float b = core::SafeDivide(1.0f, std::sqrt(alpha));
    const double t = period;
    return static_cast<float>(1.0 + (static_cast<double>(b) - alpha) * 2.0 * t / (1.0 + 3.0 * t));
}

void ComputeSeismicForces() {
    auto& l = loads();
    const auto& plan = core::plan();
    const auto& g = core::general();
    const auto& lists = core::choiceLists();

    // Midway between eaves and maximum height: 6 and 8 give 7.
    l.BuildingHeight = g.EaveHeight + (g.MaxHeight - g.EaveHeight) / 2;
    const float h = l.BuildingHeight;
    float period;
    // For this kind the period works out as 0.01 x timber part + 0.02 x height. A timber part of 6
    // in a height of 9 gives 0.24 against 0.27 from the other branch; the two agree when the
    // timber part is the full height.
    if (plan.StructureKind == 2) {
        float timber = 0;
        for (int s = plan.LowestStorey; s <= plan.StoreyCount; ++s)
            timber += driver().StoreyHeights[s];
        l.TimberPartHeight = timber + (g.MaxHeight - g.EaveHeight) / 2;
        const float alpha = core::SafeDivide(0.01f * l.TimberPartHeight, h);
        period = (alpha + 0.02f) * h;
    } else {
        period = 0.03f * h;
    }
    l.NaturalPeriod = period;

    for (int v = 0; v <= 1; ++v) {
        for (int c = 0; c <= 1; ++c) {
            float sum = 0;
            // Summing from the top down leaves in each entry the weight of that storey plus all
            // above it.
            for (int s = plan.TopStorey; s >= 0; --s) {
                sum += l.StoreyWeights[WeightIndex(s, v, c)];
                l.StoreyWeightSums[WeightIndex(s, v, c)] = sum;
            }
        }
    }
    // Storey 1 is the reference, so its ratio is 1 and upper storeys get less: sums of 160 and 60
    // give 1 and 0.375.
    const float base = l.StoreyWeightSums[WeightIndex(1, 0, 1)];
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        l.WeightRatioAlpha[s] = core::SafeDivide(l.StoreyWeightSums[WeightIndex(s, 0, 1)], base);
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int d = 0; d <= 1; ++d)
            l.ComputedAiValues[StoreyDir4(s, d)] = AiDistribution(l.WeightRatioAlpha[s], period);
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int d = 0; d <= 1; ++d) {
            const int e = StoreyDir4(s, d);
            const float input = g.AiInputs.at(static_cast<std::size_t>(e));
            // An entered value wins over the computed one; a blank or zero input falls back to the
            // computed one.
            l.AiValues[e] = input > 0.0001f ? input : l.ComputedAiValues[e];
        }
    }

    const int grade = g.SeismicGrade;
    // A grade outside 1 to 3 gives factor 0 instead of an index outside the list.
    const float gradeFactor = grade >= 1 && grade <= 3 ? lists.SeismicGradeFactors[grade] : 0.0f;
    l.EffectiveShearCoefficient = g.BaseShearCoefficient * gradeFactor;
    for (int d = 0; d <= 1; ++d) {
        // Resets the factor in the shared torsion state, so both directions start from the same
        // coefficient here.
        horizontal().EccentricityFactor[d] = 1;
        l.DirectionalShearCoefficient[d] =
            l.EffectiveShearCoefficient * horizontal().EccentricityFactor[d];
    }
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int d = 0; d <= 1; ++d)
            l.SeismicShearCoefficient[StoreyDir4(s, d)] =
                Product3(l.DirectionalShearCoefficient[d], g.SeismicZoneFactor,
                         l.AiValues[StoreyDir4(s, d)]);
    if (plan.PenthouseOn) {
        // The penthouse takes the horizontal seismic coefficient 1.0 x Z unless its Ai is given.
        for (int d = 0; d <= 1; ++d) {
            // Has to follow the loop above, because it replaces the top storey's value written
            // there.
            const int e = StoreyDir4(plan.TopStorey, d);
            if (std::fabs(g.AiInputs.at(static_cast<std::size_t>(e))) < 0.0001f)
                l.SeismicShearCoefficient[e] = g.SeismicZoneFactor;
        }
    }
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int d = 0; d <= 1; ++d) {
            const int e = StoreyDir4(s, d);
            l.SeismicStoreyShear[e] =
                Product2(l.StoreyWeightSums[WeightIndex(s, 0, 1)], l.SeismicShearCoefficient[e]);
            // The added force is scaled by 1000 and joins this storey's shear alone; it is not
            // carried down to the storeys below.
            l.SeismicDesignShear[e] = AddedSeismicForce(s) * 1000 + l.SeismicStoreyShear[e];
        }
    }
    // The difference between two neighbouring design shears is the force acting at the lower
    // storey: 30000 less 18000 over a weight of 60000 gives 0.2. The loop stops one short of the
    // top because it reads storey s + 1.
    for (int d = 0; d <= 1; ++d) {
        for (int s = plan.LowestStorey; s <= plan.TopStorey - 1; ++s)
            l.StoreyForceCoefficient[StoreyDir4(s, d)] = core::SafeDivide(
                l.SeismicDesignShear[StoreyDir4(s, d)] - l.SeismicDesignShear[StoreyDir4(s + 1, d)],
                l.StoreyWeights[WeightIndex(s, 0, 1)]);
        const int top = StoreyDir4(plan.TopStorey, d);
        // Nothing lies above the top storey, so its coefficient is scaled by design shear over
        // plain shear; without an added force it stays the shear coefficient.
        l.StoreyForceCoefficient[top] = core::SafeDivide(
            l.SeismicDesignShear[top] * l.SeismicShearCoefficient[top], l.SeismicStoreyShear[top]);
    }
}

void ComputeSeismicShearRatios(int16_t pass) {
    auto& l = loads();
    const auto& plan = core::plan();
    const bool allowable = core::general().Routes.AllowableStressRoute != 0;
    DimensionLineTables();
    // Clearing first leaves 0 for storeys the plan does not have, which ZoneSectionRatios reads as
    // well.
    l.SeismicShearRatio.Fill(0);
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int d = 0; d <= 1; ++d) {
            const float q = l.SeismicDesignShear[StoreyDir4(s, d)];
            for (int k = 0; k <= 2; ++k) {
                const float strength = pass > 0 && allowable && k != 2
                                           ? driver().StoreyAllowableStrengths(s, d, k)
                                           : l.StoreyWallStrengths(s, d, k);
                // Each kind has its own block of eight entries, so kind 2 starts at offset 16.
                l.SeismicShearRatio[StoreyDir4(s, d) + 8 * k] = core::SafeDivide(q, strength);
            }
        }
    }
}

datafile::ZoneRatioRows ZoneSectionRatios() {
    const auto& l = loads();
    datafile::ZoneRatioRows rows{};
    for (int s = 1; s <= 4; ++s) {
        // Rows count from 0 and storeys from 1. Within a row the direction moves by two and the
        // kind by one, so direction 1, kind 0 lands in column 2.
        auto& row = rows[static_cast<std::size_t>(s - 1)];
        for (int d = 0; d <= 1; ++d)
            for (int k = 0; k <= 1; ++k)
                row[static_cast<std::size_t>(2 * d + k)] =
                    l.SeismicShearRatio[StoreyDir4(s, d) + 8 * k];
    }
    return rows;
}

}  // namespace calc
