/*
 * Turns mouse input on the two plan rulers into edits of grid lines and spacings. A release stores
 * the point and button in the plan window; the click or double click after it reads them back, and
 * RulerPick resolves them to a line or bay kept in gridEdit(). From there the menu or the add-grid
 * dialog takes over. GridChangeShow opens the edit box on the picked item, and GridChangeSave
 * writes the typed value to the plan. The functions outside PlanEditor change neither the plan nor
 * the window state.
 */
#include "ui/planedit/grid_rulers.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "calc/driver/storey_extents.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "plan_geometry/grid_positions.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_scopes.h"
#include "ui/planview/grid_drawing.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_surface.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

const std::vector<int32_t>& RulerPositions(int16_t direction) {
    const auto& w = ui::planWindow();
    return direction == 0 ? w.GridScreenX : w.GridScreenY;
}

// An index outside the table reads as position 0, so callers may ask for line MaxGrid - 1 while
// the table is still empty or shorter.
int32_t RulerAt(const std::vector<int32_t>& p, int k) {
    return k >= 0 && k < static_cast<int>(p.size()) ? p[static_cast<std::size_t>(k)] : 0;
}

// Raises the plan's redraw hold for a scope.
// A single as text with up to 7 significant digits, no trailing zeros ("910", "455.5").
std::string SingleText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}

// In twips along the ruler; at 15 twips per pixel the band is 12 pixels.
constexpr int32_t kRulerEndBand = 180;
// In 1/100 mm, like GridSpacingTable: 1 mm to 5000 mm.
constexpr int32_t kRulerMinSpacing = 100, kRulerMaxSpacing = 500000;

}  // namespace

RulerItem RulerItemAt(int16_t direction, float pos) {
    const auto& p = RulerPositions(direction);
    const int last = core::plan().MaxGrid - 1;
    const auto line = [](int k) { return RulerItem{grid_item::kLine, static_cast<int16_t>(k)}; };
    const auto bay = [](int k) { return RulerItem{grid_item::kBay, static_cast<int16_t>(k)}; };
    const auto quarter = [](int32_t a, int32_t b) { return ui::Nearest((b - a) / 4.0); };
    // X positions grow with the line number. With lines k and k + 1 at 1000 and 5000 the quarter
    // is 1000: 1500 picks line k, 3000 the bay, 4500 line k + 1, and exactly 2000 still goes to
    // line k.
    if (direction == 0) {
        const int32_t first = RulerAt(p, 1), end = RulerAt(p, last);
        if (pos <= first) return pos > first - kRulerEndBand ? line(1) : bay(0);
        if (pos >= end) return pos < end + kRulerEndBand ? line(last) : line(last + 1);
        for (int k = 1; k < last; ++k) {
            const int32_t a = RulerAt(p, k), b = RulerAt(p, k + 1);
            if (!(a <= pos && pos <= b)) continue;
            const int32_t q = quarter(a, b);
            if (pos > b - q) return line(k + 1);
            if (pos > a + q) return bay(k);
            return line(k);
        }
    } else {
        // Y positions fall as the line number rises, so the comparisons are mirrored. With lines k
        // and k + 1 at 5000 and 1000, 4500 picks line k, 3000 the bay and 1500 line k + 1.
        const int32_t first = RulerAt(p, 1), end = RulerAt(p, last);
        if (pos >= first) return pos < first + kRulerEndBand ? line(1) : bay(0);
        if (pos <= end) return pos > end - kRulerEndBand ? line(last) : line(last + 1);
        for (int k = 1; k < last; ++k) {
            const int32_t a = RulerAt(p, k), b = RulerAt(p, k + 1);
            if (!(b <= pos && pos <= a)) continue;
            const int32_t q = quarter(b, a);
            if (pos < b + q) return line(k + 1);
            if (pos >= a - q) return line(k);
            return bay(k);
        }
    }
    return line(last + 1);
}

std::optional<RulerItem> AcceptedRulerItem(int16_t direction, float pos, int16_t mode) {
    const RulerItem item = RulerItemAt(direction, pos);
    const int maxGrid = core::plan().MaxGrid;
    if (mode == 2 && (item.Index >= maxGrid || (item.Kind == grid_item::kBay && item.Index == 0)))
        return std::nullopt;
    if (mode == 1 &&
        (item.Index >= maxGrid - 1 || (item.Kind == grid_item::kBay && item.Index == maxGrid - 2)))
        return std::nullopt;
    if (mode != 1 && mode != 2) return std::nullopt;
    return item;
}

GridMenuState GridMenuFor(int16_t kind, int16_t bendCount) {
    GridMenuState m;
    m.LengthChange = m.Add = kind == grid_item::kBay;
    m.NameChange = m.Delete = kind == grid_item::kLine;
    m.DeleteUnused = true;
    m.BendSet = bendCount != 4;
    m.BendClear = bendCount != 0;
    return m;
}

// Searches up to GridCount, where RulerItemAt goes up to MaxGrid - 1. A point exactly on a line
// belongs to no bay and gives -1.
int16_t RulerHoverBay(int16_t direction, float pos) {
    const auto& p = RulerPositions(direction);
    const int count = core::plan().GridCount[direction == 0 ? 0 : 1];
    for (int i = 1; i <= count - 1; ++i) {
        const int32_t a = RulerAt(p, i), b = RulerAt(p, i + 1);
        const bool inside = direction == 0 ? (a < pos && pos < b) : (b < pos && pos < a);
        if (inside) return static_cast<int16_t>(i);
    }
    return -1;
}

std::string GridSpacingTip(int32_t spacing) {
    return "グリッド間隔: " + core::FormatUpToDecimalsTrim(static_cast<float>(spacing / 100.0), 2);
}

// ------------------------------------------------------------------ the window's handlers

void PlanEditor::RulerMouseUp(int16_t direction, int16_t button, float x, float y) {
    // Must run before RulerClick and RulerDoubleClick, which get no point or button of their own
    // and act on what is stored here.
    auto& w = ui::planWindow();
    if (direction == 0) {
        w.XRulerMouseX = x;
        w.XRulerMouseY = y;
        w.XRulerButton = button;
    } else {
        w.YRulerMouseX = x;
        w.YRulerMouseY = y;
        w.YRulerButton = button;
    }
}

void PlanEditor::RulerClick(int16_t direction) {
    const auto& w = ui::planWindow();
    if ((direction == 0 ? w.XRulerButton : w.YRulerButton) == 2) RulerPick(direction, 2);
}

void PlanEditor::RulerDoubleClick(int16_t direction) {
    const auto& w = ui::planWindow();
    if ((direction == 0 ? w.XRulerButton : w.YRulerButton) == 1) RulerPick(direction, 1);
}

void PlanEditor::RulerPick(int16_t direction, int16_t mode) {
    const auto& w = ui::planWindow();
    // The selection and pending input are dropped even when the pick is then refused; gridEdit()
    // keeps its earlier item in that case.
    if (ClearSelAll()) Redraw();
    CancelPendingInput();
    const float pos = direction == 0 ? w.XRulerMouseX : w.YRulerMouseY;
    const auto item = AcceptedRulerItem(direction, pos, mode);
    if (!item) return;
    auto& g = gridEdit();
    g.Index = item->Index;
    g.Direction = direction;
    g.Kind = item->Kind;
    if (mode == 1) {
        CkInsDelGrid();
        return;
    }
    g.GridMenu = GridMenuFor(g.Kind, core::plan().GridBendCount);
    if (auto& popup = planGridHooks().popupGridMenu) popup();
}

void PlanEditor::RulerMouseMove(int16_t direction, int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    int16_t& tracking = direction == 0 ? w.XRulerTrackingOff : w.YRulerTrackingOff;
    if (tracking == -1) tracking = 0;
    const int16_t bay = RulerHoverBay(direction, static_cast<float>(direction == 0 ? x : y));
    int16_t& hover = direction == 0 ? w.HoverRulerX : w.HoverRulerY;
    // Moves within the same bay end here, so the tip is rebuilt when the bay changes and not on
    // each mouse event.
    if (bay == hover) return;
    hover = bay;
    auto& g = gridEdit();
    g.HoverTip.clear();
    if (bay < 1 || bay > core::plan().GridCount[direction == 0 ? 0 : 1]) {
        NotifyChanged();
        return;
    }
    g.HoverTipHeight = textHeight_ + 30;
    g.HoverTipTop = clientHeight_ - g.HoverTipHeight;
    g.HoverTip = GridSpacingTip(core::plan().GridSpacingTable(direction, bay));
    NotifyChanged();
}

void PlanEditor::GridChangeShow() {
    auto& g = gridEdit();
    const auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int16_t d = g.Direction, k = g.Index;
    GridTextBox& box = g.TextG;
    const bool bay = g.Kind == grid_item::kBay && k >= 0 && k <= plan.MaxGrid - 2;
    const bool line = g.Kind == grid_item::kLine && k >= 1 && k <= plan.MaxGrid - 1;
    if (bay)
        box.Text = core::FormatUpToDecimalsTrim(
            static_cast<float>(plan.GridSpacingTable(d, k) / 100.0), 2);
    else if (line)
        box.Text = plan.GridNamesTyped(d, k);
    else
        box.Text.clear();
    int32_t tw = 0, th = 0;
    if (w.xPic0 != nullptr) {
        ui::UseTwips(*w.xPic0);
        tw = ui::Nearest(w.xPic0->TextWidth(box.Text));
        th = ui::Nearest(w.xPic0->TextHeight(box.Text.empty() ? "W" : box.Text));
    }
    box.Height = th;
    box.SelStart = 0;
    box.SelLength = 32767;
    // The new serial makes the view apply this selection once. 32767 exceeds the 30 characters the
    // box takes, so the whole text is selected.
    ++box.SelectionSerial;
    const auto& p = RulerPositions(d);
    if (d == 0) {
        // A bay is edited at its middle, a line at the line itself: for a bay between 1000 and
        // 5000 and a text 600 wide, Left is the ruler's Left + 3000 - 300 - 29.
        const int32_t at = bay ? (RulerAt(p, k) + RulerAt(p, k + 1)) / 2 : RulerAt(p, k);
        box.Left = layout_.xPic0.Left + at - tw / 2 - 29;
        box.Top = layout_.xPic0.Top + layout_.xPic0.Height - 60 - th - 29;
    } else {
        const int32_t at = bay ? (RulerAt(p, k) + RulerAt(p, k + 1)) / 2 : RulerAt(p, k);
        box.Top = layout_.Ypic0.Top + at - th / 2 - 35;
        box.Left = layout_.Ypic0.Left + 31;
    }
    TextGChange(box.Text);
    box.Visible = true;
    NotifyChanged();
}

void PlanEditor::TextGChange(const std::string& text) {
    auto& box = gridEdit().TextG;
    box.Text = text;
    const auto& w = ui::planWindow();
    if (w.xPic0 != nullptr) {
        ui::UseTwips(*w.xPic0);
        box.Width = ui::Nearest(w.xPic0->TextWidth(text + "  "));
    }
    if (box.Visible) NotifyChanged();
}

// Enter saves, and a refused value leaves the box open and shows a message. Escape puts the stored
// spacing or name back and also leaves the box open, with the caret at the end.
void PlanEditor::TextGKeyDown(int16_t key) {
    auto& g = gridEdit();
    if (key == 13) {
        if (!GridChangeSave()) core::ShowInvalidValue();
        return;
    }
    if (key != 27) return;
    const auto& plan = core::plan();
    const int16_t d = g.Direction, k = g.Index;
    if (g.Kind == grid_item::kBay && k >= 0 && k <= plan.MaxGrid - 2)
        TextGChange(SingleText(core::GridSpacingValue(d, k) * 1000.0f));
    else if (k >= 0 && k <= plan.MaxGrid - 1)
        TextGChange(plan.GridNamesTyped(d, k));
    g.TextG.SelStart = 32767;
    g.TextG.SelLength = 0;
    ++g.TextG.SelectionSerial;
    NotifyChanged();
}

// Returns false in one case: a bay whose text is no number, which leaves the box open and the plan
// untouched. With the box hidden there is nothing to store and the result is true.
bool PlanEditor::GridChangeSave() {
    auto& g = gridEdit();
    if (!g.TextG.Visible) return true;
    auto& plan = core::plan();
    const std::optional<double> spacing = core::TypedNumber(g.TextG.Text);
    if (g.Kind == grid_item::kBay && !spacing) return false;
    core::app().DataModified = -1;
    // Hidden before the change is reported, so that the focus loss caused by hiding the widget
    // finds no visible box and does not save again.
    g.TextG.Visible = false;
    const int16_t d = g.Direction, k = g.Index;
    if (d != 0 && d != 1) return true;
    if (g.Kind == grid_item::kBay) {
        if (k < 0 || k > plan.MaxGrid - 2) return true;
        int32_t v = core::ClampToLongRange(*spacing * 100);
        // Limits rather than refuses: 910 becomes 91000, 0.5 becomes 50 and is raised to 100, 6000
        // becomes 600000 and is lowered to 500000.
        v = std::max(kRulerMinSpacing, std::min(kRulerMaxSpacing, v));
        plan.GridSpacingTable(d, k) = v;
        // The positions follow from the new spacing, so they are rebuilt before the extent, the
        // scroll ranges and the drawing.
        geometry::BuildGridPositions();
        ComputePlanExtent();
        ApplyScrollRanges();
        // A spacing moves every member beyond it: the results no longer hold.
        core::InvalidateResults(0);
        RedrawAll();
    } else {
        if (k < 1 || k > plan.MaxGrid - 1) return true;
        plan.GridNamesTyped(d, k) = core::QuoteForData(g.TextG.Text);
        core::GridNameText();
        auto& w = ui::planWindow();
        if (loaded_ && picturesShown_) {
            platform::PrinterSurface* ruler = d == 0 ? w.xPic0 : w.Ypic0;
            if (ruler != nullptr) ui::ClearPicture(*ruler, plan_const::kRulerBackground);
            const auto last = static_cast<int16_t>(plan.MaxGrid - 1);
            ui::DrawRulerGridNames(0, 1, last, ui::ruler_colour::kByUse);
            ui::DrawRulerGridNames(1, 1, last, ui::ruler_colour::kByUse);
            if (w.RefreshPicture) w.RefreshPicture();
        }
    }
    NotifyChanged();
    return true;
}

// The storey extents are refreshed before the form loads, so that it starts from the current use
// of the lines. The hook must not return until the dialog has closed, because DialogResult is read
// right after it.
void PlanEditor::CkInsDelGrid() {
    calc::UpdateStoreyExtents();
    AddGridForm form;
    form.Load();
    if (auto& show = planGridHooks().showAddGridForm) show(form);
    if (gridEdit().DialogResult == 1) UpdataGrid();
}

void PlanEditor::UpdataGrid() {
    {
        PlanRedrawHold hold;
        core::app().PlanGridChanged = -1;
        core::InvalidateResults(0);
        core::GridNameText();
        if (loaded_) {
            Activate();
        } else {
            // Before loading there is no picture to activate, so the positions are rebuilt here
            // and the flag set above is taken back.
            geometry::BuildGridPositions();
            core::app().PlanGridChanged = 0;
        }
    }
    // Stands outside the block so that the hold is released first; inside it the redraw would be
    // held back.
    Redraw();
    NotifyChanged();
}

}  // namespace ui::planedit
