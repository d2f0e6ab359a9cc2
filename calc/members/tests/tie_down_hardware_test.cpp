#include "calc/members/tie_down_hardware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/tests/takedown_fixture.h"
#include "calc/members/member_checks.h"
#include "edit/occupancy.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/plan.h"

namespace {

namespace code = calc::tie_down_code;

// A two-storey plan on a 1 m grid with a hand-written cell map, the wall-end force tables
// dimensioned and empty, and four tie-down kinds: 0 5 kN, 1 and 2 10 kN, 3 20 kN.
class TieDown : public takedowntest::TakedownFixture {
  protected:
    void SetUp() override {
        TakedownFixture::SetUp();
        SetSpacing(100000);
        auto& plan = core::plan();
        ASSERT_EQ(plan.LowestStorey, 1);
        ASSERT_EQ(plan.TopStorey, 2);
        plan.GridCount = {8, 8};
        auto& d = calc::driver();
        for (int level = 0; level <= 8; ++level)
            d.UsedGridExtentX[level] = d.UsedGridExtentY[level] = 8;
        d.UsedGridExtentMax = 8;
        calc::DimensionTraceTables();
        calc::CreateHardwareForceTable();
        auto& g = core::general();
        g.Routes.AllowableStressRoute = 1;
        g.ShowHardwareInUpliftTable = 1;
        g.ShowHardwareOnPlan = 0;
        g.MatchStackedColumnHardware = 0;
        Kinds({5000, 10000, 10000, 20000});
    }
    static void Kinds(const std::vector<float>& tensions) {
        auto& kinds = core::general().TieDownHardwareKinds;
        for (std::size_t k = 1; k < kinds.size(); ++k)
            kinds[k].Tension = k <= tensions.size() ? tensions[k - 1] : 0;
        core::SortHardwareTables();
    }
    // The vertical force of frame case k (direction d: 0 the line of constant X) at node (x, y).
    static void Frame(int k, int d, int s, int x, int y, int n, float v) {
        calc::traceTables().NodeWallForces(k, d, d == 0 ? x : y, s, d == 0 ? y : x, n) = v;
    }
    static void Beta(int d, int s, int x, int y, float beta) {
        calc::traceTables().ColumnEndFactors(d, d == 0 ? x : y, s, d == 0 ? y : x) = beta;
    }
    static int16_t& HardwareCode(int s, int x, int y, int c, int e) {
        return core::plan().HardwareTable(s, x, y, c, e);
    }
    static float EndForce(int e, int c, int s, int x, int y) {
        return calc::tieDown().HardwareForceTable(e, c, s, x, y);
    }
    static core::ColumnRecord& Record(int level, int16_t k) {
        return core::plan().ColumnTable[level][k];
    }
    static bool Logged(const std::string& text) {
        const auto lines = LogLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    static int16_t OrderAt(int c, int position) {
        return core::generalPrep().TieDownOrder[c][position];
    }
};

TEST_F(TieDown, ChoiceTakesTheWeakestKindThatSuffices) {
    struct Case {
        const char* what;
        float force;
        int16_t expected;
    };
    const Case cases[] = {
        {"compression", 10, code::kNone},
        {"small uplift", -3000, 0},
        {"equal tension suffices", -5000, 0},
        {"equal kinds: the earlier in the order", -5001, OrderAt(0, 1)},
        {"strongest exactly", -20000, 3},
        {"beyond the strongest", -20001, code::kTooStrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(calc::ChooseHardwareKind(c.force, 0), c.expected);
    }
    EXPECT_TRUE(OrderAt(0, 1) == 1 || OrderAt(0, 1) == 2);
    Kinds({});
    EXPECT_EQ(calc::ChooseHardwareKind(-3000, 0), code::kNone);
}

// One column of storey 1 at (2, 2) with an allowable-capacity uplift of 7 kN at its base.
TEST_F(TieDown, EndsOfAColumnWithUpliftOnTheAllowableStressRoute) {
    struct Case {
        const char* what;
        int16_t head, base;
        int16_t through = 0, diagonalWalls = 0;
        int16_t headCode, baseCode;
        int16_t headOverloaded = 0, baseOverloaded = 0;
        const char* logged = nullptr;
    };
    const int16_t tenKn = OrderAt(1, 1);
    const Case cases[] = {
        {"automatic", -1, -1, 0, 0, tenKn, tenKn},
        {"なし with uplift", -2, -2, 0, 0, 9997, 9997, 1, 1},
        {"user kinds: too weak, strong enough", 0, 3, 0, 0, 10000, 3, 1, 0},
        {"a kind naming no entry", 50, -1, 0, 0, code::kNone, tenKn, 0, 0,
         "の柱頭金物の種類が不正です。"},
        {"through column", -1, -1, 1, 0, tenKn, code::kThrough},
        {"two diagonal walls", -1, 0, 0, 2, code::kNone, code::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::plan().ColumnCount[1] = 0;
        core::plan().ColumnNodeMap.Fill(-1);
        const int16_t k = Column(1, 2, 2);
        auto& col = Record(1, k);
        col.HeadHardware = c.head;
        col.BaseHardware = c.base;
        col.Through = c.through;
        col.DiagonalWallCount = c.diagonalWalls;
        Frame(5, 1, 1, 2, 2, 0, -8000);
        calc::takedown().NodeLoadTable(5, 1, 2, 2) = 1000;
        calc::SelectTieDownHardware();
        EXPECT_FLOAT_EQ(EndForce(1, 1, 1, 2, 2), -7000);
        EXPECT_FLOAT_EQ(EndForce(0, 1, 1, 2, 2), -7000);  // the head is sized for the base
        EXPECT_EQ(HardwareCode(1, 2, 2, 1, 0), c.headCode);
        EXPECT_EQ(HardwareCode(1, 2, 2, 1, 1), c.baseCode);
        EXPECT_EQ(calc::IsHardwareOverloaded(1, 2, 2, 1, 0), c.headOverloaded);
        EXPECT_EQ(calc::IsHardwareOverloaded(1, 2, 2, 1, 1), c.baseOverloaded);
        if (c.logged != nullptr) {
            EXPECT_TRUE(Logged(c.logged));
        }
        // The wind and seismic case sees only the compression of the node load.
        EXPECT_EQ(EndForce(1, 0, 1, 2, 2), 0);
        if (c.head == -1) {
            EXPECT_EQ(HardwareCode(1, 2, 2, 0, 0), code::kNone);
        }
    }
    EXPECT_EQ(calc::GetHardwareCode(1, 2, 2, 1, 0), code::kNone);
}

TEST_F(TieDown, NoHardwareWantedWithUpliftReadsAsNoneAndOverloaded) {
    const int16_t k = Column(1, 2, 2);
    Record(1, k).HeadHardware = Record(1, k).BaseHardware = -2;
    Frame(5, 0, 1, 2, 2, 1, -3000);
    calc::SelectTieDownHardware();
    EXPECT_EQ(HardwareCode(1, 2, 2, 1, 1), 9997);
    EXPECT_EQ(calc::GetHardwareCode(1, 2, 2, 1, 1), code::kUserNone);
    EXPECT_EQ(calc::IsHardwareOverloaded(1, 2, 2, 1, 1), 1);
    // The copy into the members leaves ends the user fixed alone.
    calc::CopyResultsToMembers();
    EXPECT_EQ(Record(1, k).BaseHardware, -2);
}

TEST_F(TieDown, ThroughMembersAboveMakeTheHeadAThroughJoint) {
    Column(1, 3, 3);
    Record(2, Column(2, 3, 3)).Through = 1;
    Column(1, 5, 5);
    Record(5, Column(5, 5, 5)).Through = 1;  // a through strut on the roof framing of storey 1
    calc::SelectTieDownHardware();
    for (int c = 0; c <= 1; ++c) {
        EXPECT_EQ(HardwareCode(1, 3, 3, c, 0), code::kThrough);
        EXPECT_EQ(HardwareCode(1, 5, 5, c, 0), code::kThrough);
        EXPECT_EQ(HardwareCode(1, 3, 3, c, 1), 0);  // the record's own kind 0 at the base
    }
}

TEST_F(TieDown, StackedColumnsTakeTheStrongerKind) {
    Kinds({0, 0, 10000, 0, 0, 20000});  // kind 2 10 kN, kind 5 20 kN
    const int16_t lower = Column(1, 4, 4), upper = Column(2, 4, 4);
    core::MarkColumn(core::kMarkSet, 2, 4, 4);
    Record(1, lower).HeadHardware = -1;
    Record(2, upper).BaseHardware = -1;
    HardwareCode(2, 4, 4, 0, 1) = 2;
    HardwareCode(1, 4, 4, 0, 0) = 5;
    calc::UnifyJointHardware();
    EXPECT_EQ(HardwareCode(2, 4, 4, 0, 1), 5);
    EXPECT_EQ(HardwareCode(1, 4, 4, 0, 0), 5);
    // The other way round the lower head takes the upper base's kind, offset included.
    HardwareCode(2, 4, 4, 0, 1) = 10005;
    HardwareCode(1, 4, 4, 0, 0) = 2;
    calc::UnifyJointHardware();
    EXPECT_EQ(HardwareCode(1, 4, 4, 0, 0), 10005);
}

TEST_F(TieDown, TopCornerHeadTakesTheBaseKindOffTheRoute) {
    core::general().Routes.AllowableStressRoute = 0;
    const int16_t k = Column(2, 1, 1);
    Record(2, k).ExternalCorner = 1;
    Record(2, k).HeadHardware = Record(2, k).BaseHardware = -1;
    Beta(1, 2, 1, 1, 0.8f);
    Frame(0, 1, 2, 1, 1, 0, -10000);  // 0.8 x -10000 = -8000 at the base, nothing at the head
    calc::SelectTieDownHardware();
    EXPECT_FLOAT_EQ(EndForce(1, 0, 2, 1, 1), -8000);
    EXPECT_FLOAT_EQ(EndForce(0, 0, 2, 1, 1), -8000);
    EXPECT_EQ(HardwareCode(2, 1, 1, 0, 0), OrderAt(0, 1));
    EXPECT_EQ(HardwareCode(2, 1, 1, 0, 1), OrderAt(0, 1));
    calc::CopyResultsToMembers();
    EXPECT_EQ(Record(2, k).HeadHardware, OrderAt(0, 1));
    EXPECT_EQ(Record(2, k).BaseHardware, OrderAt(0, 1));
}

// Off the route: upper columns at (3, 2), standing on a girder from (2, 2) to (6, 2), and at
// (6, 2), standing on a lower column. Every uplift of the upper storey reaches the heads of the
// two lower columns, the girder's share split by the lever rule.
TEST_F(TieDown, UpliftHandedDownSumsToTheBaseForcesAbove) {
    core::general().Routes.AllowableStressRoute = 0;
    const int16_t left = Column(1, 2, 2), right = Column(1, 6, 2);
    Beam(1, 2, 2, 6, 2);
    Column(2, 3, 2);
    Column(2, 6, 2);
    float v = -1000;
    for (int x : {3, 6}) {
        Beta(0, 2, x, 2, 0.8f);
        Beta(1, 2, x, 2, 0.5f);
        for (int k = 0; k <= 1; ++k)
            for (int d = 0; d <= 1; ++d)
                for (int n = 0; n <= 1; ++n) Frame(k, d, 2, x, 2, n, v -= 137);
    }
    calc::SelectTieDownHardware();
    const auto& up = calc::tieDown().ColumnUpliftForces;
    for (int a = 0; a <= 1; ++a) {
        for (int d = 0; d <= 1; ++d) {
            for (int n = 0; n <= 1; ++n) {
                SCOPED_TRACE(testing::Message()
                             << "case " << a << " direction " << d << " sense " << n);
                const double above = up(a, d, 2, 3, 2, n) + up(a, d, 2, 6, 2, n);
                double below = 0;
                for (int16_t k : {left, right}) {
                    for (const auto& r : ColumnChain(1, k)) {
                        if (r.source != calc::kUpliftSource) continue;
                        const auto& part = d == 0 ? r.unitLoads : r.loads;
                        below += part[static_cast<std::size_t>(a + 2 * n)];
                    }
                }
                EXPECT_NEAR(below, above, 0.01);
                // The nearer lower column takes three quarters of the girder's share.
                EXPECT_NEAR(calc::tieDown().CarriedUpliftForces(a, d, 1, 2, 2, n),
                            0.75 * up(a, d, 2, 3, 2, n), 0.01);
            }
        }
    }
    const auto records = ColumnChain(1, left);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].measureA, 3);
    EXPECT_EQ(records[0].measureB, 2);
    EXPECT_LT(EndForce(0, 0, 1, 2, 2), 0);
    EXPECT_EQ(EndForce(0, 1, 1, 2, 2), 0);  // the head of the capacity case stays 0 off the route
}

TEST_F(TieDown, AHandDownRoundARingOfMarksIsCut) {
    for (int q = 16; q <= 19; ++q)
        Cell(1, q, 4) = core::cell_bit::kCantileverXFreeStart;  // node 4 -> node 5
    for (int q = 20; q <= 23; ++q)
        Cell(1, q, 4) = core::cell_bit::kCantileverXFreeEnd;  // node 5 -> node 5
    calc::UpliftForces v{};
    v[0][0][0] = -500;
    calc::CarryUpliftDown(1, 4, 1, 4, 1, v);
    EXPECT_TRUE(Logged("致命的エラー F481"));
}

}  // namespace
