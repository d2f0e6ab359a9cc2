// The base slab: foundation weights, panels and their nodes, the reinforcement of a panel and
// report section 3.6.7.
#include "calc/floors/slab_design.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/loads_state.h"
#include "calc/floors/tests/floors_fixture.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/summary_data.h"
#include "datafile/output_file.h"
#include "geometry/polygon.h"

namespace {

using calc::slabDesign;

// The slab design reads its input from shared state and leaves its results in slabDesign(), so the
// helpers here fill that state and the tests read it back. There are two ways in: sills plus
// reactions for DesignSlabPanels, which finds, measures and designs the panels, or ready measures
// for DesignSlabReinforcement alone.
class SlabDesign : public floorstest::FloorsFixture {
  protected:
    // These inputs fix the numbers expected throughout: dx = 15 - 7 = 8 cm and jx = 7/8 × 8 = 7
    // cm. With D13 bars dy = 8 - 1.4 = 6.6 cm, so jy = 5.775 cm. Grade 1 picks the middle
    // long-term stress, 195 N/mm2. Changing any of them changes the expected moments' steel areas
    // and the report text.
    void SetUp() override {
        FloorsFixture::SetUp();
        auto& g = core::general();
        g.SlabThickness = 15;
        g.SlabCoverDepth = 7;
        g.SlabRebarChoice = 1;
        g.SlabRebarGrade = 1;
        g.RebarTensionLong = {155, 195, 215};
        auto& r = core::foundationReactions();
        // The reaction table must have its size before SetReaction writes to it, since the tests
        // skip the step that computes the reactions.
        r.FoundationReactions.Dimension(core::plan().GridCapacity, core::plan().GridCapacity);
    }
    // Four separate sills on level 0 close a rectangle. Two boxes with a common side, as in the
    // panel tests, put the same sill in the table twice, and the panels must still come out as one
    // per box.
    static void AddSillBox(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        AddBeam(0, x0, y0, x1, y0, core::beam_kind::kSill);
        AddBeam(0, x1, y0, x1, y1, core::beam_kind::kSill);
        AddBeam(0, x0, y1, x1, y1, core::beam_kind::kSill);
        AddBeam(0, x0, y0, x0, y1, core::beam_kind::kSill);
    }
    // The reaction is in newtons; the report prints it in kN after taking off the slab share.
    static void SetReaction(int16_t x, int16_t y, double n) {
        core::foundationReactions().FoundationReactions(x, y) = n;
    }
    // The column flag is a bit in the level-0 cell map, which is addressed in quarter grid steps,
    // hence the conversion. It is OR-ed in so that other bits of the cell survive.
    // DesignSlabPanels leaves out the reaction of a node marked this way.
    static void MarkColumn(int16_t x, int16_t y) {
        core::plan().GridCellMap(0, calc::GridToQuarter(x), calc::GridToQuarter(y)) |= 0x4000;
    }
    static void SetExtent(int16_t x, int16_t y) {
        calc::driver().UsedGridExtentX[0] = x;
        calc::driver().UsedGridExtentY[0] = y;
    }
    // One panel with the given measures, designed.
    static calc::SlabPanel& DesignOnePanel(double wd, float s, float lx, float ly) {
        // Panels gets one entry more than the panel count, as DesignSlabPanels itself leaves it.
        // The square outline only gives the report vertices to print; the measures come from the
        // arguments and need not match it. WD is in newtons, the lengths in metres. The returned
        // reference points into Panels, so the next call, which assigns the vector again, ends its
        // validity: check one result before designing the next.
        auto& st = slabDesign();
        st.SlabPanelCount = 1;
        st.Panels.assign(2, calc::SlabPanel{});
        st.OutlineVertices = {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}};
        calc::ResetSlabNodes();
        st.Panels[0].WD = wd;
        st.Panels[0].S = s;
        st.Panels[0].Lx = lx;
        st.Panels[0].Ly = ly;
        calc::DesignSlabReinforcement();
        return st.Panels[0];
    }
    // Follows a panel's nodes by index through the common pool until -1 and copies them, so the
    // result stays usable if the pool grows or is reset afterwards.
    static std::vector<calc::SlabNode> Chain(int panel) {
        std::vector<calc::SlabNode> nodes;
        const auto& st = slabDesign();
        for (int32_t n = st.Panels[static_cast<size_t>(panel)].FirstNode; n != -1;
             n = st.SlabNodePool[static_cast<size_t>(n)].Next)
            nodes.push_back(st.SlabNodePool[static_cast<size_t>(n)]);
        return nodes;
    }
};

TEST_F(SlabDesign, MaterialDefaultsComeWithTheChoiceLists) {
    // Nothing is set here: the values must be present from the start. Index 1 is the grade chosen
    // in SetUp, and its 195 is the same stress that SetUp puts into the general items. The areas
    // are in mm2 and are the 71, 127 and 199 that the bar kinds below rely on.
    const auto& c = core::choiceLists();
    EXPECT_EQ(c.RebarAreas, (std::array<float, 4>{71, 127, 199, 287}));
    EXPECT_EQ(c.SlabRebarNames[1], "SD295");
    EXPECT_EQ(c.SlabRebarTensionLong, (std::array<float, 3>{155, 195, 215}));
    EXPECT_EQ(c.SlabConcreteNames[4], "Fc = 30");
    EXPECT_EQ(c.SlabConcreteShearShort[3], 1.155f);
}

TEST_F(SlabDesign, SpacingByBarPitch) {
    // The pitch is in cm and the spacing in mm. The spacing is rounded down to the next step,
    // never up, because a wider spacing would give less steel than needed: 14.99 cm gives 100, not
    // 150. Below 10 cm the result is 0, which means the panel fails. Above 30 cm it stays at 300,
    // also for the 1e30 that stands for a panel needing no steel.
    const struct {
        float pitch, spacing;
    } cases[] = {{9.99f, 0},   {10.0f, 100},  {14.99f, 100}, {15.0f, 150}, {20.0f, 200},
                 {25.0f, 250}, {29.99f, 250}, {30.0f, 300},  {1e30f, 300}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(calc::SlabBarSpacing(c.pitch), c.spacing) << c.pitch;
}

TEST_F(SlabDesign, BarKindSetsAreaAndAllowance) {
    const struct {
        int16_t kind;
        float a1, allowance;
        // Kind 2 alternates two bar sizes, so its area is the mean (71 + 127) / 2 = 99, while its
        // allowance is that of the thicker bar, 1.4.
        const char* text;
    } cases[] = {{0, 71, 1.1f, "D10"},
                 {1, 127, 1.4f, "D13"},
                 {2, 99, 1.4f, "D10・D13"},
                 {3, 199, 1.8f, "D16"}};
    for (const auto& c : cases) {
        core::general().SlabRebarChoice = c.kind;
        DesignOnePanel(30000, 6, 2, 3);
        const auto& st = slabDesign();
        EXPECT_EQ(st.A1, c.a1) << c.kind;
        EXPECT_EQ(st.Allowance, c.allowance) << c.kind;
        // The y bars lie on the x bars, so their effective depth is dx = 8 less the allowance, for
        // example 8 - 1.8 = 6.2 cm for D16.
        EXPECT_EQ(st.Dy, 8.0f - c.allowance) << c.kind;
        EXPECT_EQ(calc::SlabRebarText(), c.text);
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SlabDesign, UnknownBarKindFailsEveryPanelInsteadOfKeepingTheLastArea) {
    // A valid D16 design comes first so that 199 is left in the state. If an unknown kind kept it,
    // the light panel below would pass with a wide spacing.
    core::general().SlabRebarChoice = 3;
    DesignOnePanel(30000, 6, 2, 3);
    ASSERT_EQ(slabDesign().A1, 199);
    core::general().SlabRebarChoice = 7;
    const calc::SlabPanel& light = DesignOnePanel(10, 6, 2, 3);
    EXPECT_EQ(slabDesign().A1, 0);
    EXPECT_EQ(slabDesign().Allowance, 1.4f);
    EXPECT_EQ(light.Spacing, 0);
    // No load and no steel area at once: the usual answer for a panel without load is a pitch of
    // 1e30 and a spacing of 300, but with an unknown bar the panel must still fail.
    const calc::SlabPanel& empty = DesignOnePanel(0, 0, 0, 0);
    EXPECT_EQ(empty.BarPitch, 0);
    EXPECT_EQ(empty.Spacing, 0);
    // The internal error goes to the message log of the run, never into a box.
    EXPECT_TRUE(BoxTexts().empty());
    // One message per design call, and the two panels above with kind 7 were two calls.
    EXPECT_EQ(CountLines(MessageLines(), "致命的エラー F721"), 2);
}

TEST_F(SlabDesign, PanelDesignFollowsTheMomentCoefficients) {
    // ω1 = 36 kN / 6 m2 = 6; ωx = 3^4 × 6 / (2^4 + 3^4) = 486 / 97.
    const calc::SlabPanel& p = DesignOnePanel(36000, 6, 2, 3);
    EXPECT_EQ(p.Omega1, 6.0f);
    EXPECT_EQ(p.OmegaX, 486.0f / 97.0f);
    // Lx² × ωx = 4 × 5.010 = 20.04 is the common factor of the x moments; the y moments use Lx² ×
    // ω1 = 4 × 6 = 24, also with the short side.
    const float spanX = 4.0f * p.OmegaX;
    // The rows are Mx1, Mx2, My1 and My2, the columns the number of pinned edges from 0 to 4. A 0
    // marks a moment that does not exist: three pinned edges are not a case at all, and four
    // pinned edges have no edge moments. Such entries must give a moment and a steel area of 0
    // instead of a division by zero.
    const float divisors[4][5] = {
        {12, 9, 8, 0, 0}, {18, 18, 18, 0, 8}, {24, 14, 12, 0, 0}, {36, 36, 36, 0, 27}};
    float atMax = 0;
    for (int m = 0; m < 4; ++m) {
        for (int k = 0; k < 5; ++k) {
            const float load = m < 2 ? spanX : 24.0f;
            const float expected = divisors[m][k] == 0 ? 0 : load / divisors[m][k];
            EXPECT_FLOAT_EQ(p.Moments[m][k], expected) << m << " " << k;
            EXPECT_EQ(calc::SlabMomentDivisor(m, k), divisors[m][k]);
            const float j = m < 2 ? 7.0f : 6.6f * 7 / 8;
            // With the moment in kN·m, j in cm and the stress in N/mm2, the factor 1000 brings the
            // area to cm2 per metre. For Mx1 with two pinned edges: 20.04 / 8 = 2.505 kN·m, and
            // 2505 / (7 × 195) = 1.84 cm2/m.
            const float at = expected == 0 ? 0 : expected * 1000 / (j * 195);
            EXPECT_FLOAT_EQ(p.SteelAreas[m][k], at) << m << " " << k;
            atMax = std::max(atMax, at);
        }
    }
    // The largest is Mx1 of two pinned edges: 4 × 486/97 / 8 over 7 × 195.
    EXPECT_FLOAT_EQ(p.AtMax, atMax);
    // My1 with two pinned edges comes close, 24 / 12 = 2 kN·m giving 1.78 cm2/m on the smaller jy,
    // but stays below.
    EXPECT_FLOAT_EQ(p.AtMax, p.SteelAreas[0][2]);
    // The bar area is in mm2 and atMax in cm2 per metre, so the quotient is already in cm: 127 /
    // 1.84 is about 69 cm, which the spacing caps at 300 mm.
    EXPECT_FLOAT_EQ(p.BarPitch, 127 / atMax);
    EXPECT_EQ(p.Spacing, calc::SlabBarSpacing(p.BarPitch));
}

TEST_F(SlabDesign, SquarePanelSharesTheLoadEvenly) {
    const calc::SlabPanel& p = DesignOnePanel(27300, 2.73f * 2.73f, 2.73f, 2.73f);
    // With Lx = Ly the fourth powers cancel to 1 / 2, so each direction carries half of ω1.
    EXPECT_FLOAT_EQ(p.OmegaX, p.Omega1 / 2);
}

TEST_F(SlabDesign, ClockwiseOutlineMeasuresItsArea) {
    // Three by two grid spaces of 0.91 m, so Lx must be the short side, 1.82 m, although it runs
    // along Y here. Both directions of travel must give the same positive area.
    const std::vector<geometry::Point> ccw = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
    const std::vector<geometry::Point> cw(ccw.rbegin(), ccw.rend());
    for (const auto* ring : {&ccw, &cw}) {
        calc::SlabPanel p;
        calc::MeasureSlabPanel(p, geometry::MakeRing(*ring));
        EXPECT_NEAR(p.S, 2.73 * 1.82, 1e-5);
        EXPECT_NEAR(p.Lx, 1.82, 1e-6);
        EXPECT_NEAR(p.Ly, 2.73, 1e-6);
    }
}

TEST_F(SlabDesign, PanelsTakeTheReactionsOfTheirNodesLessTheShare) {
    // Two panels side by side, the right one first in the sill table; a column on a shared
    // corner; a node on the shared sill.
    AddSillBox(3, 1, 5, 3);
    AddSillBox(1, 1, 3, 3);
    SetExtent(6, 4);
    // The share is taken off each node's reaction: 11000 becomes 10000, and it counts in full in
    // both panels because the node lies on their common sill. Left: 4000 + 10000 = 14000. Right:
    // 10000 + 6000 = 16000.
    core::foundationReactions().FoundationSlabShare = 1000;
    SetReaction(3, 1, 9000);  // column: left out
    MarkColumn(3, 1);
    SetReaction(3, 2, 11000);  // on the shared sill: both panels
    SetReaction(2, 2, 5000);   // inside the left panel
    SetReaction(4, 3, 7000);   // on the right panel's outline
    SetReaction(6, 2, 8000);   // outside both
    // Lies on the left panel's outline, so only its sign keeps it out. The nodes whose reaction
    // was left at 0 are not listed either; otherwise each would bring in -1000.
    SetReaction(2, 3, -4000);  // no reaction
    calc::DesignSlabPanels();
    const auto& st = slabDesign();
    ASSERT_EQ(st.SlabPanelCount, 2);
    EXPECT_EQ(st.Panels.size(), 3u);
    // Ordered by lowest Y, then lowest X.
    EXPECT_EQ(st.Outlines[0].box.xMin, 1);
    EXPECT_EQ(st.Outlines[1].box.xMin, 3);
    // The report's vertices: the last one first, then the others from the first.
    ASSERT_EQ(st.Outlines[0].points.size(), 4u);
    const std::vector<geometry::Point>& ring = st.Outlines[0].points;
    EXPECT_EQ(st.OutlineVertices[0],
              (std::vector<geometry::Point>{ring[3], ring[0], ring[1], ring[2]}));

    const auto left = Chain(0), right = Chain(1);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].X, 2);
    EXPECT_EQ(left[0].Load, 4000);
    EXPECT_EQ(left[1].X, 3);
    EXPECT_EQ(left[1].Load, 10000);
    EXPECT_EQ(st.Panels[0].WD, 14000);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0].X, 3);
    EXPECT_EQ(right[1].X, 4);
    EXPECT_EQ(st.Panels[1].WD, 16000);
    EXPECT_NEAR(st.Panels[0].S, 1.82 * 1.82, 1e-5);
    EXPECT_NEAR(st.Panels[0].Lx, 1.82, 1e-6);
    // Counts list entries, not grid nodes: the node on the shared sill has one entry in each
    // chain, because an entry's Next can belong to one chain only.
    EXPECT_EQ(st.SlabNodeCount, 4);
    EXPECT_GE(st.SlabNodeCapacity, 4);
}

TEST_F(SlabDesign, CrossOfSillsRoundAMiddleRoomHasAPanelPerRoom) {
    // Five 2 x 2 rooms in a plus, the middle room's corners on the outline: the sills of the
    // outline, then those of the middle room.
    const int16_t outline[][2] = {{3, 1}, {5, 1}, {5, 3}, {7, 3}, {7, 5}, {5, 5},
                                  {5, 7}, {3, 7}, {3, 5}, {1, 5}, {1, 3}, {3, 3}};
    // The modulo joins the last corner back to the first, closing the outline.
    for (size_t k = 0; k < std::size(outline); ++k) {
        const auto& a = outline[k];
        const auto& b = outline[(k + 1) % std::size(outline)];
        AddBeam(0, a[0], a[1], b[0], b[1], core::beam_kind::kSill);
    }
    // Each of these four sills parts the middle room from one arm. Without them the plus would be
    // a single outline with no inner division.
    AddSillBox(3, 3, 5, 5);
    SetExtent(8, 8);
    // A node in the middle of each room, each its own reaction.
    struct Room {
        int16_t x0, y0;
        double reaction;
    } const rooms[] = {
        // Ordered by lowest Y, then lowest X.
        {3, 1, 1000}, {1, 3, 2000}, {3, 3, 3000}, {5, 3, 4000}, {3, 5, 5000},
    };
    // A centre node lies on no sill, so it belongs to one room only. No slab share is set, so WD
    // must equal the whole reaction, and five different values show any mix-up between rooms.
    for (const Room& r : rooms)
        SetReaction(static_cast<int16_t>(r.x0 + 1), static_cast<int16_t>(r.y0 + 1), r.reaction);
    calc::DesignSlabPanels();
    const auto& st = slabDesign();
    ASSERT_EQ(st.SlabPanelCount, static_cast<int>(std::size(rooms)));
    for (size_t k = 0; k < std::size(rooms); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(st.Outlines[k].box.xMin, rooms[k].x0);
        EXPECT_EQ(st.Outlines[k].box.yMin, rooms[k].y0);
        EXPECT_EQ(st.Panels[k].WD, rooms[k].reaction);
        EXPECT_NEAR(st.Panels[k].S, 1.82 * 1.82, 1e-5);
        EXPECT_NEAR(st.Panels[k].Lx, 1.82, 1e-6);
    }
}

TEST_F(SlabDesign, PanelWithoutNodesKeepsItsMeasuresAtZero) {
    AddSillBox(1, 1, 3, 3);
    SetExtent(3, 3);
    calc::DesignSlabPanels();
    const auto& st = slabDesign();
    ASSERT_EQ(st.SlabPanelCount, 1);
    const calc::SlabPanel& p = st.Panels[0];
    // The outline exists and is two grid spaces wide, yet its measures stay 0 as no node carries a
    // reaction. The design therefore has to cope with S, Lx and Ly of 0 without dividing by them,
    // and it passes the panel: atMax 0 gives the pitch 1e30 and the widest spacing.
    EXPECT_EQ(p.S, 0);
    EXPECT_EQ(p.Lx, 0);
    EXPECT_EQ(p.WD, 0);
    EXPECT_EQ(p.FirstNode, -1);
    EXPECT_EQ(p.AtMax, 0);
    EXPECT_EQ(p.BarPitch, 1e30f);
    EXPECT_EQ(p.Spacing, 300);
}

TEST_F(SlabDesign, NodePoolDoublesAndKeepsItsChains) {
    auto& st = slabDesign();
    st.Panels.assign(3, calc::SlabPanel{});
    calc::ResetSlabNodes();
    // The pool keeps one slot more than its capacity. Five nodes then take the capacity through 1,
    // 2, 4 and 8.
    EXPECT_EQ(st.SlabNodeCapacity, 1);
    EXPECT_EQ(st.SlabNodePool.size(), 2u);
    // The nodes go to panels 0 and 1 in turn, so the two chains are interleaved in the pool and
    // each growth happens with both of them open. Panel 0 gets i = 0, 2 and 4, also the first one
    // with its load of 0: AddSlabNode itself does not filter.
    for (int16_t i = 0; i < 5; ++i)
        calc::AddSlabNode(static_cast<int16_t>(i % 2), i, 1, 100.0f * i);
    EXPECT_EQ(st.SlabNodeCapacity, 8);
    EXPECT_EQ(st.SlabNodeCount, 5);
    const auto even = Chain(0);
    ASSERT_EQ(even.size(), 3u);
    EXPECT_EQ(even[2].X, 4);
    EXPECT_EQ(even[2].Load, 400);
    EXPECT_EQ(Chain(1).size(), 2u);
    EXPECT_TRUE(Chain(2).empty());
}

TEST_F(SlabDesign, WeightsOfATimberBuildingGoToTheOutputFile) {
    auto& l = calc::loads();
    l.StoreyWeightSums[calc::WeightIndex(0, 1, 1)] = 150000;
    core::general().FirstFloorWeight = 20000;
    // No floor is marked as used on level 0, so the typed first-floor weight is taken as it is and
    // the storey sum is not reduced by it.
    calc::ComputeSlabWeight(0);
    EXPECT_EQ(slabDesign().FoundationBuildingWeight, 150000);
    EXPECT_EQ(slabDesign().FoundationFloorWeight, 20000);

    // A first floor on the foundation level is taken from its floor items.
    calc::driver().LevelPanelsUsed[0] = -1;
    l.LoadItemList.Dimension(4);
    const struct {
        int16_t storey, kind;
        double weight;
    } items[] = {{0, 2, 12000}, {0, 31, 3000.5}, {0, 1, 5000}, {1, 2, 7000}, {0, 32, 9000}};
    // Only kinds 2 and 31 on storey 0 count: 12000 + 3000.5 = 15000.5. The other items differ in
    // kind or storey. SeismicWeight is set to 1 so that summing the wrong weight field would show.
    for (const auto& it : items) {
        calc::LoadItemRecord& r = l.LoadItemList[l.LoadItemCount++];
        r.Storey = it.storey;
        r.Kind = it.kind;
        r.FrameWeight = it.weight;
        r.SeismicWeight = 1;
    }
    calc::ComputeSlabWeight(0);
    EXPECT_EQ(slabDesign().FoundationFloorWeight, 15000.5f);
    // The storey sum now includes the floor, so it is taken off again: 150000 - 15000.5 =
    // 134999.5. The halves are exact in a float, which allows the comparison without a tolerance.
    EXPECT_EQ(slabDesign().FoundationBuildingWeight, 134999.5f);
    EXPECT_EQ(datafile::outputResults().WeightAboveFirstFloor, 134999.5f);
    EXPECT_EQ(datafile::outputResults().FirstFloorWeight, 15000.5f);

    // The same floor given as polygon panels instead of grid cells.
    calc::driver().LevelPanelsUsed[0] = 0;
    calc::driver().LevelPolygonPanelsUsed[0] = -1;
    calc::ComputeSlabWeight(0);
    EXPECT_EQ(slabDesign().FoundationFloorWeight, 15000.5f);
    EXPECT_EQ(slabDesign().FoundationBuildingWeight, 134999.5f);
    EXPECT_EQ(datafile::outputResults().FirstFloorWeight, 15000.5f);

    // Both weights must go back to 0 here instead of keeping the values of the call before.
    SetStoreys(2, 2);
    calc::ComputeSlabWeight(0);
    EXPECT_EQ(slabDesign().FoundationBuildingWeight, 0);
    EXPECT_EQ(slabDesign().FoundationFloorWeight, 0);
}

// ---- report section 3.6.7

class SlabReport : public SlabDesign {
  protected:
    // A panel 2 × 3 grid spaces, reactions on three nodes, a column on a corner.
    void DesignSample() {
        AddSillBox(1, 1, 4, 3);
        SetExtent(4, 3);
        core::foundationReactions().FoundationSlabShare = 1000;
        MarkColumn(1, 1);
        SetReaction(1, 1, 50000);
        SetReaction(2, 1, 20000);
        SetReaction(2, 2, 10000);
        SetReaction(3, 3, 25000);
        // This call also designs the reinforcement, so the sample is ready to print. WD = 19 + 9 +
        // 24 = 52 kN after the share of 1 kN per node; the 50 kN on the column corner is left out.
        calc::DesignSlabPanels();
    }
};

TEST_F(SlabReport, SectionLinesOfOnePanel) {
    DesignSample();
    StartFileRun();
    calc::PrintSlabDesign();
    const std::vector<std::string> lines = EndFileRunTrimmed();
    // The figures follow from the sample: S = 1.82 × 2.73 = 4.969 m2, ω1 = 52 / 4.969 = 10.466 and
    // ωx = ω1 × 81 / 97 = 8.739. The largest area, 2.65 cm2/m, gives 127 / 2.65 = 47.9 cm, hence a
    // spacing of 300. The vertex column starts with the outline's last point, X1 Y3.
    const std::vector<std::string> expected = {
        "3.6.7. スラブの設計",
        "    鉄筋        : SD295   , Lft = 195.00 (N/mm~A2~B)",
        "",
        "    配筋        : D13",
        "    底盤厚    t = 15.0 (cm)",
        "             dt = 7.0 (cm)",
        "             dx = t - dt = 8.00 (cm)",
        "             dy = t - dt - 1.4 = 6.60 (cm)",
        "             jx = 7/8×dx = 7.00 (cm)",
        "             jy = 7/8×dy = 5.78 (cm)",
        "",
        "┌──┬──────┬───────────┬────┬────┬────┬───────┐",
        "│番号│    符号    │ スラブ検討用荷重 WD  │ 短辺 Lx│ 長辺 Ly│ 面積 Ｓ│ω1= ΣWD / S │",
        "│    │            │                 (kN) │   (m)  │   (m)  │  (m~A2~B)  │   (kN/m~A2~B)   "
        " │",
        "├──┼──────┼───────────┼────┼────┼────┼───────┤",
        "│   1│X1    Y3    │X2    Y1        19.000│   1.820│   2.730│   4.969│        10.466│",
        "│    │X1    Y1    │X2    Y2         9.000│        │        │        │              │",
        "│    │X4    Y1    │X3    Y3        24.000│        │        │        │              │",
        "│    │X4    Y3    │      計        52.000│        │        │        │              │",
        "└──┴──────┴───────────┴────┴────┴────┴───────┘",
        "",
        "  スラブ1",
        "    ωx = (Ly~A4~B×ω1)/(Lx~A4~B + Ly~A4~B) = 8.739 (kN/m~A2~B)",
        "    ４辺固定",
        "      Mx1 = 1 × ωx × Lx~A2~B / 12 =     2.41 (kN･m)    at =     1.77 (cm~A2~B/m)",
        "      Mx2 = 1 × ωx × Lx~A2~B / 18 =     1.61 (kN･m)    at =     1.18 (cm~A2~B/m)",
        "      My1 = 1 × ω1 × Lx~A2~B / 24 =     1.44 (kN･m)    at =     1.28 (cm~A2~B/m)",
        "      My2 = 1 × ω1 × Lx~A2~B / 36 =     0.96 (kN･m)    at =     0.86 (cm~A2~B/m)",
        "    １辺ピン端",
        "      Mx1 = 1 × ωx × Lx~A2~B /  9 =     3.22 (kN･m)    at =     2.36 (cm~A2~B/m)",
        "      Mx2 = 1 × ωx × Lx~A2~B / 18 =     1.61 (kN･m)    at =     1.18 (cm~A2~B/m)",
        "      My1 = 1 × ω1 × Lx~A2~B / 14 =     2.48 (kN･m)    at =     2.20 (cm~A2~B/m)",
        "      My2 = 1 × ω1 × Lx~A2~B / 36 =     0.96 (kN･m)    at =     0.86 (cm~A2~B/m)",
        "    ２辺ピン端",
        "      Mx1 = 1 × ωx × Lx~A2~B /  8 =     3.62 (kN･m)    at =     2.65 (cm~A2~B/m)",
        "      Mx2 = 1 × ωx × Lx~A2~B / 18 =     1.61 (kN･m)    at =     1.18 (cm~A2~B/m)",
        "      My1 = 1 × ω1 × Lx~A2~B / 12 =     2.89 (kN･m)    at =     2.57 (cm~A2~B/m)",
        "      My2 = 1 × ω1 × Lx~A2~B / 36 =     0.96 (kN･m)    at =     0.86 (cm~A2~B/m)",
        "    ４辺ピン端",
        "      Mx2 = 1 × ωx × Lx~A2~B /  8 =     3.62 (kN･m)    at =     2.65 (cm~A2~B/m)",
        "      My2 = 1 × ω1 × Lx~A2~B / 27 =     1.28 (kN･m)    at =     1.14 (cm~A2~B/m)",
        "",
        "     atMax = 2.65 (cm~A2~B/m)",
        "     l     = 127 / atMax = 47.91 (cm) → D13 ＠300 両方向",
        "",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(MessageLines().empty());
}

TEST_F(SlabReport, NoPanelsWriteNothing) {
    StartFileRun();
    // Without sills there is no panel, and then not even the section heading may be written.
    calc::DesignSlabPanels();
    calc::PrintSlabDesign();
    EXPECT_TRUE(EndFileRun().empty());
}

TEST_F(SlabReport, RowsCarryVerticesAndNodesWithTheTotalAfterTheLastNode) {
    auto& st = slabDesign();
    st.SlabPanelCount = 1;
    st.Panels.assign(2, calc::SlabPanel{});
    // Five vertices against two nodes: vertices and nodes fill their columns independently, the
    // total takes the row after the last node, and the rows left over keep that column blank. The
    // vertices are set directly, so they print in the order given.
    st.OutlineVertices = {{{1, 1}, {3, 1}, {4, 2}, {3, 3}, {1, 3}}};
    calc::ResetSlabNodes();
    calc::AddSlabNode(0, 2, 2, 1500);
    calc::AddSlabNode(0, 3, 2, 2500);
    st.Panels[0].WD = 4000;
    StartFileRun();
    calc::PrintSlabPanelTable();
    const std::vector<std::string> lines = EndFileRunTrimmed();
    ASSERT_GE(lines.size(), 10u);
    const std::vector<std::string> rows(lines.begin() + 4, lines.begin() + 9);
    const std::vector<std::string> expected = {
        "│   1│X1    Y1    │X2    Y2         1.500│   0.000│   0.000│   0.000│         0.000│",
        "│    │X3    Y1    │X3    Y2         2.500│        │        │        │              │",
        "│    │X4    Y2    │      計         4.000│        │        │        │              │",
        "│    │X3    Y3    │                      │        │        │        │              │",
        "│    │X1    Y3    │                      │        │        │        │              │",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(lines[9], "└──┴──────┴───────────┴────┴────┴────┴───────┘");
}

TEST_F(SlabReport, PanelWithoutNodesPrintsZerosStarsAndTheWidestSpacing) {
    core::general().SlabRebarChoice = 0;
    DesignOnePanel(0, 0, 0, 0);
    StartFileRun();
    calc::PrintSlabPanelTable();
    const std::vector<std::string> lines = EndFileRunTrimmed();
    EXPECT_EQ(
        lines[4],
        "│   1│X1    Y1    │      計         0.000│   0.000│   0.000│   0.000│         0.000│");
    EXPECT_EQ(CountLines(lines, "     atMax = 0.00 (cm~A2~B/m)"), 1);
    // The pitch of 1e30 does not fit its field and prints as stars, while the spacing beside it is
    // still the valid 300.
    EXPECT_EQ(CountLines(lines, "     l     = 71 / atMax = ***** (cm) → D10 ＠300 両方向"), 1);
    EXPECT_EQ(
        CountLines(
            lines,
            "      Mx1 = 1 × ωx × Lx~A2~B / 12 =     0.00 (kN･m)    at =     0.00 (cm~A2~B/m)"),
        1);
}

TEST_F(SlabReport, MixedBarsPrintTheirMeanArea) {
    core::general().SlabRebarChoice = 2;
    DesignOnePanel(36000, 6, 2, 3);
    StartFileRun();
    calc::PrintSlabPanelDetail(0);
    const std::vector<std::string> lines = EndFileRunTrimmed();
    const calc::SlabPanel& p = slabDesign().Panels[0];
    EXPECT_EQ(
        CountLines(lines, "     l     = ((71＋127)/2) / atMax = " +
                              core::FormatFixedDecimals(p.BarPitch, 2) + " (cm) → D10・D13 ＠" +
                              core::FormatFixedDecimals(p.Spacing, 0) + " 両方向"),
        1);
    // Four pinned edges give only Mx2 and My2.
    const auto starts = [&](size_t fromEnd, const std::string& head) {
        return lines[lines.size() - fromEnd].compare(0, head.size(), head) == 0;
    };
    // Counted from the end: the heading, its two moments, a blank line, atMax, l and a last blank
    // line. Mx2 directly after the heading shows that no Mx1 line is printed for four pinned
    // edges.
    EXPECT_EQ(lines[lines.size() - 7], "    ４辺ピン端");
    EXPECT_TRUE(starts(6, "      Mx2 = 1 × ωx × Lx~A2~B /  8 ="));
    EXPECT_TRUE(starts(5, "      My2 = 1 × ω1 × Lx~A2~B / 27 ="));
}

TEST_F(SlabReport, FailedPanelsLogOneErrorPerRunToTheWorkFilesOnly) {
    // 60 kN on 1 m2 needs more steel than 10 cm of D10 gives.
    core::general().SlabRebarChoice = 0;
    auto& st = slabDesign();
    st.SlabPanelCount = 2;
    st.Panels.assign(3, calc::SlabPanel{});
    st.OutlineVertices = {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {{2, 1}, {3, 1}, {3, 2}, {2, 2}}};
    calc::ResetSlabNodes();
    for (int p = 0; p < 2; ++p) {
        // In newtons, so ω1 is 600 kN/m2 here. My1 with two pinned edges governs: 600 / 12 = 50
        // kN·m on jy = 7/8 × 6.9 cm needs 42.5 cm2/m, and 71 / 42.5 = 1.7 cm is far below the
        // smallest pitch of 10 cm.
        st.Panels[static_cast<size_t>(p)].WD = 600000;
        st.Panels[static_cast<size_t>(p)].S = 1;
        st.Panels[static_cast<size_t>(p)].Lx = 1;
        st.Panels[static_cast<size_t>(p)].Ly = 1;
    }
    calc::DesignSlabReinforcement();
    ASSERT_EQ(st.Panels[0].Spacing, 0);
    const std::string error = "    Error!    スラブ配筋が不足です。";
    for (int run = 1; run <= 2; ++run) {
        StartFileRun();
        calc::PrintSlabDesign();
        const std::vector<std::string> lines = EndFileRunTrimmed();
        EXPECT_EQ(CountLines(lines, "     l     = 71 / atMax = " +
                                        core::FormatFixedDecimals(st.Panels[0].BarPitch, 2) +
                                        " (cm) ~RNG !!!!!~S"),
                  2);
        // Each of the two panels prints its own mark, but a run adds one log message for both. The
        // log is not cleared between the runs, so the count equals the run number.
        EXPECT_EQ(CountLines(MessageLines(), error), run);
    }
    core::ClearCalcMessages();
    StartPrinterRun();
    calc::PrintSlabDesign();
    report::engine::FlushReportBlock();
    EXPECT_TRUE(MessageLines().empty());
}

TEST_F(SlabReport, UnknownBarKindIsLoggedOnceBySection) {
    DesignSample();
    core::general().SlabRebarChoice = 9;
    // DesignSample designed the panel with D13, so the design has to be repeated for the unknown
    // kind to reach A1 and the spacing before printing.
    calc::DesignSlabReinforcement();
    StartFileRun();
    calc::PrintSlabDesign();
    const std::vector<std::string> lines = EndFileRunTrimmed();
    EXPECT_EQ(CountLines(lines, "    配筋        :"), 1);
    // With a bar area of 0 the pitch is 0 whatever the load, so the panel also counts as short of
    // reinforcement and logs that error next to the internal one.
    EXPECT_EQ(CountLines(lines, "     l     = 0 / atMax = 0.00 (cm) ~RNG !!!!!~S"), 1);
    EXPECT_EQ(CountLines(MessageLines(), "致命的エラー F600"), 1);
    EXPECT_EQ(CountLines(MessageLines(), "    Error!    スラブ配筋が不足です。"), 1);
    EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
