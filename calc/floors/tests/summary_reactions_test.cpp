// Foundation reactions of an all-timber building and their two output sections.
#include "calc/floors/summary_reactions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/floors/slab_design.h"
#include "calc/floors/tests/floors_fixture.h"
#include "calc/loads/load_takedown.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/plan.h"
#include "core/summary_data.h"
#include "datafile/file_channel.h"
#include "geometry/outlines.h"

namespace {

// Four storey-1 columns at the corners of a 2 x 2 bay square, a strut at one of them and one
// in the middle, a sill between two columns and one reaching out to a node of its own: six
// supports. Walls of storey 1 of every sort, a line load on the foundation level and one above.
class SummaryReactions : public floorstest::FloorsFixture {
  protected:
    // Builds one shared plan for the tests. The base SetUp must run first, because GridCapacity is
    // read from the plan to size the load table, and ColumnLoad writes to that table further down.
    void SetUp() override {
        FloorsFixture::SetUp();
        auto& plan = core::plan();
        const int g = plan.GridCapacity;
        // Dimension takes highest indexes, not counts, hence the minus one. The order is load
        // case, level, X, Y, as ColumnLoad reads it.
        calc::takedown().NodeLoadTable.Dimension(calc::kVerticalLoadCases - 1, 8, g, g);
        calc::DimensionTraceTables();
        plan.UsedGridExtent = {5, 5};
        // -1 marks a level as in use; a test below sets storey 1 to 0 to take it out.
        plan.LevelUsed[0] = plan.LevelUsed[1] = -1;
        const int16_t corners[4][2] = {{1, 1}, {3, 1}, {1, 3}, {3, 3}};
        for (int c = 0; c < 4; ++c) {
            AddColumn(1, corners[c][0], corners[c][1]);
            // Loads are 10000, 20000, 30000 and 40000 in corner order, so the column sum is 100000
            // and a load attributed to the wrong corner shows up.
            ColumnLoad(0, corners[c][0], corners[c][1]) = 10000.0f * static_cast<float>(c + 1);
        }
        // This strut stands under the column at (1, 1), a node that must count once: four corners,
        // (2, 2) and (5, 3) make six supports.
        AddColumn(0, 1, 1);
        AddColumn(0, 2, 2);
        AddBeam(0, 1, 1, 3, 1, core::beam_kind::kSill);
        AddBeam(0, 3, 3, 5, 3, core::beam_kind::kSill);
        AddBeam(0, 1, 3, 3, 3, 1);  // not a sill: its ends add nothing

        auto& g1 = core::general();
        g1.StoreyHeights[1] = 2.8f;
        g1.FoundationWallWeight = 5000;
        g1.SlabWeight = 3000;
        g1.FoundationLiveLoad = 2000;
        g1.FoundationKind = 1;
        calc::slabDesign().FoundationFloorWeight = 7000;
        core::generalPrep().OuterWallDeadLoads[1].Total = 600;
        core::generalPrep().InnerWallDeadLoads[1].Total = 200;
        AddBearingWall(1, 1, 1, 3, 1).SideCode = 1;  // outer, 1.82 m
        AddWall(1, 1, 3, 3, 3);                      // inner, 1.82 m
        AddWall(1, 1, 1, 1, 3).PartitionFlag = 1;    // inner partition, 1.82 m
        AddWall(1, 1, 1, 3, 3).SideCode = 1;         // oblique: left out
        AddLineLoad(0, 1, 1, 3, 1, 1000);
        // Must stay out of the foundation sum: only the level 0 load counts, 1000 N/m over 1.82 m
        // = 1820 N. This one would add 18198 N.
        AddLineLoad(1, 1, 1, 3, 1, 9999);
        calc::driver().WallLoadHeightMode = 3;
    }
    // Always addresses storey 1. Load case 0 feeds the foundation reactions, case 1 the column
    // listing of the second section.
    static float& ColumnLoad(int loadCase, int16_t x, int16_t y) {
        return calc::takedown().NodeLoadTable(loadCase, 1, x, y);
    }
    // Appends a line load to the plan, growing the table first when the next free index lies past
    // its upper bound.
    static void AddLineLoad(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                            float load) {
        auto& plan = core::plan();
        // Redimension takes an upper bound too, so passing the count makes index LineLoadCount
        // valid for the write below.
        if (plan.LineLoadTable.UpperBound() < plan.LineLoadCount)
            plan.LineLoadTable.Redimension(plan.LineLoadCount);
        auto& l = plan.LineLoadTable[plan.LineLoadCount++];
        // Starts from a blank record, so a field not set here cannot keep a value from an earlier
        // entry.
        l = core::LineLoadRecord{};
        l.Level = level, l.X1 = x1, l.Y1 = y1, l.X2 = x2, l.Y2 = y2, l.Load = load;
    }
    // The sections as written, line by line.
    static std::vector<std::string> WrittenLines() {
        // Mode 1 writes the sections to the channel and also recomputes the reactions, which is
        // why tests read foundationReactions() after this call. Mode 0 is used where only the
        // results matter.
        const std::string text = datafile::WrittenText(
            [&](datafile::FileChannel& ch) { calc::WriteSummaryWallData(1, &ch); });
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < text.size()) {
            // Lines end in CRLF, so the last step lands exactly on text.size() and no empty line
            // is appended.
            const size_t end = text.find("\r\n", pos);
            lines.push_back(text.substr(pos, end - pos));
            pos = end + 2;
        }
        return lines;
    }
    // Storey-1 wall weight: outer 600 N/m2, inner 200 N/m2, 1.82 m walls, 2.8 m storey.
    static constexpr double kHalfArea = 1.82 * 2.8 / 2;
};

// Checks the sum of foundation weights and its even split over the six supports. With strip and
// half-height walls: 5000 + 7000 + 3057.6 + 1820 = 16877.6 N, or 2812.93 N per support.
TEST_F(SummaryReactions, WeightSumAndSharesFollowTheWallModeAndTheFoundationKind) {
    struct Case {
        const char* name;
        int16_t wallMode, foundationKind;
        double wallLoad;  // Wk
        double matExtra;  // Ws + WL on a mat
    };
    // kHalfArea is 2.548 m2. In mode 3 the outer and inner walls count half their height and the
    // partition its full height: 600 * 2.548 + 200 * 7.644 = 3057.6 N. In mode 1 only the
    // partition remains: 200 * 5.096 = 1019.2 N.
    const std::vector<Case> cases{
        {"strip, half-height walls", 3, 1, 600 * kHalfArea + 200 * (kHalfArea + 2 * kHalfArea), 0},
        {"strip, only partitions", 1, 1, 200 * 2 * kHalfArea, 0},
        {"mat foundation", 3, 2, 600 * kHalfArea + 200 * 3 * kHalfArea, 5000},
    };
    for (const Case& c : cases) {
        calc::driver().WallLoadHeightMode = c.wallMode;
        core::general().FoundationKind = c.foundationKind;
        calc::WriteSummaryWallData(0);
        const auto& r = core::foundationReactions();
        // Foundation wall weight, foundation floor weight, storey walls and line load; slab weight
        // and live load (3000 + 2000) join only on a mat.
        const double sum = 5000 + 7000 + c.wallLoad + 1820 + c.matExtra;
        EXPECT_EQ(r.FoundationSupportCount, 6) << c.name;
        EXPECT_NEAR(r.FoundationWallLoad, c.wallLoad, 0.01) << c.name;
        EXPECT_NEAR(r.FoundationLineLoad, 1820, 0.01) << c.name;
        EXPECT_NEAR(r.FoundationWeightSum, sum, 0.01) << c.name;
        EXPECT_NEAR(r.FoundationSupportShare, sum / 6, 0.01) << c.name;
        EXPECT_NEAR(r.FoundationSlabShare, 5000.0 / 6, 0.01)
            << c.name;  // Ws + WL whatever the kind
        EXPECT_FLOAT_EQ(r.FoundationColumnLoadSum, 100000) << c.name;
        EXPECT_NEAR(r.FoundationReactionSum, sum + 100000, 0.1) << c.name;
        // A column node carries its column plus the share, any other support the share alone.
        EXPECT_NEAR(r.FoundationReactions(1, 1), 10000 + sum / 6, 0.01) << c.name;
        EXPECT_NEAR(r.FoundationReactions(2, 2), sum / 6, 0.01) << c.name;
        EXPECT_NEAR(r.FoundationReactions(5, 3), sum / 6, 0.01) << c.name;
        // (2, 1) lies under the middle of the sill from (1, 1) to (3, 1). Only the ends of a sill
        // are supports, so nothing may arrive here.
        EXPECT_EQ(r.FoundationReactions(2, 1), 0) << c.name;
    }
}

// Pins the layout of both sections: a heading, a count, then one line per support or per column
// entry.
TEST_F(SummaryReactions, SectionsListSupportsInGridOrderAndColumnsWithTheirWallForces) {
    auto& t = calc::traceTables();
    // Differs from the 10000 of load case 0, so the second section shows which case it reads: its
    // values start from 11.0, not 10.0.
    ColumnLoad(1, 1, 1) = 11000;
    t.NodeWallForces(0, 1, 1, 1, 1, 0) = 500;   // wind, Y line 1 at X 1, sense 0
    t.NodeWallForces(0, 1, 1, 1, 1, 1) = -500;  // sense 1
    t.NodeWallForces(0, 0, 1, 1, 1, 0) = 1000;  // wind, X line 1 at Y 1
    t.NodeWallForces(1, 0, 1, 1, 1, 1) = 2000;  // earthquake, X line 1, sense 1
    const std::vector<std::string> lines = WrittenLines();
    const auto& r = core::foundationReactions();
    const float share = r.FoundationSupportShare;
    // Heading and count, six supports, heading and count, four columns. It is an ASSERT because
    // the indexes below need all 14 lines.
    ASSERT_EQ(lines.size(), 2u + 6u + 2u + 4u);
    EXPECT_EQ(lines[0], ":GAIYOU03050");
    EXPECT_EQ(lines[1], " 6 ");
    // X ascending, then Y within each X, whatever the order in which SetUp added the members.
    const std::vector<std::pair<int, int>> order{{1, 1}, {1, 3}, {2, 2}, {3, 1}, {3, 3}, {5, 3}};
    for (size_t k = 0; k < order.size(); ++k) {
        const auto [i, j] = order[k];
        const std::string value =
            geometry::FormatSingleSpaced(static_cast<float>(r.FoundationReactions(i, j) / 1000));
        EXPECT_EQ(lines[2 + k], " " + std::to_string(i) + "  " + std::to_string(j) + " " + value)
            << k;
    }
    // Checks the (1, 3) line against the column load itself rather than the reaction table: (30000
    // + 2812.93) / 1000.
    EXPECT_EQ(lines[3], " 1  3 " + geometry::FormatSingleSpaced(static_cast<float>(
                                       (30000 + static_cast<double>(share)) / 1000)));
    EXPECT_EQ(lines[8], ":GAIYOU03051");
    EXPECT_EQ(lines[9], " 4 ");
    // Wind: Y line (senses 0, 1), X line (0, 1); then earthquake the same.
    EXPECT_EQ(lines[10], " 1  1  11.5  10.5  12.0  11.0  11.0  11.0  11.0  13.0 ");
    // Column (3, 1) has 20000 in load case 0 but nothing in case 1 and no wall forces, so its
    // eight values are zero.
    EXPECT_EQ(lines[11], " 3  1  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0 ");
}

// Fills the results with a normal plan, removes the supports and recomputes: each figure checked
// must return to zero instead of keeping its earlier value.
TEST_F(SummaryReactions, ABuildingWithoutSupportsKeepsNothingOfAnEarlierCall) {
    calc::WriteSummaryWallData(0);
    ASSERT_GT(core::foundationReactions().FoundationWeightSum, 0);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"concrete ground storey", [] { core::plan().StructureKind = 2; }},
        {"storey 1 not in use", [] { core::plan().LevelUsed[1] = 0; }},
        {"every column deleted, no strut or sill",
         [] {
             auto& plan = core::plan();
             // Only the Deleted flag changes. ColumnCount[1] stays 4, which is why the second
             // section still lists four entries.
             for (int i = 0; i < plan.ColumnCount[1]; ++i) plan.ColumnTable[1][i].Deleted = -1;
             plan.ColumnCount[0] = 0;
             plan.BeamCount[0] = 0;
         }},
    };
    for (const Case& c : cases) {
        // Each case alters the shared plan, so it is rebuilt and evaluated afresh before the next
        // change.
        SetUp();
        calc::WriteSummaryWallData(0);
        c.change();
        const std::vector<std::string> lines = WrittenLines();
        const auto& r = core::foundationReactions();
        EXPECT_EQ(r.FoundationSupportCount, 0) << c.name;
        EXPECT_EQ(r.FoundationSupportShare, 0) << c.name;
        EXPECT_EQ(r.FoundationSlabShare, 0) << c.name;
        EXPECT_EQ(r.FoundationColumnLoadSum, 0) << c.name;
        EXPECT_EQ(r.FoundationReactionSum, 0) << c.name;
        EXPECT_EQ(r.FoundationReactions(1, 1), 0) << c.name;
        ASSERT_GE(lines.size(), 4u) << c.name;
        EXPECT_EQ(lines[0], ":GAIYOU03050") << c.name;
        EXPECT_EQ(lines[1], " 0 ") << c.name;
        EXPECT_EQ(lines[2], ":GAIYOU03051") << c.name;
        // rfind from position 0 can match only at the start, so this tests for a prefix. The
        // expectations depend on the case name: renaming the last case moves it to the wrong
        // branch.
        if (std::string(c.name).rfind("every", 0) != 0) {
            EXPECT_EQ(lines.size(), 4u) << c.name;
            EXPECT_EQ(lines[3], " 0 ") << c.name;
            EXPECT_EQ(r.FoundationWeightSum, 0) << c.name;
        } else {
            // The deleted entries are still listed with their loads.
            EXPECT_EQ(lines[3], " 4 ") << c.name;
        }
    }
}

}  // namespace
