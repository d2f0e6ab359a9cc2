// The environment-settings dialog without a display: load, the rules of its controls, "了解"
// in its order with the windows it redraws and closes, and "既定値として使用".
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/plan.h"
#include "core/settings_store.h"
#include "datafile/tests/file_test_util.h"
#include "ui/general/env_settings.h"

namespace {

// Tests the form's logic with no widgets. Load copies the program's values into the form's public
// fields, a test edits those fields, and Apply checks them and writes them back, redrawing or
// closing windows through hooks. The fixture replaces the hooks with recorders that write to one
// shared list, so the order of redraws and closings can be compared. SetUp runs once for each test
// and not for each case, so loops clear that list and the modified flag themselves.
class EnvSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        core::plan().GridMode = 2;
        a.DataModified = 0;
        core::drawingWindowHooks().RedrawView = [this](int16_t view) {
            calls.push_back("redraw " + std::to_string(view));
        };
        core::workWindowHooks().UnloadWindow = [this](core::WorkWindow w) {
            calls.push_back(w == core::WorkWindow::input1 ? "close plan" : "close other");
            if (w == core::WorkWindow::input1) a.PlanWindowOpen = 0;
        };
    }
    core::AppState& a = core::app();
    // The guards are members, built before SetUp installs its recorders. Those recorders capture
    // this fixture and must not be called after it is gone.
    core::HookGuard<core::DrawingWindowHooks> drawGuard{core::drawingWindowHooks()};
    core::HookGuard<core::WorkWindowHooks> workGuard{core::workWindowHooks()};
    std::vector<std::string> calls;
    uigeneral::EnvSettingsForm form;
};

TEST_F(EnvSettingsTest, OkWithoutChangesClosesThePlanAndOnlyAThirdGridModeChangesAnything) {
    // Grid mode 3 turns into 2 whether or not the plan is open, but only an open plan makes this a
    // redraw and a modification. Modes 1 and 2 stay as they are, and an open plan is closed in all
    // cases, after any redraw.
    struct Case {
        int16_t mode;
        bool planOpen;
        int16_t modeAfter;
        std::vector<std::string> calls;
        int16_t modified;
    } cases[] = {
        {1, true, 1, {"close plan"}, 0},
        {2, true, 2, {"close plan"}, 0},
        {2, false, 2, {}, 0},
        {3, true, 2, {"redraw 2", "close plan"}, -1},
        {3, false, 2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.planOpen ? " open" : " closed"));
        calls.clear();
        a.DataModified = 0;
        core::plan().GridMode = c.mode;
        a.PlanWindowOpen = c.planOpen ? -1 : 0;
        // Both other windows are open in each case, so an unwanted redraw of either would appear
        // in the recorded calls.
        a.NValueWindowOpen = -1;
        a.DivisionWindowOpen = -1;
        // A full copy of the state, so the comparisons below are with the values from before Load.
        const core::AppState before = a;
        form.Load();
        form.Apply();
        EXPECT_EQ(core::plan().GridMode, c.modeAfter);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(a.DataModified, c.modified);
        EXPECT_EQ(a.GridDisplayPitch, before.GridDisplayPitch);
        EXPECT_EQ(a.PrinterFigureFontSize, before.PrinterFigureFontSize);
        EXPECT_EQ(a.PrinterFigureLine, before.PrinterFigureLine);
        EXPECT_EQ(a.FirstPageNumber, before.FirstPageNumber);
        EXPECT_EQ(a.PageNumbering, before.PageNumbering);
        // A count left above 0 would mean that Apply had not undone its own busy state.
        EXPECT_EQ(a.BusyCount, 0);
    }
}

TEST_F(EnvSettingsTest, APitchRedrawsItsOpenWindowAndMarksTheProjectOnlyThen) {
    struct Case {
        int bar;
        // Points to the open flag of the window that the bar belongs to. Bars 0 and 1 share the
        // plan.
        int16_t* open;
        std::vector<std::string> calls;
    } cases[] = {
        {2, &a.NValueWindowOpen, {"redraw 4"}},
        {3, &a.DivisionWindowOpen, {"redraw 5"}},
        {0, &a.PlanWindowOpen, {"redraw 2", "close plan"}},
        {1, &a.PlanWindowOpen, {"redraw 2", "close plan"}},
    };
    for (const Case& c : cases) {
        for (bool open : {true, false}) {
            SCOPED_TRACE(std::to_string(c.bar) + (open ? " open" : " closed"));
            calls.clear();
            a.DataModified = 0;
            // All three are closed first, so that only the window under test can cause a call. A
            // plan closed in an earlier pass is opened again by the next line.
            a.PlanWindowOpen = a.NValueWindowOpen = a.DivisionWindowOpen = 0;
            *c.open = open ? -1 : 0;
            form.Load();
            // The change is relative because applied pitches carry over between passes: starting
            // from 500, the first pass gives 510 and the second 520. A fixed number would be no
            // change the second time.
            form.bars[static_cast<size_t>(c.bar)] += 10;
            const int32_t pitch = form.bars[static_cast<size_t>(c.bar)];
            form.Apply();
            // The pitch is stored even with its window closed; only the redraw and the modified
            // mark depend on the window.
            EXPECT_EQ(a.GridDisplayPitch[static_cast<size_t>(c.bar)], pitch);
            EXPECT_EQ(calls, open ? c.calls : std::vector<std::string>{});
            EXPECT_EQ(a.DataModified, open ? -1 : 0);
        }
    }
    // The floor Q diagram follows the stress diagram's pitch.
    EXPECT_EQ(a.GridDisplayPitch[4], a.GridDisplayPitch[2]);
}

TEST_F(EnvSettingsTest, GreyScaleAloneMarksNothingWhilePrintFigureValuesDo) {
    form.Load();
    form.bars[4] = 80;
    form.Apply();
    EXPECT_EQ(a.GrayScale, 80);
    EXPECT_EQ(a.DataModified, 0);

    // Most edits are worked out from the loaded value so that they are real changes: 1 - x flips a
    // 0 or 1, and (x + 1) % 3 steps through 0, 1 and 2.
    struct Case {
        const char* what;
        std::function<void(uigeneral::EnvSettingsForm&)> edit;
    } cases[] = {
        {"font size", [](auto& f) { f.fontSize[0] = "8"; }},
        {"automatic", [](auto& f) { f.autoFont[2] = 1 - f.autoFont[2]; }},
        {"joists", [](auto& f) { f.joists = 1 - f.joists; }},
        {"line kind", [](auto& f) { f.lineKind[1] = (f.lineKind[1] + 1) % 3; }},
        {"hidden line kind", [](auto& f) { f.lineKind[0] = (f.lineKind[0] + 1) % 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.DataModified = 0;
        form.Load();
        c.edit(form);
        form.Apply();
        EXPECT_EQ(a.DataModified, -1);
        // The form still reports the change after Apply has written it.
        EXPECT_TRUE(form.Changed());
        EXPECT_TRUE(calls.empty());
    }
}

// A value beyond 16 bits, a text that is no number and a number still being typed are refused
// (nothing applied), never held at the end of the range.
TEST_F(EnvSettingsTest, TypedWholeNumbersAreTakenAndDecimalsAndValuesBeyond16BitsRefused) {
    // No negative first page either (the pages would count "Ｐ-5 … Ｐ-1"), nor a line break;
    // the refusal names the field and what it takes.
    struct Case {
        const char* typed;
        int16_t stored;  // after the cases before for a text refused
        bool applied;
    } cases[] = {{"8", 8, true},          {"7.5", 8, false},        {"６", 6, true},
                 {"", 0, true},           {"abc", 0, false},        {"32767", 32767, true},
                 {"9e99", 32767, false},  {"-32768", 32767, false}, {"-5", 32767, false},
                 {"-9e99", 32767, false}, {"-", 32767, false},      {"1\n2", 32767, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.Load();
        // The first page is typed where its box is open: with the pages numbered from it.
        form.pageNumbering = 2;
        // The same text goes into both boxes, yet a refusal is expected to show a single message,
        // the one for the first page.
        form.fontSize[1] = c.typed;
        form.firstPage = c.typed;
        platform::headless()->Clear();
        EXPECT_EQ(form.Apply(), c.applied);
        if (c.applied) {
            EXPECT_TRUE(platform::headless()->Shown().empty());
            EXPECT_EQ(a.PrinterFigureFontSize[1], c.stored);
        } else {
            EXPECT_EQ(filetest::BoxTexts(), std::vector<std::string>{"入力値が不正です。\n先頭ペー"
                                                                     "ジ番号：0 から 32767 までの"
                                                                     "整数、10 文字まで"});
        }
        // Checked for refused texts as well: both entries must then still hold the number applied
        // last.
        EXPECT_EQ(a.FirstPageNumber[0], c.stored);
        EXPECT_EQ(a.FirstPageNumber[1], c.stored);
    }
}

TEST_F(EnvSettingsTest, LoadShowsTheProgramsValuesAndMendsAPageNumberingOutsideItsChoices) {
    // The default of 5 is no choice and becomes 1. The current numbering of 0 would be a choice,
    // but is set to 1 along with it, so Load alone can change the program's values here.
    a.DefaultPageNumbering = 5;
    a.PageNumbering = 0;
    a.PrinterFigureFontAuto = {1, 0, 1};
    a.PrinterFigureFontSize = {6, 8, 5};
    a.GridDisplayPitch = {700, 30, 9000, 500, 500};
    a.GrayScale = 10;
    a.FirstPageNumber = {3, 9};
    form.Load();
    EXPECT_EQ(a.DefaultPageNumbering, 1);
    EXPECT_EQ(a.PageNumbering, 1);
    EXPECT_EQ(form.pageNumbering, 1);
    EXPECT_EQ(form.fontSize[1], "8");
    EXPECT_FALSE(form.FontSizeVisible(0));
    EXPECT_TRUE(form.FontSizeVisible(1));
    // A scroll bar shows only values of its range.
    EXPECT_EQ(form.bars, (std::array<int, 5>{700, 60, 8000, 500, 20}));
    EXPECT_EQ(form.BarLabel(0), "700");
    // The first of the two stored page numbers, 3 and not 9, fills the box.
    EXPECT_EQ(form.firstPage, "3");

    // "なし" disables the position and the first page, "Ｐのみ" only the first page.
    const struct {
        int option;
        bool position, first;
    } rules[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const auto& r : rules) {
        form.pageNumbering = r.option;
        EXPECT_EQ(form.PagePositionEnabled(), r.position) << r.option;
        EXPECT_EQ(form.FirstPageEnabled(), r.first) << r.option;
    }
}

TEST_F(EnvSettingsTest, OptionsOutsideTheirChoicesFollowTheStepsAsWritten) {
    a.MouseRightMode = 7;
    a.BearingWallSystem = 4;
    a.PageNumberPosition = 3;
    form.Load();
    // -1 means that no option is selected, because the stored value matches none of them.
    EXPECT_EQ(form.mouseRight, -1);
    EXPECT_EQ(form.bearingWall, -1);
    EXPECT_EQ(form.pagePosition, -1);
    form.Apply();
    EXPECT_EQ(a.MouseRightMode, 0);  // set to 0 before the option's index
    // With no option selected these two keep their stored value, even one outside the choices,
    // unlike the mouse mode above.
    EXPECT_EQ(a.BearingWallSystem, 4);
    EXPECT_EQ(a.PageNumberPosition, 3);

    form.Load();
    form.mouseRight = 1;
    form.bearingWall = 1;
    form.pagePosition = 1;
    form.pageNumbering = 0;
    form.general = {1, 0, 1};
    form.Apply();
    EXPECT_EQ(a.MouseRightMode, 1);
    EXPECT_EQ(a.BearingWallSystem, 1);
    EXPECT_EQ(a.PageNumberPosition, 1);
    // One option sets both the default and the current page numbering.
    EXPECT_EQ(a.DefaultPageNumbering, 0);
    EXPECT_EQ(a.PageNumbering, 0);
    // Each flag is the opposite of the option at the same place: {1, 0, 1} gives {0, 1, 0}.
    EXPECT_EQ(a.AutoOpenFlags, (std::array<int16_t, 3>{0, 1, 0}));
    EXPECT_EQ(a.RememberWindowSizes, 1);
}

TEST_F(EnvSettingsTest, UseAsDefaultWritesTheDisplayValuesAndKeepsThemAfterACancel) {
    form.Load();
    form.bars[0] = 700;
    form.bars[4] = 90;
    form.gridModeOption = 1;
    form.fontSize[0] = "8";  // not applied: the program's own value is written
    form.UseAsDefault();
    // The dialog is then cancelled: nothing else happens.
    EXPECT_EQ(a.GridDisplayPitch[0], 700);
    EXPECT_EQ(core::plan().GridMode, 1);
    EXPECT_EQ(a.DataModified, 0);
    EXPECT_TRUE(calls.empty());
    // Overwrites the values in memory, so that the checks after LoadSettings can pass only with
    // what was saved.
    a.GridDisplayPitch[0] = 1;
    a.GrayScale = 1;
    core::plan().GridMode = 2;
    const int16_t fontSize = a.PrinterFigureFontSize[0];
    core::LoadSettings(1);
    EXPECT_EQ(a.GridDisplayPitch[0], 700);
    EXPECT_EQ(a.GrayScale, 90);
    EXPECT_EQ(core::plan().GridMode, 1);
    // The 8 typed into the form was never applied, so the size read back has to be the program's
    // own.
    EXPECT_EQ(a.PrinterFigureFontSize[0], fontSize);
}

}  // namespace
