/*
 * Exercises the application-wide services: busy pointer, active view, status hint, zoom, dropping
 * of results, window closing, section combos and the look of input fields. A test typically sets
 * fields of the shared core::app(), calls a service, then checks those fields, the fake user
 * interface or what a hook recorded. The hooks are lambdas that capture locals of the test by
 * reference, so they must not be called once its body has ended. Flags such as DataModified use -1
 * for set and 0 for clear.
 */
#include "core/app_services.h"
#include "core/hook_guard.h"
#include "core/tests/appsvc_test_env.h"

namespace {

using core::diagonalWallHooks;
using core::drawingWindowHooks;
using core::planEditorHooks;
using core::printDialogHooks;
using core::workWindowHooks;

class AppServices : public AppFixture {};

// The count runs 1, 2, 1, so the pointer must still be busy after the first lowering and free only
// at 0.
TEST_F(AppServices, BusyPointerFollowsTheNestedCount) {
    core::AdjustBusy(1);
    core::AdjustBusy(1);
    core::AdjustBusy(-1);
    EXPECT_TRUE(Ui().Busy());
    core::AdjustBusy(-1);
    EXPECT_FALSE(Ui().Busy());
    core::AdjustBusy(-1);  // unpaired: the count goes negative and the pointer stays busy
    EXPECT_EQ(core::app().BusyCount, -1);
    EXPECT_TRUE(Ui().Busy());
}

// The scope is destroyed while the stack unwinds, before the handler runs, so the count is back at
// 0 even though no statement lowered it.
TEST_F(AppServices, BusyScopeLowersTheCountWhenAnExceptionPasses) {
    try {
        core::BusyScope busy;
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(core::app().BusyCount, 0);
    EXPECT_FALSE(Ui().Busy());
}

// A negative code asks to deactivate that view. -2 is ignored because view 5 is active, so a late
// deactivation of one window cannot clear another; -5 matches and leaves -1, no active view.
TEST_F(AppServices, ActiveViewDeactivationOnlyClearsItsOwnCode) {
    core::SetActiveView(5);
    core::SetActiveView(-2);
    EXPECT_EQ(core::app().ActiveView, 5);
    core::SetActiveView(-5);
    EXPECT_EQ(core::app().ActiveView, -1);
}

// The plan's hint: Backspace while a deletion can be taken back, else how to delete, naming the
// right-click setting where Alt + right click is the window manager's; nothing elsewhere.
TEST_F(AppServices, EditorHintOnlyForThePlan) {
    int16_t undo = 4;
    core::app().ActiveView = 2;
    core::app().MouseRightMode = 0;
    // The hook reads undo by reference, so setting it to 0 below changes the hint without
    // installing the hook again.
    planEditorHooks().UndoKind = [&undo] { return undo; };
    core::ShowEditorHint();
    EXPECT_EQ(core::app().StatusText, "ＢＳキーで削除を取り消せます。");
    undo = 0;
    core::ShowEditorHint();
    EXPECT_NE(core::app().StatusText.find("Alt＋右クリック"), std::string::npos);
    EXPECT_NE(core::app().StatusText.find("「環境の設定」"), std::string::npos);
    EXPECT_NE(core::app().StatusText.find("「部材を削除」"), std::string::npos);
    core::app().MouseRightMode = 1;
    core::ShowEditorHint();
    EXPECT_EQ(core::app().StatusText.find("Alt"), std::string::npos)
        << "a right click deletes already";
    core::app().ActiveView = 4;
    core::ShowEditorHint();
    EXPECT_EQ(core::app().StatusText, "");
}

// The view picks the pitch slot: 4 uses slot 2, 8 slot 4 and 5 slot 3. 7000 x 1.2 = 8400 is held
// at 8000, and 70 / 1.2 = 58.3 is raised to 60.
TEST_F(AppServices, ZoomClampsThePitchOfTheActiveWindow) {
    auto& a = core::app();
    std::vector<int16_t> redrawn;
    drawingWindowHooks().RedrawView = [&](int16_t v) { redrawn.push_back(v); };
    a.ActiveView = 4;
    a.GridDisplayPitch[2] = 7000;
    core::ZoomActiveView(1.2f);
    EXPECT_EQ(a.GridDisplayPitch[2], 8000);
    a.ActiveView = 8;
    a.GridDisplayPitch[4] = 70;
    core::ZoomActiveView(1 / 1.2f);
    EXPECT_EQ(a.GridDisplayPitch[4], 60);
    a.ActiveView = 5;
    core::ZoomActiveView(2.0f);
    // Slot 3 is not set here: the result relies on a starting pitch of 500, as do the 1000 and 250
    // expected of slots 0 and 1 below.
    EXPECT_EQ(a.GridDisplayPitch[3], 1000);
    EXPECT_EQ(redrawn, (std::vector<int16_t>{4, 8, 5}));
    // The plan takes slot 0 in grid mode 1, slot 1 otherwise.
    a.ActiveView = 2;
    core::plan().GridMode = 1;
    core::ZoomActiveView(2.0f);
    core::plan().GridMode = 2;
    core::ZoomActiveView(0.5f);
    EXPECT_EQ(a.GridDisplayPitch[0], 1000);
    EXPECT_EQ(a.GridDisplayPitch[1], 250);
    // No window, or the grid-name box open: nothing changes.
    auto before = a.GridDisplayPitch;
    a.ActiveView = -1;
    core::ZoomActiveView(2.0f);
    a.ActiveView = 2;
    planEditorHooks().GridNameEditVisible = [] { return true; };
    core::ZoomActiveView(2.0f);
    EXPECT_EQ(a.GridDisplayPitch, before);
    // Three redraws from the first part and two from the plan; the two refused zooms must add
    // none.
    EXPECT_EQ(redrawn.size(), 5u);
}

TEST_F(AppServices, InvalidateResults) {
    auto& a = core::app();
    int normalised = 0;
    diagonalWallHooks().NormaliseDiagonalWalls = [&] { ++normalised; };
    // Starts at 9 so that the 0 expected later can only come from the hook having been called.
    int16_t printItems = 9;
    printDialogHooks().EnablePrintItems = [&](int16_t s) { printItems = s; };
    auto openAll = [&] {
        a.DivisionWindowOpen = a.NValueWindowOpen = a.FloorShearWindowOpen = -1;
        a.ResultTextWindowOpen = -1;
        a.ResultCommandsEnabled = true;
        a.DataModified = 0;
    };

    // While the general-items window fills itself nothing at all happens.
    openAll();
    a.GeneralFormLoading = -1;
    core::InvalidateResults(0);
    EXPECT_EQ(a.DataModified, 0);
    EXPECT_TRUE(a.ResultCommandsEnabled);
    a.GeneralFormLoading = 0;

    // From inside a result window: commands disabled, windows stay.
    core::InvalidateResults(1);
    EXPECT_EQ(a.DataModified, -1);
    EXPECT_EQ(printItems, 0);
    EXPECT_FALSE(a.ResultCommandsEnabled);
    EXPECT_EQ(a.DivisionWindowOpen, -1);
    EXPECT_EQ(normalised, 0);

    // Any other change closes the three result diagrams, not the result text.
    openAll();
    core::InvalidateResults(0);
    EXPECT_EQ(a.DivisionWindowOpen, 0);
    EXPECT_EQ(a.NValueWindowOpen, 0);
    EXPECT_EQ(a.FloorShearWindowOpen, 0);
    EXPECT_EQ(a.ResultTextWindowOpen, -1);
    // Diagonal walls are normalised only by the call with 0; the call with 1 left this count at 0.
    EXPECT_EQ(normalised, 1);
}

TEST_F(AppServices, CloseWorkWindowsUnloadsOpenOnesInOrder) {
    auto& a = core::app();
    using W = core::WorkWindow;
    std::vector<W> unloaded;
    workWindowHooks().UnloadWindow = [&](W w) { unloaded.push_back(w); };
    // The flags are set in another order than the one expected below, so the test shows that the
    // closing order is the service's own.
    a.SummaryWindowOpen = a.MessageWindowOpen = a.ResultTextWindowOpen = a.PlanWindowOpen = -1;
    core::CloseWorkWindows();
    EXPECT_EQ(unloaded, (std::vector<W>{W::MessageForm, W::OutText, W::input1, W::inputG}));
    unloaded.clear();
    core::UnloadInputWindows();
    // input0 is unloaded here although CloseWorkWindows passed it over: this call takes the three
    // input windows in a fixed order.
    EXPECT_EQ(unloaded, (std::vector<W>{W::input0, W::input1, W::inputG}));
}

// With 1 as third argument the entry "A" stands in front of the sizes. Kind 7 has no sizes, so "A"
// is all that remains.
TEST_F(AppServices, SectionCombosAndIndex) {
    core::ChoiceList widths, depths, other;
    core::FillSectionCombo(0, widths, 0, 0);
    EXPECT_EQ(widths.items.size(), 6u);
    EXPECT_EQ(widths.listIndex, -1);
    core::FillSectionCombo(1, depths, 1, 1);
    ASSERT_EQ(depths.items.size(), 18u);
    EXPECT_EQ(depths.items.front(), "A");
    EXPECT_EQ(depths.items.back(), "60.0");
    EXPECT_EQ(depths.listIndex, 0);
    core::FillSectionCombo(7, other, 1, 0);
    EXPECT_EQ(other.items, (std::vector<std::string>{"A"}));

    core::ChoiceList five;
    five.items = {"a", "b", "c", "d", "e"};
    // Five entries allow indexes 0 to 4; 5 and -1 fall outside and select the first entry instead.
    for (auto [index, expected] : {std::pair{4, 4}, {5, 0}, {-1, 0}, {2, 2}}) {
        core::SetComboIndex(five, static_cast<int16_t>(index));
        EXPECT_EQ(five.listIndex, expected) << index;
    }
    // 182 is 20 + 16 x 10 + 2.
    EXPECT_EQ(core::ComboDropHeight(20, 16, 10), 182);
}

// Logs each clearing call by name, so a test sees both which one ran and that no other did. The
// colour starts at 1, which differs from the locked colour, so a missing SetBackColor shows.
struct FakeInput : core::InputControl {
    void ClearText() override { log += "text;"; }
    void ClearSelection() override { log += "index;"; }
    void ClearCaption() override { log += "caption;"; }
    void SetBackColor(uint32_t c) override { color = c; }
    std::string log;
    uint32_t color = 1;
};

TEST_F(AppServices, InputLook) {
    const struct {
        int16_t locked, kind;
        const char* log;
        uint32_t color;
        // Both -1 and 1 count as locked. The kind then selects what is cleared: 0 text, 1
        // selection, 3 caption, -1 nothing; 2 is refused with an error box, yet the colour is
        // still set.
        size_t boxes;
    } cases[] = {
        {0, 0, "", core::kSystemWindowBackground, 0},
        {-1, 0, "text;", 13684944u, 0},
        {1, 1, "index;", 13684944u, 0},
        {1, 3, "caption;", 13684944u, 0},
        {1, -1, "", 13684944u, 0},
        {1, 2, "", 13684944u, 1},
    };
    for (auto& c : cases) {
        // Empties the list of shown boxes, so each row counts only its own.
        Ui().Clear();
        FakeInput input;
        core::SetInputLook(input, c.locked, c.kind);
        EXPECT_EQ(input.log, c.log);
        EXPECT_EQ(input.color, c.color);
        // Must be an ASSERT: on a wrong count it ends the test before Shown()[0] could index an
        // empty list.
        ASSERT_EQ(Ui().Shown().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(Ui().Shown()[0].text, "致命的エラー F213");
        }
    }
}

// Index 0 is the empty entry and also the answer for a name not in the list, so a caller cannot
// tell the two apart.
TEST_F(AppServices, UseIndexAndStartUpNames) {
    std::vector<std::string> uses = {"", "住宅", "事務所"};
    EXPECT_EQ(core::FindUseIndex("事務所", uses), 2);
    EXPECT_EQ(core::FindUseIndex("倉庫", uses), 0);
    EXPECT_EQ(core::FindUseIndex("", uses), 0);
    core::InitProductNameAndFonts();
    EXPECT_EQ(core::app().ProductName, "TARMELIN");
    EXPECT_EQ(core::app().ProgramTitle, "TARMELIN");
    EXPECT_EQ(core::app().ReportFontGothic, "ＭＳ ゴシック");
    EXPECT_EQ(core::app().ReportFontMincho, "ＭＳ 明朝");
}

}  // namespace

namespace {

// A test's fakes last as long as its guard; the service's hooks are then as before.
TEST(HookGuard, PutsTheHooksBackWhenItGoes) {
    // Starts from the default hooks, so the width read after the guard has gone is the known
    // 15360.
    core::ResetHooks();
    {
        // The guard has to exist before the hook is replaced, since it puts back what it found;
        // the inner block ends its life before the last check.
        core::HookGuard guard(core::screenHooks());
        core::screenHooks().ScreenWidthTwips = [] { return int32_t{99}; };
        EXPECT_EQ(core::screenHooks().ScreenWidthTwips(), 99);
    }
    EXPECT_EQ(core::screenHooks().ScreenWidthTwips(), 15360);
}

}  // namespace
