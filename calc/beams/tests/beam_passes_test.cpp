/*
 * Runs the steps of beam design one at a time on small plans and compares the results with numbers
 * worked out by hand. Input goes straight into the global tables the passes share, and results are
 * read back from those tables after the call. A span record stands for one drawn beam; its design
 * records, cut at the nodes, point back to it by index. Several passes work by gathering values
 * from the records into the span or handing them back. The timber upgrade list has to be rebuilt
 * before a test that depends on its order, and a table has to be filled before the pass that reads
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calc/beams/beam_depth.h"
#include "calc/beams/beam_design_run.h"
#include "calc/beams/design_records.h"
#include "calc/beams/splice_outline.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/brace_end_joints.h"
#include "calc/horizontal/torsion.h"
#include "calc/driver/tests/plan_fixture.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "geometry/polygon.h"
#include "geometry/region.h"

namespace {

// Adds fixed design settings to the plan fixture so that expected depths can be worked out by
// hand: both minimum depths 105, largest depth 600, pitch 30.
class BeamPasses : public plantest::PlanFixture {
  protected:
    void SetUp() override {
        PlanFixture::SetUp();
        auto& g = core::general();
        g.BeamWidths = {105, 105};
        g.MinBeamDepths = {105, 105};
        g.MaxBeamDepth = 600;
        g.BeamDepthStep = 30;
        // Kinds 1 and 2 form the upgrade list in that order, and zeros are unused places. Tests
        // that rely on the order call RebuildBeamUpgradeList after this has been set.
        g.BeamTimberKinds = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // An empty cell map means no column stands at a node until a test sets a cell itself.
        core::plan().GridCellMap.Fill(0);
        core::ClearCalcMessages();
    }
    // A span from a beam drawn on the level, with its design records cut at the given nodes
    // along X on grid line y.
    static int16_t AddSpan(int16_t level, int16_t y, std::vector<int16_t> xs, int16_t kind = 1) {
        AddBeam(level, xs.front(), y, xs.back(), y, kind);
        const int16_t s = calc::AppendSpanRecord(level);
        auto& span = calc::beamDesign().BeamSpanTable[level][s];
        span.SourceTable = calc::span_source::kBeam;
        // The beam just drawn is the last on its level, so the index is right only while no other
        // beam is added between the two steps.
        span.SourceIndex = static_cast<int16_t>(core::plan().BeamCount[level] - 1);
        span.AutoSize = -1;
        // A list of n nodes gives n - 1 records: {1, 3, 5, 7} makes 1-3, 3-5 and 5-7. The list
        // must not be empty, since its first and last nodes are read above, and a single node
        // would leave the span without records.
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            const int16_t e = calc::AppendDesignBeam(level);
            auto& r = Record(level, e);
            r.StartX = xs[k];
            r.EndX = xs[k + 1];
            r.StartY = y;
            r.EndY = y;
            r.Kind = kind;
            r.SpanIndex = s;
            // -1 leaves the section for the design to choose; tests set 0 for a section that was
            // entered.
            r.AutoSize = -1;
            // -999 means no hardware at that end, so a test fills in just the ends it needs.
            r.EndHardwareTable = {-999, -999};
        }
        return s;
    }
    static calc::DesignBeamRecord& Record(int16_t level, int16_t e) {
        return calc::beamDesign().DesignBeamTable[level][e];
    }
    static calc::BeamSpanRecord& Span(int16_t level, int16_t s) {
        return calc::beamDesign().BeamSpanTable[level][s];
    }
};

// The series is the minimum depth followed by multiples of the pitch, not the minimum plus whole
// pitches: 106 gives 120 and 250 gives 270, where counting up from 105 would give 255.
TEST_F(BeamPasses, DepthRoundsUpToTheSeriesWithinItsLimits) {
    struct Case {
        // The perimeter flag chooses between the outer and inner minimum, so 60 becomes 120 with
        // the flag and 105 without it. kmin and kmax are the limits of the timber kind, and 0
        // stands for no limit.
        int16_t required, perimeter, minOuter, minInner, pitch, kmin, kmax;
        int16_t depth;
        // Set when the limit of the timber kind cuts the depth short: 250 needs 270, and a kmax of
        // 240 holds it at 240. Being cut to the general maximum of 600 does not set it, even for
        // 9999.
        bool exceeded;
    };
    const std::vector<Case> cases{
        {250, 0, 105, 105, 30, 0, 0, 270, false},
        {105, 0, 105, 105, 30, 0, 0, 105, false},
        {60, 1, 120, 105, 30, 0, 0, 120, false},
        {60, 0, 120, 105, 30, 0, 0, 105, false},
        {600, 0, 105, 105, 30, 0, 0, 600, false},
        {612, 0, 105, 105, 30, 0, 0, 600, false},
        {9999, 0, 105, 105, 30, 0, 0, 600, false},
        {106, 0, 105, 105, 30, 0, 0, 120, false},
        // Without a pitch there is no series: the largest depth.
        {250, 0, 105, 105, 0, 0, 0, 600, false},
        {250, 0, 105, 105, -30, 0, 0, 600, false},
        {250, 0, 105, 105, 30, 0, 240, 240, true},
        {250, 0, 105, 105, 30, 300, 0, 300, false},
        {250, 0, 105, 105, 30, 0, 270, 270, false},
    };
    for (const Case& c : cases) {
        auto& g = core::general();
        g.MinBeamDepths = {c.minOuter, c.minInner};
        g.BeamDepthStep = c.pitch;
        // The limits belong to timber kind 1, the kind passed below. Each case writes both, so
        // none are left over from the case before.
        g.TimberStrengthTable[1].DepthLimits = {c.kmin, c.kmax};
        bool exceeded = false;
        EXPECT_EQ(calc::RoundDepthToPitch(c.required, c.perimeter, 1, exceeded), c.depth)
            << c.required;
        EXPECT_EQ(exceeded, c.exceeded) << c.required;
    }
}

// The table is indexed by hardware number first and table second, so number 3 of table 0 asks for
// 240 and number 2 of table 1 for 300. When a depth is raised, PrevDepth takes the depth from
// before the raise, 210 in the first record.
TEST_F(BeamPasses, JointHardwareMinimumRaisesOnlyAutomaticDepths) {
    auto& g = core::general();
    g.JointHardwareTable[3][0].MinDepth = 240;
    g.JointHardwareTable[2][1].MinDepth = 300;
    AddSpan(2, 1, {1, 3, 5, 7});
    auto& automatic = Record(2, 0);
    automatic.Depth = 210;
    automatic.PrevDepth = 180;
    automatic.EndHardwareTable = {0, -999};
    automatic.EndHardwareNumber = {3, 0};
    // Both ends carry the hardware that asks for 240, yet the entered 210 stays because AutoSize
    // is 0.
    auto& entered = Record(2, 1);
    entered.AutoSize = 0;
    entered.Depth = 210;
    entered.PrevDepth = 210;
    entered.EndHardwareTable = {0, 0};
    entered.EndHardwareNumber = {3, 3};
    auto& splice = Record(2, 2);  // splice hardware has no depth range
    splice.Depth = 150;
    splice.PrevDepth = 150;
    // Table 2 at the start is passed over; the 300 comes from the other end, number 2 of table 1.
    splice.EndHardwareTable = {2, 1};
    splice.EndHardwareNumber = {3, 2};
    calc::ApplyJointHardwareMinimum();
    EXPECT_EQ(automatic.Depth, 240);
    EXPECT_EQ(automatic.PrevDepth, 210);
    EXPECT_EQ(entered.Depth, 210);
    EXPECT_EQ(splice.Depth, 300);
    EXPECT_EQ(splice.PrevDepth, 150);
}

// The later kind in the upgrade list wins even with the smaller depth. Kind 2 at 180 is chosen
// over kind 1 at 240, because depths of different kinds are not weighed against each other.
TEST_F(BeamPasses, SpanTakesTheLastUpgradeKindThatHasADepth) {
    calc::RebuildBeamUpgradeList();
    const int16_t s = AddSpan(2, 1, {1, 3, 5});
    Record(2, 0).TimberKind = 1;
    Record(2, 0).Depth = 240;
    Record(2, 1).TimberKind = 2;
    Record(2, 1).Depth = 180;
    Record(2, 1).Width = 120;
    Record(2, 0).OutputResults = 1;
    Record(2, 1).EndHardwareTable = {-999, 1};
    // Table 1 with number 4 becomes joint code 10 + 4 = 14. An end without hardware gives 0.
    Record(2, 1).EndHardwareNumber = {0, 4};
    calc::DecideSpanSections();
    EXPECT_EQ(Span(2, s).TimberKind, 2);
    EXPECT_EQ(Span(2, s).Depth, 180);
    EXPECT_EQ(Span(2, s).Width, 120);
    EXPECT_EQ(Span(2, s).OutputCount, 1);
    EXPECT_EQ(Span(2, s).StartJointCode, 0);
    EXPECT_EQ(Span(2, s).EndJointCode, 14);
    // Hands the section of the span back to its records. The first one changes from kind 1 at 240
    // to kind 2 at 180, and PrevDepth follows.
    calc::FinishDesignPass(0);
    for (int16_t e : {0, 1}) {
        EXPECT_EQ(Record(2, e).TimberKind, 2);
        EXPECT_EQ(Record(2, e).Depth, 180);
        EXPECT_EQ(Record(2, e).PrevDepth, 180);
    }
}

// Design beams of two spans standing in turns in the table: each span reads only its own, and
// of those the later one in the table gives the joint code and the width.
TEST_F(BeamPasses, SpansOfInterleavedBeamsReadTheirOwnInTableOrder) {
    calc::RebuildBeamUpgradeList();
    const int16_t a = AddSpan(2, 1, {1, 3, 5});  // records 0 and 1
    const int16_t b = AddSpan(2, 3, {1, 3, 5});  // records 2 and 3
    // Swapping the owners of the two middle records leaves span a with records 0 and 2 and span b
    // with 1 and 3. A pass that took a run of neighbouring records would mix the spans.
    Record(2, 1).SpanIndex = b;
    Record(2, 2).SpanIndex = a;
    struct Beam {
        int16_t depth, width, output, table, number;
    };
    // Span a gets the larger depth, 240 of record 0, but the width 120 of record 2. Its joint code
    // also comes from record 2: table 0 with number 2 gives 100 + 2 = 102, which replaces the 14
    // of record 0.
    const Beam beams[] = {
        {240, 105, 0, 1, 4}, {150, 90, 1, 0, 3}, {180, 120, 0, 0, 2}, {210, 150, 1, -999, 0}};
    for (int16_t e = 0; e < 4; ++e) {
        const Beam& beam = beams[e];
        auto& r = Record(2, e);
        r.TimberKind = 1;
        r.Depth = beam.depth;
        r.Width = beam.width;
        r.OutputResults = beam.output;
        r.EndHardwareTable = {-999, beam.table};
        r.EndHardwareNumber = {0, beam.number};
    }
    calc::DecideSpanSections();
    struct Expected {
        int16_t span, depth, width, outputs, endCode;
    };
    // Span b takes depth 210 and width 150 from record 3 but keeps code 103 from record 1, because
    // an end without hardware does not clear a code already found. Both its records ask for
    // output, hence the count of 2.
    for (const Expected& x : {Expected{a, 240, 120, 0, 102}, Expected{b, 210, 150, 2, 103}}) {
        SCOPED_TRACE(x.span);
        EXPECT_EQ(Span(2, x.span).TimberKind, 1);
        EXPECT_EQ(Span(2, x.span).Depth, x.depth);
        EXPECT_EQ(Span(2, x.span).Width, x.width);
        EXPECT_EQ(Span(2, x.span).OutputCount, x.outputs);
        EXPECT_EQ(Span(2, x.span).EndJointCode, x.endCode);
    }
}

// Neither 4 nor 7 is in the upgrade list, so the highest kind number decides. Kind 7 wins with its
// depth of 120, although kind 4 has 150.
TEST_F(BeamPasses, KindsOutsideTheUpgradeListDecideFromTheHighestKind) {
    calc::RebuildBeamUpgradeList();
    const int16_t s = AddSpan(2, 1, {1, 3, 5}, 8);
    Record(2, 0).TimberKind = 4;
    Record(2, 0).Depth = 150;
    Record(2, 1).TimberKind = 7;
    Record(2, 1).Depth = 120;
    calc::DecideSpanSections();
    EXPECT_EQ(Span(2, s).TimberKind, 7);
    EXPECT_EQ(Span(2, s).Depth, 120);
    EXPECT_EQ(Span(2, s).Width, 120);  // a log's diameter
}

// The return value tells the caller whether to run another pass: -1 for yes, 0 when nothing
// changed. Pass 0 gives -1 even here, where the depth is entered and there is nothing to choose.
TEST_F(BeamPasses, FirstPassAlwaysAsksForAnotherAndAnUnchangedOneStops) {
    AddSpan(2, 1, {1, 3});
    Record(2, 0).AutoSize = 0;
    Record(2, 0).InputDepth = 150;
    Span(2, 0).AutoSize = 0;
    EXPECT_EQ(calc::DesignBeamsPass(0), -1);
    EXPECT_EQ(Record(2, 0).Depth, 150);
    EXPECT_EQ(Record(2, 0).Width, 105);
    EXPECT_EQ(Record(2, 0).TimberKind, 1);
    EXPECT_EQ(calc::DesignBeamsPass(1), 0);
    // A different previous width is enough to ask for another pass, even though the depth has not
    // moved.
    Record(2, 0).PrevWidth = 120;
    EXPECT_EQ(calc::DesignBeamsPass(1), -1);
}

// A registration must agree with a beam in level and end nodes. The first has the right level but
// other nodes, the third the right nodes but a level without beams, so just the second applies.
TEST_F(BeamPasses, RegistrationsApplyAndUnmatchedOnesLeaveWithAWarning) {
    AddSpan(2, 1, {1, 3});
    auto& plan = core::plan();
    plan.CheckBeamList.Redimension(3);
    plan.CheckBeamCount = 3;
    auto reg = [](int16_t level, int16_t x1, int16_t x2, float load) {
        core::CheckBeamRecord c;
        c.Level = level;
        c.StartX = x1;
        c.EndX = x2;
        c.StartY = 1;
        c.EndY = 1;
        c.AddedLineLoad = load;
        c.NotchSpecified = 1;
        c.SpanNotchKind = 2;
        c.SpanNotchHeight = 30;
        c.EndNotchKind = 1;
        c.EndNotchNetArea = 50;
        c.OutputResults = 1;
        return c;
    };
    plan.CheckBeamList[0] = reg(2, 4, 6, 100);
    plan.CheckBeamList[1] = reg(2, 1, 3, 200);
    plan.CheckBeamList[2] = reg(1, 1, 3, 300);
    calc::PrepareDesignRecords();
    const auto& r = Record(2, 0);
    EXPECT_EQ(r.AddedUniformLoad, 200);
    EXPECT_EQ(r.NotchesGiven, 1);
    EXPECT_EQ(r.MidNotchKind, 2);
    EXPECT_EQ(r.MidNotchDepth, 30);
    EXPECT_EQ(r.EndNotchKind, 1);
    EXPECT_EQ(r.EndNetArea, 50);
    EXPECT_EQ(r.OutputResults, 1);
    // The list is closed up after the removals: the registration that stays moves from index 1 to
    // 0, and the count drops from 3 to 1.
    ASSERT_EQ(plan.CheckBeamCount, 1);
    EXPECT_EQ(plan.CheckBeamList[0].AddedLineLoad, 200);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Warnings follow the order of the list, level 2 before level 1. Searching backwards from
    // position 0 can match just the beginning of the line.
    EXPECT_EQ(lines[0].rfind("    Warning!  ２階", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("X4"), std::string::npos);
    EXPECT_NE(lines[0].find("X6"), std::string::npos);
    EXPECT_EQ(lines[1].rfind("    Warning!  １階", 0), 0u) << lines[1];
    for (const auto& l : lines) {  // the cell range is followed by one "の", never two
        EXPECT_NE(l.find(" の算定梁の登録に該当する梁が無いため、登録を削除します。"),
                  std::string::npos)
            << l;
        EXPECT_EQ(l.find("のの"), std::string::npos) << l;
    }
}

// Kinds are sorted by falling count, and each span stores the index of its kind. Width 105 occurs
// twice and comes first, so span 1 with width 120 points to index 1.
TEST_F(BeamPasses, SectionKindsCountedMostFrequentFirstWithoutALimit) {
    auto section = [](int16_t s, int16_t kind, int16_t width) {
        Span(2, s).TimberKind = kind;
        Span(2, s).Width = width;
    };
    for (int k = 0; k < 3; ++k) calc::AppendSpanRecord(2);
    section(0, 1, 105);
    section(1, 1, 120);
    section(2, 1, 105);
    calc::ListBeamKinds();
    const auto& kinds = calc::beamDesign().BeamSectionKinds;
    ASSERT_EQ(calc::beamDesign().BeamSectionKindCount, 2);
    EXPECT_EQ(kinds[0].Width, 105);
    EXPECT_EQ(kinds[0].Count, 2);
    EXPECT_EQ(kinds[1].Width, 120);
    EXPECT_EQ(Span(2, 1).SectionKindIndex, 1);
    EXPECT_EQ(Span(2, 2).SectionKindIndex, 0);

    // Widths 203 to 259 add 57 kinds used once each, 59 in all. Kinds with equal counts stay in
    // the order they were met, so the last width, 259, lands at index 58.
    for (int k = 3; k < 60; ++k)
        section(calc::AppendSpanRecord(2), 1, static_cast<int16_t>(200 + k));
    calc::ListBeamKinds();
    ASSERT_EQ(calc::beamDesign().BeamSectionKindCount, 59);
    EXPECT_EQ(Span(2, 59).SectionKindIndex, 58);
    EXPECT_EQ(kinds[58].Width, 259);
}

// The segment runs from X2 to X5. A beam start counts from 2 up to but not including 5, a beam end
// from beyond 2 up to and including 5. At node 5 the record 2-5 is therefore on the outline, while
// the record 5-7, which leaves the segment there, is not.
TEST_F(BeamPasses, OutlineEndsAreHalfOpenOnTheSegment) {
    AddSpan(2, 3, {2, 5, 7});
    auto& plan = core::plan();
    plan.FloorSegmentTable.Redimension(2);
    plan.FloorSegmentCount = 1;
    plan.FloorSegmentTable[0] = core::FloorSegmentRecord{2, 2, 5, 3, 3};
    calc::driver().LevelHasOutline[2] = -1;
    EXPECT_EQ(calc::IsBeamEndOnFloorOutline(2, 0, 0), -1);
    EXPECT_EQ(calc::IsBeamEndOnFloorOutline(2, 0, 1), -1);
    EXPECT_EQ(calc::IsBeamEndOnFloorOutline(2, 1, 0), 0);
    EXPECT_EQ(calc::IsBeamEndOnFloorOutline(2, 1, 1), 0);

    // Without outline segments on the level the perimeter flag answers for both ends.
    calc::driver().LevelHasOutline[2] = 0;
    Record(2, 1).OnPerimeter = 1;
    EXPECT_EQ(calc::IsBeamEndOnFloorOutline(2, 1, 0), -1);
    EXPECT_EQ(calc::IsBeamEndOnFloorOutline(2, 1, 1), -1);
    EXPECT_EQ(calc::IsBeamEndOnFloorOutline(2, 0, 1), 0);
}

}  // namespace

namespace {

// The third argument says which end of a record has to lie at the node, 0 for its start and 1 for
// its end. Both records meet at X5, and asking for an end there gives record 0.
TEST_F(BeamPasses, SpliceNodeRecordFromTheSpanWhereNoMatrixHoldsOne) {
    const int16_t s = AddSpan(2, 3, {2, 5, 7});
    // Grid mode: no support matrix; the span's record that starts or ends at the node answers.
    EXPECT_EQ(calc::SpliceDesignRecord(2, s, 0, 2, 3, 5, 6), 0);
    // The last two arguments are the node in doubled coordinates, moved one step into the beam: 2
    // x 7 - 1 = 13 for an end at X7, 2 x 2 + 1 = 5 for a start at X2, and 2 x 3 = 6 across.
    EXPECT_EQ(calc::SpliceDesignRecord(2, s, 1, 7, 3, 13, 6), 1);
    EXPECT_EQ(calc::SpliceDesignRecord(2, s, 1, 5, 3, 9, 6), 0);
    // No record starts at X7, where the span stops, so the answer is -1. The next span index has
    // no records and gives the same.
    EXPECT_EQ(calc::SpliceDesignRecord(2, s, 0, 7, 3, 15, 6), -1);
    EXPECT_EQ(calc::SpliceDesignRecord(2, static_cast<int16_t>(s + 1), 0, 2, 3, 5, 6), -1);
}

}  // namespace

namespace {

TEST_F(BeamPasses, ReceivingSpanTakesTheDepthOfTheBeamsRestingOnIt) {
    calc::RebuildBeamUpgradeList();
    core::general().TimberStrengthTable[1].DepthLimits = {0, 240};
    // One record covers X1 to X5, so the node X3 used below lies inside the receiving beam and is
    // not one of its ends.
    const int16_t receiving = AddSpan(2, 1, {1, 5});
    Span(2, receiving).Depth = 180;
    Span(2, receiving).TimberKind = 1;
    // A beam along Y from the receiving beam's middle node (no column there), and a projecting
    // beam whose free end lies on the same node.
    AddBeam(2, 3, 1, 3, 4);
    const int16_t resting = calc::AppendSpanRecord(2);
    Span(2, resting) = calc::BeamSpanRecord{};
    Span(2, resting).SourceTable = calc::span_source::kBeam;
    Span(2, resting).SourceIndex = static_cast<int16_t>(core::plan().BeamCount[2] - 1);
    Span(2, resting).Depth = 300;
    AddBeam(2, 3, 0, 3, 1, 20);
    const int16_t free = calc::AppendSpanRecord(2);
    Span(2, free).SourceTable = calc::span_source::kBeam;
    Span(2, free).SourceIndex = static_cast<int16_t>(core::plan().BeamCount[2] - 1);
    // Deeper than the resting beam on purpose: if the projecting beam counted, the receiving depth
    // would come out as 450 and not 300.
    Span(2, free).Depth = 450;

    calc::MatchReceivingBeamDepth();
    EXPECT_EQ(Span(2, receiving).Depth, 300);
    EXPECT_EQ(Span(2, receiving).TimberKind, 2);  // kind 1 stops at 240

    // A column at the node: the beam rests on it, not on the receiving beam.
    Span(2, receiving).Depth = 180;
    // Depth and kind both go back to their starting values, because the first call left 300 and
    // kind 2, which would hide the effect of the column.
    Span(2, receiving).TimberKind = 1;
    // The map has four cells to a grid interval, so the node X3, Y1 is cell 4 x 3 = 12, 4 x 1 = 4.
    core::plan().GridCellMap(2, 12, 4) = 0x4000;
    calc::MatchReceivingBeamDepth();
    EXPECT_EQ(Span(2, receiving).Depth, 180);
}

TEST_F(BeamPasses, SegmentOverAFloorAreaByMidpointOrThinRhombus) {
    const int32_t m = 1000000;
    // A square floor from 0 to 2m both ways. A beam lying exactly on its edge counts as over it,
    // while the beam at X = 3m is a clear 1m away.
    const geometry::Region set = geometry::MakeRegion(
        {geometry::MakeRing({{0, 0}, {2 * m, 0}, {2 * m, 2 * m}, {0, 2 * m}})});
    EXPECT_EQ(calc::BeamOverFloorArea(set, 0, m, 2 * m, m), 1);          // through the middle
    EXPECT_EQ(calc::BeamOverFloorArea(set, 0, 2 * m, 2 * m, 2 * m), 1);  // on an edge
    EXPECT_EQ(calc::BeamOverFloorArea(set, 3 * m, 0, 3 * m, 2 * m), 0);  // beside it
    EXPECT_EQ(calc::BeamOverFloorArea(set, 0, 0, 2 * m, 2 * m), 1);      // oblique, across it
    EXPECT_EQ(calc::BeamOverFloorArea(set, 3 * m, 0, 5 * m, 2 * m), 0);  // oblique, outside
}

}  // namespace

namespace {

// Holds the force values that a SpliceForceView merely points to, so a test reads the results here
// after the call.
struct SpliceRow {
    int16_t storey, direction, line, position, side;
    float tn1, tn2, governing;
};

// The views keep addresses of fields inside rows, so rows must outlive them and must not grow
// afterwards. That is why it comes by reference and not as a copy.
std::vector<calc::SpliceForceView> SpliceViews(std::vector<SpliceRow>& rows) {
    std::vector<calc::SpliceForceView> views;
    for (auto& r : rows)
        views.push_back(
            {r.storey, r.direction, r.line, r.position, r.side, &r.tn1, &r.tn2, &r.governing});
    return views;
}

TEST_F(BeamPasses, SplicesAtOutlineSpanEndsTakeTheJointForce) {
    auto& plan = core::plan();
    plan.LowestStorey = 1;
    // Storey 1: a span along X on line Y = 3 from X = 2 to 5 (the outline runs 2-5 on that line),
    // one along Y on line X = 7 from Y = 1 to 4 away from any outline segment.
    AddSpan(1, 3, {2, 5});
    // Put together by hand because AddSpan lays beams along X only. The span needs its source
    // index and the record its SpanIndex, or the two are not linked.
    AddBeam(1, 7, 1, 7, 4);
    const int16_t inner = calc::AppendSpanRecord(1);
    Span(1, inner).SourceTable = calc::span_source::kBeam;
    Span(1, inner).SourceIndex = static_cast<int16_t>(plan.BeamCount[1] - 1);
    const int16_t piece = calc::AppendDesignBeam(1);
    Record(1, piece).StartX = 7, Record(1, piece).EndX = 7, Record(1, piece).StartY = 1,
              Record(1, piece).EndY = 4;
    Record(1, piece).SpanIndex = inner;
    plan.FloorSegmentTable.Redimension(2);
    plan.FloorSegmentCount = 1;
    plan.FloorSegmentTable[0] = core::FloorSegmentRecord{1, 2, 5, 3, 3};
    calc::driver().LevelHasOutline[1] = -1;

    std::vector<SpliceRow> rows{
        {1, 0, 3, 2, 1, 77, 500, 0},    // start of the outline span: joint force of interval 2
        {1, 0, 3, 5, -1, 77, 2500, 0},  // its end: interval 4
        {1, 1, 7, 1, 1, 77, 300, 0},    // start of the inner span: TN1 cleared
        {1, 1, 7, 9, 1, 640, 300, 0},   // no span end reaches it: TN1 kept
        {1, 0, 3, 5, 0, 77, 50, 0},     // no side: never indexed
    };
    auto views = SpliceViews(rows);
    // The digits of the force show which entry was asked for: 1102 is storey 1, second index 1,
    // interval 2. A start at node 2 takes the interval after it, and an end at node 5 the one
    // before it, 4.
    calc::UpdateSpliceForces(views, [](int16_t s, int16_t d, int16_t k) {
        return static_cast<float>(1000 * s + 100 * d + k);
    });
    EXPECT_EQ(rows[0].tn1, 1102);
    EXPECT_EQ(rows[0].governing, 1102);
    EXPECT_EQ(rows[1].tn1, 1104);
    // The larger of TN1 and TN2 governs: 2500 over 1104 here, but 1102 over 500 in the first row.
    EXPECT_EQ(rows[1].governing, 2500);
    EXPECT_EQ(rows[2].tn1, 0);
    EXPECT_EQ(rows[2].governing, 300);
    EXPECT_EQ(rows[3].tn1, 640);
    EXPECT_EQ(rows[3].governing, 640);
    // Side 0 leaves TN1 alone, yet the governing force is still worked out, as the larger of 77
    // and 50.
    EXPECT_EQ(rows[4].tn1, 77);
    EXPECT_EQ(rows[4].governing, 77);

    std::vector<SpliceRow> none;
    auto empty = SpliceViews(none);
    calc::UpdateSpliceForces(empty, [](int16_t, int16_t, int16_t) { return 1.0f; });
    EXPECT_TRUE(empty.empty());
}

}  // namespace

namespace {

// Here the update runs on the global brace end joints and takes its forces from the diaphragm
// table. The joint at X5 with side -1 reads interval 4, where the test puts 1800, and the 5 it
// starts with is replaced.
TEST_F(BeamPasses, OutlineSpliceForcesUpdateTheBraceEndJoints) {
    auto& plan = core::plan();
    plan.LowestStorey = 1;
    AddSpan(1, 3, {2, 5});
    Record(1, 0).OnPerimeter = 1;  // no outline segments: the perimeter flag answers
    calc::InitBraceEndJoints();
    auto& h = calc::horizontal();
    calc::BraceEndJointRecord joint;
    joint.Storey = 1;
    joint.Direction = 0;
    joint.Line = 3;
    joint.EndIndex = 5;
    joint.Side = -1;
    joint.TN1 = 5;
    joint.TN2 = 700;
    h.BraceEndJoints[0] = joint;
    h.BraceEndJointCount = 1;
    auto& forces = calc::diaphragmTables().JointForces;
    forces.Dimension(2, 1, plan.MaxGrid);
    forces(1, 1, 4) = 1800;
    calc::UpdateOutlineSpliceForces();
    EXPECT_EQ(h.BraceEndJoints[0].TN1, 1800);
    EXPECT_EQ(h.BraceEndJoints[0].GoverningTension, 1800);

    // Off the perimeter the end loses its force and the wall's pull-out governs.
    Record(1, 0).OnPerimeter = 0;
    calc::UpdateOutlineSpliceForces();
    EXPECT_EQ(h.BraceEndJoints[0].TN1, 0);
    EXPECT_EQ(h.BraceEndJoints[0].GoverningTension, 700);
}

}  // namespace
