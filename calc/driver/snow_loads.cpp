/*
 * Derives snow loads from depth, unit load, roof slope and grade, then merges them with dead and
 * live loads into tables indexed by load purpose. ComputeSnowLoads must run before
 * BuildDesignUnitLoads, which reads the rounded snow values back from loads(). Live loads come
 * from the built-in or user lists through a small matrix built afresh on each call. Dead loads
 * come ready-made from the prepared general items, and only the roof's is reworked for its slope.
 */
#include "calc/driver/snow_loads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/choice_lists.h"
#include "calc/driver/loads_state.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

// The use without any live load.
constexpr int16_t kNoLiveLoadUse = 3;
// Covers use codes 0 to 24; the codes 7 to 20 belong to neither list and stay 0 in the matrix.
constexpr int kUses = 25;

// Passes the same route setting with every value, so snow loads and the roof's dead load are
// rounded under one rule.
float RoundToTen(float value) {
    return core::CeilToTen(value, core::general().Routes.PolygonFloorDivision != 0);
}

// Live-load row each purpose takes: 0 floors, 1 frames, 2 earthquake.
constexpr std::array<int, kLoadPurposes> kLiveRowOfPurpose = {0, 1, 2, 1, 1, 1, 2, 2};

// Live load (N/m2) per purpose and use: the built-in uses 0..6, the user uses 21..24.
using LiveMatrix = std::array<std::array<int16_t, kUses>, kLoadPurposes>;

// The user list holds four values per row, so row 2 and use 23 read entry 2 x 4 + 2 = 10. A code
// in neither range carries no live load.
int16_t UseLiveLoad(int row, int use) {
    const auto& g = core::general();
    if (use >= 0 && use <= 6) return core::choiceLists().UseLiveLoads[row][use];
    if (use >= 21 && use <= 24) return g.UserLiveLoads[row * 4 + use - 21];
    return 0;
}

// Spreads the three live-load rows over the eight purposes, so purposes 1, 3, 4 and 5 end up with
// identical values.
LiveMatrix BuildLiveMatrix() {
    LiveMatrix m{};
    for (int p = 0; p < kLoadPurposes; ++p)
        for (int u = 0; u < kUses; ++u) m[p][u] = UseLiveLoad(kLiveRowOfPurpose[p], u);
    return m;
}

// Checks the use code, which comes from user data, but not the purpose, which callers must keep
// below kLoadPurposes.
int16_t MatrixAt(const LiveMatrix& m, int purpose, int use) {
    if (use < 0 || use >= kUses) return 0;
    return m[purpose][use];
}

}  // namespace

void ComputeSnowLoads() {
    auto& l = loads();
    const auto& g = core::general();
    const auto& lists = core::choiceLists();
    const bool heavy = g.HeavySnowArea != 0;

    // Outside a heavy snow area the unit load is fixed and the entered one ignored. Inside, an
    // input below 0.0001 counts as not entered and 30 is used.
    if (!heavy)
        l.SnowUnitLoad = 20;
    else
        l.SnowUnitLoad =
            g.SnowUnitLoadInput >= 0.0001f ? static_cast<float>(g.SnowUnitLoadInput) : 30.0f;
    // A depth of 30 at a unit load of 20 gives 600.
    const float s0 = static_cast<float>(g.SnowDepth) * l.SnowUnitLoad;
    l.SnowFactorFull = 1;

    // Outside a heavy snow area grade 1 applies whatever grade was entered.
    int grade = 1;
    if (heavy) {
        l.SnowFactorSeismic = static_cast<float>(g.SnowSeismicPercent) / 100.0f;
        l.SnowFactorLongTerm = static_cast<float>(g.SnowLongTermPercent) / 100.0f;
        l.SnowFactorShortTerm = static_cast<float>(g.SnowSeismicPercent) / 100.0f;
        grade = g.SnowGrade;
    } else {
        // Zero factors take snow out of the combinations there, while the full snow load below
        // keeps its value.
        l.SnowFactorSeismic = l.SnowFactorLongTerm = l.SnowFactorShortTerm = 0;
    }
    // A grade other than 1 or 2 gives factor 0 instead of an index outside the list.
    const float f = grade >= 1 && grade <= 2 ? lists.SnowGradeFactors[grade] : 0.0f;

    // The slope is a rise per 10 of run: 5 gives atan(0.5), about 26.6 degrees.
    const double beta = std::atan(static_cast<double>(g.SnowRoofSlope) / 10.0);
    l.SnowRoofAngle = static_cast<float>(beta * kDegreesPerRadian);
    double c = std::cos(1.5 * beta);
    // Above 60 degrees the cosine of 1.5 x beta turns negative and the square root would be NaN;
    // the clamp makes such a roof carry no snow. A slope of 5 gives a cosine of about 0.768 and a
    // shape factor of about 0.876.
    if (c <= 0) c = 0;
    const float mu = static_cast<float>(std::sqrt(c));
    l.SnowShapeFactor = mu;

    // The flat values leave out the shape factor and the roof values below include it. Rounding
    // comes last, on the full product: 600 x 0.876 is rounded as about 526, not factor by factor.
    l.SnowFlatFull = RoundToTen(s0 * f);
    l.SnowFlatLongTerm = RoundToTen(s0 * l.SnowFactorLongTerm * f);
    l.SnowFlatSeismic = RoundToTen(s0 * l.SnowFactorSeismic * f);
    l.SnowFlatShortTerm = RoundToTen(s0 * l.SnowFactorShortTerm * f);
    l.SnowLoad = RoundToTen(s0 * mu * f);
    l.SnowLoadLongTerm = RoundToTen(l.SnowFactorLongTerm * s0 * mu * f);
    l.SnowLoadSeismic = RoundToTen(l.SnowFactorSeismic * s0 * mu * f);
    l.SnowLoadShortTerm = RoundToTen(l.SnowFactorShortTerm * s0 * mu * f);
}

datafile::SnowLoadValues OutputSnowLoads() {
    const auto& l = loads();
    return {.Load = l.SnowLoad,
            .Seismic = l.SnowLoadSeismic,
            .LongTerm = l.SnowLoadLongTerm,
            .ShortTerm = l.SnowLoadShortTerm};
}

// In the two design tables column 0 is dead load, column 1 live load with snow, and column 2 their
// sum, which is filled at the very end.
void BuildDesignUnitLoads() {
    auto& l = loads();
    const auto& g = core::general();
    const auto& w = core::generalPrep();
    const auto& plan = core::plan();
    const LiveMatrix matrix = BuildLiveMatrix();

    // The roof's row moves with the number of storeys, so rows from an earlier, taller plan would
    // survive without this clearing.
    l.DesignUnitLoads.Fill(0);
    l.OtherDesignUnitLoads.Fill(0);
    l.LevelUnitLoads.Fill(0);
    l.OtherLevelUnitLoads.Fill(0);

    // The steeper of the two slopes decides. A slope of 5 stretches the load by sqrt(0.25 + 1),
    // about 1.118, to turn load per sloped area into load per horizontal area.
    const float m = std::max(g.RoofSlopes[0], g.RoofSlopes[1]);
    const float slopeFactor =
        static_cast<float>(std::sqrt(static_cast<double>(m / 10) * (m / 10) + 1));
    l.RoofDeadLoadHorizontal = RoundToTen(w.RoofDeadLoad.Total * slopeFactor);
    // The ceiling load is added unscaled, after the roof's own load has been converted and
    // rounded.
    l.RoofCeilingDeadLoad = w.CeilingDeadLoad.Total + l.RoofDeadLoadHorizontal;

    // The roof takes the row just above the top storey, penthouse included.
    const int roof = plan.TopStorey + 1;
    // Indexed by purpose, in step with kLiveRowOfPurpose: purposes 4 and 7 carry no snow and
    // purpose 5 the full load.
    const std::array<float, kLoadPurposes> roofSnow = {l.SnowLoadLongTerm,
                                                       l.SnowLoadLongTerm,
                                                       l.SnowLoadSeismic,
                                                       l.SnowLoadShortTerm,
                                                       0,
                                                       l.SnowLoad,
                                                       l.SnowLoadLongTerm,
                                                       0};
    for (int p = 0; p < kLoadPurposes; ++p) {
        l.DesignUnitLoads[DesignLoadIndex(roof, p, 0)] = l.RoofCeilingDeadLoad;
        // Assigns the snow; the live load is added to this entry further down, so the two steps
        // cannot change places.
        l.DesignUnitLoads[DesignLoadIndex(roof, p, 1)] = roofSnow[p];
    }

    // The penthouse storey carries no live load; the user's choice stays in the general items.
    l.StoreyUsesUsed = g.StoreyUses;
    if (plan.PenthouseOn) l.StoreyUsesUsed[plan.TopStorey] = kNoLiveLoadUse;
    // Refers to the adjusted copy, so the penthouse override reaches every lookup below.
    const auto& uses = l.StoreyUsesUsed;

    for (int p = 0; p < kLoadPurposes; ++p)
        l.DesignUnitLoads[DesignLoadIndex(roof, p, 1)] += MatrixAt(matrix, p, uses[0]);
    // Entry 0 of the uses belongs to the roof. The level table holds blocks of six: dead, live row
    // 1, live row 2 and snow, so a roof at 3 fills entries 3, 9, 15 and 21.
    l.LevelUnitLoads[roof] = l.RoofCeilingDeadLoad;
    l.LevelUnitLoads[roof + 6] = UseLiveLoad(1, uses[0]);
    l.LevelUnitLoads[roof + 12] = UseLiveLoad(2, uses[0]);
    l.LevelUnitLoads[roof + 18] = l.SnowLoad;

    for (int s = 1; s <= plan.TopStorey; ++s) {
        const float dead = w.FloorDeadLoads[s].Total;
        for (int p = 0; p < kLoadPurposes; ++p) {
            l.DesignUnitLoads[DesignLoadIndex(s, p, 0)] = dead;
            l.DesignUnitLoads[DesignLoadIndex(s, p, 1)] = MatrixAt(matrix, p, uses[s]);
        }
        l.LevelUnitLoads[s] = dead;
        l.LevelUnitLoads[s + 6] = UseLiveLoad(1, uses[s]);
        l.LevelUnitLoads[s + 12] = UseLiveLoad(2, uses[s]);
        l.LevelUnitLoads[s + 18] = 0;
    }

    // Snow on an outdoor floor kind per purpose.
    const std::array<float, kLoadPurposes> flatSnow = {l.SnowFlatLongTerm,
                                                       l.SnowFlatLongTerm,
                                                       l.SnowFlatSeismic,
                                                       l.SnowFlatShortTerm,
                                                       0,
                                                       l.SnowFlatFull,
                                                       l.SnowFlatLongTerm,
                                                       0};
    for (int k = 0; k < 14; ++k) {
        // The general items count these floor kinds from 1, the result tables from 0.
        const float dead = w.OtherDeadLoads[k + 1].Total;
        const int16_t use = g.OtherFloorUses[k + 1];
        const bool outdoor = g.OtherFloorOutdoor[k + 1] != 0;
        for (int p = 0; p < kLoadPurposes; ++p) {
            l.OtherDesignUnitLoads[OtherDesignLoadIndex(k, p, 0)] = dead;
            // A kind without dead load gets no live load in the design table, but snow is still
            // added if it is outdoor.
            float live = dead > 0 ? MatrixAt(matrix, p, use) : 0.0f;
            if (outdoor) live += flatSnow[p];
            l.OtherDesignUnitLoads[OtherDesignLoadIndex(k, p, 1)] = live;
        }
        // Same layout as the level table with blocks of fourteen: kind 2 fills entries 2, 16, 30
        // and 44.
        l.OtherLevelUnitLoads[k] = dead;
        l.OtherLevelUnitLoads[k + 14] = UseLiveLoad(1, use);
        l.OtherLevelUnitLoads[k + 28] = UseLiveLoad(2, use);
        l.OtherLevelUnitLoads[k + 42] = outdoor ? l.SnowLoad : 0.0f;
    }

    // Totals come last because column 1 of the roof and of outdoor kinds is built up in two steps.
    for (int p = 0; p < kLoadPurposes; ++p) {
        for (int s = 1; s <= roof; ++s)
            l.DesignUnitLoads[DesignLoadIndex(s, p, 2)] =
                l.DesignUnitLoads[DesignLoadIndex(s, p, 0)] +
                l.DesignUnitLoads[DesignLoadIndex(s, p, 1)];
        for (int k = 0; k < 14; ++k)
            l.OtherDesignUnitLoads[OtherDesignLoadIndex(k, p, 2)] =
                l.OtherDesignUnitLoads[OtherDesignLoadIndex(k, p, 0)] +
                l.OtherDesignUnitLoads[OtherDesignLoadIndex(k, p, 1)];
    }
}

}  // namespace calc
