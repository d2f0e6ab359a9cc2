// The eccentricity-ratio tables of both routes: layout, the limit of each mode, the check of
// each row and the error lines of the message log.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calc/horizontal/eccentricity_tables.h"
#include "calc/horizontal/eccentricity.h"
#include "calc/horizontal/tests/report_tables_fixture.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/plan.h"

namespace {

using horizontaltest::ReportTablesFixture;

constexpr std::array<int16_t, 2> kBoth = {1, 1};
constexpr const char* kNgEnd = " ~RNG !!!!!~S";

class EccentricityTablesTest : public ReportTablesFixture {
  protected:
    // The wall-quantity route's values of storey s for loading direction d.
    static void SetWallRouteRow(int16_t s, int d, float ratio) {
        auto& h = calc::horizontal();
        const auto a = static_cast<std::size_t>(1 - d);
        h.CentreOfGravity[s][a] = 3.5f;
        h.RigidityTotals[s][a] = 8.0f;
        h.CentreOfRigidity[s][a] = 3.0f;
        h.EccentricDistance[s][a] = 0.5f;
        h.TorsionalStiffness[s] = 12.25f;
        h.ElasticRadius[s][static_cast<std::size_t>(d)] = 2.5f;
        h.EccentricityRatio[s][static_cast<std::size_t>(d)] = ratio;
    }
    // The torsion step's earthquake values of storey s for loading direction d and sense g.
    static void SetTorsionRow(int16_t s, int d, int g, float ratio) {
        auto& h = calc::horizontal();
        const int u = 1 - d;
        h.TorsionLoadCentre[static_cast<std::size_t>(calc::TorsionCentreIndex(1, u, s))] = 3.123f;
        const auto sum = static_cast<std::size_t>(calc::TorsionSumIndex(s, u, u, 1, g));
        const auto storey = static_cast<std::size_t>(calc::TorsionStoreyIndex(s, u, 1, g));
        h.TorsionSumD[sum] = 5000.0f;
        h.TorsionRigidityCentre[sum] = 2.5f;
        h.TorsionEccentricDistance[sum] = -0.623f;
        h.TorsionStiffnessJ[storey] = 123456789.0f;
        h.TorsionElasticRadius[storey] = 2.345f;
        h.TorsionEccentricityRatio[storey] = ratio;
    }
    static void SetAllTorsionRows(float ratio) {
        for (int16_t s = 1; s <= core::plan().TopStorey; ++s)
            for (int d = 0; d <= 1; ++d)
                for (int g = 0; g <= 1; ++g) SetTorsionRow(s, d, g, ratio);
    }
    static void SetAllWallRouteRows(float ratio) {
        for (int16_t s = 1; s <= core::plan().StoreyCount; ++s)
            for (int d = 0; d <= 1; ++d) SetWallRouteRow(s, d, ratio);
    }
    std::vector<std::string> PrintWallRoute(const std::array<int16_t, 2>& flags, int16_t mode) {
        StartFileRun();
        calc::PrintEccentricityTable(mode == 0 ? "3.8.3." : "2.2.4.", flags, mode);
        return EndFileRun();
    }
    std::vector<std::string> PrintTorsionRoute(const std::array<int16_t, 2>& flags, int16_t mode) {
        StartFileRun();
        calc::PrintEccentricityTableByCase(mode == 0 ? "3.8.1." : "2.2.4.", flags, mode);
        return EndFileRun();
    }
    static std::vector<std::string> Ends(const std::vector<std::string>& lines,
                                         const std::string& end) {
        std::vector<std::string> found;
        for (const std::string& l : lines)
            if (l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0)
                found.push_back(l);
        return found;
    }
};

TEST_F(EccentricityTablesTest, TorsionRouteRowLayoutAndChapterTwoHeading) {
    SetStoreys(2);
    SetAllTorsionRows(0.266f);
    const auto lines = PrintTorsionRoute(kBoth, -1);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "2.2.4. 偏心率の計算（告示第1352号）");
    EXPECT_EQ(lines[1], "");
    EXPECT_FALSE(Contains(lines, "地震時"));  // the earthquake line belongs to the secondary design
    EXPECT_TRUE(Contains(
        lines,
        "│ Ｘ→ │ ２ │   3.123│   2.500│   0.623│            123457│   2.345│   0.266│ ≦ 0.3 OK"));
    EXPECT_TRUE(Contains(
        lines,
        "│      │ １ │   3.123│   2.500│   0.623│            123457│   2.345│   0.266│ ≦ 0.3 OK"));
    EXPECT_EQ(CountStarting(lines, "│ Ｘ→ │ ２ │"), 1);
    EXPECT_EQ(CountStarting(lines, "│ Ｘ← │ ２ │"), 1);
    EXPECT_EQ(CountStarting(lines, "│ Ｙ↑ │ ２ │"), 1);
    EXPECT_EQ(CountStarting(lines, "│ Ｙ↓ │ ２ │"), 1);
    EXPECT_EQ(Ends(lines, " OK").size(), 8u);
    EXPECT_TRUE(Contains(
        lines,
        "│ 方向 │ 階 │ Ｏy(m) │ Ｇy(m) │ ｅy(m) │Jx+Jy (kN・m~A2~B/rad)│ｒex(m) │  Ｒex  │"));
    EXPECT_TRUE(Contains(
        lines,
        "│ 方向 │ 階 │ Ｏx(m) │ Ｇx(m) │ ｅx(m) │Jx+Jy (kN・m~A2~B/rad)│ｒey(m) │  Ｒey  │"));
    // Between the senses a full separator; under each table its bottom and an empty line.
    EXPECT_EQ(CountStarting(lines, "├───┼──┼────┼────┼────┼─────────┼────┼────┤"), 4);
    EXPECT_EQ(CountStarting(lines, "└───┴──┴────┴────┴────┴─────────┴────┴────┘"), 2);
    EXPECT_EQ(lines.back(), "");
}

// Limit, check and error line of each route and mode.
TEST_F(EccentricityTablesTest, LimitsChecksAndErrorLines) {
    struct Case {
        const char* What;
        bool TorsionRoute;
        int16_t Mode;
        int16_t StructureKind;
        float UserLimit;
        float Ratio;
        const char* End;
        const char* Message;  // of the first failing row (storey 2, X, positive sense)
    };
    const std::vector<Case> cases = {
        {"chapter 2, wall route, over 0.3", false, -1, 1, 0.15f, 0.31f, " ＞ 0.3",
         "    Error!    ２階Ｘ方向の偏心率を満足していません。"},
        {"chapter 2, 0.3 whatever the user limit", false, -1, 1, 0.15f, 0.2f, " ≦ 0.3 OK", nullptr},
        {"secondary, timber, the user's limit", false, 0, 1, 0.3f, 0.2f, " ≦ 0.3 OK", nullptr},
        {"secondary, timber, over the user's limit", false, 0, 1, 0.15f, 0.2f, " ＞ 0.15",
         "    Error!    ２階Ｘ方向の偏心率を満足していません。(２次設計)"},
        {"secondary, concrete ground storey: 0.15", false, 0, 2, 0.3f, 0.2f, " ＞ 0.15",
         "    Error!    ２階Ｘ方向の偏心率を満足していません。(２次設計)"},
        {"secondary, equal to the limit passes", false, 0, 1, 0.15f, 0.15f, " ≦ 0.15 OK", nullptr},
        {"chapter 2, torsion route", true, -1, 1, 0.15f, 0.31f, " ＞ 0.3",
         "    Error!    ２階Ｘ方向(→)の偏心率を満足していません。"},
        {"secondary, torsion route", true, 0, 1, 0.15f, 0.16f, " ＞ 0.15",
         "    Error!    ２階Ｘ方向(→)の偏心率を満足していません。(２次設計)(地震時)"},
        {"secondary, torsion route, equal", true, 0, 1, 0.3f, 0.3f, " ≦ 0.3 OK", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        core::ClearCalcMessages();
        report::engine::lineEngine().NgCount = 0;
        SetStoreys(2, c.StructureKind);
        core::general().EccentricityLimit = c.UserLimit;
        SetAllTorsionRows(c.Ratio);
        SetAllWallRouteRows(c.Ratio);
        const auto lines =
            c.TorsionRoute ? PrintTorsionRoute(kBoth, c.Mode) : PrintWallRoute(kBoth, c.Mode);
        const std::string end = c.Message ? std::string(c.End) + kNgEnd : c.End;
        const std::size_t checked = (c.StructureKind == 1 ? 2u : 1u) * (c.TorsionRoute ? 4u : 2u);
        EXPECT_EQ(Ends(lines, end).size(), checked);
        const auto messages = MessageLines();
        if (c.Message == nullptr) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), checked);
        EXPECT_EQ(messages[0], c.Message);
        EXPECT_EQ(report::engine::lineEngine().NgCount, static_cast<int16_t>(checked));
    }
}

TEST_F(EccentricityTablesTest, SecondaryDesignPrintsOnlyTheRouteTwoDirections) {
    SetStoreys(2);
    SetAllTorsionRows(0.1f);
    SetAllWallRouteRows(0.1f);
    EXPECT_TRUE(PrintWallRoute({0, 0}, 0).empty());
    EXPECT_TRUE(PrintTorsionRoute({0, 0}, 0).empty());

    auto lines = PrintTorsionRoute({0, -1}, 0);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "3.8.1. 偏心率の計算");
    EXPECT_EQ(lines[2], "地震時");
    EXPECT_EQ(CountStarting(lines, "│ Ｙ↑ │"), 1);
    EXPECT_EQ(CountStarting(lines, "│ Ｘ"), 0);

    lines = PrintWallRoute({-1, 0}, 0);
    EXPECT_EQ(
        CountStarting(lines, "│  Ｘ  │ ２ │   3.500│   3.000│   0.500│   12.25│   2.500│   0.100│"),
        1);
    EXPECT_EQ(CountStarting(lines, "│ 方向 │ 階 │ Ｇx(m)"), 0);
}

// A storey with no bearing wall in one direction has no centre of rigidity and no elastic
// radius there: the ratio printed (0.000 beside an elastic radius of stars) is no number to pass,
// and the row fails with its error line. The other direction is checked as usual.
TEST_F(EccentricityTablesTest, NoBearingWallInADirectionFails) {
    SetStoreys(1);
    // Walls along X only (on lines Y1 and Y4) and one loaded node.
    AddBearingWall(1, 1, 1, 4, 1).WallMultiplier = 2.0f;
    AddBearingWall(1, 1, 4, 4, 4).WallMultiplier = 1.0f;
    calc::ComputeCentreOfGravityFrom([](int16_t c, int16_t level, int16_t x, int16_t y) {
        return level == 1 && x == 2 && y == 2 ? (c == 0 ? 10.0f : 1000.0f) : 0.0f;
    });
    calc::ComputeCentreOfRigidity();
    calc::ComputeEccentricityRatios();
    const auto& h = calc::horizontal();
    ASSERT_EQ(h.RigidityTotals[1][0], 0.0f);        // no wall resists Y
    ASSERT_LT(h.EccentricityRatio[1][1], 0.0005f);  // what the arithmetic leaves: 0.000
    const auto lines = PrintWallRoute(kBoth, -1);
    std::vector<std::string> rows;
    for (const std::string& l : lines)
        if (l.rfind("│  Ｘ  │ １ │", 0) == 0 || l.rfind("│  Ｙ  │ １ │", 0) == 0) rows.push_back(l);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find(" OK"), std::string::npos) << rows[0];
    EXPECT_EQ(rows[1].find(" OK"), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find("********│   0.000│  ~RNG !!!!!~S"), std::string::npos) << rows[1];
    EXPECT_EQ(MessageLines(),
              std::vector<std::string>{"    Error!    １階Ｙ方向の偏心率を満足していません。"});
    EXPECT_EQ(report::engine::lineEngine().NgCount, 1);

    // The torsion step's table the same way: no stiffness of the walls resisting X.
    core::ClearCalcMessages();
    SetAllTorsionRows(0.0f);
    calc::horizontal().TorsionSumD[static_cast<std::size_t>(calc::TorsionSumIndex(1, 1, 1, 1, 0))] =
        0;
    const auto torsion = PrintTorsionRoute(kBoth, -1);
    EXPECT_EQ(Ends(torsion, "  ~RNG !!!!!~S").size(), 1u);
    EXPECT_EQ(Ends(torsion, " ≦ 0.3 OK").size(), 3u);
    EXPECT_EQ(MessageLines(),
              std::vector<std::string>{"    Error!    １階Ｘ方向(→)の偏心率を満足していません。"});
}

// A concrete or steel ground storey: its row carries the marks only and no check.
TEST_F(EccentricityTablesTest, GroundStoreyOfConcreteShowsMarksOnly) {
    SetStoreys(2, 3);
    SetAllTorsionRows(0.9f);
    SetAllWallRouteRows(0.9f);
    auto lines = PrintWallRoute(kBoth, -1);
    EXPECT_TRUE(
        Contains(lines, "│      │ １ │        │        │        │        │        │        │"));
    EXPECT_EQ(MessageLines().size(), 2u);  // storey 2 in both directions
    core::ClearCalcMessages();
    lines = PrintTorsionRoute(kBoth, -1);
    EXPECT_TRUE(Contains(
        lines, "│      │ １ │        │        │        │                  │        │        │"));
    EXPECT_EQ(MessageLines().size(), 4u);
}

// Chapter 2 of the allowable-stress route shows a penthouse row when the penthouse's
// eccentricity is computed and a ratio is over the limit; it shows values but no check.
TEST_F(EccentricityTablesTest, PenthouseRowInChapterTwoHasNoCheck) {
    SetStoreys(2, 1, -1);
    ASSERT_EQ(core::plan().TopStorey, 3);
    SetAllTorsionRows(0.9f);
    calc::horizontal().EccentricityOverLimit = -1;
    auto lines = PrintTorsionRoute(kBoth, -1);
    const std::string penthouse =
        "│ Ｘ→ │ PH │   3.123│   2.500│   0.623│            123457│   2.345│   0.900│";
    EXPECT_TRUE(Contains(lines, penthouse));
    EXPECT_EQ(MessageLines().size(), 8u);  // storeys 2 and 1, both directions and senses

    // Not in the secondary design, nor when the penthouse has no eccentricity computed.
    EXPECT_EQ(CountStarting(PrintTorsionRoute(kBoth, 0), "│ Ｘ→ │ PH │"), 0);
    core::general().PenthouseNoEccentricity = -1;
    EXPECT_EQ(CountStarting(PrintTorsionRoute(kBoth, -1), "│ Ｘ→ │ PH │"), 0);
}

}  // namespace
