// The member-check registration window without Qt: level options, the click and rubber-band
// rules of the selection, registration and its removal, and the recorded drawing of columns
// and design beams.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/driver/table_growth.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/load_takedown.h"
#include "calc/loads/floor_division.h"
#include "core/general_items.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/levels.h"
#include <cmath>
#include "core/member_kinds.h"
#include "core/plan.h"
#include "edit/occupancy.h"
#include "ui/members/member_check.h"
#include "ui/results/tests/recorded_canvas.h"

namespace {

using resultstest::CanvasDrawing;
using ui::members::CheckMode;
using ui::members::MemberCheckView;

// The tests fill the global plan first and call Open() afterwards, because the view's first
// drawing is made from what the plan holds at that moment. The indices returned by AddColumn and
// AddDesignBeam are the entries that ChangeSelection, IsSelected and the draw calls take.
class MemberCheck : public loadstest::LoadsFixture {
  protected:
    static constexpr int32_t kWidth = 12000, kHeight = 8000;

    // Runs after the base fixture's set-up. The plan is given six grid lines each way, so the
    // tests can name nodes 1 to 6 in x and y.
    void SetUp() override {
        LoadsFixture::SetUp();
        NameGridLines();
        auto& plan = core::plan();
        plan.UsedGridExtent = {6, 6};
        plan.GridCount = {6, 6};
        // Slot 3 is this window's scale, in canvas units per plan metre: at 500 the 12000 x 8000
        // canvas covers 24 m x 16 m.
        core::app().GridDisplayPitch[3] = 500;
        canvas = std::make_unique<platform::RecordingSurface>(float(kWidth), float(kHeight), 15.0f,
                                                              15.0f);
    }

    // A column of level 1 at node (x, y), marked in the occupancy map.
    static int AddColumn(int16_t x, int16_t y, int16_t level = 1) {
        auto& plan = core::plan();
        // The count before the increment is the new entry, so the first column of a level is 0.
        // The table is not grown here; its capacity has to suffice.
        const int i = plan.ColumnCount[level]++;
        auto& c = plan.ColumnTable[level][i];
        c = core::ColumnRecord{};
        c.X = x, c.Y = y;
        core::MarkColumn(core::kMarkSet, level, x, y);
        return i;
    }
    // Appends to the calculation's design table, not to the plan's BeamTable. The view's beam mode
    // works on design entries, so the returned index can go straight to DrawDesignBeam or
    // ChangeSelection.
    static int AddDesignBeam(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind = 0,
                             int16_t level = 1) {
        const int16_t i = calc::AppendDesignBeam(level);
        auto& b = calc::beamDesign().DesignBeamTable[level][i];
        b = calc::DesignBeamRecord{};
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2, b.Kind = kind;
        return i;
    }
    // A check record names its beam by level and end nodes, not by design index, so two records
    // can describe the same beam. An output of -1 means registered for printing, 0 not.
    static void AddCheckRecord(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                               int16_t output, float load = 0) {
        auto& plan = core::plan();
        // The table grows before the reference is taken, so that slot CheckBeamCount exists when
        // it is written and the reference points into the grown table.
        calc::GrowTableC(plan.CheckBeamCount);
        auto& r = plan.CheckBeamList[plan.CheckBeamCount++];
        r = core::CheckBeamRecord{};
        r.Level = level, r.StartX = x1, r.StartY = y1, r.EndX = x2, r.EndY = y2;
        r.OutputResults = output;
        r.AddedLineLoad = load;
    }

    // A second call replaces the view with a new one on the same canvas, so a looping test starts
    // each case without the earlier selection.
    MemberCheckView& Open() {
        view = std::make_unique<MemberCheckView>(*canvas);
        view->Load(kWidth, kHeight);
        return *view;
    }
    // Declared before the view, hence destroyed after it: the view keeps drawing on this surface
    // for as long as it lives.
    std::unique_ptr<platform::RecordingSurface> canvas;
    std::unique_ptr<MemberCheckView> view;
};

// With n storeys, options 0 to n and 5 to 4 + n are enabled; three storeys give 0 to 3 and 5 to 7.
// Option 1 names the floor above it, or the roof when there is a single storey.
TEST_F(MemberCheck, LevelOptionsByStoreysAndLowestStorey) {
    struct Case {
        int16_t storeys, structure;
        std::vector<int> enabled;
        int16_t chosen;
        std::string caption1;
    };
    const std::vector<Case> cases = {
        {1, 1, {0, 1, 5}, 1, "１階(屋根)"},
        {2, 1, {0, 1, 2, 5, 6}, 1, "１階(２階床)"},
        {3, 1, {0, 1, 2, 3, 5, 6, 7}, 1, "１階(２階床)"},
        // a concrete ground storey: the foundation and option 5 off, level 2 first
        {2, 2, {1, 2, 6}, 2, "１階(２階床)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storeys) + "/" + std::to_string(c.structure));
        SetStoreys(c.storeys, c.structure);
        // An output argument. It starts at 0, which no case expects, so a call that left it alone
        // would fail.
        int16_t chosen = 0;
        const auto o = MemberCheckView::LevelOptions(chosen);
        std::vector<int> enabled;
        for (int k = 0; k < 11; ++k)
            if (o[static_cast<std::size_t>(k)].Enabled) enabled.push_back(k);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(o[1].Caption, c.caption1);
        EXPECT_FALSE(o[8].Visible);
        EXPECT_FALSE(o[9].Visible);
    }
}

// A position belongs to the grid line whose band holds it, and the bands meet midway between two
// lines. The checks stay 2 units off the midpoint, as halving the distance in whole numbers can
// lose half a unit.
TEST_F(MemberCheck, GridLineBandsReachHalfWayToTheNeighbours) {
    auto& v = Open();
    v.ComputeGridScreen();
    const int32_t x2 = v.GridScreenX(2), x3 = v.GridScreenX(3);
    const int32_t half = (x3 - x2) / 2;
    EXPECT_EQ(v.GridLineAtX(x2), 2);
    EXPECT_EQ(v.GridLineAtX(x2 + half - 2), 2);
    EXPECT_EQ(v.GridLineAtX(x2 + half + 2), 3);
    EXPECT_EQ(v.GridLineAtX(v.GridScreenX(1) - 10 * half), 0);
    // y grows upward on the plan, downward on the canvas
    EXPECT_GT(v.GridScreenY(1), v.GridScreenY(2));
    EXPECT_EQ(v.GridLineAtY(v.GridScreenY(4) + 3), 4);
    // quarter points: the grid line itself and just past its pick radius of 117 twips
    EXPECT_EQ(v.QuarterAtX(x3), 12);
    EXPECT_EQ(v.QuarterAtX(x3 + 130), 13);
    EXPECT_EQ(v.QuarterAtX(x3 - 130), 11);
}

TEST_F(MemberCheck, ClickRulesOnColumns) {
    const int a = AddColumn(2, 2), b = AddColumn(4, 2);
    auto& v = Open();
    // AddColumn put both columns on level 1. If the view opened on another level, the clicks below
    // would meet no column and the expectations would mean nothing.
    ASSERT_EQ(v.ShownLevel(), 1);
    const int32_t ax = v.GridScreenX(2), ay = v.GridScreenY(2);
    const int32_t bx = v.GridScreenX(4), by = v.GridScreenY(2);
    const int32_t nx = v.GridScreenX(3), ny = v.GridScreenY(5);  // no column there

    // a and b selected, then one click
    struct Case {
        // The shift value is a bit mask: 1 Shift, 2 Ctrl, 4 Alt, so 3 is Shift with Ctrl. The last
        // three flags are the expected selection of a and b and whether Click() asks for the
        // context menu.
        const char* name;
        int16_t button, shift;
        int32_t x, y;
        bool a, b, menu;
    };
    const std::vector<Case> cases = {
        {"left on a selected column: just that one", 1, 0, ax, ay, true, false, false},
        {"left beside every member: cleared", 1, 0, nx, ny, false, false, false},
        {"shift on a selected column: deselected", 1, 1, ax, ay, false, true, false},
        {"alt toggles as well", 1, 4, bx, by, true, false, false},
        {"ctrl does nothing", 1, 2, ax, ay, true, true, false},
        {"shift+ctrl does nothing", 1, 3, ax, ay, true, true, false},
        {"right on a selected column: menu", 2, 0, ax, ay, true, true, true},
        {"right beside: menu for the selection", 2, 0, nx, ny, true, true, true},
        {"right with shift: nothing", 2, 1, ax, ay, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click changes the selection, so it is rebuilt from empty for every case; otherwise the
        // outcome would depend on the order of the table.
        v.ClearSelection();
        v.ChangeSelection(a, 1);
        v.ChangeSelection(b, 1);
        EXPECT_EQ(v.Click(c.button, c.shift, c.x, c.y), c.menu);
        EXPECT_EQ(v.Registration().IsSelected(a), c.a);
        EXPECT_EQ(v.Registration().IsSelected(b), c.b);
        // Count is held separately from the selection flags, and the two must agree after each
        // click.
        EXPECT_EQ(v.Registration().Count, int(c.a) + int(c.b));
    }
    // nothing selected: a right click beside everything opens nothing; on a column it selects
    // that column and opens the menu
    v.ClearSelection();
    // Depends on the ClearSelection() just before: with something selected the same click would
    // open the menu, as the table's "right beside" case shows.
    EXPECT_FALSE(v.Click(2, 0, nx, ny));
    EXPECT_TRUE(v.Click(2, 0, bx, by));
    EXPECT_TRUE(v.Registration().IsSelected(b));
    EXPECT_EQ(v.Registration().Count, 1);
}

TEST_F(MemberCheck, RightClickWithTheBandFrameShownKeepsTheBandSelection) {
    const int a = AddColumn(2, 2), b = AddColumn(5, 5);
    auto& v = Open();
    // a band around column a only
    v.SurroundArea(v.GridScreenX(2) - 200, v.GridScreenY(2) - 200, v.GridScreenX(2) + 200,
                   v.GridScreenY(2) + 200, 1, 0);
    // The rule below applies while the frame is up, so the test stops here if the band left none.
    ASSERT_TRUE(v.FrameShown());
    ASSERT_TRUE(v.Registration().IsSelected(a));
    // The click lands on column b, which without a frame would become the selection. With the
    // frame shown the menu is meant for the banded members, so a stays selected and b is left out.
    EXPECT_TRUE(v.Click(2, 0, v.GridScreenX(5), v.GridScreenY(5)));
    EXPECT_TRUE(v.Registration().IsSelected(a));
    EXPECT_FALSE(v.Registration().IsSelected(b));
    v.MenuClosed();  // the frame keeps the selection
    EXPECT_EQ(v.Registration().Count, 1);
}

TEST_F(MemberCheck, ColumnClicksDoNothingOnTheFoundationButTheBandSelects) {
    AddColumn(3, 3, 0);
    auto& v = Open();
    // The view opens on level 1, so the foundation has to be chosen before a click or a band can
    // be tried on it.
    v.SetShownLevel(0);
    EXPECT_FALSE(v.Click(1, 0, v.GridScreenX(3), v.GridScreenY(3)));
    EXPECT_EQ(v.Registration().Count, 0);
    // A band over the whole canvas with the left button and no modifier. It selects the column
    // that the click at its very node did not.
    v.SurroundArea(0, 0, kWidth, kHeight, 1, 0);
    EXPECT_EQ(v.Registration().Count, 1);
    // Ctrl: no change; Alt: deselects and drops the frame
    v.SurroundArea(0, 0, kWidth, kHeight, 1, 2);
    EXPECT_EQ(v.Registration().Count, 1);
    v.SurroundArea(0, 0, kWidth, kHeight, 1, 4);
    EXPECT_EQ(v.Registration().Count, 0);
    EXPECT_FALSE(v.FrameShown());
}

// The flag is written to the selected columns alone: a becomes -1 and b keeps 0. RegDel() then
// works on the same selection, which RegAdd() has to leave in place for the last check to hold.
TEST_F(MemberCheck, RegAddAndRegDelWriteTheOutputFlagsAndInvalidateResults) {
    const int a = AddColumn(2, 2), b = AddColumn(4, 2);
    auto& v = Open();
    // Cleared after the columns are added and the view is opened, so that the -1 found later can
    // come only from the click and the registration.
    core::app().DataModified = 0;
    v.Click(1, 0, v.GridScreenX(2), v.GridScreenY(2));
    v.RegAdd();
    auto& cols = core::plan().ColumnTable[1];
    EXPECT_EQ(cols[a].OutputResult, -1);
    EXPECT_EQ(cols[b].OutputResult, 0);
    EXPECT_EQ(core::app().DataModified, -1);  // results invalid, the project modified
    v.RegDel();
    EXPECT_EQ(cols[a].OutputResult, 0);
}

TEST_F(MemberCheck, RegDelInBeamModeRemovesTheFirstOfTwoEqualRecords) {
    const int beam = AddDesignBeam(2, 3, 5, 3, 1);
    AddDesignBeam(2, 4, 5, 4, 1);  // not registered: passed over
    // The first two records agree in level and ends and differ only in their load, so the loads
    // left at the end tell which one was removed.
    AddCheckRecord(1, 2, 3, 5, 3, 0, 100);
    AddCheckRecord(1, 2, 3, 5, 3, 0, 200);
    AddCheckRecord(2, 2, 3, 5, 3, 0, 300);  // another level
    auto& v = Open();
    v.SetMode(CheckMode::kBeams);
    v.Registration().Level = 1;
    v.ChangeSelection(beam, 1);
    // Entry 1 is the second design beam, which has no check record. Its selection must neither
    // remove a record of another beam nor stop the removal for the first.
    v.ChangeSelection(1, 1);
    v.RegDel();
    const auto& plan = core::plan();
    // One removal per selected beam: of the loads 100, 200, 300 the first goes and the others move
    // down one place in their old order.
    ASSERT_EQ(plan.CheckBeamCount, 2);
    EXPECT_FLOAT_EQ(plan.CheckBeamList[0].AddedLineLoad, 200);
    EXPECT_FLOAT_EQ(plan.CheckBeamList[1].AddedLineLoad, 300);
}

// Design beams can outnumber the plan's beam capacity, so the selection has to be sized by the
// design table. A size taken from CapacityLimits[0] would leave the last five entries without a
// flag.
TEST_F(MemberCheck, SelectionHoldsEveryDesignBeamOfALevelBeyondTheBeamCapacity) {
    const int count = core::plan().CapacityLimits[0] + 5;
    for (int i = 0; i < count; ++i) AddDesignBeam(1, 1, 2, 1, 1);
    auto& v = Open();
    v.SetMode(CheckMode::kBeams);
    v.Registration().Level = 1;
    v.ResetSelection();
    ASSERT_GE(v.Registration().Selected.size(), static_cast<std::size_t>(count));
    // The highest index is the one that would fall outside a selection array that is too short.
    // The beams share the same ends, so only the index tells them apart.
    v.ChangeSelection(count - 1, 1);
    EXPECT_TRUE(v.Registration().IsSelected(count - 1));
    EXPECT_EQ(v.Registration().Count, 1);
}

TEST_F(MemberCheck, BeamModeBandSelectsBeamsInsideAndNotTheOmittedSpans) {
    const int in = AddDesignBeam(2, 2, 3, 2, 1);
    const int out = AddDesignBeam(2, 2, 6, 2, 1);
    const int omitted = AddDesignBeam(2, 3, 3, 3, 1);
    // The omitted beam lies wholly inside the band used below, so nothing but this mark can keep
    // it out of the selection.
    calc::beamDesign().DesignBeamTable[1][omitted].Excluded = -1;
    auto& v = Open();
    v.SetMode(CheckMode::kBeams);
    v.ComputeGridScreen();
    const int32_t l = v.GridScreenX(2) - 100, r = v.GridScreenX(4) - 100;
    const int32_t t = v.GridScreenY(4) - 100, b = v.GridScreenY(1) - 100;
    v.SurroundArea(l, t, r, b, 1, 0);  // left: inside only
    EXPECT_TRUE(v.Registration().IsSelected(in));
    EXPECT_FALSE(v.Registration().IsSelected(out));
    EXPECT_FALSE(v.Registration().IsSelected(omitted));
    // The button of the band decides the rule, so the same rectangle now takes the beam it merely
    // crosses. The omitted span stays out under both rules.
    v.SurroundArea(l, t, r, b, 2, 0);  // right: overlapping as well
    EXPECT_TRUE(v.Registration().IsSelected(out));
    EXPECT_FALSE(v.Registration().IsSelected(omitted));
}

TEST_F(MemberCheck, RegisteredColumnIsACyanDiscUnderAWhiteOutlineWhenSelected) {
    const int a = AddColumn(2, 2);
    core::plan().ColumnTable[1][a].OutputResult = -1;
    auto& v = Open();
    v.ChangeSelection(a, 1);
    // Opening the view and changing the selection have already drawn on this canvas. The page mark
    // separates those strokes from the single DrawColumn() call under test.
    canvas->NewPage();
    v.DrawColumn(a);
    bool sawFill = false;
    uint32_t outline = 0;
    const auto& commands = canvas->Commands();
    std::size_t start = 0;
    // Keeps the last page mark, as earlier drawing may have set marks of its own.
    for (std::size_t k = 0; k < commands.size(); ++k)
        if (commands[k] == "newpage") start = k;
    for (std::size_t k = start; k < commands.size(); ++k) {
        const std::string& c = commands[k];
        // The prefix "pen 2 " has six characters, so the colour starts at position 6; std::stoul
        // stops at the first character that is not a digit.
        if (c.rfind("pen 2 ", 0) == 0) outline = static_cast<uint32_t>(std::stoul(c.substr(6)));
        // The scan ends at the first ellipse, so outline holds the colour of the last such pen set
        // before the disc was drawn, which is the pen that draws its edge.
        if (c.rfind("ellipse", 0) == 0) {
            sawFill = c.find("fill " + std::to_string(MemberCheckView::kSpecialColumnColour)) !=
                      std::string::npos;
            break;
        }
    }
    EXPECT_TRUE(sawFill);
    EXPECT_EQ(outline, MemberCheckView::kSelectionColour);
}

// Each beam is drawn alone and its strokes are compared with the node positions. Colour goes by
// selection first, then by the check record; the shortening at the ends goes by the kind of beam.
TEST_F(MemberCheck, DesignBeamColourAndShape) {
    const int plain = AddDesignBeam(2, 2, 4, 2, 0);
    const int twice = AddDesignBeam(2, 3, 4, 3, 0);
    const int free = AddDesignBeam(2, 4, 3, 4, 272);
    const int oblique = AddDesignBeam(2, 5, 3, 6, 2);
    AddCheckRecord(1, 2, 3, 4, 3, -1);  // the first record decides: printed
    AddCheckRecord(1, 2, 3, 4, 3, 0);
    auto& v = Open();
    v.SetMode(CheckMode::kBeams);
    // Starts a page for each beam so that the returned drawing holds its strokes alone; the line
    // counts asserted below rely on that.
    auto draw = [&](int entry) {
        canvas->NewPage();
        v.DrawDesignBeam(entry);
        return CanvasDrawing(*canvas, true);
    };
    const float L = MemberCheckView::kMark;
    auto d = draw(plain);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].colour, MemberCheckView::kBeamColour);
    // An ordinary beam stops kMark short of both nodes, which leaves room for the node marks.
    EXPECT_FLOAT_EQ(d.lines[0].x0, v.GridScreenX(2) + L);
    EXPECT_FLOAT_EQ(d.lines[0].x1, v.GridScreenX(4) - L);
    d = draw(twice);
    EXPECT_EQ(d.lines.at(0).colour, MemberCheckView::kPrintedBeamColour);
    // a cantilever free at its end reaches S = 86 past the free end, its bar at Z = 132
    d = draw(free);
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_FLOAT_EQ(d.lines[0].x1, v.GridScreenX(3) + 86);
    EXPECT_FLOAT_EQ(d.lines[1].x0, v.GridScreenX(2) + 132);
    // an oblique secondary beam stops K = 79 short of both nodes
    d = draw(oblique);
    ASSERT_EQ(d.lines.size(), 1u);
    // The beam rises from (2,5) to (3,6). Up on the plan is a smaller y on the canvas, so the
    // start moves by +79 in x and by -79 in y.
    EXPECT_FLOAT_EQ(d.lines[0].x0, v.GridScreenX(2) + 79);
    EXPECT_FLOAT_EQ(d.lines[0].y0, v.GridScreenY(5) - 79);
    // selected: white
    v.ChangeSelection(plain, 1);
    EXPECT_EQ(draw(plain).lines.at(0).colour, MemberCheckView::kSelectionColour);
}

// DoubleClick() only notes the event; TakeDoubleClick() decides when the button is known and uses
// the note up. Asking with button 2 is refused and still consumes it, so the following call with
// button 1 fails until another double click comes.
TEST_F(MemberCheck, DoubleClickOpensTheDialogOnlyWithASelectionAndTheLeftButton) {
    const int a = AddColumn(2, 2);
    auto& v = Open();
    v.DoubleClick();
    EXPECT_FALSE(v.TakeDoubleClick(1));  // empty selection
    v.ChangeSelection(a, 1);
    v.DoubleClick();
    EXPECT_FALSE(v.TakeDoubleClick(2));
    EXPECT_FALSE(v.TakeDoubleClick(1));  // consumed
    v.DoubleClick();
    EXPECT_TRUE(v.TakeDoubleClick(1));
}

}  // namespace

namespace {

// A click on a beam line found through the cell map: a sill or dummy roof beam there picks
// nothing, even where another beam's pick box holds the click; an ordinary beam is picked; a
// point without a beam line falls back to the pick boxes.
TEST_F(MemberCheck, BeamPickFollowsTheCellMapAndRefusesSillsAndDummyRoofBeams) {
    struct Case {
        const char* name;
        int16_t kind;
        bool marked;
        int expected;  // design entry, -1 none
    };
    const std::vector<Case> cases = {
        {"sill on the line", 32, true, -1},
        {"dummy roof beam on the line", 16, true, -1},
        {"ordinary beam on the line", 0, true, 1},
        {"no line in the cell map: the oblique beam's pick box", 32, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the beams of the earlier cases would stay in the table, and the new
        // ones would no longer be entries 0 and 1, which the expected values name.
        calc::ClearDesignRecordCounts();
        auto& plan = core::plan();
        for (int q = 0; q <= 4 * plan.MaxGrid; ++q) plan.GridCellMap(1, q, 12) = 0;
        AddDesignBeam(2, 2, 4, 4, 2);  // oblique through node (3, 3)
        AddDesignBeam(2, 3, 5, 3, c.kind);
        if (c.marked)
            for (int q = 8; q <= 20; ++q) plan.GridCellMap(1, q, 12) = core::cell_bit::kBeam;
        auto& v = Open();
        v.SetMode(CheckMode::kBeams);
        v.ComputeGridScreen();
        // Node (3,3) lies on the second beam and halfway along the oblique one, so both are
        // candidates and the cell map has to settle it.
        EXPECT_EQ(v.PickAtClick(v.GridScreenX(3), v.GridScreenY(3)), c.expected);
    }
}

}  // namespace

namespace {

// Zooming and scrolling through the shared controller, with the plan's y axis upward.
class MemberCheckZoom : public MemberCheck {
  protected:
    // Smaller than the base canvas on purpose: at 3000 units per metre it shows 2 m x 1.33 m, less
    // than the plan, so there is something to scroll.
    static constexpr int32_t kCanvasW = 6000, kCanvasH = 4000;
    void SetUp() override {
        MemberCheck::SetUp();
        core::app().GridDisplayPitch[3] = 3000;
        // Takes the place of the surface made by the base set-up. That is harmless here because no
        // view has been opened on the old one yet.
        canvas = std::make_unique<platform::RecordingSurface>(float(kCanvasW), float(kCanvasH),
                                                              15.0f, 15.0f);
        tip = std::make_unique<platform::RecordingSurface>(735.0f, 300.0f, 15.0f, 15.0f);
        // The zoom controller asks for a redraw through this global hook, which is routed back to
        // the view under test. The test for zv covers calls made before the view is assigned.
        core::drawingWindowHooks().RedrawView = [this](int16_t v) {
            if (v == core::views::kMemberCheck && zv) zv->OdgSet();
        };
        zv = std::make_unique<MemberCheckView>(*canvas, *tip, 60, 60);
        zv->Load(kCanvasW, kCanvasH);
        zv->Activate();
    }
    void TearDown() override {
        // The hook is global and holds this fixture's address, so it is cleared before the view
        // goes; a redraw request after the test would otherwise reach a dead object.
        core::drawingWindowHooks().RedrawView = nullptr;
        zv.reset();
    }
    // Plan metres under canvas point (x, y).
    std::pair<double, double> PlanAt(int32_t x, int32_t y) const {
        const auto& z = zv->Zoom();
        return {double(x - z.X().Origin) / z.Pitch(),
                double(kCanvasH - z.Y().Origin - y) / z.Pitch()};
    }
    std::unique_ptr<platform::RecordingSurface> tip;
    std::unique_ptr<MemberCheckView> zv;
};

TEST_F(MemberCheckZoom, ScrollZeroShowsPlanOriginAtTheBottomLeftMargin) {
    zv->ComputeGridScreen();
    EXPECT_EQ(zv->Zoom().Y().ScrollValue, 0);
    EXPECT_GT(zv->Zoom().Y().ScrollMax, 0);
    const int32_t m = ui::ZoomView::kMargin;
    EXPECT_EQ(zv->GridScreenX(1), m + int32_t(std::lround(core::GridPosition(0, 1) * 3000)));
    EXPECT_EQ(zv->GridScreenY(1),
              kCanvasH - m - int32_t(std::lround(core::GridPosition(1, 1) * 3000)));
    // a larger vertical value shows higher parts of the plan: they move down the canvas
    const int32_t before = zv->GridScreenY(6);
    zv->SetScroll(0, 10);
    // One scroll step is 0.1 m, so a value of 10 moves the plan by 1 m, which is 3000 canvas units
    // at this pitch.
    EXPECT_EQ(zv->GridScreenY(6), before + 3000);
}

TEST_F(MemberCheckZoom, AFittingPlanLeavesNoScrollRange) {
    core::app().GridDisplayPitch[3] = 500;
    // Set-up loaded the view at pitch 3000; the new pitch takes effect, and the scroll ranges are
    // worked out again, on loading.
    zv->Load(kCanvasW, kCanvasH);
    EXPECT_EQ(zv->Zoom().X().ScrollMax, 0);
    EXPECT_EQ(zv->Zoom().Y().ScrollMax, 0);
}

TEST_F(MemberCheckZoom, PanRecentresThePressPointInBothAxes) {
    // Starting away from zero leaves room to move. The press point lies 1500 units left of the
    // centre, 0.5 m or five steps, so the horizontal value has to be able to fall from 20 to about
    // 15.
    zv->SetScroll(20, 10);
    const int32_t px = 1500, py = 1000;  // upper left quarter of the canvas
    const auto target = PlanAt(px, py);
    // Two buttons held together make a pan. The first release must not pass for a click, hence
    // kNone, and the result is read after the second button is up as well.
    zv->ButtonPress();
    zv->MouseDown(px, py);
    zv->ButtonPress();
    zv->MouseDown(px, py);
    zv->ButtonRelease(1, 0);
    EXPECT_EQ(zv->MouseUp(), ui::members::ReleaseAction::kNone);
    zv->ButtonRelease(2, 0);
    zv->MouseUp();
    const auto at = PlanAt(kCanvasW / 2, kCanvasH / 2);
    // Scroll values are whole steps, so the centre can miss the target by a part of one step.
    const double unit = 0.1;  // one scroll step
    EXPECT_NEAR(at.first, target.first, unit);
    EXPECT_NEAR(at.second, target.second, unit);
    EXPECT_EQ(zv->Zoom().Pitch(), 3000);
}

TEST_F(MemberCheckZoom, WheelKeepsThePointUnderThePointerAndOverThePanelMovesNothing) {
    zv->SetScroll(20, 10);
    // Well off the centre (3000, 2000), so a zoom about the middle of the canvas would move this
    // point and fail the comparison.
    const int32_t wx = 4000, wy = 1200;
    const auto target = PlanAt(wx, wy);
    zv->Wheel(120, true, wx, wy);
    EXPECT_NE(zv->Zoom().Pitch(), 3000);
    const auto at = PlanAt(wx, wy);
    EXPECT_NEAR(at.first, target.first, 0.1);
    EXPECT_NEAR(at.second, target.second, 0.1);
    // over the left panel (left of the canvas): the scale changes, the scroll values stay
    const auto values = std::make_pair(zv->Zoom().X().ScrollValue, zv->Zoom().Y().ScrollValue);
    const int32_t pitch = zv->Zoom().Pitch();
    zv->Wheel(120, true, -1500, 1200);
    EXPECT_NE(zv->Zoom().Pitch(), pitch);
    EXPECT_EQ(std::make_pair(zv->Zoom().X().ScrollValue, zv->Zoom().Y().ScrollValue), values);
}

TEST_F(MemberCheckZoom, HomeFitsTheWholePlanAndEscClearsTheSelection) {
    AddColumn(2, 2);
    // Set-up loaded the view before the column existed, so it is loaded again to take the column
    // in.
    zv->Load(kCanvasW, kCanvasH);
    zv->Activate();
    zv->KeyDown(ui::zoom_keys::kHome);
    EXPECT_LT(zv->Zoom().Pitch(), 3000);
    zv->ComputeGridScreen();
    EXPECT_LE(zv->GridScreenX(6), kCanvasW);
    EXPECT_GE(zv->GridScreenY(6), 0);
    zv->ChangeSelection(0, 1);
    zv->KeyDown(MemberCheckView::kEscape);
    EXPECT_EQ(zv->Registration().Count, 0);
}

// Movement between press and release decides: 30 units each way still count as a click, 500 units
// each way start a band. The band begins 400 units beside the column, so it encloses nothing and
// empties the selection.
TEST_F(MemberCheckZoom, OneButtonDragPastTheThresholdSelectsByBand) {
    const int a = AddColumn(2, 2);
    zv->Load(kCanvasW, kCanvasH);
    zv->ComputeGridScreen();
    const int32_t x = zv->GridScreenX(2), y = zv->GridScreenY(2);
    // within the threshold: a click on the column
    zv->ButtonPress();
    zv->MouseDown(x, y);
    zv->MouseMove(x + 30, y + 30);
    zv->ButtonRelease(1, 0);
    zv->MouseUp();
    EXPECT_TRUE(zv->Registration().IsSelected(a));
    EXPECT_FALSE(zv->FrameShown());
    // a band around nothing clears it and shows the frame
    zv->ButtonPress();
    zv->MouseDown(x + 400, y + 400);
    zv->MouseMove(x + 900, y + 900);
    EXPECT_TRUE(zv->SelectionDragging());
    zv->ButtonRelease(1, 0);
    zv->MouseUp();
    EXPECT_FALSE(zv->Registration().IsSelected(a));
    EXPECT_TRUE(zv->FrameShown());
    // every XOR band drawn was erased: the draw-mode XOR rectangles come in pairs
    int xorBoxes = 0;
    // Follows the drawing mode through the recorded commands: any mode other than copy counts as
    // XOR, and only boxes and polylines met in that state are counted.
    bool xorMode = false;
    for (const std::string& c : canvas->Commands()) {
        if (c.rfind("drawmode", 0) == 0)
            xorMode = c != "drawmode " + std::to_string(platform::kDrawCopy);
        if (xorMode && (c.rfind("box", 0) == 0 || c.rfind("polyline", 0) == 0)) ++xorBoxes;
    }
    EXPECT_EQ(xorBoxes % 2, 0);
    // Zero is even too, so this check makes sure that a band was drawn at all.
    EXPECT_GT(xorBoxes, 0);
}

}  // namespace

namespace {

// Whatever a click or a band draws reaches the screen at once: the window is told after the
// last stroke of every action (a plain click with nothing selected, one beside every member,
// Shift and Alt clicks, a band, a band inside a band).
TEST_F(MemberCheckZoom, EverySelectionChangeIsShownAtOnce) {
    const int a = AddColumn(2, 2), b = AddColumn(4, 2);
    zv->Load(kCanvasW, kCanvasH);
    zv->ComputeGridScreen();
    std::size_t shown = canvas->Commands().size();
    // Notes how many commands had been recorded at the latest notification. If the list is longer
    // after an action, some stroke was drawn after the window had been told.
    zv->Changed = [&] { shown = canvas->Commands().size(); };
    const int32_t ax = zv->GridScreenX(2), ay = zv->GridScreenY(2);
    const int32_t bx = zv->GridScreenX(4), by = zv->GridScreenY(2);
    const int32_t nx = zv->GridScreenX(3), ny = zv->GridScreenY(5);
    auto click = [&](int16_t shift, int32_t x, int32_t y) {
        zv->ButtonPress();
        zv->MouseDown(x, y);
        zv->ButtonRelease(1, shift);
        zv->MouseUp();
    };
    auto band = [&](int16_t shift, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        zv->ButtonPress();
        zv->MouseDown(x0, y0);
        zv->MouseMove(x1, y1);
        zv->ButtonRelease(1, shift);
        zv->MouseUp();
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        bool a, b;
    };
    // The steps build on each other, each starting from the selection the previous one left: none,
    // a, a and b, b, a, b, a and b. Moving or removing one changes what the later ones expect.
    const std::vector<Step> steps = {
        {"beside every member", [&] { click(0, nx, ny); }, false, false},
        {"on a with nothing selected", [&] { click(0, ax, ay); }, true, false},
        {"shift on b", [&] { click(ui::members::modifier::kShift, bx, by); }, true, true},
        {"alt on a", [&] { click(ui::members::modifier::kAlt, ax, ay); }, false, true},
        {"on a again", [&] { click(0, ax, ay); }, true, false},
        {"a band around b", [&] { band(0, bx - 300, by - 300, bx + 300, by + 300); }, false, true},
        {"a band around a and b", [&] { band(0, ax - 300, ay - 300, bx + 300, by + 300); }, true,
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(zv->Registration().IsSelected(a), step.a);
        EXPECT_EQ(zv->Registration().IsSelected(b), step.b);
        EXPECT_EQ(shown, canvas->Commands().size()) << "drawn but not shown";
    }
    // The callback refers to a local variable of this test, while the view lives on until
    // TearDown().
    zv->Changed = nullptr;
}

TEST_F(MemberCheck, FloorDivisionLinesAreDrawnWhiteFromTheirRecordOrder) {
    core::general().Routes.PolygonFloorDivision = 0;
    auto& d = calc::floorDivision();
    // Shared calculation data that outlives the view. The line is set before Open(), so the first
    // drawing contains it, and the count goes back to 0 at the end.
    d.FloorDivisionLines[1].Redimension(4);
    d.FloorDivisionLines[1][0] =
        calc::FloorDivisionLine{1.0f, 2.0f, 0.5f, 0.5f, 0};  // x1, x2, y1, y2
    d.FloorDivisionLineCount[1] = 1;
    auto& v = Open();
    const CanvasDrawing drawn(*canvas, true);
    const float p = float(v.Zoom().Pitch());
    const float ox = float(v.Zoom().X().Origin), oy = float(kHeight - v.Zoom().Y().Origin);
    bool found = false;
    // The record reads as x from 1 to 2 at y = 0.5. At pitch 500 that is 500 to 1000 right of the
    // origin and 250 above it, values a float holds exactly, so comparing with == works.
    for (const auto& l : drawn.lines)
        if (l.colour == MemberCheckView::kNodeColour && l.x0 == ox + p && l.x1 == ox + 2 * p &&
            l.y0 == oy - 0.5f * p && l.y1 == oy - 0.5f * p)
            found = true;
    EXPECT_TRUE(found);
    d.FloorDivisionLineCount[1] = 0;
}

}  // namespace

namespace {

// The force value printed at a column by the checked box: the node load of the box's case above
// the column, the horizontal axial forces of the line in Y above and of the line in X below.
TEST_F(MemberCheck, ForceTextsByBox) {
    const int16_t g = core::plan().MaxGrid;
    auto& tk = calc::takedown();
    tk.NodeLoadTable.Dimension(5, 8, g, g);
    // Values print in thousands with one decimal: 12345 appears as "12.3" and 4000 as "4.0".
    tk.NodeLoadTable(0, 1, 3, 3) = 12345.0f;
    tk.NodeLoadTable(1, 1, 3, 3) = 2000.0f;
    auto& t = calc::traceTables();
    t.NodeWallForces.Dimension(5, 1, g, 4, g, 1);
    t.NodeWallForces(1, 1, 3, 1, 3, 1) = 4000.0f;   // seismic, line Y3, position X3
    t.NodeWallForces(1, 0, 3, 1, 3, 0) = 0.00005f;  // line X3: below the threshold
    // The column stands at the node that holds the forces. The values are printed at columns, so
    // the tables alone would show nothing.
    AddColumn(3, 3);
    auto& v = Open();
    struct Case {
        int16_t box;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {-1, {}}, {0, {"12.3"}}, {7, {"4.0"}},
        {6, {}},  {9, {"6.0"}},  // 4000 + the short-term node load 2000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        v.SetForceBox(c.box);
        std::vector<std::string> texts;
        // The colour picks out the force texts, since grid names and other labels are recorded on
        // the same canvas.
        for (const auto& x : CanvasDrawing(*canvas, true).texts)
            if (x.colour == MemberCheckView::kUpperColumnColour) texts.push_back(x.text);
        EXPECT_EQ(texts, c.texts);
    }
    // above the top storey boxes 6-9 print nothing
    v.SetShownLevel(3);
    // Added after the level was switched; the SetForceBox() call that follows draws again with the
    // column present.
    AddColumn(3, 3, 3);
    v.SetForceBox(9);
    for (const auto& x : CanvasDrawing(*canvas, true).texts)
        EXPECT_NE(x.colour, MemberCheckView::kUpperColumnColour) << x.text;
}

TEST_F(MemberCheck, ForceCaptionsOutsideHeavySnowAreas) {
    // Filled by the call along with the returned captions. The same array serves both calls, so
    // the second has to switch on what the first switched off.
    std::array<bool, 10> enabled{};
    auto c = MemberCheckView::ForceCaptions(false, enabled);
    EXPECT_EQ(c[0], "長期鉛直");
    EXPECT_TRUE(c[1].empty() && c[2].empty() && c[5].empty());
    EXPECT_FALSE(enabled[1] || enabled[2] || enabled[5]);
    // The snow setting changes what a position stands for: "長期鉛直" is at 0 without heavy snow and
    // at 2 with it, so code must not tie a caption to a fixed index.
    c = MemberCheckView::ForceCaptions(true, enabled);
    EXPECT_EQ(c[0], "中長期鉛直");
    EXPECT_EQ(c[2], "長期鉛直");
    EXPECT_TRUE(enabled[5]);
}

}  // namespace

namespace {

// Sill loads: printed on the level under the lowest timber storey only, for boxes 0-5 only.
TEST_F(MemberCheck, SillLoadsOnlyBelowTheLowestStoreyAndForTheVerticalBoxes) {
    auto& plan = core::plan();
    const int16_t base = static_cast<int16_t>(plan.LowestStorey - 1);
    // The load record below refers to this beam as entry 0, which holds as long as the level has
    // no beams before this one.
    auto& b = plan.BeamTable[base][plan.BeamCount[base]++];
    b = core::BeamRecord{};
    b.StartX = 2, b.StartY = 2, b.EndX = 5, b.EndY = 2, b.Kind = core::beam_kind::kSill;
    auto& tk = calc::takedown();
    tk.SillLoadList.Redimension(2);
    tk.SillLoadList[0].BeamEntry = 0;
    // One load for each of the boxes 0 to 5. The first two differ, so the "5.0" expected for box 1
    // cannot come from the wrong slot.
    tk.SillLoadList[0].Loads = {3000, 5000, 0, 0, 0, 0};
    tk.SillLoadCount = 1;
    auto& v = Open();
    // White is also used for other labels, so the decimal point is what marks a text as a load.
    auto whiteTexts = [&] {
        std::vector<std::string> texts;
        for (const auto& x : CanvasDrawing(*canvas, true).texts)
            if (x.colour == MemberCheckView::kNodeColour && x.text.find('.') != std::string::npos)
                texts.push_back(x.text);
        return texts;
    };
    v.SetShownLevel(base);
    v.SetForceBox(1);
    EXPECT_EQ(whiteTexts(), std::vector<std::string>{"5.0"});
    v.SetForceBox(7);
    EXPECT_TRUE(whiteTexts().empty());
    v.SetShownLevel(1);
    // Box 0 has a load of 3000 in the record, so an empty result here can come only from the level
    // being shown.
    v.SetForceBox(0);
    EXPECT_TRUE(whiteTexts().empty());
    tk.SillLoadCount = 0;
}

}  // namespace
