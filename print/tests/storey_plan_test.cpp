/*
 * Checks storey plans by their recorded drawing commands: scale and paging, grid names, centre
 * marks, and the lines and labels of walls, beams, joints, floor regions, joists and load areas.
 * Several tests draw once, keep the number of lines as a base, add members and draw again, so that
 * the lines from that index on belong to the additions. This relies on the grid's lines being
 * recorded first and on the extent staying the same between the two drawings. Paper coordinates
 * are twips, with y growing downwards.
 */
#include "print/storey_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/polyloads/polygon_loads.h"
#include "core/levels.h"
#include "plan_geometry/grid_positions.h"
#include "platform/ui.h"
#include "print/tests/storey_plan_fixture.h"

namespace plantest {

namespace {

// Lines whose extents along x and y are dx and dy (within tolerance).
int CountPlanLines(const std::vector<RecordedLine>& lines, float dx, float dy,
                   float tolerance = 0.01f) {
    // Absolute differences make the drawing direction and the slant irrelevant: both strokes of a
    // diagonal cross match, so one cross counts as two.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const RecordedLine& l) {
        return std::fabs(std::fabs(l.x2 - l.x1) - dx) < tolerance &&
               std::fabs(std::fabs(l.y2 - l.y1) - dy) < tolerance;
    }));
}

// Appends a span to the level and blanks it, so that fields a test does not set have their
// defaults. The callers fill in one span through the returned reference before adding the next.
calc::BeamSpanRecord& AddPlanSpan(int16_t level, int16_t source, int16_t index) {
    auto& d = calc::beamDesign();
    const int16_t e = calc::AppendSpanRecord(level);
    auto& s = d.BeamSpanTable[level][e];
    s = calc::BeamSpanRecord{};
    s.SourceTable = source;
    s.SourceIndex = index;
    return s;
}

}  // namespace

TEST_F(StoreyPlanFixture, ScaleFillsTheWidthAndTheWallPlanStopsAtAThousand) {
    auto& e = report::engine::lineEngine();
    // Fixing the page and character widths makes the plan's drawing width 7700 twips. Twelve
    // spacings of 0.91 m are 10.92 m, so the scale is 7700 / 10.92, about 705 twips per metre.
    e.PrintPageWidth = 11000;
    e.PrintCharWidth[0] = 100;
    core::plan().UsedGridExtent = {13, 9};  // 10.92 m by 7.28 m
    Draw(1, print::kPlanFraming);
    EXPECT_NEAR(print::figureFrame().FigureScale, 7700 / 10.92, 0.01);
    EXPECT_EQ(print::figureFrame().FigureOriginX, 2200);

    // The same small grid is drawn as both kinds: the limit of 1000 holds for the bearing wall
    // plan, while the framing plan still fills the width.
    core::plan().UsedGridExtent = {3, 3};  // 1.82 m square: the width would give 4231
    Draw(1, print::kPlanBearingWalls);
    EXPECT_EQ(print::figureFrame().FigureScale, 1000);
    Draw(1, print::kPlanFraming);
    EXPECT_NEAR(print::figureFrame().FigureScale, 7700 / 1.82, 0.5);
}

TEST_F(StoreyPlanFixture, GridNamesSpacingsAndTicksByKind) {
    auto& plan = core::plan();
    // Widens the spacing X2-X3 to 1820 mm, stored in hundredths of a millimetre. The grid
    // positions are derived from the spacings, so they are rebuilt before drawing.
    plan.GridSpacingTable(0, 2) = 182000;
    geometry::BuildGridPositions();
    plan.UsedGridExtent = {4, 3};
    AddColumn(1, 1, 1);
    AddColumn(1, 4, 3);

    Draw(1, print::kPlanBearingWalls);
    for (const char* name : {"X1", "X2", "X3", "X4", "Y1", "Y2", "Y3"})
        EXPECT_TRUE(HasText(name)) << name;
    EXPECT_FALSE(HasText("910"));
    EXPECT_TRUE(Lines().empty());  // no ticks nor dimension lines
    EXPECT_EQ(Circles().size(), 2u);

    Draw(1, print::kPlanFraming);
    EXPECT_EQ(TextsNamed("910").size(), 2u);  // X1-X2 and X3-X4
    EXPECT_EQ(TextsNamed("1820").size(), 1u);
    EXPECT_EQ(TextsNamed("  910").size(), 2u);  // Y spacings right-aligned in five bytes
    EXPECT_EQ(Lines().size(), 4u + 3u + 2u);    // ticks and the two dimension lines
    EXPECT_EQ(Circles().size(), 2u);

    // These kinds have the same nine grid lines and the spacings, but leave out the two columns.
    for (int16_t kind : {4, 5, 9}) {
        Draw(1, kind);
        EXPECT_EQ(Lines().size(), 9u) << kind;
        EXPECT_TRUE(Circles().empty()) << kind;
        EXPECT_TRUE(HasText("1820")) << kind;
    }
}

TEST_F(StoreyPlanFixture, PrintPositionIsSevenLinesBelowTheFirstYLine) {
    core::plan().UsedGridExtent = {4, 4};
    AddBearingWall(1, 2, 1, 2, 3).WallMultiplier = 2.5f;
    // Read before any drawing, so the distance is measured in the report's own lines even though
    // the plan may change fonts.
    const float lh = report::engine::lineEngine().PrintLineHeight;
    // (The beam plan's legend of classes follows below that position.)
    for (int16_t kind : {0, 2, 4, 10, 12}) {
        Draw(1, kind, 1, 6);
        EXPECT_FLOAT_EQ(surface->CurrentY, print::figureFrame().FigureOriginY + 7 * lh) << kind;
        EXPECT_EQ(surface->CurrentX, 0) << kind;
        // The report font is back.
        EXPECT_FLOAT_EQ(surface->CurrentFont().size, report::engine::lineEngine().ReportFontSize);
        EXPECT_FLOAT_EQ(report::engine::lineEngine().ReportFontSize, 9.6f);
    }
}

// Below 80 % of the page there is no room: the plan goes on a new page with a positive scale.
TEST_F(StoreyPlanFixture, NoRoomLeftStartsANewPage) {
    core::plan().UsedGridExtent = {4, 4};
    // This is about 15154 twips, past the limit of 80 %, which is about 13470.
    startY = 0.9f * 16838;
    Draw(1, print::kPlanFraming);
    EXPECT_EQ(surface->Commands("newpage").size(), 1u);
    EXPECT_GT(print::figureFrame().FigureScale, 0);
    for (const auto& l : Lines()) EXPECT_LT(std::max(l.y1, l.y2), 16838);
}

// A plan started just above 80 % of the page whose heading would carry it below that line:
// heading, legend and plan all go to the next page together.
TEST_F(StoreyPlanFixture, HeadingLegendAndPlanMoveToTheNextPageTogether) {
    core::plan().UsedGridExtent = {4, 4};
    surface->ClearCommands();
    surface->CurrentX = 0;
    // About 13302 twips, which leaves only 168 above the 80 % limit.
    surface->CurrentY = 0.79f * 16838;
    report::engine::EndReportLine("２階床伏図");
    // Called directly, because Draw would erase the heading just issued and move the print
    // position.
    print::DrawStoreyPlan(1, print::kPlanFraming, 0, 2, -1);
    // The list is in drawing order, so comparing iterators into it tells which command came first.
    // A heading recorded after "newpage" was held back until the plan's need for room was known.
    const std::vector<std::string>& c = surface->Commands();
    const auto page = std::find(c.begin(), c.end(), "newpage");
    ASSERT_NE(page, c.end());
    auto firstWith = [&](const std::string& text) {
        return std::find_if(c.begin(), c.end(), [&](const std::string& x) {
            return x.find(text) != std::string::npos;
        });
    };
    EXPECT_GT(firstWith("２階床伏図"), page);
    EXPECT_GT(firstWith("◎＝重心"), page);
    EXPECT_GT(firstWith("line "), page);
    const float heading = TextsNamed("２階床伏図").at(0).y;
    // The heading must stand in the top fifth of the new page, and every plan line below it.
    EXPECT_LT(heading, 0.2f * 16838);
    for (const auto& l : Lines()) EXPECT_GT(std::min(l.y1, l.y2), heading);
}

TEST_F(StoreyPlanFixture, CentreMarksOnlyStrictlyInsideTheGrid) {
    core::plan().UsedGridExtent = {5, 5};  // 0 .. 3.64 m
    auto& h = calc::horizontal();
    struct Case {
        float x, y;
        size_t circles;
    };
    // One mark is two circles. A centre on the first grid line (0) or on the last (3.64 m) is
    // dropped just like one outside at 5 m, yet the legend is printed in all four cases.
    for (const Case c :
         {Case{1.0f, 1.0f, 2}, Case{0.0f, 1.0f, 0}, Case{1.0f, 3.64f, 0}, Case{5.0f, 1.0f, 0}}) {
        h.CentreOfGravity[1] = {c.x, c.y};
        Draw(1, print::kPlanBearingWalls, 0, 6);
        EXPECT_EQ(Circles().size(), c.circles) << c.x << " " << c.y;
        EXPECT_TRUE(HasText("           （ ◎＝重心  ×＝剛心 ）"));
    }
    h.CentreOfGravity[1] = {1.0f, 1.0f};
    // With marks 2 the centre of gravity is drawn as well: an outer circle of radius 100 followed
    // by an inner one of 50. WorldToPaper gives whole twips, so the recorded centre can be
    // compared with it directly.
    Draw(1, print::kPlanBearingWalls, 0, 2);
    const auto circles = Circles();
    ASSERT_EQ(circles.size(), 2u);
    int32_t u = 0, v = 0;
    print::WorldToPaper(1.0f, 1.0f, u, v);
    EXPECT_FLOAT_EQ(circles[0].cx, u);
    EXPECT_FLOAT_EQ(circles[0].cy, v);
    EXPECT_FLOAT_EQ(circles[0].r, 100);
    EXPECT_FLOAT_EQ(circles[1].r, 50);
}

// Off the allowable-stress route the eccentricity calculation has centres of rigidity for
// storeys 1 to 3 only; on the route the torsion calculation gives four per storey and case.
TEST_F(StoreyPlanFixture, CentresOfRigidityByRoute) {
    core::plan().UsedGridExtent = {5, 5};
    auto& h = calc::horizontal();
    // Storey 4 gets a centre too, so its missing cross below is due to the storey number and not
    // to missing data.
    for (int16_t s = 1; s <= 4; ++s) h.CentreOfRigidity[s] = {1.5f, 1.5f};
    Draw(3, print::kPlanBearingWalls, 0, 6);
    EXPECT_EQ(CountPlanLines(Lines(), 142, 142), 2);
    Draw(4, print::kPlanBearingWalls, 0, 6);
    EXPECT_EQ(CountPlanLines(Lines(), 142, 142), 0);
    EXPECT_TRUE(HasText("           （ ◎＝重心  ×＝剛心 ）"));

    core::general().Routes.AllowableStressRoute = 1;
    h.TorsionLoadCentre[calc::TorsionCentreIndex(1, 0, 2)] = 2.0f;
    h.TorsionLoadCentre[calc::TorsionCentreIndex(1, 1, 2)] = 2.0f;
    // The four centres are (1,1), (1,2), (2,1) and (2,2), all different and inside the grid. Four
    // crosses of two strokes make the eight lines expected below.
    for (int a = 0; a <= 1; ++a)
        for (int i = 0; i <= 1; ++i) {
            h.TorsionRigidityCentre[calc::TorsionSumIndex(2, a, 0, 1, i)] = 1.0f + a;
            h.TorsionRigidityCentre[calc::TorsionSumIndex(2, a, 1, 1, i)] = 1.0f + i;
        }
    Draw(2, print::kPlanBearingWalls, 1, 7);
    EXPECT_EQ(CountPlanLines(Lines(), 142, 142), 8);
    // The test sets no CentreOfGravity, so these circles come from the TorsionLoadCentre values.
    EXPECT_EQ(Circles().size(), 2u);
}

TEST_F(StoreyPlanFixture, WallMultiplierLabelsAndBraceSymbols) {
    core::plan().UsedGridExtent = {4, 4};
    auto& v = AddBearingWall(1, 2, 1, 2, 3);  // on X2, equal multipliers
    v.WallMultiplier = 2.5f;
    v.DirectionalMultiplier = {2.5f, 2.5f};
    auto& n = AddBearingWall(1, 1, 2, 3, 2);  // on Y2, an N brace
    // 2.25 is chosen because it lies halfway between two decimals: the label expected is 2.3,
    // rounded up.
    n.WallMultiplier = 2.25f;
    n.DirectionalMultiplier = {3.0f, 1.5f};
    n.BracingCode = core::EncodeBracingCode(1, 0);
    auto& d = AddBearingWall(1, 1, 1, 2, 2);  // diagonal: nothing at all
    d.WallMultiplier = 9.0f;
    d.DirectionalMultiplier = {9.0f, 9.0f};

    Draw(1, print::kPlanBearingWalls, 0);
    EXPECT_EQ(TextsNamed("2.5").size(), 1u);
    EXPECT_EQ(TextsNamed("2.3").size(), 1u);  // the design multiplier, one decimal
    EXPECT_FALSE(HasText("9.0"));
    EXPECT_TRUE(surface->Commands("polyline").empty());
    // Each of the two walls on grid lines adds its axis, and the diagonal wall adds none.
    EXPECT_EQ(Lines().size(), 2u);  // the two axes

    // With wall labels on, a wall whose two directional multipliers differ shows both in place of
    // the design value, while equal ones still give a single label.
    Draw(1, print::kPlanBearingWalls, 1);
    EXPECT_EQ(TextsNamed("2.5").size(), 1u);
    const auto high = TextsNamed("3.0"), low = TextsNamed("1.5");
    ASSERT_EQ(high.size(), 1u);
    ASSERT_EQ(low.size(), 1u);
    EXPECT_LT(high[0].y, low[0].y);  // the positive direction's value farther from the wall
    auto polylines = surface->Commands("polyline");
    ASSERT_EQ(polylines.size(), 1u);
    // Kept as a copy, because polylines is overwritten by the next drawing's commands.
    const std::string nSymbol = polylines[0];
    EXPECT_EQ(RecordedNumbers(nSymbol, 8).size(), 8u);

    n.BracingCode = core::EncodeBracingCode(0, 1);  // the Z brace slants the other way
    Draw(1, print::kPlanBearingWalls, 1);
    polylines = surface->Commands("polyline");
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_NE(polylines[0], nSymbol);

    n.BracingCode = core::EncodeBracingCode(1, 1);  // crossed: base line and four more points
    Draw(1, print::kPlanBearingWalls, 1);
    polylines = surface->Commands("polyline");
    ASSERT_EQ(polylines.size(), 1u);
    std::istringstream in(polylines[0]);
    std::string word;
    // Starting at -1 leaves out the command word. Twelve numbers are six points.
    int numbers = -1;
    while (in >> word) ++numbers;
    EXPECT_EQ(numbers, 12);

    // A proprietary brace with equal multipliers gets labels but no symbol.
    n.BracingSystem = 1;
    // BracingCode still says crossed, so it is the proprietary system with equal multipliers that
    // suppresses the symbol.
    n.ProprietaryHighMultiplier = n.ProprietaryLowMultiplier = 25;
    Draw(1, print::kPlanBearingWalls, 1);
    EXPECT_TRUE(surface->Commands("polyline").empty());
}

TEST_F(StoreyPlanFixture, FramingPlanBandsOfWallsAndPartitions) {
    core::plan().UsedGridExtent = {4, 4};
    Draw(1, print::kPlanFraming);
    // Without walls only the grid's lines are recorded, so whatever follows this index belongs to
    // the walls added later.
    const size_t frame = Lines().size();
    AddBearingWall(1, 2, 1, 2, 3);
    Draw(1, print::kPlanFraming);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), frame + 3);
    std::vector<float> xs;
    // Offsets are taken from the wall's first recorded line, which must be the middle one to give
    // -20, 0 and 20. Sorting makes the order of the two outer lines irrelevant.
    for (size_t k = frame; k < lines.size(); ++k) xs.push_back(lines[k].x1 - lines[frame].x1);
    std::sort(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(xs[0], -20);
    EXPECT_FLOAT_EQ(xs[1], 0);
    EXPECT_FLOAT_EQ(xs[2], 20);

    // Takes the bearing wall off the storey again, so that only the three walls added next are
    // drawn.
    core::plan().BearingWallCount[0] = 0;
    AddWall(1, 1, 2, 3, 2);
    AddWall(1, 1, 3, 3, 3, 1);  // partition
    AddWall(1, 1, 1, 2, 2);     // diagonal
    Draw(1, print::kPlanFraming);
    lines = Lines();
    ASSERT_EQ(lines.size(), frame + 2);
    EXPECT_FLOAT_EQ(lines[frame].y1 - lines[frame + 1].y1, 26);
    const auto boxes = surface->Commands("box");
    ASSERT_EQ(boxes.size(), 1u);
    const auto b = RecordedNumbers(boxes[0], 4);
    EXPECT_FLOAT_EQ(std::fabs(b[3] - b[1]), 26);
}

TEST_F(StoreyPlanFixture, BeamPlanLabelsAndLegend) {
    core::plan().UsedGridExtent = {5, 5};
    AddBeam(2, 1, 2, 3, 2);
    AddBeam(2, 1, 3, 3, 3);
    AddBeam(2, 1, 4, 3, 4);
    AddBeam(2, 2, 1, 2, 4);
    AddBeam(2, 4, 1, 4, 4);
    struct Case {
        int16_t index, classIndex, output, deleted;
        const char* label;
    };
    // The class index becomes a letter counted from A: 0 adds none, 1 adds "A", and 27 lands on
    // "[", the character after "Z". An OutputCount of 2 puts the box sign in front.
    const std::vector<Case> cases = {{0, 0, 0, 0, "240"},
                                     {1, 1, 0, 0, "240A"},
                                     {2, 1, 2, 0, "□240A"},
                                     {3, 27, 0, 0, "240["},
                                     {4, 0, 0, 1, nullptr}};
    for (const Case& c : cases) {
        auto& s = AddPlanSpan(2, calc::span_source::kBeam, c.index);
        s.Depth = 240;
        s.SectionKindIndex = c.classIndex;
        s.OutputCount = c.output;
        s.Deleted = c.deleted;
    }
    auto& design = calc::beamDesign();
    // The first number of a kind picks the timber name and the second is the width: {1, 105, 3}
    // gives スギ with 105 mm. Class 0 is the unmarked one and class 1 is "A". Class 27 has no entry
    // here and is still labelled on the plan.
    design.BeamSectionKinds = {{1, 105, 3}, {2, 120, 1}};
    design.BeamSectionKindCount = 2;
    core::general().TimberStrengthTable[1].Name = "スギ";
    core::general().TimberStrengthTable[2].Name = "ベイマツ";

    Draw(2, print::kPlanBeamDesign);
    for (const Case& c : cases) {
        if (c.label) {
            EXPECT_EQ(TextsNamed(c.label).size(), 1u) << c.label;
        }
    }
    // The deleted span (labelled "240" were it live) is drawn without a label.
    EXPECT_TRUE(HasText("           （□印は個別出力しています。）"));
    // The texts are joined by line breaks so that a legend entry is found inside a longer text,
    // but not across two texts.
    std::string all;
    for (const auto& t : Texts()) all += t.text + "\n";
    EXPECT_NE(all.find("無印 : スギ            梁幅105(mm)"), std::string::npos) << all;
    EXPECT_NE(all.find("A    : ベイマツ        梁幅120(mm)"), std::string::npos) << all;
}

TEST_F(StoreyPlanFixture, HardwarePlanLabelsSplicesAndThroughColumns) {
    core::plan().UsedGridExtent = {5, 5};
    AddBeam(1, 1, 2, 3, 2);
    AddBeam(1, 2, 1, 2, 4);
    auto& x = AddPlanSpan(1, calc::span_source::kBeam, 0);
    // The beam-end codes 101, 11 and 201 supply the first three labels expected below, and the
    // column's own joint the fourth.
    x.StartJointCode = 101;
    x.EndJointCode = 11;
    auto& y = AddPlanSpan(1, calc::span_source::kBeam, 1);
    y.StartJointCode = 201;
    y.EndJointCode = 0;
    auto& c = AddColumn(1, 4, 4);
    c.JointSide = 1;
    c.JointKind = 2;
    AddColumn(2, 3, 3).Through = 1;
    AddColumn(2, 4, 3);

    Draw(1, print::kPlanBeamHardware);
    EXPECT_TRUE(HasText("１"));
    EXPECT_TRUE(HasText("あ"));
    EXPECT_TRUE(HasText("Ａ"));
    EXPECT_TRUE(HasText("Ｂ"));  // the splice letter right of the column
    auto circles = Circles();
    // The open circle is the column of storey 1, and the filled one the through column at X3 Y3
    // above. The other column of storey 2 is not a through column and leaves no mark.
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_FALSE(circles[0].filled);
    EXPECT_TRUE(circles[1].filled);  // the through column of storey 2

    Draw(1, print::kPlanFraming);
    EXPECT_EQ(Circles().size(), 1u);
    EXPECT_FALSE(HasText("１"));
    Draw(2, print::kPlanBeamHardware);  // the top storey has nothing above
    for (const auto& ci : Circles()) EXPECT_FALSE(ci.filled);
}

TEST_F(StoreyPlanFixture, UnknownSpanSourceDrawsNothing) {
    core::plan().UsedGridExtent = {4, 4};
    Draw(1, print::kPlanBeamDesign);
    const size_t frame = Lines().size();
    // No table has the source number 7. The span has a depth, so a label would appear if it were
    // drawn in spite of that.
    AddPlanSpan(1, 7, 0).Depth = 240;
    Draw(1, print::kPlanBeamDesign);
    EXPECT_EQ(Lines().size(), frame);
    EXPECT_FALSE(HasText("240"));
    // The cast to a reference throws if the active user interface is not the headless one. The
    // last message shown has to carry the error code.
    const auto& shown = dynamic_cast<platform::HeadlessUi&>(platform::ui()).Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().text.find("F661"), std::string::npos);
}

TEST_F(StoreyPlanFixture, FloorRegionsAreLabelledInKilonewtonsPerMetre) {
    core::plan().UsedGridExtent = {4, 4};
    auto& t = calc::diaphragmTables();
    t.DiaphragmRegions.assign(3, std::vector<calc::DiaphragmRegion>(1));
    t.DiaphragmRegionCount.assign(3, 0);
    // 1960 N/m is labelled as 1.96 kN/m. The region sits at index 1 behind a filler entry, and the
    // storey's count has to be raised for it to be drawn.
    t.DiaphragmRegions[1].push_back({1, 1, 3, 3, 1960});
    t.DiaphragmRegionCount[1] = 1;
    Draw(1, print::kPlanFloorRegions);
    EXPECT_TRUE(HasText("1.96"));
    EXPECT_EQ(surface->Commands("polyline").size(), 1u);
    Draw(2, print::kPlanFloorRegions);
    EXPECT_TRUE(surface->Commands("polyline").empty());
}

// Joist marks stop 120 twips short of the cell's lines; the last used cell reaches the grid
// line after the used extent where the grid has one, and is passed over where it has not.
TEST_F(StoreyPlanFixture, JoistMarksReachTheLastCell) {
    auto& plan = core::plan();
    plan.UsedGridExtent = {3, 3};
    SetPanel(1, 3, 3, core::floor_kind::kFloor | 2);  // both directions
    SetPanel(1, 1, 1, core::floor_kind::kFloor | 3);  // none
    SetPanel(1, 2, 1, core::floor_kind::kFloor | 0);
    Draw(1, print::kPlanFraming);
    const size_t frame = Lines().size();
    // Switched on only after the base count, which therefore holds no joist marks.
    core::app().PrinterDrawJoists = 1;
    Draw(1, print::kPlanFraming);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), frame + 3);
    // A mark is the cell's width less 120 twips at each end, hence the 240. The tolerance of 1.5
    // allows for rounding to whole twips.
    const float cell = 0.91f * print::figureFrame().FigureScale;
    EXPECT_EQ(CountPlanLines(lines, cell - 240, 0, 1.5f), 2);
    EXPECT_EQ(CountPlanLines(lines, 0, cell - 240, 1.5f), 1);

    plan.GridCount = {3, 3};
    Draw(1, print::kPlanFraming);
    EXPECT_EQ(Lines().size(), frame + 1);
}

TEST_F(StoreyPlanFixture, LoadAreaLinesStartAtTheFirstGridLines) {
    core::plan().UsedGridExtent = {4, 4};
    Draw(1, print::kPlanLoadAreas);
    const size_t frame = Lines().size();
    auto& loads = calc::polyLoads();
    loads.LoadAreaPolygons.Dimension(8, 4);
    loads.LoadAreaPolygonCount[1] = 1;
    // Coordinates are millionths of a metre from the first grid lines: 1.82 m along Y1, so every
    // piece lies at the height of the figure's origin.
    loads.LoadAreaPolygons(1, 0) = {0, 0, 1820000, 0};
    Draw(1, print::kPlanLoadAreas);
    const auto& f = print::figureFrame();
    const auto lines = Lines();
    ASSERT_GT(lines.size(), frame + 1);  // dotted: many short pieces
    // Starting beyond any paper position lets the first piece set both ends.
    float left = 1e9f, right = -1e9f;
    for (size_t k = frame; k < lines.size(); ++k) {
        const auto& l = lines[k];
        EXPECT_FLOAT_EQ(l.y1, f.FigureOriginY);
        EXPECT_FLOAT_EQ(l.y2, f.FigureOriginY);
        left = std::min({left, l.x1, l.x2});
        right = std::max({right, l.x1, l.x2});
    }
    // The dots lie on a 2 mm pattern, so the line's ends fall within one period of its ends.
    const float period = 2 * surface->MillimetreX();
    // The pieces may not stick out past the true ends by more than half a twip, and may fall short
    // of them by less than one period, since a gap can lie at either end.
    EXPECT_GE(left, f.FigureOriginX - 0.5f);
    EXPECT_LT(left, f.FigureOriginX + period);
    EXPECT_LE(right, f.FigureOriginX + 1.82f * f.FigureScale + 0.5f);
    EXPECT_GT(right, f.FigureOriginX + 1.82f * f.FigureScale - period);
    // The load areas are global and outlive the test, so the count is put back to zero.
    loads.LoadAreaPolygonCount[1] = 0;
}

}  // namespace plantest
