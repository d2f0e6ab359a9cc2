// The framing-plan window's controller without a display: level options, level switch, input
// modes and panels, typed values, scale, scroll bars, wheel zoom and the button chord, on a
// plan of 1 m bays with recording pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "edit/edit_hooks.h"
#include "plan_geometry/grid_positions.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "core/run_error.h"
#include "ui/members/prop_floor.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/tests/plan_editor_fixture.h"
#include "ui/planedit/plan_mouse.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planview/plan_window.h"

namespace {

using ui::planedit::PlanEditor;
using ui::planedit::PlanPanel;

using plan_editor_testing::PlanEditorTest;

// ------------------------------------------------------------------ level options

TEST_F(PlanEditorTest, LevelOptionsFollowTheStoreys) {
    // One project shape per row, with the option selected beforehand. The enabled set is compared
    // whole, so an option too many fails as well as one missing, while captions lists just the
    // options whose text is checked.
    struct Case {
        int16_t storeys, structure;
        bool penthouse;
        int16_t selectedBefore;
        std::set<int> enabled;
        std::vector<std::pair<int, std::string>> captions;
        int16_t selected;
    };
    // A storey s of a timber building appears as option s and also as option s + 4: two storeys
    // enable 1 and 2 with 5 and 6, next to option 0. The caption in brackets changes with the
    // building's height, so option 2 reads as a roof with two storeys and as the floor of storey 3
    // with three.
    const std::vector<Case> cases = {
        {1, 1, false, 1, {0, 1, 5}, {{1, "１階(屋根)"}}, 1},
        {2, 1, false, 2, {0, 1, 2, 5, 6}, {{1, "１階(２階床)"}, {2, "２階(屋根)"}}, 2},
        {3,
         1,
         false,
         3,
         {0, 1, 2, 3, 5, 6, 7},
         {{1, "１階(２階床)"}, {2, "２階(３階床)"}, {3, "３階(屋根)"}},
         3},
        // A ground storey of concrete: options 0 and 5 go, a selection of 0 moves to option 1.
        {2, 2, false, 0, {1, 2, 6}, {{2, "２階(屋根)"}}, 1},
        {2, 2, false, 5, {1, 2, 6}, {}, 1},
        // The penthouse level above the top storey.
        {2, 1, true, 3, {0, 1, 2, 3, 5, 6}, {{3, "ＰＨ階"}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storeys) + " storeys, structure " +
                     std::to_string(c.structure));
        SetStoreys(c.storeys, c.structure, c.penthouse);
        // The window is not opened here: the options follow from the plan that SetStoreys has just
        // filled in and from the selection passed in, which comes back in Selected, moved if its
        // option is gone.
        const auto o = ui::planedit::ComputeLevelOptions(c.selectedBefore);
        std::set<int> enabled;
        for (int i = 0; i <= 10; ++i)
            if (o.Options[static_cast<std::size_t>(i)].Enabled) enabled.insert(i);
        EXPECT_EQ(enabled, c.enabled);
        for (const auto& [i, caption] : c.captions)
            EXPECT_EQ(o.Options[static_cast<std::size_t>(i)].Caption, caption);
        // The tip is checked against the caption just computed, which also covers rows that list
        // no caption for option 1.
        EXPECT_EQ(o.Options[1].Tip, o.Options[1].Caption + "の入力");
        EXPECT_FALSE(o.Options[8].Visible);
        EXPECT_FALSE(o.Options[9].Visible);
        EXPECT_EQ(o.Selected, c.selected);
    }
}

TEST_F(PlanEditorTest, ANonTimberGroundStoreyOpensAtLevelTwo) {
    SetStoreys(2, 2, false);
    // SetStoreys does not write LowestStorey itself. The value is asserted first because the
    // opening level checked below depends on it.
    ASSERT_EQ(core::plan().LowestStorey, 2);
    PlanEditor& e = Open();
    EXPECT_EQ(ui::planWindow().CurrentLevel, 2);
    EXPECT_EQ(e.Levels().Selected, 2);
    EXPECT_FALSE(e.Levels().Options[0].Enabled);
    // Flags in the application state are -1 when on and 0 when off; Unload puts this one back to
    // 0.
    EXPECT_EQ(core::app().PlanWindowOpen, -1);
    EXPECT_EQ(core::app().ActiveView, core::views::kPlan);
}

// ------------------------------------------------------------------ level switch

TEST_F(PlanEditorTest, SwitchLevelSetsModesBeamKindsAndFloorKinds) {
    // What one level allows. The beam and floor sets hold option indexes and are compared whole,
    // so an option left enabled from another level fails the row.
    struct Case {
        const char* name;
        bool penthouse;
        int16_t level;
        const char* columnCaption;
        bool storeyModes;          // bearing walls, walls, floor outline
        std::set<int> beamKinds;   // enabled options
        std::set<int> floorKinds;  // enabled among B-E (1-4)
        bool combo3, polygonDirs, additionalLoadCheck;
    };
    // The levels differ in kind rather than just in number: level 0, an ordinary storey, the top
    // storey, a roof level and the penthouse. The last row needs the penthouse switched on, since
    // level 3 lies above the two storeys set for each row.
    const std::vector<Case> cases = {
        {"level 0", false, 0, "束", false, {0, 1, 6}, {1}, false, false, false},
        {"storey 1", false, 1, "柱", true, {0, 1, 2, 3, 4}, {1, 2, 4}, true, false, true},
        {"top storey 2", false, 2, "柱", true, {0, 1, 2, 3, 4}, {2, 4}, true, false, true},
        {"roof level 6", false, 6, "束", false, {0, 1, 2, 5}, {2, 3}, false, true, true},
        {"penthouse level 3", true, 3, "柱", true, {0, 1, 2, 3, 4}, {2}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The storeys come before Open because loading the window picks its level and its options
        // from them.
        SetStoreys(2, 1, c.penthouse);
        PlanEditor& e = Open();
        e.SwitchLevel(c.level);
        EXPECT_EQ(ui::planWindow().CurrentLevel, c.level);
        EXPECT_EQ(e.Mode(0).Caption, c.columnCaption);
        // Modes 1, 4 and 6 are enabled or disabled together, and the wall drawing check below goes
        // with them.
        for (const int k : {1, 4, 6}) EXPECT_EQ(e.Mode(k).Enabled, c.storeyModes) << k;
        EXPECT_EQ(e.TkabeDrawCheckEnabled(), c.storeyModes);
        std::set<int> beams, floors;
        for (int i = 0; i < 7; ++i)
            if (e.BeamKind(i).Enabled) beams.insert(i);
        for (int i = 1; i <= 4; ++i)
            if (e.FloorKind(i).Enabled) floors.insert(i);
        EXPECT_EQ(beams, c.beamKinds);
        EXPECT_EQ(floors, c.floorKinds);
        // Floor options 0 and 18 do not depend on the level, so they are checked apart from the
        // set of 1 to 4.
        EXPECT_TRUE(e.FloorKind(0).Enabled);
        EXPECT_TRUE(e.FloorKind(18).Enabled);
        EXPECT_EQ(e.Combo3Enabled(), c.combo3);
        for (int i = 3; i <= 5; ++i) EXPECT_EQ(e.JoistDirection(i).Enabled, c.polygonDirs);
        EXPECT_EQ(ui::planWindow().HashiraDrawCheck[2].Visible, c.additionalLoadCheck);
        // Loading replaces shared hooks and Unload puts the earlier ones back. Without this, the
        // next round's Open would load a second editor on top of the hooks of the first, and
        // TearDown would unload just the last one.
        e.Unload();
        editor_.reset();
    }
}

TEST_F(PlanEditorTest, ThroughColumnIsOffAtTheLowestStorey) {
    // The fixture's building has two timber storeys, so level 1 is the lowest one and level 2 has
    // a storey below for a column to run through.
    PlanEditor& e = Open();
    e.SwitchLevel(1);
    EXPECT_FALSE(e.TSCheckEnabled());
    e.SwitchLevel(2);
    EXPECT_TRUE(e.TSCheckEnabled());
}

// ------------------------------------------------------------------ modes and panels

TEST_F(PlanEditorTest, ModesShowTheirPanels) {
    PlanEditor& e = Open();
    e.StageSelectClick(2);
    // Gathers all visible panels by walking the enumeration up to Count. Comparing the result with
    // a set therefore also proves that the panels of the previous mode were hidden.
    auto shown = [&e] {
        std::set<PlanPanel> s;
        for (int p = 0; p < static_cast<int>(PlanPanel::Count); ++p)
            if (e.PanelVisible(static_cast<PlanPanel>(p))) s.insert(static_cast<PlanPanel>(p));
        return s;
    };
    EXPECT_EQ(shown(), (std::set<PlanPanel>{PlanPanel::Zaisyu, PlanPanel::HashiraSize}));
    e.ModeSelectClick(2);
    EXPECT_EQ(shown(),
              (std::set<PlanPanel>{PlanPanel::HariKind, PlanPanel::Zaisyu2, PlanPanel::HariSize}));
    EXPECT_EQ(ui::planWindow().InputMode, ui::input_mode::kBeams);
    // 土台 and the dummy roof beam take no grade or size.
    e.SwitchLevel(0);
    // Option 6 is offered at level 0 but not on a storey, hence the level switch before it. The
    // option index is not the kind: option 6 gives kind 32, and option 0 is stored in a beam as
    // kind 1.
    e.HariKindSelectClick(6);
    EXPECT_EQ(shown(), (std::set<PlanPanel>{PlanPanel::HariKind}));
    EXPECT_EQ(e.SelectedBeamKind(), 32);
    // Back to the general beam before leaving the level, as option 6 is not enabled on level 2.
    e.HariKindSelectClick(0);
    e.StageSelectClick(2);
    e.ModeSelectClick(1);
    EXPECT_EQ(shown(),
              (std::set<PlanPanel>{PlanPanel::Alpha, PlanPanel::Alpha2, PlanPanel::Alpha4}));
    // The plan field is written directly, which tells the editor nothing, so the mode is clicked
    // again to have the panels chosen anew. System 1 shows Alpha3 in place of Alpha2.
    core::plan().BearingWallSystem = 1;
    e.ModeSelectClick(1);
    EXPECT_EQ(shown(),
              (std::set<PlanPanel>{PlanPanel::Alpha, PlanPanel::Alpha3, PlanPanel::Alpha4}));
    e.ModeSelectClick(3);
    EXPECT_EQ(shown(),
              (std::set<PlanPanel>{PlanPanel::NetaDir, PlanPanel::NetaKind, PlanPanel::NetaMul}));
    // On a roof level mode 0 has a different caption and a single panel instead of the grade and
    // size panels it showed on level 2.
    e.StageSelectClick(6);
    e.ModeSelectClick(0);
    EXPECT_EQ(shown(), (std::set<PlanPanel>{PlanPanel::Tsuka}));
    EXPECT_EQ(e.Mode(0).Caption, "束");
}

TEST_F(PlanEditorTest, AHiddenLayerTakesNoInput) {
    PlanEditor& e = Open();
    auto& w = ui::planWindow();
    EXPECT_EQ(w.InputMode, ui::input_mode::kColumns);
    // Hiding the layer of the current mode drops the mode to kNone, so clicks cannot add members
    // that would not be seen.
    e.IsDrawCheckClick(ui::layer::kColumns, false);
    EXPECT_EQ(w.InputMode, ui::input_mode::kNone);
    // Walls share the layer of the bearing walls.
    e.IsDrawCheckClick(ui::layer::kWalls, false);
    // Choosing a mode whose layer is hidden shows the layer again, and only then can the mode
    // become active. The check goes from off to on here without a click on it.
    e.ModeSelectClick(4);
    EXPECT_TRUE(w.IsDrawCheck[ui::layer::kWalls].Value);
    EXPECT_EQ(w.InputMode, ui::input_mode::kWalls);
    e.IsDrawCheckClick(ui::layer::kWalls, false);
    EXPECT_EQ(w.InputMode, ui::input_mode::kNone);
    // The floor outline sets no layer check of its own.
    e.IsDrawCheckClick(ui::layer::kFloorOutline, false);
    // The contrast to the wall mode above: the check stays off, and because the layer is still
    // hidden the input mode stays kNone.
    e.ModeSelectClick(6);
    EXPECT_FALSE(w.IsDrawCheck[ui::layer::kFloorOutline].Value);
    EXPECT_EQ(w.InputMode, ui::input_mode::kNone);
}

TEST_F(PlanEditorTest, OneGroupOfLabelChecksAtATime) {
    PlanEditor& e = Open();
    auto& w = ui::planWindow();
    // The first argument picks the group and the second the check within it: 1 reaches
    // HashiraDrawCheck, 3 HariDrawCheck and 8 skhDrawCheck. Ticking one clears the others, both
    // across groups and inside group 3.
    e.DisplayCheckClick(1, 0, true);
    e.DisplayCheckClick(3, 0, true);
    e.DisplayCheckClick(3, 1, true);
    EXPECT_FALSE(w.HashiraDrawCheck[0].Value);
    EXPECT_FALSE(w.HariDrawCheck[0].Value);
    EXPECT_TRUE(w.HariDrawCheck[1].Value);
    e.DisplayCheckClick(3, 2, true);
    EXPECT_FALSE(w.HariDrawCheck[1].Value);
    EXPECT_TRUE(w.HariDrawCheck[2].Value);
    e.DisplayCheckClick(8, 0, true);
    EXPECT_FALSE(w.HariDrawCheck[2].Value);
    EXPECT_TRUE(w.skhDrawCheck.Value);
    // One click may clear several checks, so a hold on redrawing must be given back as often as it
    // is taken. A count left above 0 would show here.
    EXPECT_EQ(w.RedrawHoldCount, 0);
}

// ------------------------------------------------------------------ typed values

TEST(PlanEditorParsing, TypedValues) {
    using ui::planedit::ParseBeamSection;
    using ui::planedit::ParseFaceMultiplier;
    // The plan window's box reads the shear as the floor dialog does.
    const std::vector<std::pair<std::string, int>> shear = {
        {"a", -1},      {"A", -1}, {"12.5", 12500}, {"30", 30000},
        {"1.96", 1960}, {"", 0},   {"-2", -1},      {"-99", -1}};
    // The result is a thousand times the typed number: 1.96 gives 1960. An empty box gives 0, and
    // -1 is the result both for the letter A and for a negative number, whatever its size.
    for (const auto& [text, v] : shear) EXPECT_EQ(ui::members::FloorShearFromText(text), v) << text;
    // A line break is no part of a number nor of "A": refused as a letter is.
    for (const char* refused : {"6OO", "A\r\n", "1\n2", "3000\r\n500"})
        EXPECT_FALSE(ui::members::FloorShearFromText(refused).has_value()) << refused;
    EXPECT_FALSE(ui::members::FloorShearFromText("45").has_value());  // beyond 30 kN/m: refused
    // The toolbar's sizes and multipliers: what the member's field cannot hold, and a size at or
    // below 0 where the member needs one, is refused (nothing), never cut to fit.
    struct Case {
        // The same text goes through four parsers, and each field holds what one of them must
        // return. The fields are optional because 0 is a valid result for some of them and has to
        // stay distinct from a refusal.
        const char* text;
        std::optional<float> column, alpha, brace;
        std::optional<int16_t> beam;
    };
    const std::optional<float> no;
    const std::optional<int16_t> none;
    // The beam parser returns tenths as whole numbers, so 10.5 gives 105 and 0.15, being 1.5
    // tenths, gives 2. The face multiplier is rounded to one decimal (0.15 gives 0.2) while the
    // brace multiplier keeps 0.15. Both multipliers stop at 30; sizes pass at 999.9 and are
    // refused at 1000. A column of 0.04 is refused although it is above 0. The letter A means 0
    // for a beam and is refused by the others.
    const Case cases[] = {
        {"10.5", 10.5f, 10.5f, 10.5f, 105},
        {"2.5", 2.5f, 2.5f, 2.5f, 25},
        {"0.15", 0.15f, 0.2f, 0.15f, 2},
        {"30", 30.0f, 30.0f, 30.0f, 300},
        {"60.0", 60.0f, no, no, 600},
        {"999.9", 999.9f, no, no, 9999},
        {"1000", no, no, no, none},
        {"5000", no, no, no, none},
        {"1500", no, no, no, none},
        {"99999", no, no, no, none},
        {"100", 100.0f, no, no, 1000},
        {"0", no, 0.0f, 0.0f, 0},
        {"", no, 0.0f, 0.0f, 0},
        {"0.04", no, 0.0f, 0.04f, 0},
        {"-2", no, no, no, none},
        {"-10.5", no, no, no, none},
        {"A", no, no, no, 0},
        {"a", no, no, no, 0},
        {"1234567890", no, no, no, none},
        {"12345678901", no, no, no, none},
        {"6OO", no, no, no, none},
        {"1O.5", no, no, no, none},
        {"B", no, no, no, none},
        {"-", no, no, no, none},
        {"1e", no, no, no, none},
        {"123456789OO", no, no, no, none},
    };
    // The optional floats are compared exactly, so the rounded multiplier must be the very float
    // 0.2f and not just close to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(ui::planedit::ParseColumnSize(c.text), c.column);
        EXPECT_EQ(ParseFaceMultiplier(c.text), c.alpha);
        EXPECT_EQ(ui::planedit::ParseBraceMultiplier(c.text), c.brace);
        EXPECT_EQ(ParseBeamSection(c.text), c.beam);
    }
}

TEST_F(PlanEditorTest, InitialInputOptions) {
    Open();
    // The values a member would take if the user clicked without touching a panel. The shear of -1
    // is the same value the typed letter A gives.
    const auto& w = ui::planWindow();
    EXPECT_EQ(w.InputJoistDirection, 1);
    EXPECT_EQ(w.PolygonFloorInput, 0);
    EXPECT_EQ(w.InputColumnGrade, 1);
    EXPECT_EQ(w.InputBeamGrade, 0);
    EXPECT_FLOAT_EQ(w.InputColumnSize, 10.5f);
    EXPECT_EQ(w.InputBraceKind, 0);
    EXPECT_FLOAT_EQ(w.InputFaceMultiplier, 0);
    EXPECT_EQ(w.InputBeamWidth, 0);
    EXPECT_EQ(w.InputBeamDepth, 0);
    EXPECT_EQ(w.InputFloorShear, -1);
    EXPECT_EQ(w.CrosshairMode, 0);
    for (const auto& c : w.IsDrawCheck) EXPECT_TRUE(c.Value);
}

// ------------------------------------------------------------------ grid mode button

TEST_F(PlanEditorTest, GridModeButtonCycles) {
    // The second argument is the number of grid bends. Mode 3 is part of the cycle only when there
    // is at least one: 1, 2, 1 without bends and 1, 2, 3, 1 with them.
    EXPECT_EQ(ui::planedit::NextGridMode(1, 0), 2);
    EXPECT_EQ(ui::planedit::NextGridMode(2, 0), 1);
    EXPECT_EQ(ui::planedit::NextGridMode(2, 1), 3);
    EXPECT_EQ(ui::planedit::NextGridMode(3, 1), 1);
    // The fixture leaves the plan in mode 2; mode 1 is set before Open so that the first caption
    // and the cycle start from there.
    core::plan().GridMode = 1;
    PlanEditor& e = Open();
    EXPECT_EQ(e.Command1Caption(), "固");
    std::vector<int16_t> seen;
    std::vector<std::string> captions;
    for (int i = 0; i < 2; ++i) {
        e.Command1Click();
        seen.push_back(core::plan().GridMode);
        captions.push_back(e.Command1Caption());
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(captions, (std::vector<std::string>{"可", "固"}));
    // The two clicks above have brought the mode back to 1, so adding a bend now shows the longer
    // cycle from its start.
    core::plan().GridBendCount = 1;
    seen.clear();
    captions.clear();
    for (int i = 0; i < 3; ++i) {
        e.Command1Click();
        seen.push_back(core::plan().GridMode);
        captions.push_back(e.Command1Caption());
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{2, 3, 1}));
    EXPECT_EQ(captions, (std::vector<std::string>{"可", "折", "固"}));
}

// ------------------------------------------------------------------ scale, scroll, zoom

TEST_F(PlanEditorTest, ScaleFromThePitch) {
    // Mode 1 reads pitch 0 and uses half of it as the scale: 500 gives 250, and 501, whose half is
    // 250.5, gives 250 as well. Mode 2 below reads pitch 1 and uses it whole.
    core::plan().GridMode = 1;
    for (const int32_t pitch : {500, 501}) {
        core::app().GridDisplayPitch[0] = pitch;
        PlanEditor& e = Open();
        EXPECT_EQ(ui::planWindow().PlanScale, 250) << pitch;
        EXPECT_EQ(ui::planWindow().PlanWidth, 250 * (core::plan().MaxGrid - 2) + 1000);
        e.Unload();
        editor_.reset();
    }
    core::plan().GridMode = 2;
    core::app().GridDisplayPitch[1] = 700;
    Open();
    EXPECT_EQ(ui::planWindow().PlanScale, 700);
}

TEST_F(PlanEditorTest, WheelNotchesChangeThePitch) {
    struct Case {
        int32_t from;
        std::vector<int32_t> deltas;
        std::vector<int32_t> pitches;
    };
    // A full notch is a delta of 120 and multiplies or divides the pitch by 1.2: 500 goes to 600
    // and then 720, and down to 416.7, rounded to 417. The result is held between 60 and 8000:
    // 7000 would give 8400 and stops at 8000, 65 would give 54 and stops at 60.
    const std::vector<Case> cases = {
        {500, {120, 120}, {600, 720}},
        {500, {-120}, {417}},
        {7000, {120}, {8000}},
        {65, {-120}, {60}},
        // Half notches add up to one.
        {500, {60, 60}, {500, 600}},
    };
    for (const Case& c : cases) {
        // The fixture's plan is in grid mode 2, which reads pitch 1. It is set before Open so that
        // the window loads with it.
        core::app().GridDisplayPitch[1] = c.from;
        PlanEditor& e = Open();
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            e.Wheel(c.deltas[i], true, 8000, 5000);
            EXPECT_EQ(core::app().GridDisplayPitch[1], c.pitches[i]) << c.from << " notch " << i;
            EXPECT_EQ(ui::planWindow().PlanScale, c.pitches[i]);
        }
        e.Unload();
        editor_.reset();
    }
}

TEST_F(PlanEditorTest, WheelOutsideTheWindowOrDuringADragDoesNothing) {
    PlanEditor& e = Open();
    e.Wheel(120, false, 8000, 5000);
    EXPECT_EQ(core::app().GridDisplayPitch[1], 500);
    // The drag is represented by setting the field directly. The second wheel call passes true for
    // the window, so nothing but the drag can be what holds it back.
    ui::planWindow().RubberBandAction = 10;
    e.Wheel(120, true, 8000, 5000);
    EXPECT_EQ(core::app().GridDisplayPitch[1], 500);
}

// The plan point under the pointer stays there within half a scroll step, unless a bar
// clamps; a notch in and one out come back to the same pitch and scroll values within a step.
TEST_F(PlanEditorTest, WheelKeepsThePointUnderThePointer) {
    PlanEditor& e = Open();
    const auto& w = ui::planWindow();
    // Both bars are moved away from their ends first. At an end the scroll value could not follow
    // the zoom, and the point would slide away from the pointer.
    e.HScrollChange(120);
    e.VScrollChange(90);
    const auto& l = e.Layout();
    const int32_t h0 = e.Zoom().X().ScrollValue, v0 = e.Zoom().Y().ScrollValue;
    for (const auto& [px, py] :
         std::vector<std::pair<int32_t, int32_t>>{{3000, 2000}, {5200, 4100}, {1000, 700}}) {
        // Wheel takes the pointer in window coordinates, so the corner of the picture is added to
        // the point inside it.
        const int32_t cx = l.EditPic0.Left + px, cy = l.EditPic0.Top + py;
        for (const int32_t delta : {120, -120}) {
            // The plan point under the pointer, in scale units, taken before the wheel changes
            // scale and offsets. The y difference is the other way round because picture y grows
            // downwards and plan y upwards.
            const double mx = static_cast<double>(px - w.PlanOffsetX) / w.PlanScale;
            const double my = static_cast<double>(w.PlanOffsetY - py) / w.PlanScale;
            e.Wheel(delta, true, cx, cy);
            // If a bar had been clamped the distances below would say nothing about the zoom, so
            // the test stops here instead.
            ASSERT_GT(e.Zoom().X().ScrollValue, e.Zoom().X().ScrollMin);
            ASSERT_LT(e.Zoom().X().ScrollValue, e.Zoom().X().ScrollMax);
            ASSERT_GT(e.Zoom().Y().ScrollValue, e.Zoom().Y().ScrollMin);
            ASSERT_LT(e.Zoom().Y().ScrollValue, e.Zoom().Y().ScrollMax);
            // A scroll step is a tenth of the scale, and the scale is read again after the notch.
            // Zoomed in to 600 a step is 60 twips, so the point may be off by 30 plus 1 for
            // rounding; back at 500 the limit is 26.
            const double step = w.PlanScale / 10.0;
            EXPECT_LE(std::abs(mx * w.PlanScale + w.PlanOffsetX - px), step / 2 + 1)
                << px << " " << delta;
            EXPECT_LE(std::abs(w.PlanOffsetY - my * w.PlanScale - py), step / 2 + 1)
                << py << " " << delta;
        }
        EXPECT_EQ(core::app().GridDisplayPitch[1], 500);
        EXPECT_LE(std::abs(e.Zoom().X().ScrollValue - h0), 1);
        EXPECT_LE(std::abs(e.Zoom().Y().ScrollValue - v0), 1);
        // The way in and out may leave a bar one step off. Restoring the start values keeps that
        // from adding up over the pointer positions.
        e.HScrollChange(h0);
        e.VScrollChange(v0);
    }
}

TEST_F(PlanEditorTest, ScrollValuesPlaceThePlan) {
    PlanEditor& e = Open();
    const auto& w = ui::planWindow();
    const auto& l = e.Layout();
    e.HScrollChange(0);
    e.VScrollChange(0);
    // Line 1 500 twips from the left edge and 500 above the bottom edge.
    EXPECT_EQ(w.PlanOffsetX, 500);
    EXPECT_EQ(w.PlanOffsetY, l.EditPic0.Height - 500);
    e.HScrollChange(40);
    e.VScrollChange(30);
    // One step is 500 / 10 = 50 twips, so 40 steps move the plan 2000 twips to the left and the
    // offset becomes -1500. The vertical bar works the other way: its value grows as the plan
    // moves down and higher grid lines come into view.
    EXPECT_EQ(w.PlanOffsetX, 500 - 40 * 50);
    EXPECT_EQ(w.PlanOffsetY, 30 * 50 + l.EditPic0.Height - 500);
    // Ranges: the part of the plan that does not fit, in tenths of a plan unit.
    EXPECT_EQ(e.Zoom().X().ScrollMax,
              static_cast<int32_t>(std::lround((w.PlanWidth - l.EditPic0.Width) / 500.0 * 10)));
    EXPECT_TRUE(e.HScrollEnabled());
    // A plan narrower than the picture: an empty, disabled bar.
    auto& plan = core::plan();
    // Half-metre bays, where 100000 is 1 m. Together with the pitch of 60 below, a bay shrinks to
    // 30 twips. The grid positions have to be rebuilt from the spacings before the window measures
    // the plan again.
    for (int k = 1; k < plan.MaxGrid; ++k) plan.GridSpacingTable(0, k) = 50000;
    geometry::BuildGridPositions();
    core::app().GridDisplayPitch[1] = 60;
    e.OdgSet(1);
    // Makes sure the plan really is narrower than the picture; otherwise the empty bar would not
    // be under test.
    ASSERT_LT(w.PlanWidth, l.EditPic0.Width);
    EXPECT_EQ(e.Zoom().X().ScrollMax, 0);
    EXPECT_FALSE(e.HScrollEnabled());
}

TEST_F(PlanEditorTest, ATooSmallWindowKeepsThePictureSize) {
    PlanEditor& e = Open();
    // A copy, not a reference, so that it still holds the old rectangle after Resize.
    const auto before = e.Layout().EditPic0;
    e.Resize(2000, 1500);
    EXPECT_EQ(e.Layout().EditPic0, before);
    e.Resize(16000, 11000);
    // The picture gets what is left of the client width. For the width of 2000 above the same sum
    // is already below 0 after taking off 2650, which is why the old picture is kept there.
    EXPECT_EQ(e.Layout().EditPic0.Width, 16000 - 2650 - e.Layout().Ypic0.Width - 255);
}

TEST_F(PlanEditorTest, ButtonChord) {
    PlanEditor& e = Open();
    const auto& w = ui::planWindow();
    // The state is not a count of held buttons. One press gives 1 and a second gives 2, but
    // letting go of one of the two gives 3, not 1, so the end of a chord can be told from a single
    // press. Pressing again returns to 2, and 0 is reached only with the last release.
    std::vector<int16_t> states;
    e.ButtonPress();
    states.push_back(w.ButtonState);
    e.ButtonPress();
    states.push_back(w.ButtonState);
    e.ButtonRelease();
    states.push_back(w.ButtonState);
    e.ButtonPress();
    states.push_back(w.ButtonState);
    e.ButtonRelease();
    states.push_back(w.ButtonState);
    e.ButtonRelease();
    states.push_back(w.ButtonState);
    EXPECT_EQ(states, (std::vector<int16_t>{1, 2, 3, 2, 3, 0}));
    // The state before the last release is kept, so the mouse-up that follows can still see that a
    // chord has ended.
    EXPECT_EQ(w.ButtonStatePrev, 3);
}

TEST_F(PlanEditorTest, LeavingThePlanAsksForTheNoticeAgain) {
    PlanEditor& e = Open();
    auto& w = ui::planWindow();
    // The fields are set by hand to look as if the pointer were over a beam. Leaving must put the
    // hover fields to -1, which means nothing is under the pointer, and switch the tracking flag
    // back on.
    w.PlanTrackingOff = 0;
    w.HoverGridX = 3;
    w.HoveredBeam = 4;
    e.PlanMouseLeave();
    EXPECT_EQ(w.PlanTrackingOff, -1);
    EXPECT_EQ(w.HoverGridX, -1);
    EXPECT_EQ(w.HoveredBeam, -1);
    // The ruler has a tracking flag of its own and is left separately from the plan.
    w.XRulerTrackingOff = 0;
    e.XRulerMouseLeave();
    EXPECT_EQ(w.XRulerTrackingOff, -1);
}

TEST_F(PlanEditorTest, DoubleClickOnABraceMarkTurnsTheBrace) {
    PlanEditor& e = Open();
    auto& plan = core::plan();
    plan.BearingWallTable[1][0] = core::BearingWallRecord{};
    // A reference into the table, so the checks below read what the editor has written. Tables are
    // indexed by storey but the wall counts by storey less one, hence row 1 here and count 0
    // below.
    auto& wall = plan.BearingWallTable[1][0];
    wall.X1 = 1, wall.Y1 = 2, wall.X2 = 3, wall.Y2 = 2, wall.BracingCode = 2 * 256;
    plan.BearingWallCount[0] = 1;
    const auto& w = ui::planWindow();
    // The middle of the wall in x and a little below its line on the screen, since the brace mark
    // lies beside the line and not on it.
    const int32_t x = (w.GridScreenX[1] + w.GridScreenX[3]) / 2, y = w.GridScreenY[2] + 165;
    // PlanDoubleClick takes no coordinates: it acts where the last mouse move was, so the move
    // must come first.
    e.PlanMouseMove(x, y);
    // Only in bearing-wall mode.
    e.PlanDoubleClick();
    EXPECT_EQ(wall.BracingCode, 2 * 256);
    e.ModeSelectClick(1);
    // Cleared after the mode click, so that the flag checked below can only have been set by the
    // double clicks.
    core::app().DataModified = 0;
    std::vector<int16_t> codes;
    for (int i = 0; i < 3; ++i) {
        e.PlanDoubleClick();
        codes.push_back(wall.BracingCode);
    }
    // The brace kind 2 sits in the high byte, the low byte or both. From 512 a double click moves
    // it to the low byte (2), the next puts it in both (514), and the third returns to 512.
    EXPECT_EQ(codes, (std::vector<int16_t>{2, 2 * 257, 2 * 256}));
    EXPECT_EQ(core::app().DataModified, -1);
    // Beside the mark nothing changes.
    e.PlanMouseMove(x + 400, y);
    e.PlanDoubleClick();
    EXPECT_EQ(wall.BracingCode, 2 * 256);
}

// ------------------------------------------------------------------ hooks and activation

TEST_F(PlanEditorTest, UnloadPutsBackTheHooksItReplaced) {
    std::vector<int16_t> others;
    // Both hooks are set before Open, because loading the window puts its own in their place and
    // keeps these for later.
    core::drawingWindowHooks().RedrawView = [&others](int16_t view) { others.push_back(view); };
    core::editorDisplayHooks().editorShowsLevel = [](int16_t) { return false; };
    PlanEditor& e = Open();
    // A view that is not the plan is passed on to the hook that was there before.
    core::drawingWindowHooks().RedrawView(core::views::kFloorShear);
    EXPECT_EQ(others, (std::vector<int16_t>{core::views::kFloorShear}));
    // The zoom service reaches the plan through its redraw.
    core::app().GridDisplayPitch[1] = 800;
    core::drawingWindowHooks().RedrawView(core::views::kPlan);
    EXPECT_EQ(ui::planWindow().PlanScale, 800);
    // The editor's answer is true for its current level, while the replaced hook says false for
    // any level. The false after Unload thus shows that the old hook is back.
    EXPECT_TRUE(core::editorDisplayHooks().editorShowsLevel(ui::planWindow().CurrentLevel));
    e.Unload();
    EXPECT_EQ(core::app().PlanWindowOpen, 0);
    // With the editor gone, even a redraw of the plan goes to the earlier hook.
    core::drawingWindowHooks().RedrawView(core::views::kPlan);
    EXPECT_EQ(others.back(), core::views::kPlan);
    EXPECT_FALSE(core::editorDisplayHooks().editorShowsLevel(1));
}

TEST_F(PlanEditorTest, ActivationAfterAGridChangeRebuildsOnce) {
    PlanEditor& e = Open();
    const int32_t width = ui::planWindow().PlanWidth;
    auto& plan = core::plan();
    // The first bay in x grows from 1 m to 3 m. Only the table is changed here; the flag set next
    // is what makes Activate rebuild the positions, and Activate clears it again.
    plan.GridSpacingTable(0, 1) = 300000;
    core::app().PlanGridChanged = -1;
    e.Activate();
    EXPECT_EQ(core::app().PlanGridChanged, 0);
    // Two metres more at a scale of 500 twips a metre widen the plan by 1000 twips.
    EXPECT_EQ(ui::planWindow().PlanWidth, width + 1000);
    EXPECT_NEAR(core::GridPosition(0, 2) - core::GridPosition(0, 1), 3.0f, 1e-4);
}

}  // namespace

// ------------------------------------------------------------------ mouse-up edits

namespace {

namespace mouse = ui::planedit::mouse;

using plan_editor_testing::PlanClickTest;

TEST_F(PlanClickTest, AColumnIsPlacedByOneClickAndDeletedByAnAltRightClick) {
    Open();
    auto& plan = core::plan();
    // Read after Open, since loading the window chooses the level. No mode is clicked because the
    // window starts in column mode.
    const int16_t level = ui::planWindow().CurrentLevel;
    Click(2, 3);
    ASSERT_EQ(plan.ColumnCount[level], 1);
    EXPECT_EQ(plan.ColumnTable[level][0].X, 2);
    EXPECT_EQ(plan.ColumnTable[level][0].Y, 3);
    // A second click on the same point is refused by the placing rule, with its message.
    Click(2, 3);
    EXPECT_EQ(plan.ColumnCount[level], 1);
    // Alt + right click deletes, whatever the right-click setting.
    Click(2, 3, mouse::kRight, mouse::kAlt);
    EXPECT_EQ(plan.ColumnCount[level], 0);
}

TEST_F(PlanClickTest, RightClickDeletesInDeleteModeOnlyWithNothingSelected) {
    Open();
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    const int16_t level = w.CurrentLevel;
    Click(2, 2);
    ASSERT_EQ(plan.ColumnCount[level], 1);
    // Makes a plain right click delete. The same click on the same point is then made twice, first
    // with a selection and later without, so the selection alone accounts for the different
    // outcome.
    core::app().MouseRightMode = 1;
    w.SelectionBoxShown = -1;  // a kept rectangle: the right click is the menu's
    Click(2, 2, mouse::kRight);
    EXPECT_EQ(plan.ColumnCount[level], 1);
    // A plain left click with a selection only clears it and places nothing.
    Click(4, 4);
    EXPECT_EQ(w.SelectionBoxShown, 0);
    EXPECT_EQ(plan.ColumnCount[level], 1);
    Click(2, 2, mouse::kRight);
    EXPECT_EQ(plan.ColumnCount[level], 0);
}

TEST_F(PlanClickTest, BeamsTakeTwoClicksAndThePanelsValues) {
    PlanEditor& e = Open();
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    e.SwitchLevel(2);
    e.ModeSelectClick(2);
    e.HariKindSelectClick(0);  // general beam
    e.ZaisyuSelect2Click(3);
    // The typed sizes pass through the beam parser, which makes them ten times larger: 12 and 24
    // are stored as a width of 120 and a depth of 240.
    e.Combo5Change(0, "12");
    e.Combo5Change(1, "24");
    Click(1, 2);
    // The first click only fixes the start point. The flag stays at 1 until a second click
    // completes or drops the input.
    EXPECT_EQ(w.InputPending, 1);
    Click(4, 2);
    EXPECT_EQ(w.InputPending, 0);
    ASSERT_EQ(plan.BeamCount[2], 1);
    const auto& b = plan.BeamTable[2][0];
    EXPECT_EQ(
        (std::vector<int>{b.StartX, b.StartY, b.EndX, b.EndY, b.Kind, b.Grade, b.Width, b.Depth}),
        (std::vector<int>{1, 2, 4, 2, 1, 3, 120, 240}));
    // A diagonal general beam and a zero-length one are not members; each ends the input.
    for (auto [x2, y2] : {std::pair<int16_t, int16_t>{3, 4}, {1, 5}}) {
        // With this start the two second points give a slanted line to (3, 4) and a beam of no
        // length at (1, 5).
        Click(1, 5);
        Click(x2, y2);
        EXPECT_EQ(w.InputPending, 0);
    }
    EXPECT_EQ(plan.BeamCount[2], 1);
    // An end off the grid cancels the input.
    Click(1, 5);
    ClickAt(-2000, -2000);
    EXPECT_EQ(w.InputPending, 0);
    // A right click on the second point ends the input without a beam.
    Click(1, 5);
    Click(3, 5, mouse::kRight, mouse::kCtrl);
    EXPECT_EQ(w.InputPending, 0);
    EXPECT_EQ(plan.BeamCount[2], 1);
}

TEST_F(PlanClickTest, ABeamWithoutAKindStartsNothing) {
    PlanEditor& e = Open();
    e.SwitchLevel(2);
    e.ModeSelectClick(2);
    e.HariKindSelectClick(-1);
    ASSERT_LT(e.SelectedBeamKind(), 0);
    // Message boxes are recorded, so earlier ones are cleared to let the count below cover this
    // click alone.
    Boxes().Clear();
    Click(1, 2);
    // The refusal comes at the first click, so no start point is left waiting for a second one.
    EXPECT_EQ(ui::planWindow().InputPending, 0);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].text, "「梁の種類」を指定してください");
}

TEST_F(PlanClickTest, WallsMayBeDiagonalAndKeepThePartitionTick) {
    PlanEditor& e = Open();
    auto& plan = core::plan();
    e.ModeSelectClick(4);
    // The tick is read when a wall is placed. Taking it off before the second wall leaves the
    // first with flag 1 and gives the second 0.
    e.MajikiriCheckClick(true);
    Click(1, 1);
    Click(3, 1);
    e.MajikiriCheckClick(false);
    Click(1, 2);
    Click(3, 3);
    ASSERT_EQ(plan.WallCount[0], 2);
    const auto& a = plan.WallTable[1][0];
    const auto& b = plan.WallTable[1][1];
    EXPECT_EQ((std::vector<int>{a.X1, a.Y1, a.X2, a.Y2, a.PartitionFlag, b.X1, b.Y1, b.X2, b.Y2,
                                b.PartitionFlag}),
              (std::vector<int>{1, 1, 3, 1, 1, 1, 2, 3, 3, 0}));
    // Alt + right click on the diagonal wall deletes it.
    ClickAt((At(1, false) + At(3, false)) / 2, (At(2, true) + At(3, true)) / 2, mouse::kRight,
            mouse::kAlt);
    ASSERT_EQ(plan.WallCount[0], 1);
    EXPECT_EQ(plan.WallTable[1][0].Y2, 1);
}

TEST_F(PlanClickTest, BearingWallsTakeTheBraceAndTheMultipliers) {
    // What is set in the panels, the text of the two multiplier boxes, the second click (the first
    // is at (1, 1) in each row) and the stored wall. A row with count 0 expects a message instead,
    // and its remaining values are not read.
    struct Case {
        const char* what;
        int16_t system, braceKind, nzx;
        const char *high, *low;
        int16_t x2, y2;
        int count, code, hi, lo, orientation;
        bool message;
    };
    // The direction chosen decides which byte takes brace kind 2: 512, 2 or 514 for both.
    // Multipliers are stored in tenths, so 1.5 becomes 15, and 2.25, being 22.5 tenths, becomes
    // the even 22. The orientation is 0 when both multipliers are equal and -1 in the rows where
    // they differ.
    const Case cases[] = {
        {"Z brace", 0, 2, 0, "", "", 3, 1, 1, 2 * 256, 0, 0, 0, false},
        {"N brace", 0, 2, 1, "", "", 3, 1, 1, 2, 0, 0, 0, false},
        {"X brace", 0, 2, 2, "", "", 3, 1, 1, 2 * 257, 0, 0, 0, false},
        {"no brace, diagonal", 0, 0, 0, "", "", 3, 3, 1, 0, 0, 0, 0, false},
        {"brace, diagonal", 0, 2, 0, "", "", 3, 3, 0, 0, 0, 0, 0, true},
        {"proprietary, equal", 1, 0, 0, "1.5", "1.5", 3, 1, 1, 0, 15, 15, 0, false},
        // A multiplier beyond 0..30 is refused: the box's value before stays.
        {"proprietary, refused", 1, 0, 0, "40", "2", 3, 1, 1, 0, 0, 20, -1, false},
        {"proprietary, halves to even", 1, 0, 0, "2.25", "-1", 3, 1, 1, 0, 22, 0, -1, false},
        {"proprietary, diagonal", 1, 0, 0, "2", "1", 3, 3, 0, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework runs these once per test, so they are called by hand to give each
        // case a new plan and editor. TearDown copes with the first round, where no editor exists
        // yet.
        TearDown();
        SetUp();
        auto& plan = core::plan();
        // Set after SetUp, which resets the project, and before the mode click, which picks the
        // panels by it.
        plan.BearingWallSystem = c.system;
        PlanEditor& e = Open();
        e.ModeSelectClick(1);
        e.Combo2Change(c.braceKind);
        e.NZXSelectClick(c.nzx);
        e.Combo4Change(0, c.high);
        e.Combo4Change(1, c.low);
        Boxes().Clear();
        Click(1, 1);
        Click(c.x2, c.y2);
        EXPECT_EQ(Boxes().Shown().size(), c.message ? 1u : 0u);
        // Asserted because the first table entry is read next, and it holds a wall only if one was
        // placed.
        ASSERT_EQ(plan.BearingWallCount[0], c.count);
        if (c.count == 0) continue;
        const auto& wall = plan.BearingWallTable[1][0];
        EXPECT_EQ((std::vector<int>{wall.BracingCode, wall.ProprietaryHighMultiplier,
                                    wall.ProprietaryLowMultiplier, wall.ProprietaryOrientation}),
                  (std::vector<int>{c.code, c.hi, c.lo, c.orientation}));
    }
}

TEST_F(PlanClickTest, LineLoadsAndFloorOutlinesMayTouchButNotOverlapOnALevel) {
    PlanEditor& e = Open();
    auto& plan = core::plan();
    const auto line = [this](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        Click(x1, y1);
        Click(x2, y2);
    };
    // Line loads and floor outlines follow the same placing rules, so one sequence runs for both
    // and only the table and the noun in the messages change.
    for (int16_t mode : {int16_t{5}, int16_t{6}}) {
        SCOPED_TRACE(mode);
        const bool loads = mode == 5;
        const auto count = [&] { return loads ? plan.LineLoadCount : plan.FloorSegmentCount; };
        // The previous round ends on level 2. The mode is chosen after the level, as what a level
        // allows is worked out on the switch.
        e.SwitchLevel(1);
        e.ModeSelectClick(mode);
        e.AddWTextChange(0, "1500");
        // The name is stored without the blanks and the line break around it, as the check on the
        // first horizontal load shows.
        e.AddWTextChange(1, " 外壁\r\n ");
        line(3, 6, 3, 9);
        line(3, 2, 3, 6);  // touches end to end
        EXPECT_EQ(count(), 2);
        // A deletion leaves its undo record; the refused segment below clears it all the same.
        line(8, 1, 8, 3);
        Click(8, 2, mouse::kRight, mouse::kAlt);
        ASSERT_EQ(count(), 2);
        // Without a record here, finding none after the refused segment would prove nothing.
        ASSERT_NE(ui::planedit::planUndo().UndoKind, ui::planedit::undo_kind::kNone);
        Boxes().Clear();
        line(3, 8, 3, 5);  // overlaps both
        EXPECT_EQ(count(), 2);
        ASSERT_EQ(Boxes().Shown().size(), 1u);
        EXPECT_EQ(Boxes().Shown()[0].text,
                  std::string("その位置には入力できません。\r\n１階 X3通り Y6 - Y9 の") +
                      (loads ? "線荷重" : "床面外周") + "と重なります。");
        EXPECT_EQ(ui::planedit::planUndo().UndoKind, ui::planedit::undo_kind::kNone);
        line(5, 4, 2, 4);  // drawn right to left, stored left to right
        Boxes().Clear();
        line(1, 1, 2, 2);  // diagonal: nothing, and the box says how to draw it
        ASSERT_EQ(Boxes().Shown().size(), 1u);
        EXPECT_EQ(Boxes().Shown()[0].text, std::string("その位置には入力できません。\r\n") +
                                               (loads ? "線荷重" : "床面外周") +
                                               "は縦か横の通りに入力してください。");
        EXPECT_EQ(count(), 3);
        e.SwitchLevel(2);
        e.ModeSelectClick(mode);
        // It would overlap the segments on the same grid line of level 1, so its acceptance shows
        // that only members of one level are compared.
        line(3, 5, 3, 8);  // the same place on another level
        EXPECT_EQ(count(), 4);
    }
    // Entry 2 is the line drawn from x 5 to 2. The segment at x 8 had that place before it was
    // deleted, and the refused ones took none.
    const auto& l = plan.LineLoadTable[2];
    EXPECT_EQ((std::vector<int>{l.Level, l.X1, l.X2, l.Y1, l.Y2}),
              (std::vector<int>{1, 2, 5, 4, 4}));
    EXPECT_FLOAT_EQ(l.Load, 1500.0f);
    EXPECT_EQ(l.Name, "外壁");
    EXPECT_EQ(l.Note, "");
    const auto& f = plan.FloorSegmentTable[2];
    EXPECT_EQ((std::vector<int>{f.Level, f.X1, f.X2, f.Y1, f.Y2}),
              (std::vector<int>{1, 2, 5, 4, 4}));
    EXPECT_EQ(plan.FloorSegmentTable[3].Level, 2);
}

TEST_F(PlanClickTest, RightClicksDeleteALineLoadAndOpenTheMenu) {
    PlanEditor& e = Open();
    e.ModeSelectClick(5);
    Click(1, 1);
    Click(1, 3);
    ASSERT_EQ(core::plan().LineLoadCount, 1);
    core::app().MouseRightMode = 1;
    // A click on the middle of the load, away from both its ends, is enough to hit it.
    Click(1, 2, mouse::kRight);
    EXPECT_EQ(core::plan().LineLoadCount, 0);
    EXPECT_EQ(ui::planedit::planUndo().UndoKind, ui::planedit::undo_kind::kLineLoad);
    // The context menu: the column is selected for it and dropped after it.
    core::app().MouseRightMode = 0;
    e.ModeSelectClick(0);
    Click(1, 1);
    int menus = 0;
    // The selection is checked inside the callback because it is gone once the click returns. The
    // counter proves that the callback ran; otherwise its check would be skipped unnoticed.
    e.ShowPopupMenu = [&menus](const ui::planedit::EditorMenu&) {
        ++menus;
        EXPECT_TRUE(ui::planWindow().Selected(0));
    };
    Click(1, 1, mouse::kRight);
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(ui::planWindow().Selected(0));
    // The column is still there: with the right-click mode at 0 the click opens the menu and
    // deletes nothing.
    EXPECT_EQ(core::plan().ColumnCount[ui::planWindow().CurrentLevel], 1);
}

}  // namespace
