/*
 * Computes the velocity pressure of the site, the wind force coefficients, and from both the wind
 * forces and shears of every storey. ComputeWindForces runs the chain: ComputeVelocityPressure
 * stores the terrain values in loads(), ComputeWindHeightFactors uses them for the Kz factors, and
 * the automatic coefficients build on those. Forces on the side areas are then gathered per storey
 * and summed from the top down, and the shears are compared with the wall strengths.
 * ComputeSiteWindPressure itself touches no shared state, so it can be used with trial values.
 */
#include "calc/driver/wind_forces.h"
#include "calc/driver/snow_loads.h"

#include <algorithm>
#include <cmath>

#include "core/choice_lists.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/seismic_forces.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

// Shown beside automatic wall coefficients; it must match the expression 0.8 x Kz + 0.4 used in
// RoofWindCoefficient and ComputeWindForces.
const char* const kWallCoefficientText = "0.8Ｋz-(-0.4)";

bool TerrainCategoryValid(int16_t c) {
    return c >= 1 && c <= 4;
}

// The user's Cf of a storey (1..4) or the roof (0) in direction d; 0 means automatic.
float WindCoefficientInput(int part, int d) {
    const auto& g = core::general();
    // The common array has four places per direction, so part 4 of direction 0 would hit the roof
    // entry of direction 1. Storey 4 therefore has an array of its own.
    if (part == 4) return g.Storey4WindCoefficientInputs.at(static_cast<std::size_t>(d));
    return g.WindCoefficientInputs.at(static_cast<std::size_t>(part + 4 * d));
}

float SideArea(int k, int part, int half, int d) {
    return core::general().SideAreas.at(core::SideAreaIndex(k, part, half, d));
}

float PenthouseSideArea(int part, int half, int d) {
    return core::general().PenthouseSideAreas.at(static_cast<std::size_t>(part + 2 * half + 4 * d));
}

float HeightFactor(float z, float h, float zb, float alpha) {
    // A building no higher than Zb has a uniform factor of 1. Above that, heights below Zb are
    // raised to it: z 2.5, Zb 5, h 8 and alpha 0.2 give (5 / 8) to the power 0.4, about 0.83.
    if (!(h > zb)) return 1;
    return static_cast<float>(std::pow(static_cast<double>(std::max(z, zb)) / h, 2.0 * alpha));
}

}  // namespace

int16_t CheckWindInputs() {
    // Returns 0 for a usable input and 1 after logging the error.
    if (TerrainCategoryValid(core::general().TerrainRoughness)) return 0;
    core::AddCalcMessage("    Error!    地表面粗度区分の値が不正です。", 0, -1, -1, -1, -1, -1);
    return 1;
}

float WindGradeFactor(int16_t grade) {
    const auto& f = core::choiceLists().WindGradeFactors;
    // Grade 2 takes its own entry; every other value falls back to entry 1.
    return f[grade == 2 ? 2 : 1];
}

SiteWindPressure ComputeSiteWindPressure(int16_t terrain, float eaveHeight, float maxHeight,
                                         float baseWindSpeed, int16_t grade) {
    SiteWindPressure w;
    // With an unknown terrain category these stay 0, which makes E and the pressure 0 as well.
    float gustHigh = 0, gustLow = 0;
    w.terrainKnown = TerrainCategoryValid(terrain);
    if (w.terrainKnown) {
        const core::TerrainRecord& t =
            core::choiceLists().TerrainTable[static_cast<std::size_t>(terrain)];
        w.Zb = t.Zb;
        w.ZG = t.ZG;
        w.Alpha = t.Alpha;
        gustHigh = t.GustHigh;
        gustLow = t.GustLow;
    }
    const float h = (eaveHeight + maxHeight) / 2;
    w.MeanHeight = h;
    // The gust factor is constant up to 10 and from 40 upwards and linear between. At h = 25 the
    // term (40 - h) / 30 is 0.5, so the result lies midway between the two values.
    if (h <= 10)
        w.GustFactor = gustLow;
    else if (h >= 40)
        w.GustFactor = gustHigh;
    else
        w.GustFactor = gustHigh + (gustLow - gustHigh) / 30 * (40 - h);
    // Er is not lowered further for buildings below Zb.
    w.HeightUsed = h > w.Zb ? h : w.Zb;
    // An unknown category has no ZG: no pressure rather than a division by zero.
    if (w.ZG > 0)
        w.Er =
            static_cast<float>(1.7 * std::pow(static_cast<double>(w.HeightUsed) / w.ZG, w.Alpha));
    w.E = w.Er * w.Er * w.GustFactor;
    w.GradeFactor = WindGradeFactor(grade);
    // With E = 1, a wind speed of 34 and a grade factor of 1 the pressure is 0.6 x 34 x 34 =
    // 693.6.
    w.q = w.E * 0.6f * baseWindSpeed * baseWindSpeed;
    w.q = w.q * w.GradeFactor;
    return w;
}

float ComputeVelocityPressure() {
    auto& l = loads();
    const auto& g = core::general();
    // The input check refuses an unknown category before any calculation; should one get here
    // all the same, the site has no wind pressure.
    if (!TerrainCategoryValid(g.TerrainRoughness)) core::ShowFatalError(770);
    const SiteWindPressure w = ComputeSiteWindPressure(g.TerrainRoughness, g.EaveHeight,
                                                       g.MaxHeight, g.BaseWindSpeed, g.WindGrade);
    // Besides being results, WindZb and WindAlpha are inputs of ComputeWindHeightFactors, which
    // must therefore run after this.
    l.WindZb = w.Zb;
    l.WindZG = w.ZG;
    l.WindAlpha = w.Alpha;
    l.WindReferenceHeight = w.MeanHeight;
    l.GustFactor = w.GustFactor;
    l.WindHeightUsed = w.HeightUsed;
    l.WindEr = w.Er;
    l.WindE = w.E;
    l.VelocityPressure = w.q;
    return w.q;
}

void ComputeWindHeightFactors() {
    auto& l = loads();
    const auto& plan = core::plan();
    const auto& d = driver();
    // The reference height is BuildingHeight from loads(), which has to be set before; the mean
    // height just computed for the pressure is a separate value.
    const float h = l.BuildingHeight;
    // Every storey from the first takes part: a concrete or steel first storey of a mixed
    // structure still receives its wind force.
    for (int part = 1; part <= plan.StoreyCount + 1; ++part)
        l.StoreyKz[part] = HeightFactor(d.StoreyMidHeights[part], h, l.WindZb, l.WindAlpha);
    for (int p = 0; p <= 1; ++p)
        l.PenthouseKz[p] = HeightFactor(d.PenthouseMidHeights[p], h, l.WindZb, l.WindAlpha);
}

WindCoefficient RoofWindCoefficient(int16_t kind, int16_t direction) {
    const auto& l = loads();
    const auto& g = core::general();
    const auto& plan = core::plan();
    // Slopes are given as rise per 10: a slope of 4 is atan(0.4), about 21.8 degrees.
    const float slope = g.RoofSlopes.at(static_cast<std::size_t>(direction));
    const float other = g.RoofSlopes.at(static_cast<std::size_t>(1 - direction));
    const auto theta =
        static_cast<float>(std::atan(static_cast<double>(slope) / 10) * kDegreesPerRadian);

    // Each band holds its end angles and the windward coefficient at both ends. Neighbouring bands
    // share their end values, so the coefficient has no jump at 10, 30 or 45 degrees.
    int lowAngle = 0, highAngle = 0;
    float lowValue = 0, highValue = 0;
    if (theta < 10) {
        lowAngle = 0, highAngle = 10, lowValue = 0, highValue = 0;
    } else if (theta < 30) {
        lowAngle = 10, highAngle = 30, lowValue = 0, highValue = 0.2f;
    } else if (theta < 45) {
        lowAngle = 30, highAngle = 45, lowValue = 0.2f, highValue = 0.4f;
    } else if (theta < 90) {
        lowAngle = 45, highAngle = 90, lowValue = 0.4f, highValue = 0.8f;
    } else {
        core::ShowFatalError(790);
    }
    // For 21.8 degrees in the band 10 to 30 this is 0 + 11.8 x 0.2 / 20 = 0.118.
    const float windward =
        lowValue + core::SafeDivide((theta - static_cast<float>(lowAngle)) * (highValue - lowValue),
                                    static_cast<float>(highAngle - lowAngle));
    // Writes out the interpolation with the same band values, so text and number must be changed
    // together. A lower value of zero is left out as a summand.
    std::string interpolation;
    if (lowValue > 0.0001f) interpolation = core::FormatUpToDecimals(lowValue, 1) + "+";
    interpolation += "(" + core::FormatUpToDecimals(highValue, 1) + "-" +
                     core::FormatUpToDecimals(lowValue, 1) + ")/(" +
                     core::FormatInteger(static_cast<int16_t>(highAngle)) + "-" +
                     core::FormatInteger(static_cast<int16_t>(lowAngle)) + ")×(" +
                     core::FormatUpToDecimals(theta, 3) + "-" +
                     core::FormatInteger(static_cast<int16_t>(lowAngle)) + ")";

    // Kind 1 is the penthouse roof, which has its own height factor; otherwise the entry above the
    // last storey belongs to the main roof.
    const float kz = kind == 1 ? l.PenthouseKz[1] : l.StoreyKz[plan.StoreyCount + 1];
    const WindCoefficient flat{0.8f * kz + 0.4f, kWallCoefficientText};
    WindCoefficient cf;
    // Shape 2 uses the sloped formula in both directions, shapes 1, 3 and 4 only in the direction
    // with the greater slope; elsewhere the wall coefficient applies.
    switch (g.RoofShape) {
        case 0:
            cf = flat;
            break;
        case 1:
            cf = slope > other ? WindCoefficient{windward + 0.5f, interpolation + "-(-0.5)"} : flat;
            break;
        case 2:
            cf = {windward + 0.5f, interpolation + "-(-0.5)"};
            break;
        case 3:
        case 4:
            // The larger of a wall-like and a slope-based value governs: Kz 1 and windward 0.118
            // give max(1.3, 0.518) = 1.3.
            if (slope > other)
                cf = {std::max(0.8f * kz + 0.5f, windward + 0.4f),
                      "Max[{0.8Ｋz-(-0.5)} , {" + interpolation + "-(-0.4)}]"};
            else
                cf = flat;
            break;
        default:
            core::ShowFatalError(791);
            cf = {0, ""};
            break;
    }
    cf.value = core::MaxSingle(cf.value, 0);
    return cf;
}

void ComputeWindForces(int16_t pass) {
    auto& l = loads();
    const auto& plan = core::plan();
    const auto& g = core::general();
    const int n = plan.StoreyCount;
    const int roof = n + 1;

    // Must come before ComputeWindHeightFactors, which reads the terrain values stored by this
    // call.
    const float q = ComputeVelocityPressure();
    // The inputs are copied first and the automatic entries replaced further down. Each direction
    // has six places, with the roof directly after the last storey.
    for (int d = 0; d <= 1; ++d) {
        for (int s = 1; s <= n; ++s)
            l.WindForceCoefficients[s + 6 * d] = WindCoefficientInput(s, d);
        l.WindForceCoefficients[roof + 6 * d] = WindCoefficientInput(0, d);
        if (plan.PenthouseOn)
            for (int p = 0; p <= 1; ++p)
                l.PenthouseWindSumC[p + 2 * d] = g.PenthouseWindCoefficientInputs[p + 2 * d];
    }
    // The roof and wall coefficients below read the Kz values, so they have to be ready here.
    ComputeWindHeightFactors();

    for (int d = 0; d <= 1; ++d) {
        const auto dir = static_cast<int16_t>(d);
        if (plan.PenthouseOn) {
            // An input below 0.0001 asks for the automatic value. A text is stored only then; a
            // user's coefficient gets an empty one, which also clears the text of an earlier run.
            if (l.PenthouseWindSumC[1 + 2 * d] < 0.0001f) {
                const WindCoefficient cf = RoofWindCoefficient(1, dir);
                l.PenthouseWindSumC[1 + 2 * d] = cf.value;
                l.PenthouseWindCoefficientTexts[1 + 2 * d] = cf.text;
            } else {
                l.PenthouseWindCoefficientTexts[1 + 2 * d] = "";
            }
            if (l.PenthouseWindSumC[2 * d] < 0.0001f) {
                l.PenthouseWindSumC[2 * d] = 0.8f * l.PenthouseKz[0] + 0.4f;
                l.PenthouseWindCoefficientTexts[2 * d] = kWallCoefficientText;
            } else {
                l.PenthouseWindCoefficientTexts[2 * d] = "";
            }
        }
        if (l.WindForceCoefficients[roof + 6 * d] < 0.0001f) {
            const WindCoefficient cf = RoofWindCoefficient(0, dir);
            l.WindForceCoefficients[roof + 6 * d] = cf.value;
            l.WindForceCoefficientTexts[roof + 6 * d] = cf.text;
        } else {
            l.WindForceCoefficientTexts[roof + 6 * d] = "";
        }
        for (int s = 1; s <= n; ++s) {
            // A storey below the lowest timber storey has no input of its own: automatic.
            if (s < plan.LowestStorey || l.WindForceCoefficients[s + 6 * d] < 0.0001f) {
                // Kz 0.83 gives 0.8 x 0.83 + 0.4 = 1.064.
                l.WindForceCoefficients[s + 6 * d] = 0.8f * l.StoreyKz[s] + 0.4f;
                l.WindForceCoefficientTexts[s + 6 * d] = kWallCoefficientText;
            } else {
                l.WindForceCoefficientTexts[s + 6 * d] = "";
            }
        }
    }

    if (plan.PenthouseOn)
        for (int p = 0; p <= 1; ++p)
            for (int h = 0; h <= 1; ++h)
                for (int d = 0; d <= 1; ++d)
                    l.PenthouseWindForce[p + 2 * h + 4 * d] =
                        Product3(PenthouseSideArea(p, h, d), q, l.PenthouseWindSumC[p + 2 * d]);
    // The index holds six parts, then two halves, then two directions, which is why the direction
    // step is 12.
    for (int part = 0; part <= roof; ++part)
        for (int h = 0; h <= 1; ++h)
            for (int d = 0; d <= 1; ++d)
                l.WindPartForce[part + 6 * h + 12 * d] =
                    Product3(SideArea(0, part, h, d), q, l.WindForceCoefficients[part + 6 * d]);

    for (int d = 0; d <= 1; ++d) {
        // The storey loop below adds to these entries, so forces of an earlier pass must be
        // cleared first.
        for (int s = plan.TopStorey; s >= 1; --s) l.StoreyWindForce[StoreyDir4(s, d)] = 0;
        float sum = 0;
        if (plan.PenthouseOn) {
            // With a penthouse, TopStorey must lie above n: the assignment to storey n below would
            // otherwise overwrite the penthouse force stored here.
            const int top = StoreyDir4(plan.TopStorey, d);
            l.StoreyWindForce[top] =
                l.PenthouseWindForce[0 + 0 + 4 * d] + l.PenthouseWindForce[1 + 2 + 4 * d];
            sum = l.StoreyWindForce[top];
            l.StoreyWindShear[top] = sum;
            // Half 1 of penthouse part 0 acts on the storey beneath it, and the loop below adds
            // that storey's own areas.
            l.StoreyWindForce[StoreyDir4(n, d)] = l.PenthouseWindForce[0 + 2 + 4 * d];
        }
        for (int s = n; s >= 1; --s) {
            const int e = StoreyDir4(s, d);
            // A storey collects half 1 of the part above it and half 0 of its own. For the last
            // storey the part above is the roof.
            l.StoreyWindForce[e] +=
                l.WindPartForce[s + 1 + 6 + 12 * d] + l.WindPartForce[s + 12 * d];
            // The shear includes all forces from above: forces of 10, 20 and 25 from the top give
            // shears of 10, 30 and 55.
            sum += l.StoreyWindForce[e];
            l.StoreyWindShear[e] = sum;
        }
    }

    DimensionLineTables();
    const bool allowable = g.Routes.AllowableStressRoute != 0;
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int d = 0; d <= 1; ++d)
            for (int m = 0; m <= 1; ++m) {
                // Only a later pass on the allowable-stress route compares with the allowable
                // strengths; otherwise the wall strengths serve.
                const float strength = pass > 0 && allowable
                                           ? driver().StoreyAllowableStrengths(s, d, m)
                                           : l.StoreyWallStrengths(s, d, m);
                // The shear is the same for both values of m; only the strength differs, and the
                // second set of ratios starts at offset 8.
                l.WindShearRatio[StoreyDir4(s, d) + 8 * m] =
                    core::SafeDivide(l.StoreyWindShear[StoreyDir4(s, d)], strength);
            }
}

}  // namespace calc
