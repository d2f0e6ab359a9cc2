/*
 * Carries the environment settings between the application state and the fields of a dialog form.
 * Load fills the fields and keeps the values found as a snapshot; Apply checks the typed boxes,
 * writes the fields back and compares the result with that snapshot to decide what to redraw and
 * whether the data counts as modified. Load must therefore run before Apply. UseAsDefault is a
 * shorter path that writes only the display values and saves the settings at once.
 */
#include "ui/general/env_settings.h"

#include <algorithm>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/settings_store.h"
#include "core/typed_numbers.h"
#include "plan_geometry/grid_positions.h"
#include "platform/ui.h"
#include "ui/general/page_support.h"

namespace uigeneral {

namespace envsettings {

// A scroll bar holds only values of its range.
int OnBar(int32_t value, int lowest, int highest) {
    return static_cast<int>(std::clamp<int32_t>(value, lowest, highest));
}

// Limits the value before narrowing it: 40000 becomes 32767, where a bare cast would wrap to
// -25536.
int16_t HeldPitch(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767));
}

// The index of the option that is on, or `unchanged` when none is.
int16_t OptionOr(int on, int count, int16_t unchanged) {
    return on >= 0 && on < count ? static_cast<int16_t>(on) : unchanged;
}

}  // namespace envsettings

const std::array<std::string, 3>& EnvSettingsTabs() {
    static const std::array<std::string, 3> tabs = {"画面", "プリンタ", "全般"};
    return tabs;
}

const std::vector<std::string>& EnvSettingsTabOrder() {
    static const std::vector<std::string> order = {
        "Picture1(0)",     "Frame1",          "Option1(1)",   "Option1(2)",    "Frame2",
        "HScroll1(0)",     "HScroll1(1)",     "HScroll1(2)",  "HScroll1(3)",   "Frame3",
        "HScroll1(4)",     "defSetButton",    "Picture1(1)",  "Frame4",        "AutoCheck(0)",
        "fsizeCombo(0)",   "Frame5",          "AutoCheck(1)", "fsizeCombo(1)", "lineCombo(0)",
        "lineCombo(1)",    "PnetaCheck",      "Frame6",       "AutoCheck(2)",  "fsizeCombo(2)",
        "Frame7",          "Option4(0)",      "Option4(1)",   "Option4(2)",    "Text0",
        "Frame8",          "OptionPP(0)",     "OptionPP(1)",  "Picture1(2)",   "GeneralCheck(0)",
        "GeneralCheck(1)", "GeneralCheck(2)", "Frame9",       "OptionK(0)",    "OptionK(1)",
        "Frame10",         "Option2(0)",      "Option2(1)",   "OkButton",      "CanselButton"};
    return order;
}

// Brings stored values into the range the controls can show. For the options, -1 means that none
// is on, which Apply resolves through OptionOr.
void EnvSettingsForm::Load() {
    using namespace envsettings;
    auto& a = core::app();
    changed_ = false;
    for (std::size_t i = 0; i < 3; ++i) {
        fontSize[i] = core::FormatInteger(a.PrinterFigureFontSize[i]);
        autoFont[i] = a.PrinterFigureFontAuto[i] != 0 ? 1 : 0;
    }
    joists = a.PrinterDrawJoists != 0 ? 1 : 0;
    for (std::size_t i = 0; i < 2; ++i)
        lineKind[i] = a.PrinterFigureLine[i] >= 0 && a.PrinterFigureLine[i] <= 2
                          ? a.PrinterFigureLine[i]
                          : -1;
    gridModeAtLoad_ = core::plan().GridMode;
    // Every mode but 1 appears as option 2, while the snapshot above keeps the mode as stored.
    gridModeOption = gridModeAtLoad_ == 1 ? 1 : 2;
    for (std::size_t k = 0; k < 4; ++k) {
        bars[k] = OnBar(a.GridDisplayPitch[k], kPitchMin, kPitchMax);
        // The snapshot takes the stored pitch, not the bar's value. A pitch the bar had to clamp
        // therefore differs from it in Apply even if the user moved nothing.
        pitchAtLoad_[k] = HeldPitch(a.GridDisplayPitch[k]);
    }
    bars[4] = OnBar(a.GrayScale, kGreyMin, kGreyMax);
    autoAtLoad_ = a.PrinterFigureFontAuto;
    fontSizeAtLoad_ = a.PrinterFigureFontSize;
    joistsAtLoad_ = a.PrinterDrawJoists;
    lineAtLoad_ = a.PrinterFigureLine;
    // Form entries 0 and 1 stand for AutoOpenFlags 1 and 2; Apply uses the same shift, and flag 0
    // is not touched.
    general = {a.AutoOpenFlags[1] != 0 ? 1 : 0, a.AutoOpenFlags[2] != 0 ? 1 : 0,
               a.RememberWindowSizes != 0 ? 1 : 0};
    mouseRight = a.MouseRightMode == 0 || a.MouseRightMode == 1 ? a.MouseRightMode : -1;
    bearingWall = a.BearingWallSystem == 0 || a.BearingWallSystem == 1 ? a.BearingWallSystem : -1;
    // This repair changes the application state during loading, so it stays in force even if Apply
    // is never called.
    if (a.DefaultPageNumbering < 0 || a.DefaultPageNumbering > 2) {
        a.DefaultPageNumbering = 1;
        a.PageNumbering = 1;
    }
    pageNumbering = a.DefaultPageNumbering;
    pagePosition =
        a.PageNumberPosition == 0 || a.PageNumberPosition == 1 ? a.PageNumberPosition : -1;
    firstPage = core::FormatInteger(a.FirstPageNumber[0]);
}

void EnvSettingsForm::TakeDisplayValues() {
    auto& a = core::app();
    for (std::size_t k = 0; k < 4; ++k) a.GridDisplayPitch[k] = bars[k];
    // The fifth pitch has no bar and follows the third. bars[4] is the grey scale, so the loop
    // above must stop at four.
    a.GridDisplayPitch[4] = a.GridDisplayPitch[2];
    a.GrayScale = static_cast<int16_t>(bars[4]);
    core::plan().GridMode = static_cast<int16_t>(gridModeOption == 1 ? 1 : 2);
}

// The snapshot is left alone, so a later Apply still sees these values as changed against Load.
void EnvSettingsForm::UseAsDefault() {
    const core::BusyScope busy;
    TakeDisplayValues();
    core::SaveSettings(1);
}

// A box that is not visible is never refused, whatever text it holds.
bool EnvSettingsForm::FontSizeRefused(int i) const {
    return FontSizeVisible(i) &&
           !core::TypedInteger(fontSize[static_cast<std::size_t>(i)], 1, core::kShortRange);
}

bool EnvSettingsForm::FirstPageRefused() const {
    return FirstPageEnabled() && !core::BoxTakes(core::FirstPageNumberRule(), firstPage);
}

// Returns false with nothing written if a box is refused, since both checks come before the first
// assignment. Otherwise writes everything and returns true.
bool EnvSettingsForm::Apply() {
    using namespace envsettings;
    bool refused = FirstPageRefused();
    for (int i = 0; i < 3; ++i) refused = refused || FontSizeRefused(i);
    if (refused) {
        // The box refused is named, as on leaving it.
        core::ShowInvalidValue(core::app().ProductName,
                               FirstPageRefused()
                                   ? core::FirstPageNumberRule()
                                   : core::BoxRule{"フォントサイズ", {}, {}, false, false, 0});
        return false;
    }
    const core::BusyScope busy;
    auto& a = core::app();
    // Must come before the comparisons below: pitch refers to the live array, which would still
    // hold the old values.
    TakeDisplayValues();
    auto& redraw = core::drawingWindowHooks().RedrawView;
    const auto& pitch = a.GridDisplayPitch;
    // A changed pitch or mode counts as a modification only while the window it concerns is open;
    // with the window closed it is stored without setting changed_. The redraw hook may be empty,
    // so it is tested before each call.
    if (a.PlanWindowOpen != 0 && (pitch[0] != pitchAtLoad_[0] || pitch[1] != pitchAtLoad_[1] ||
                                  core::plan().GridMode != gridModeAtLoad_)) {
        changed_ = true;
        if (redraw) redraw(core::views::kPlan);
    }
    if (a.NValueWindowOpen != 0 && pitch[2] != pitchAtLoad_[2]) {
        changed_ = true;
        if (redraw) redraw(core::views::kStressDiagram);
    }
    if (a.DivisionWindowOpen != 0 && pitch[3] != pitchAtLoad_[3]) {
        changed_ = true;
        if (redraw) redraw(core::views::kMemberCheck);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // A hidden box may hold unreadable text, as the check passed over it; the stored size is
        // then kept. The comparison follows the assignment, so it sees the final size.
        if (const auto size = core::TypedInteger(fontSize[i], 1, core::kShortRange))
            a.PrinterFigureFontSize[i] = static_cast<int16_t>(*size);
        a.PrinterFigureFontAuto[i] = static_cast<int16_t>(autoFont[i] != 0 ? 1 : 0);
        if (a.PrinterFigureFontSize[i] != fontSizeAtLoad_[i] ||
            a.PrinterFigureFontAuto[i] != autoAtLoad_[i])
            changed_ = true;
    }
    a.PrinterDrawJoists = static_cast<int16_t>(joists != 0 ? 1 : 0);
    for (std::size_t i = 0; i < 2; ++i) a.PrinterFigureLine[i] = static_cast<int16_t>(lineKind[i]);
    if (a.PrinterDrawJoists != joistsAtLoad_ || a.PrinterFigureLine != lineAtLoad_) changed_ = true;
    geometry::BuildGridPositions();
    // Settings written below this line do not mark the data as modified.
    if (changed_) a.DataModified = -1;
    a.AutoOpenFlags[1] = static_cast<int16_t>(general[0] != 0 ? 1 : 0);
    a.AutoOpenFlags[2] = static_cast<int16_t>(general[1] != 0 ? 1 : 0);
    a.RememberWindowSizes = static_cast<int16_t>(general[2] != 0 ? 1 : 0);
    // With no option on, this falls back to 0, unlike the options below, which keep their stored
    // value.
    a.MouseRightMode = OptionOr(mouseRight, 2, 0);
    a.BearingWallSystem = OptionOr(bearingWall, 2, a.BearingWallSystem);
    if (a.PlanWindowOpen != 0) core::workWindowHooks().UnloadWindow(core::WorkWindow::input1);
    a.DefaultPageNumbering = OptionOr(pageNumbering, 3, a.DefaultPageNumbering);
    a.PageNumbering = OptionOr(pageNumbering, 3, a.PageNumbering);
    a.PageNumberPosition = OptionOr(pagePosition, 2, a.PageNumberPosition);
    // Text that does not pass can still arrive here from a disabled box, and the stored number is
    // then kept. The integer test also guards the dereference.
    if (const auto typed = core::TypedInteger(firstPage, 1, core::kShortRange);
        typed && core::BoxTakes(core::FirstPageNumberRule(), firstPage)) {
        const auto first = static_cast<int16_t>(*typed);
        // Both entries receive the number, though Load shows only the first.
        a.FirstPageNumber = {first, first};
    }
    return true;
}

}  // namespace uigeneral
