#include "calc/members/beam_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calc/driver/loads_state.h"
#include "calc/members/beam_floor_loads.h"
#include "calc/members/beam_loads.h"
#include "calc/members/tests/beam_block_fixture.h"
#include "core/general_items.h"
#include "core/levels.h"

namespace {

using calc::ComponentValues;
namespace kind = calc::beam_load_kind;

constexpr int16_t kStation = 1;
constexpr int16_t kCombined = 0;

class BeamAnalysis : public beamtest::BeamFixture {
  protected:
    // A beam along X on grid line 2 of level 1 from `from` to `to`, no loads yet, with its axis,
    // stations and span set by the floor gathering (no floors on the map).
    static calc::CurrentBeamBlock& Beam(int16_t from, int16_t to, int16_t beamKind = 1) {
        auto& b = LoadBeam(1, from, 2, to, 2, beamKind);
        calc::SetBeamAxis();
        calc::ClearBeamLoadList();
        calc::GatherFloorLoads(-1, 1, LastEntry(1), 0, from, 2, to, 2, beamKind);
        b.YoungsModulus = beamtest::kE;
        b.EffectiveYoungsModulus = beamtest::kE;
        b.YoungsModulusFactor = 1;
        return b;
    }
    static ComponentValues Component(std::size_t k, float value) {
        ComponentValues v{};
        v[k] = value;
        return v;
    }
    static ComponentValues Vertical(float value) {
        ComponentValues v{};
        v[0] = value;
        v[18] = value;
        return v;
    }
    static float Near(float expected) { return std::fabs(expected) * 1e-5f + 1e-6f; }
};

// Worked cases of a single point load: moment, reactions and deflection in both modes.
TEST_F(BeamAnalysis, SinglePointLoads) {
    const float p = 1000;
    const float ei = beamtest::kE * beamtest::kI;
    struct Case {
        const char* name;
        int16_t kind, from, to, node;
        float moment;      // in units of P L
        float start, end;  // in units of P
        float deflection;  // in units of P L^3 / EI
    };
    const Case cases[] = {
        {"simple span, mid-span", 1, 1, 5, 3, 0.25f, 0.5f, 0.5f, 1.0f / 48.0f},
        {"cantilever fixed at its start, tip", 272, 1, 3, 3, 1.0f, 1.0f, 0.0f, 1.0f / 3.0f},
        {"cantilever fixed at its end, tip", 288, 1, 3, 1, 1.0f, 0.0f, 1.0f, 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int16_t mode : {kStation, kCombined}) {
            SCOPED_TRACE(mode);
            auto& b = Beam(c.from, c.to, c.kind);
            const float l = b.Span;
            calc::AddBeamLoadItem(kind::kPoint, c.node, c.node, Vertical(p));
            calc::AnalyseBeam(1, LastEntry(1), mode);
            EXPECT_NEAR(b.DesignMoments[4], c.moment * p * l, Near(p * l));
            EXPECT_NEAR(b.DesignShearStart[4], c.start * p, Near(p));
            EXPECT_NEAR(b.DesignShearEnd[4], c.end * p, Near(p));
            EXPECT_NEAR(b.DesignDeflections[4], c.deflection * p * l * l * l / ei,
                        Near(p * l * l * l / ei));
            // The creep case: the deflection load times the increase factor.
            EXPECT_NEAR(b.DesignDeflections[6],
                        core::general().DeflectionIncreaseFactor * b.DesignDeflections[4],
                        Near(p * l * l * l / ei));
            if (mode == kStation && (c.kind & 0x100) != 0) {
                EXPECT_NEAR(b.StationMoments(0, 0), c.moment * p * l, Near(p * l));
            }
        }
    }
}

TEST_F(BeamAnalysis, PointLoadMomentLineOverTheStations) {
    // A load at the quarter point of a beam over eight grid spans.
    auto& b = Beam(1, 9);
    calc::AddBeamLoadItem(kind::kPoint, 3, 3, Vertical(1000));
    calc::AnalyseBeam(1, LastEntry(1), kStation);
    const float a = 2 * 91.0f, rest = 6 * 91.0f;
    const float m = 1000 * a * rest / b.Span;
    EXPECT_NEAR(b.StationMoments(0, 3), m, Near(m));
    EXPECT_NEAR(b.StationMoments(0, 2), m / 2, Near(m));  // halfway between the start and the load
    EXPECT_NEAR(b.StationMoments(0, 6), m / 2, Near(m));  // halfway between the load and the end
    EXPECT_NEAR(b.DesignMoments[4], m, Near(m));
}

TEST_F(BeamAnalysis, DistributedLoadsAtEveryStation) {
    auto& b = Beam(1, 5);
    calc::AddBeamLoadItem(kind::kFloor, 1, 5, Vertical(3));
    calc::AddBeamLoadItem(kind::kAddedUniform, 1, 5, Vertical(2));
    calc::AnalyseBeam(1, LastEntry(1), kStation);
    const float l = b.Span;
    for (int16_t s = 2; s <= 4; ++s)
        EXPECT_NEAR(b.StationMoments(0, s), 5 * l * l / 8, Near(5 * l * l / 8)) << s;
    // A part load over the whole span is the uniform load.
    EXPECT_NEAR(calc::PartialLoadMoment(3, 1, 5), calc::UniformLoadMoment(3), Near(3 * l * l / 8));
    EXPECT_NEAR(calc::PartialLoadReaction(0, 3, 1, 5), 3 * l / 2, Near(3 * l));
}

// An upward load deflects the beam upward in both modes (the station mode once dropped every
// upward load, so a beam lifted however far read 0).
TEST_F(BeamAnalysis, AnUpwardLoadDeflectsTheBeamUpwardInBothModes) {
    auto& b = Beam(1, 5);
    calc::AddBeamLoadItem(kind::kLineLoadWhole, 1, 5, Vertical(-2));
    for (const int16_t mode : {kStation, kCombined}) {
        calc::AnalyseBeam(1, LastEntry(1), mode);
        // 5 w L^4 / (384 E I) with w = -2 N/cm, L = 364 cm, E I = 900000 x 12000 N·cm².
        EXPECT_NEAR(b.DesignDeflections[4], -0.0423302, 1e-6) << mode;
    }
}

// The station mode adds up each load's largest deflection, wherever along the beam it lies. A
// beam under a downward floor load whose wind component pushes down at the quarter point and
// pulls up at mid-span (a bearing wall on the beam): the wind combination's downward bound is
// the floor load's deflection plus the push's, its upward bound the pull's, and the beam's
// deflection is the bound larger in size. Adding the pull to the downward loads would give
// neither bound: a number smaller than the downward one, which can then pass a beam it should
// not. The wind case takes its combination largest in size, an upward one as well. The wind
// component keeps both sums: its deflection is the push's (the downward sum, which the
// combinations' downward bound adds up), its upward sum the pull's.
TEST_F(BeamAnalysis, OppositeLoadsOfACombinationAreBoundedApart) {
    // By hand, L = 364 cm, E I = 1.08e10 N·cm²:
    //   floor load w:        5 w L^4 / (384 E I)          = 0.0211651 w
    //   push P at 91 cm:     P s (L² - s²)^1.5 / (9 √3 E I L), s = 91  = 6.50091e-5 P
    //   pull P at mid-span:  P L³ / (48 E I)              = 9.30335e-5 P
    struct Case {
        const char* name;
        float floor, push, pull;
        double vertical, wind, windUpward;
    };
    const Case cases[] = {
        // Downward bound 0.0846604 + 0.0650091; upward bound -0.0930335.
        {"the downward bound is larger", 4, 1000, 1000, 0.0846604, 0.1496695, -0.0930335},
        // Downward bound 0.0423302 + 0.0650091; upward bound -0.1395502.
        {"the upward bound is larger", 2, 1000, 1500, 0.0423302, -0.1395502, -0.1395502},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& b = Beam(1, 5);
        calc::AddBeamLoadItem(kind::kFloor, 1, 5, Vertical(c.floor));
        calc::AddBeamLoadItem(kind::kPoint, 2, 2, Component(2, c.push));
        calc::AddBeamLoadItem(kind::kPoint, 3, 3, Component(2, -c.pull));
        calc::AnalyseBeam(1, LastEntry(1), kStation);
        EXPECT_NEAR(b.ComponentDeflections[0], c.vertical, 1e-6);
        EXPECT_NEAR(b.ComponentUpwardDeflections[0], 0, 1e-9);
        EXPECT_NEAR(b.ComponentDeflections[2], 0.0650091, 1e-6);
        EXPECT_NEAR(b.ComponentUpwardDeflections[2], c.windUpward, 1e-6);
        EXPECT_NEAR(b.CombinedDeflections[2], c.wind, 1e-6);
        // The combinations without the wind component: the floor load alone.
        for (std::size_t k : {std::size_t{3}, std::size_t{4}, std::size_t{5}, std::size_t{14}})
            EXPECT_NEAR(b.CombinedDeflections[k], c.vertical, 1e-6) << k;
        EXPECT_NEAR(b.DesignDeflections[1], c.wind, 1e-6);
        EXPECT_NEAR(b.DesignDeflections[4], c.vertical, 1e-6);
    }
}

TEST_F(BeamAnalysis, BeamChainCaseSevenByMode) {
    auto& b = Beam(1, 5);
    calc::AddBeamLoadItem(kind::kPoint, 3, 3, Component(14, 800));
    calc::AnalyseBeam(1, LastEntry(1), kStation);
    EXPECT_NEAR(b.DesignMoments[7], 800 * b.Span / 4, Near(800 * b.Span));
    calc::AnalyseBeam(1, LastEntry(1), kCombined);
    EXPECT_EQ(b.DesignMoments[7], 0);
    // Without stations the station mode sums the items' maxima and case 7 repeats case 3.
    auto& shortBeam = Beam(1, 2);
    calc::AddBeamLoadItem(kind::kFloor, 1, 2, Vertical(4));
    calc::AnalyseBeam(1, LastEntry(1), kStation);
    EXPECT_GT(shortBeam.DesignMoments[3], 0);
    EXPECT_EQ(shortBeam.DesignMoments[7], shortBeam.DesignMoments[3]);
}

TEST_F(BeamAnalysis, ZeroComponentOfAPartLoadGivesNoMoment) {
    auto& b = Beam(1, 5);
    calc::AddBeamLoadItem(kind::kLineLoadPart, 2, 4, Vertical(5));
    calc::AnalyseBeam(1, LastEntry(1), kStation);
    const calc::BeamLoadItem& item = b.BeamLoadList[0];
    EXPECT_EQ(item.MaxMoments[1], 0);
    EXPECT_TRUE(std::isfinite(item.MaxMoments[7]));
    EXPECT_GT(item.MaxMoments[0], 0);
    EXPECT_EQ(calc::PartialLoadMoment(0, 2, 4), 0);
}

TEST_F(BeamAnalysis, DeflectionLimitsByMemberClassAndSnowArea) {
    auto& g = core::general();
    for (int i = 0; i < 12; ++i) {
        g.DeflectionRatios[static_cast<std::size_t>(i)] = 100.0f + i;
        g.DeflectionLimits[static_cast<std::size_t>(i)] = 1.0f + i;
    }
    g.CreepDeflectionRatio = 250;
    auto& b = Beam(1, 5);
    b.FloorSideFlags = 1;  // floor beam: class 1
    g.HeavySnowArea = 0;
    calc::SetDeflectionLimits();
    EXPECT_EQ(b.DeflectionRatioLimits[0], 101);  // class 1, group 0
    EXPECT_EQ(b.DeflectionRatioLimits[2], 104);  // group 1
    EXPECT_EQ(b.DeflectionRatioLimits[5], 110);  // group 3
    EXPECT_EQ(b.DeflectionRatioLimits[6], 250);
    EXPECT_EQ(b.DeflectionLimits[6], 2);  // group 0 of class 1
    g.HeavySnowArea = -1;
    b.BeamKind = 272;  // cantilever: class 2
    calc::SetDeflectionLimits();
    EXPECT_EQ(b.DeflectionRatioLimits[0], 108);  // group 2
    EXPECT_EQ(b.DeflectionLimits[4], 3);         // group 0
}

// The snow case takes the snow at the factor the snow step set, in both modes (the snow step
// sets 1; any other value shows where it is read).
TEST_F(BeamAnalysis, SnowCaseTakesTheSnowStepsFactor) {
    const float p = 1000;
    for (const float full : {1.0f, 0.5f}) {
        calc::loads().SnowFactorFull = full;
        for (int16_t mode : {kStation, kCombined}) {
            SCOPED_TRACE(std::to_string(full) + " mode " + std::to_string(mode));
            auto& b = Beam(1, 5);
            calc::AddBeamLoadItem(kind::kPoint, 3, 3, Component(1, p));
            calc::AnalyseBeam(1, LastEntry(1), mode);
            EXPECT_NEAR(b.DesignMoments[5], full * 0.25f * p * b.Span, Near(p * b.Span));
        }
    }
}

// Random load lists on simple spans: both reactions together carry every load, per component in
// station mode and per design case in combined mode; with loads that are not negative the
// combined mode's long-term moment bounds the station one; no value is NaN.
TEST_F(BeamAnalysis, EquilibriumOfRandomLoadLists) {
    std::mt19937 random(20261216);
    std::uniform_real_distribution<float> load(-5000, 5000);
    std::uniform_int_distribution<int> coin(0, 3);
    auto& l = calc::loads();
    l.SnowFactorLongTerm = 0.7f;
    l.SnowFactorSeismic = 0.35f;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        const bool nonNegative = trial % 2 == 1;
        const int16_t from = static_cast<int16_t>(1 + trial % 3);
        const int16_t to = static_cast<int16_t>(from + 1 + trial % 6);
        auto& b = Beam(from, to);
        const int items = 1 + trial % 7;
        std::uniform_int_distribution<int> node(from, to);
        for (int n = 0; n < items; ++n) {
            ComponentValues v{};
            for (float& x : v) {
                x = coin(random) == 0 ? 0.0f : load(random);
                if (nonNegative) x = std::fabs(x);
            }
            const int shape = coin(random);
            if (shape <= 1) {
                const auto p = static_cast<int16_t>(node(random));
                calc::AddBeamLoadItem(kind::kPoint, p, p, v);
            } else if (shape == 2) {
                for (float& x : v) x /= 100;
                calc::AddBeamLoadItem(kind::kFloor, from, to, v);
            } else {
                auto p1 = static_cast<int16_t>(node(random));
                auto p2 = static_cast<int16_t>(node(random));
                if (p1 > p2) std::swap(p1, p2);
                if (p1 == p2) p2 = to, p1 = from;
                for (float& x : v) x /= 100;
                calc::AddBeamLoadItem(kind::kLineLoadPart, p1, p2, v);
            }
        }
        // What each item puts on the beam: w x its length or P.
        const auto placed = [&b](const calc::BeamLoadItem& item, float value) {
            if (calc::IsPointLoadKind(item.Kind)) return value;
            return value * calc::BeamDistance(item.Position1, item.Position2);
        };
        // The sum over the items and the sum of the magnitudes, which scales the tolerance.
        const auto placedSum = [&b, &placed](const auto& value) {
            double total = 0, scale = 0;
            for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
                const float f = placed(b.BeamLoadList[n], value(b.BeamLoadList[n]));
                total += f;
                scale += std::fabs(f);
            }
            return std::pair<double, double>{total, scale};
        };
        calc::AnalyseBeam(1, LastEntry(1), kStation);
        const float stationCase0 = b.DesignMoments[0];
        for (std::size_t k = 0; k < calc::kLoadComponents; ++k) {
            const auto [total, scale] =
                placedSum([k](const calc::BeamLoadItem& item) { return item.Loads[k]; });
            EXPECT_NEAR(b.ComponentReactionsStart[k] + b.ComponentReactionsEnd[k], total,
                        1e-4 * scale + 1e-3)
                << k;
        }
        for (std::size_t s = 0; s < b.StationMoments.Extent(1); ++s)
            for (std::size_t c = 0; c < calc::kLoadCombinations; ++c)
                ASSERT_TRUE(std::isfinite(b.CombinedStationMoments(c, s)));
        calc::AnalyseBeam(1, LastEntry(1), kCombined);
        for (std::size_t i = 0; i < calc::kDeflectionCases; ++i) {
            const auto [total, scale] =
                placedSum([i](const calc::BeamLoadItem& item) { return item.CaseLoads[i]; });
            EXPECT_NEAR(b.DesignShearStart[i] + b.DesignShearEnd[i], total, 1e-4 * scale + 1e-3)
                << i;
            ASSERT_TRUE(std::isfinite(b.DesignMoments[i]));
            ASSERT_TRUE(std::isfinite(b.DesignDeflections[i]));
        }
        if (nonNegative) {
            EXPECT_GE(b.DesignMoments[0], stationCase0 - 1e-5f * std::fabs(stationCase0));
        }
    }
}

}  // namespace
