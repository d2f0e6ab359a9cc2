// The overturning check: weight, moments, base extent, eccentricity and ground pressure, and
// the two report texts.
#include "calc/floors/overturning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/run.h"
#include "calc/floors/tests/floors_fixture.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"

namespace {

using calc::StoreyDir4;
using calc::WeightIndex;

// Base case of the tests: two storeys on a slab foundation, with weights and shears in N, heights
// in m and typed frame sizes in mm. The set-up writes the shared plan, general and load state; the
// steps put their results in the run, and the printing routines read them from there.
// ComputeOverturning therefore has to run again after an input changes and before anything is
// printed.
class Overturning : public floorstest::FloorsFixture {
  protected:
    // The run the steps write and the report texts read.
    calc::Run run;
    void SetUp() override {
        FloorsFixture::SetUp();
        auto& g = core::general();
        // The foundation terms of 20, 30, 10 and 40 kN and the storey weights of 100 kN below add
        // up to 200 kN. Each can be recognized in the total when a test drops one.
        g.FirstFloorWeight = 20000;
        g.FoundationWallWeight = 30000;
        g.FoundationKind = 2;
        g.FoundationLiveLoad = 10000;
        g.SlabWeight = 40000;
        g.MatFoundationArea = 60;
        // The short-term limit is twice this value: 2 × 20 kN/m2, or 40000 N/m2, which the
        // expected ratios divide by.
        g.SoilBearingCapacity = 20;
        g.OverturningFootingEmbedment = 0.3f;
        // With both widths typed, the base extent comes from these figures: 0 to 9.1 m in X and
        // 0.91 to 8.19 m in Y.
        g.OverturningFrameWidths = {9100, 7280};
        g.OverturningFrameStarts = {0, 910};
        auto& d = calc::driver();
        // The lever of storey 1 is 0.5 + 2.9 + 0.3 = 3.7 m, where 0.3 is the footing embedment
        // above. That of storey 2 is its own height, 2.8 m.
        d.StoreyHeights[0] = 0.5f;
        d.StoreyHeights[1] = 2.9f;
        d.StoreyHeights[2] = 2.8f;
        d.LowestPlaneStorey = 1;
        auto& l = calc::loads();
        l.StoreyWeightSums[WeightIndex(0, 0, 1)] = 100000;
        // In Y the lower storey has more wind shear than seismic shear, 40 against 38 kN, but the
        // seismic moment is still larger: 202.2 against 198.4 kN·m. The governing case has to be
        // chosen by moment, not by the shear of one storey.
        SetShears(2, 20000, 22000, 15000, 18000);
        SetShears(1, 35000, 38000, 30000, 40000);
        // The middle of the base is at 4.55 m in both directions, so the offsets are 0.25 m in X
        // and 0.55 m in Y.
        calc::horizontal().CentreOfGravity[1] = {4.8f, 4.0f};
    }
    // Sets the four shears of one storey. The other storeys keep theirs, so a test with fewer
    // storeys has to clear the upper ones itself.
    static void SetShears(int storey, float seismicX, float seismicY, float windX, float windY) {
        auto& l = calc::loads();
        l.SeismicDesignShear[StoreyDir4(storey, 0)] = seismicX;
        l.SeismicDesignShear[StoreyDir4(storey, 1)] = seismicY;
        l.StoreyWindShear[StoreyDir4(storey, 0)] = windX;
        l.StoreyWindShear[StoreyDir4(storey, 1)] = windY;
    }
    // One storey 2.5 m high on a 6 m square base whose centre is the centre of gravity, a
    // weight of 100 kN and a seismic shear giving the eccentricity e.
    static void OneStoreyOnASixMetreBase(float e) {
        SetStoreys(1);
        auto& g = core::general();
        // This kind has no slab or live load. With no wall weight, and the first floor already in
        // the storey weights, just the 100 kN of the storeys remains.
        g.FoundationKind = 1;
        g.FoundationWallWeight = 0;
        // Without embedment, and with the base height set to 0 below, the lever is exactly the
        // storey height of 2.5 m.
        g.OverturningFootingEmbedment = 0;
        g.OverturningFrameWidths = {6000, 6000};
        g.OverturningFrameStarts = {0, 0};
        auto& d = calc::driver();
        d.LevelPanelsUsed[0] = -1;
        d.StoreyHeights[0] = 0;
        d.StoreyHeights[1] = 2.5f;
        d.StoreyHeights[2] = 0;
        // The centre of gravity is at the middle of the 6 m base, so no offset is added and the
        // eccentricity comes from the moment alone.
        calc::horizontal().CentreOfGravity[1] = {3, 3};
        // The shear is worked back from e = shear × 2.5 / 100000. For e = 1 m it is 40000 N, whose
        // moment of 100000 N·m over 100000 N gives 1 m again.
        const float shear = e * 100000 / 2.5f;
        SetShears(1, shear, shear, 0, 0);
        // Clears the shears of storey 2 left by the set-up, which would otherwise remain in the
        // shared state.
        SetShears(2, 0, 0, 0, 0);
    }
};

TEST_F(Overturning, WeightMomentsAndGroundPressure) {
    calc::ComputeOverturning(run.Overturning);
    const auto& o = run.Overturning;
    EXPECT_EQ(o.OverturningWeight, 200000);
    EXPECT_FLOAT_EQ(static_cast<float>(o.OverturningLevers[1]), 3.7f);
    EXPECT_FLOAT_EQ(static_cast<float>(o.OverturningLevers[2]), 2.8f);
    // 129500 + 56000 = 185500 N·m: each storey's shear acts on its own lever.
    EXPECT_FLOAT_EQ(o.SeismicOverturningMoment[0], 35000 * 3.7f + 20000 * 2.8f);
    EXPECT_FLOAT_EQ(o.WindOverturningMoment[1], 40000 * 3.7f + 18000 * 2.8f);
    EXPECT_EQ(o.MaxOverturningMoment[0], o.SeismicOverturningMoment[0]);
    EXPECT_FLOAT_EQ(o.BaseStart[1], 0.91f);
    EXPECT_FLOAT_EQ(o.BaseWidth[0], 9.1f);
    EXPECT_FLOAT_EQ(o.BaseWidth[1], 7.28f);
    EXPECT_FLOAT_EQ(o.CentroidOffset[0], 0.25f);
    EXPECT_NEAR(o.CentroidOffset[1], 0.55f, 1e-6);
    // X within the kern, Y beyond it.
    EXPECT_FLOAT_EQ(o.BaseEccentricity[0], 185500.0f / 200000 + 0.25f);
    EXPECT_FLOAT_EQ(o.GroundPressureFactor[0], 1 + 6 * o.BaseEccentricity[0] / 9.1f);
    // This is 1.011 + 0.55 = 1.561 m, beyond the kern radius 7.28 / 6 = 1.213 m. The other formula
    // is used, and gives about 2.334.
    const float eY = 202200.0f / 200000 + 0.55f;
    EXPECT_FLOAT_EQ(o.GroundPressureFactor[1], 2 / ((0.5f - eY / 7.28f) * 3));
    EXPECT_FLOAT_EQ(o.ShortTermGroundPressure[1], 200000 * o.GroundPressureFactor[1] / 60);
    EXPECT_FLOAT_EQ(o.GroundPressureRatio[1], o.ShortTermGroundPressure[1] / 40000);
}

TEST_F(Overturning, WeightTermsFollowTheFoundation) {
    calc::driver().LevelPanelsUsed[0] = -1;  // the first floor is in the storey weights
    core::general().FoundationKind = 1;      // no slab
    calc::ComputeOverturning(run.Overturning);
    // 100 kN of storeys and 30 kN of foundation wall. The first floor's 20 kN would be counted
    // twice, and the slab and live load do not apply to this kind of foundation.
    EXPECT_EQ(run.Overturning.OverturningWeight, 130000);
    // A first floor given as polygon panels is in the storey weights too.
    calc::driver().LevelPanelsUsed[0] = 0;
    // The grid-cell flag is off by now, so this flag alone has to keep the first floor from being
    // added again.
    calc::driver().LevelPolygonPanelsUsed[0] = -1;
    calc::ComputeOverturning(run.Overturning);
    EXPECT_EQ(run.Overturning.OverturningWeight, 130000);
}

TEST_F(Overturning, BaseExtentFromTypedFrameSillsOrColumns) {
    auto& g = core::general();
    // X alone typed: ignored for both directions, the sills give the extent.
    g.OverturningFrameWidths = {9100, 0};
    calc::driver().LowestPlaneStorey = 0;
    // The sills reach from X2 to X6 and from Y1 to Y4. The general beam and the column start at
    // X1, so a base start at X1 would show that one of them had been counted.
    AddBeam(0, 2, 1, 6, 1, core::beam_kind::kSill);
    AddBeam(0, 6, 1, 6, 4, core::beam_kind::kSill);
    AddBeam(0, 1, 2, 2, 2, core::beam_kind::kGeneral);  // not a sill
    AddColumn(0, 1, 1);
    calc::ComputeBaseExtent(run.Overturning);
    // A reference to the run's results, so the checks after the later calls see the new extent
    // without fetching it again.
    const auto& o = run.Overturning;
    EXPECT_FLOAT_EQ(o.BaseStart[0], core::GridPosition(0, 2));
    EXPECT_FLOAT_EQ(o.BaseEnd[0], core::GridPosition(0, 6));
    EXPECT_FLOAT_EQ(o.BaseWidth[1], core::GridPosition(1, 4) - core::GridPosition(1, 1));

    // No sills: the columns of the level.
    core::plan().BeamCount[0] = 0;
    AddColumn(0, 7, 3);
    calc::ComputeBaseExtent(run.Overturning);
    EXPECT_FLOAT_EQ(o.BaseStart[0], 0);
    EXPECT_FLOAT_EQ(o.BaseEnd[0], core::GridPosition(0, 7));
    EXPECT_FLOAT_EQ(o.BaseEnd[1], core::GridPosition(1, 3));

    // Nothing that spans both directions: no base.
    core::plan().ColumnCount[0] = 1;
    calc::ComputeBaseExtent(run.Overturning);
    EXPECT_EQ(o.BaseStart, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(o.BaseWidth, (std::array<float, 2>{0, 0}));

    int16_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    // With no sill on this level the limits keep their starting values. The minimum is then above
    // the maximum, which a caller can tell from a real extent.
    calc::SillExtent(3, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 32767);
    EXPECT_EQ(maxY, -32767);
}

TEST_F(Overturning, PressureFactorAtTheKernAndBeyondHalfTheBase) {
    // The kern radius is 6 / 6 = 1 m. At e = 0.5 the factor is 1 + 6 × 0.5 / 6 = 1.5, at e = 2 it
    // is 2 / (3 × (1/2 - 2/6)) = 4. From e = 3 the divisor is no longer positive, so the factor is
    // 0 and the ratio a huge number that fails any comparison with 1.
    const struct {
        float e;
        float factor;
        float ratio;
    } cases[] = {
        {0.5f, 1.5f, 100000 * 1.5f / 60 / 40000},
        {1.0f, 2.0f, 100000 * 2.0f / 60 / 40000},  // e = r
        {2.0f, 2 / ((0.5f - 2.0f / 6) * 3), 100000 * (2 / ((0.5f - 2.0f / 6) * 3)) / 60 / 40000},
        {3.0f, 0, 1e30f},  // e = L / 2
        {4.0f, 0, 1e30f},
    };
    for (const auto& c : cases) {
        // The helper sets its inputs anew for each case, so the cases do not depend on their
        // order.
        OneStoreyOnASixMetreBase(c.e);
        calc::ComputeOverturning(run.Overturning);
        const auto& o = run.Overturning;
        EXPECT_FLOAT_EQ(o.BaseEccentricity[0], c.e);
        EXPECT_FLOAT_EQ(o.KernRadius[0], 1);
        EXPECT_FLOAT_EQ(o.GroundPressureFactor[0], c.factor) << c.e;
        // Reads direction Y while the checks above read X. Base and shears are equal in both, so
        // one expected value serves for either.
        EXPECT_FLOAT_EQ(o.GroundPressureRatio[1], c.ratio) << c.e;
    }
}

TEST_F(Overturning, TwoStoreyTables) {
    calc::ComputeOverturning(run.Overturning);
    StartFileRun();
    calc::PrintOverturningTable(run.Overturning);
    // The table works with the storey weights of 100 kN alone, not with the 200 kN of the pressure
    // check, so Σw/2 is 50. In X the earthquake ratio is 50 × 9.10 / 185.50 = 2.45. The moment
    // terms run from the top storey down, one to a row.
    const std::vector<std::string> expected = {
        "    Ｍo : 転倒モーメント",
        "    Σw : 全重量",
        "    Ｌ  : X,Y 方向の建物長さ",
        "┌──┬────┬───┬──────────────────────┬────────┐",
        "│方向│  Σw/2 │  Ｌ  │             地震時モーメント               │判定 (Σw×L)   │",
        "│    │  (kN)  │  (m) │                Ｍo (kN･m)                  │        /(2×Mo)│",
        "├──┼────┼───┼──────────────────────┼────────┤",
        "│  Ｘ│   50.00│  9.10│20.00×2.80 +                               │                │",
        "│    │        │      │35.00×3.70 = 185.50                        │            2.45│ ≧ "
        "1.0 OK",
        "├──┼────┼───┼──────────────────────┼────────┤",
        "│  Ｙ│   50.00│  7.28│22.00×2.80 +                               │                │",
        "│    │        │      │38.00×3.70 = 202.20                        │            1.80│ ≧ "
        "1.0 OK",
        "└──┴────┴───┴──────────────────────┴────────┘",
        "┌──┬────┬───┬──────────────────────┬────────┐",
        "│方向│  Σw/2 │  Ｌ  │             風圧時モーメント               │判定 (Σw×L)   │",
        "│    │  (kN)  │  (m) │                Ｍo (kN･m)                  │        /(2×Mo)│",
        "├──┼────┼───┼──────────────────────┼────────┤",
        "│  Ｘ│   50.00│  9.10│15.00×2.80 +                               │                │",
        "│    │        │      │30.00×3.70 = 153.00                        │            2.97│ ≧ "
        "1.0 OK",
        "├──┼────┼───┼──────────────────────┼────────┤",
        "│  Ｙ│   50.00│  7.28│18.00×2.80 +                               │                │",
        "│    │        │      │40.00×3.70 = 198.40                        │            1.83│ ≧ "
        "1.0 OK",
        "└──┴────┴───┴──────────────────────┴────────┘",
    };
    // Compares the complete output, so an extra or missing line fails too, not just a changed one.
    EXPECT_EQ(EndFileRunTrimmed(), expected);
    EXPECT_TRUE(MessageLines().empty());
}

TEST_F(Overturning, GroundPressureText) {
    calc::ComputeOverturning(run.Overturning);
    StartFileRun();
    calc::PrintOverturningText(run.Overturning);
    // The two directions show the two forms of the pressure factor, X within the kern and Y beyond
    // it. Results come from unrounded values: the printed 1.776 × 200 / 60 would give 5.920, while
    // the text shows 5.921.
    const std::vector<std::string> expected = {
        "",
        "    基礎版面積             ＡB =   60.000 (m~A2~B)",
        "    建物総重量              W  =  100.000 (kN)",
        "    １階床重量              W1 =   20.000 (kN)",
        "    基礎立上り部重量        Wt =   30.000 (kN)",
        "    積載荷重                WL =   10.000 (kN)",
        "    スラブ重量              WS =   40.000 (kN)",
        "    合計重量              ΣＷ =  200.000 (kN)",
        "",
        "    Ｘ方向",
        "      地震力による転倒モーメント ΣＭE =   185.500 (kN･m)",
        "      風圧力による転倒モーメント ΣＭWx=   153.000 (kN･m)",
        "              最大転倒モーメント ΣＭx =   185.500 (kN･m)",
        "      基礎底版面始点位置         spx   =     0.000 (m)",
        "      基礎底版面終点位置         epx   =     9.100 (m)",
        "      基礎底版幅                 Ｌx   =     9.100 (m)",
        "      重心位置                   Ｏx   =     4.800 (m)",
        "      図心と重心との偏心距離     Ｌ0x  =    ｜(spx + epx)／2 - Ｏx｜",
        "                                       =    ｜(0.000 + 9.100)／2 - 4.800｜",
        "                                       =     0.250 (m)",
        "      偏心距離                   ex    =     ΣＭx／ΣＷ + Ｌ0x",
        "                                       =   185.500／200.000 + 0.250",
        "                                       =     1.178 (m)",
        "      核半径                     rx    =     Ｌx／6",
        "                                       =     9.100／6",
        "                                       =     1.517 (m)",
        "      接地圧係数                 αex  =     1 + 6ex／Ｌx (ex <= rx)",
        "                                       =     1 + 6×1.178／9.100",
        "                                       =     1.776",
        "      短期接地圧                 sσex =     αex・(ΣＷ／ＡB)",
        "                                       =     1.776×(200.000／60.000)",
        "                                       =     5.921 (kN/m~A2~B)",
        "      検定比                sσex／2qa =     5.921／(2 × 20.0)",
        "                                       =     0.148 ≦ 1.0 OK",
        "",
        "    Ｙ方向",
        "      地震力による転倒モーメント ΣＭE =   202.200 (kN･m)",
        "      風圧力による転倒モーメント ΣＭWy=   198.400 (kN･m)",
        "              最大転倒モーメント ΣＭy =   202.200 (kN･m)",
        "      基礎底版面始点位置         spy   =     0.910 (m)",
        "      基礎底版面終点位置         epy   =     8.190 (m)",
        "      基礎底版幅                 Ｌy   =     7.280 (m)",
        "      重心位置                   Ｏy   =     4.000 (m)",
        "      図心と重心との偏心距離     Ｌ0y  =    ｜(spy + epy)／2 - Ｏy｜",
        "                                       =    ｜(0.910 + 8.190)／2 - 4.000｜",
        "                                       =     0.550 (m)",
        "      偏心距離                   ey    =     ΣＭy／ΣＷ + Ｌ0y",
        "                                       =   202.200／200.000 + 0.550",
        "                                       =     1.561 (m)",
        "      核半径                     ry    =     Ｌy／6",
        "                                       =     7.280／6",
        "                                       =     1.213 (m)",
        "      接地圧係数                 αey  =     2／(3(1／2 - ey／Ｌy))",
        "                                       =     2／(3(1／2 - 1.561／7.280)) (ey > ry)",
        "                                       =     2.334",
        "      短期接地圧                 sσey =     αey・(ΣＷ／ＡB)",
        "                                       =     2.334×(200.000／60.000)",
        "                                       =     7.782 (kN/m~A2~B)",
        "      検定比                sσey／2qa =     7.782／(2 × 20.0)",
        "                                       =     0.195 ≦ 1.0 OK",
        "",
    };
    EXPECT_EQ(EndFileRunTrimmed(), expected);
    EXPECT_TRUE(MessageLines().empty());
}

// The first floor on the foundation level, as grid cells or as polygon panels.
TEST_F(Overturning, FloorOnTheFoundationAndAStripFootingChangeTheWeightLines) {
    for (const bool polygons : {false, true}) {
        SCOPED_TRACE(polygons ? "polygon panels" : "grid cells");
        // Just one of the two flags is set in each pass, and both ways of giving the floor must
        // lead to the same lines.
        calc::driver().LevelPanelsUsed[0] = polygons ? 0 : -1;
        calc::driver().LevelPolygonPanelsUsed[0] = polygons ? -1 : 0;
        core::general().FoundationKind = 1;
        calc::ComputeOverturning(run.Overturning);
        StartFileRun();
        calc::PrintOverturningText(run.Overturning);
        const std::vector<std::string> lines = EndFileRunTrimmed();
        // Takes the weight lines up to the blank before direction X. The first floor's own line
        // goes because the building's weight now includes it, and the slab and live load lines go
        // with the foundation kind.
        const std::vector<std::string> head(lines.begin(), lines.begin() + 6);
        const std::vector<std::string> expected = {
            "",
            "    基礎版面積             ＡB =   60.000 (m~A2~B)",
            "    建物総重量(１階床含む)  W  =  100.000 (kN)",
            "    基礎立上り部重量        Wt =   30.000 (kN)",
            "    合計重量              ΣＷ =  130.000 (kN)",
            "",
        };
        EXPECT_EQ(head, expected);
    }
}

TEST_F(Overturning, FootingWeightIsAddedToTheTableWeight) {
    core::general().OverturningFootingWeight = 25000;
    calc::ComputeOverturning(run.Overturning);
    StartFileRun();
    calc::PrintOverturningTable(run.Overturning);
    const std::vector<std::string> lines = EndFileRunTrimmed();
    // The footing weight counts only towards the table's weight: (100 + 25) / 2 = 62.5 kN in the
    // row below.
    EXPECT_EQ(lines[1], "    Σw : 全重量（建物総重量 + 転倒基礎重量 = 100.0 + 25.0 = 125.0）");
    // Searching backwards from position 0 matches only at the start of the line, so the cells
    // after the weight are left open.
    EXPECT_EQ(lines[7].rfind("│  Ｘ│   62.50│", 0), 0u);
}

TEST_F(Overturning, OneStoreyRowAndRatiosOfExactlyOne) {
    // Σw/2 × L = 50 kN × 6 m equals Mo = 120 kN × 2.5 m: the table passes at 1.0. The base
    // leaves no pressure distribution (e = L / 2), so the pressure check fails.
    OneStoreyOnASixMetreBase(3.0f);
    calc::ComputeOverturning(run.Overturning);
    StartFileRun();
    calc::PrintOverturningTable(run.Overturning);
    calc::PrintOverturningText(run.Overturning);
    const std::vector<std::string> lines = EndFileRunTrimmed();
    EXPECT_EQ(lines[7],
              "│  Ｘ│   50.00│  6.00│120.00×2.50 = 300.00                       │            "
              "1.00│ ≧ 1.0 OK");
    EXPECT_EQ(
        CountLines(lines,
                   "                                       =     3.000 (m) >= Ｌx／2  ~RNG!!!!~S"),
        1);
    EXPECT_EQ(
        CountLines(lines,
                   "                                       =     3.000 (m) >= Ｌy／2  ~RNG!!!!~S"),
        1);
    // Once the eccentricity reaches half the base, the lines on the kern radius are no longer
    // printed.
    EXPECT_EQ(CountLines(lines, "      核半径                     rx    =     Ｌx／6"), 0);
    // Comparing the whole log shows two things: the table at exactly 1.0 logs nothing, and a
    // pressure failure in both directions logs one message.
    EXPECT_EQ(MessageLines(),
              (std::vector<std::string>{"    Error!    短期接地圧が不足しています。"}));

    // e = r: αe = 2, and an area of 5 m2 puts the pressure at exactly 2qa.
    OneStoreyOnASixMetreBase(1.0f);
    // 100000 N × 2 / 5 m2 = 40000 N/m2, the same as 2 × 20 kN/m2, so the ratio is exactly 1 and
    // has to pass.
    core::general().MatFoundationArea = 5;
    calc::ComputeOverturning(run.Overturning);
    // Removes the message of the failing case above, so that the last check sees only what this
    // print logs.
    core::ClearCalcMessages();
    StartFileRun();
    calc::PrintOverturningText(run.Overturning);
    const std::vector<std::string> text = EndFileRunTrimmed();
    EXPECT_EQ(CountLines(text, "                                       =     2.000"), 2);
    EXPECT_EQ(CountLines(text, "                                       =     1.000 ≦ 1.0 OK"), 2);
    EXPECT_TRUE(MessageLines().empty());
}

TEST_F(Overturning, MessagesOncePerRunInFileModeOnly) {
    // A weight too small for the moments: both tables fail, and so does the pressure.
    calc::loads().StoreyWeightSums[WeightIndex(0, 0, 1)] = 10000;
    // The limit falls to 2 × 0.1 kN/m2, or 200 N/m2, far below the pressure of the remaining
    // weight of 110 kN.
    core::general().SoilBearingCapacity = 0.1f;
    calc::ComputeOverturning(run.Overturning);
    // The log is not cleared between the passes, so a count equal to the pass number means one
    // message for each run, however many rows failed in it.
    for (int pass = 1; pass <= 2; ++pass) {
        StartFileRun();
        calc::PrintOverturningTable(run.Overturning);
        calc::PrintOverturningText(run.Overturning);
        const std::vector<std::string> lines = EndFileRunTrimmed();
        int failedRows = 0;
        for (const std::string& l : lines)
            if (l.find("＜ 1.0 ~RNG !!!!!~S") != std::string::npos) ++failedRows;
        // Two directions in the earthquake table and two in the wind table.
        EXPECT_EQ(failedRows, 4);
        const std::vector<std::string> log = MessageLines();
        EXPECT_EQ(CountLines(log, "    Error!    建物が転倒しました。"), pass);
        EXPECT_EQ(CountLines(log, "    Error!    短期接地圧が不足しています。"), pass);
    }
    // Starts the printer run with an empty log, so that a message found afterwards can only come
    // from that run.
    core::ClearCalcMessages();
    StartPrinterRun();
    calc::PrintOverturningTable(run.Overturning);
    calc::PrintOverturningText(run.Overturning);
    // Sends out the lines still held in the block before the log is read.
    report::engine::FlushReportBlock();
    EXPECT_TRUE(MessageLines().empty());
}

// A weight or force printed twice prints the same digits, and a sum printed under or beside
// its terms is the sum of the terms as printed: 100000.4 N is 100.000 kN, five such weights
// add up to 200.000 kN on paper (200.002 worked out before rounding); 108813.496 N is 108.813
// kN (108.814 when divided in single precision); 17464.998 N is 17.46 kN (17.47 so).
TEST_F(Overturning, WeightsAndForcesPrintedTwiceHaveTheSameDigits) {
    struct Case {
        const char* what;
        float w, w1, wt, wl, ws;
        const char* total;
    };
    // In the second case the other weights are 0, so the total has to show the same digits as the
    // single weight it consists of.
    const Case cases[] = {
        {"terms rounded down", 100000.4f, 20000.4f, 30000.4f, 10000.4f, 40000.4f, "200.000"},
        {"a weight divided in single precision", 108813.496f, 0, 0, 0, 0, "108.813"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& g = core::general();
        calc::loads().StoreyWeightSums[WeightIndex(0, 0, 1)] = c.w;
        g.FirstFloorWeight = c.w1;
        g.FoundationWallWeight = c.wt;
        g.FoundationLiveLoad = c.wl;
        g.SlabWeight = c.ws;
        calc::ComputeOverturning(run.Overturning);
        StartFileRun();
        calc::PrintOverturningText(run.Overturning);
        const std::vector<std::string> lines = EndFileRunTrimmed();
        EXPECT_EQ(
            CountLines(lines, "    合計重量              ΣＷ =  " + std::string(c.total) + " (kN)"),
            1);
        int quoted = 0;
        for (const std::string& l : lines) {
            // The total is quoted in the eccentricity line, as in 185.500／200.000 + 0.250, and
            // again in the pressure line, as in 1.776×(200.000／60.000). Both have to repeat the
            // digits of the sum line.
            if (l.find("／" + std::string(c.total) + " + ") != std::string::npos ||
                l.find("×(" + std::string(c.total) + "／") != std::string::npos)
                ++quoted;
        }
        EXPECT_EQ(quoted, 4);  // twice in each direction
    }
}

TEST_F(Overturning, TheTablesPrintTheirWeightSumAndShearsAsPrintedElsewhere) {
    calc::loads().StoreyWeightSums[WeightIndex(0, 0, 1)] = 100000.4f;
    core::general().OverturningFootingWeight = 25000.4f;
    // Only the wind shear in X differs from the set-up, so the value looked for below can come
    // from one row of one table.
    SetShears(1, 35000, 38000, 17464.998f, 40000);
    calc::ComputeOverturning(run.Overturning);
    StartFileRun();
    calc::PrintOverturningTable(run.Overturning);
    const std::vector<std::string> lines = EndFileRunTrimmed();
    // 100.000 + 25.000 on paper, not the 125.001 kN the two weights make before rounding.
    EXPECT_EQ(lines[1], "    Σw : 全重量（建物総重量 + 転倒基礎重量 = 100.0 + 25.0 = 125.0）");
    EXPECT_EQ(lines[7].rfind("│  Ｘ│   62.50│", 0), 0u);
    // The wind table prints the storey shear 17464.998 N as 17.46 kN.
    EXPECT_EQ(core::Trim(core::FormatKiloFit2(17464.998f, 8)), "17.46");
    int rows = 0;
    // The column border before the number and the equals sign after the lever pick out the closing
    // term of the moment, that of storey 1, which stands on a row of its own below the term of
    // storey 2.
    for (const std::string& l : lines)
        if (l.find("│17.46×3.70 = ") != std::string::npos) ++rows;
    EXPECT_EQ(rows, 1);
}

}  // namespace
