/*
 * Lays out and applies the dialogs for adding, deleting and bending grid lines without any Qt
 * call. Load fills a form, the window writes typed text back into it, and Ok checks that text
 * before it changes the plan. AddGridForm takes its task from gridEdit(); it and AddGrid2Form
 * report through gridEdit().DialogResult, so Load has to run first to clear an older result.
 * BendForm reports through its own Recorded flag. Spacings and offsets are typed in mm and kept in
 * 1/100 mm.
 */
#include "ui/planedit/grid_dialogs.h"

#include <algorithm>
#include <cmath>

#include "calc/driver/storey_extents.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "edit/edit_hooks.h"
#include "edit/grid_edit.h"
#include "plan_geometry/grid_positions.h"
#include "platform/ui.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/grid_purge.h"
#include "ui/planview/plan_redraw.h"

namespace ui::planedit {

namespace {

// A typed spacing in 1/100 mm, rounded (halves to even) and cut to 5000 mm; anything at or
// below zero stands for "not typed".
int32_t TypedSpacing(const std::string& text) {
    const double v = core::ParseNumberOf(text) * 100;
    // Written as a negated comparison so that a NaN also counts as not typed.
    if (!(v > 0)) return 0;
    // The cut comes before the cast, so a huge number cannot overflow int32_t: "6000" gives 600000
    // and is cut to 500000.
    return static_cast<int32_t>(std::nearbyint(std::min(v, 500000.0)));
}

// The invalid-value box of a dialog's box that holds a text that is no number; true when shown.
bool RefuseNoNumber(const std::string& text) {
    if (core::TypedNumber(text)) return false;
    core::ShowInvalidValue();
    return true;
}

constexpr int32_t kInsertMinSpacing = 100;
constexpr int32_t kGridButtonWidth = 1095, kGridButtonHeight = 375;

}  // namespace

// With old = 100000 and two empty boxes the result is 50000 and 50000; with 300 typed for a and b
// empty it is 30000 and 70000. Two typed values are not fitted to the bay, so their sum may differ
// from old.
std::array<int32_t, 2> InsertionSpacings(int32_t old, const std::string& typedA,
                                         const std::string& typedB) {
    int32_t a = TypedSpacing(typedA), b = TypedSpacing(typedB);
    if (a <= 0 && b <= 0) {
        a = old / 2;
        b = old - a;
    } else if (a <= 0) {
        // The minimum is applied before the subtraction, so a typed 0.5 mm counts as 1 mm and the
        // other side still gets the exact rest.
        b = std::max(b, kInsertMinSpacing);
        a = old - b;
    } else if (b <= 0) {
        a = std::max(a, kInsertMinSpacing);
        b = old - a;
    }
    // A typed value wider than the bay leaves a negative rest, raised here to 1 mm: old = 100000
    // with a = 120000 gives 120000 and 100, together more than the old bay.
    return {std::max(a, kInsertMinSpacing), std::max(b, kInsertMinSpacing)};
}

// ------------------------------------------------------------------ AddGridForm

void AddGridForm::Load() {
    auto& g = gridEdit();
    const auto& plan = core::plan();
    g.DialogResult = 2;
    // These places suit a Y bay: line k + 1 at the top, the new name in the middle, line k at the
    // bottom, the spacings between them. An X bay rearranges them from left to right below.
    Label0 = {"", 120, 120, 4500, 300};
    Label1[0] = {"グリッド名称", 720, 480, 1500, 300};
    Label1[1] = {"グリッド間隔 (mm)", 2400, 480, 2000, 300};
    Label3[1] = {"", 720, 840, 1200, 330};
    Text2[1] = {"", 2400, 1020, 1200, 330};
    Text1 = {"", 720, 1320, 1200, 330};
    Text2[0] = {"", 2400, 1560, 1200, 330};
    Label3[0] = {"", 720, 1800, 1200, 330};
    Label4 = {
        "グリッド間隔を両方入力しない場合は、\r\n元のグリッド間隔の1/2とします。\r\n"
        "グリッド間隔を片方方入力しない場合は、\r\n元のグリッド間隔から入力値を引いた値とします。",
        120, 2400, 4665, 915};
    Label2 = {"", 360, 3480, 4000, 300};
    Label2Warning = false;
    OkButton = {"OK", 1080, 3840, kGridButtonWidth, kGridButtonHeight};
    CancelButton = {"ｷｬﾝｾﾙ", 2640, 3840, kGridButtonWidth, kGridButtonHeight};
    Width = 4830;
    Height = 4320;
    const int16_t d = g.Direction, k = g.Index;
    const auto name = [&plan, d](int16_t line) -> std::string {
        if (line < 0 || line >= plan.MaxGrid) return "";
        return plan.GridNames(d, line);
    };
    if (g.Kind == grid_item::kBay) {
        Caption = "グリッドの追加";
        if (d == 0) {
            Width = 6300;
            Label1[0].Left = Label1[1].Left = 100;
            Label1[0].Top = 840;
            Label1[1].Top = 1380;
            Label3[0].Left = 2000;
            Text1.Left = 3400;
            Label3[1].Left = 4800;
            Label3[0].Top = Text1.Top = Label3[1].Top = 840;
            Text2[0].Left = 2700;
            Text2[1].Left = 4100;
            Text2[0].Top = Text2[1].Top = 1380;
            Label4.Width = Width - 2 * Label4.Left;
            OkButton.Left = (Width - kGridButtonWidth) / 2;
            CancelButton.Left = OkButton.Left + 1560;
            TabOrder = {"Text1", "Text2_0", "Text2_1", "OkButton", "CancelButton"};
        } else {
            // Text2_1 comes before Text2_0 because it is the upper box in this layout.
            TabOrder = {"Text1", "Text2_1", "Text2_0", "OkButton", "CancelButton"};
        }
        const std::string first = k == 0 ? std::string("     ") : name(k);
        Label0.Text = first + " - " + name(static_cast<int16_t>(k + 1)) + " 間に通りを追加します。";
        Label3[0].Text = name(k);
        Label3[1].Text = name(static_cast<int16_t>(k + 1));
        // Lines that can still be added: with MaxGrid 50 and a used extent of 47 this is 2.
        const int n =
            plan.MaxGrid - plan.UsedGridExtent[static_cast<std::size_t>(d == 1 ? 1 : 0)] - 1;
        Label2.Text = "残り：" + std::to_string(n);
        if (n == 0) {
            Label2.Text += " (失われる部材が在ります)";
            Label2Warning = true;
        }
        // In bay 0 the spacing before the new line is not typed; Ok passes an empty text for the
        // hidden box, so that side gets what the other box leaves. The other box starts with
        // GridModule in mm, 91000 as 910.
        if (k == 0) {
            Label3[0].Visible = Text2[0].Visible = false;
            Text2[1].Text =
                core::FormatUpToDecimalsTrim(static_cast<float>(plan.GridModule) / 100.0f, 2);
        }
        return;
    }
    Caption = "グリッドの削除";
    Label0.Text = g.Kind == grid_item::kPurge ? std::string("未使用のグリッドを全て削除します。")
                                              : name(k) + " を削除します。";
    // Label4 needs no hiding: its top, 2400, lies below the dialog height of 120 + 1320 = 1440 set
    // here.
    for (DialogItem* item :
         {&Label1[0], &Label1[1], &Label3[0], &Label3[1], &Text2[0], &Text2[1], &Text1, &Label2})
        item->Visible = false;
    OkButton.Top = CancelButton.Top = Label1[0].Top;
    Height = Label0.Top + Text1.Top;
    TabOrder = {"OkButton", "CancelButton"};
}

// False keeps the dialog open. An out-of-range bay or an unknown kind returns true with
// DialogResult still 2, so the dialog closes but counts as cancelled.
bool AddGridForm::Ok() {
    auto& g = gridEdit();
    const auto& plan = core::plan();
    const int16_t d = g.Direction, k = g.Index;
    switch (g.Kind) {
        case grid_item::kBay: {
            for (const DialogItem& spacing : Text2)
                if (spacing.Visible && RefuseNoNumber(spacing.Text)) return false;
            // Line k + 1 has to exist too, so the last valid bay is MaxGrid - 2.
            if ((d != 0 && d != 1) || k < 0 || k >= plan.MaxGrid - 1) {
                core::RefuseOutOfRange();
                return true;
            }
            const auto [a, b] = InsertionSpacings(
                plan.GridSpacingTable(d, k), Text2[0].Visible ? Text2[0].Text : "", Text2[1].Text);
            core::InsertGridLine(d, k, static_cast<int16_t>(k + 1), a, b,
                                 core::QuoteForData(Text1.Text));
            break;
        }
        case grid_item::kLine:
            core::DeleteGridLine(d, k);
            break;
        case grid_item::kPurge:
            PurgeUnusedGridLines();
            break;
        default:
            return true;
    }
    g.DialogResult = 1;
    return true;
}

void AddGridForm::Cancel() {
    gridEdit().DialogResult = 2;
}

// ------------------------------------------------------------------ AddGrid2Form

void AddGrid2Form::Load() {
    gridEdit().DialogResult = 2;
    Text1.clear();
}

void AddGrid2Form::Ok() {
    auto& g = gridEdit();
    g.DialogName = core::QuoteForData(Text1);
    g.DialogResult = 1;
}

void AddGrid2Form::Cancel() {
    gridEdit().DialogResult = 2;
}

// Load resets DialogResult before the window opens, so an OK left from an earlier dialog is not
// taken for this one. The form lives on this stack frame, which works because show returns after
// the dialog has closed.
std::optional<std::string> AskGridName(int16_t) {
    auto& show = planGridHooks().showAddGrid2Form;
    if (!show) return std::nullopt;
    AddGrid2Form form;
    form.Load();
    show(form);
    if (gridEdit().DialogResult != 1) return std::nullopt;
    return gridEdit().DialogName;
}

// ------------------------------------------------------------------ BendForm

int32_t BendOffsetOf(const std::string& text) {
    const float v = static_cast<float>(core::ParseNumberOf(text));
    const float hundredths = v * 100.0f;
    return core::ClampToLongRange(static_cast<double>(hundredths));
}

void BendForm::Load() {
    Text1 = "0";
    Recorded = false;
}

bool BendForm::Ok() {
    auto& plan = core::plan();
    if (RefuseNoNumber(Text1)) return false;
    // An offset the bend's field cannot hold (±99999.99 mm) is refused, never held at the limit.
    if (!core::TypedInteger(Text1, 100, core::kLongItemRange)) {
        core::ShowInvalidValue();
        return false;
    }
    const int32_t v = BendOffsetOf(Text1);
    // A zero offset closes the dialog with nothing recorded and no error.
    if (v == 0) return true;
    const int16_t n = plan.GridBendCount;
    // At most four bends are kept, so the entry to fill has index 0 to 3.
    if (n < 0 || n >= 4) {
        core::RefuseOutOfRange();
        return true;
    }
    plan.GridBends[n].Offset = v;
    plan.GridBendCount = static_cast<int16_t>(n + 1);
    Recorded = true;
    // The bent grid points first: the redraw places the members on them.
    geometry::BuildGridPositions();
    if (core::app().PlanWindowOpen != 0) ui::redraw();
    core::InvalidateResults(0);
    return true;
}

void BendForm::Cancel() {
    Recorded = false;
}

}  // namespace ui::planedit
