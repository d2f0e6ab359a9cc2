/*
 * Edits the grid's axis names and spacings as text cells held in the plan, where columns 1 and 3
 * are names and 2 and 4 spacings. Load fills the cells from the plan's tables and Apply writes
 * them back, then rebuilds name text and positions. Typing and the resets end by invalidating
 * results and marking the grid as changed. Spacing texts that cannot be stored stay in their cells
 * and are remembered in a set that Load consults.
 */
#include "ui/general/grid_editor.h"

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/grid_defaults.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "plan_geometry/grid_positions.h"
#include "platform/ui.h"
#include "ui/general/general_form.h"
#include "ui/general/page_support.h"

#include <algorithm>

namespace uigeneral {

// Spacings lie between neighbouring names, so their columns are one row shorter: with MaxGrid 10
// there are 9 names and 8 spacings.
int GridEditor::RowCount(int column) {
    return core::plan().MaxGrid - (IsSpacing(column) ? 2 : 1);
}

const std::string& GridEditor::Cell(int column, int row) {
    return core::plan().GridEditCells(column, row);
}

void GridEditor::Load() {
    auto& plan = core::plan();
    for (int j = 1; j <= plan.MaxGrid - 1; ++j) {
        plan.GridEditCells(1, j) = plan.GridNamesTyped(0, j);
        plan.GridEditCells(3, j) = plan.GridNamesTyped(1, j);
    }
    // A spacing the user typed that is no number keeps its text: it still has to be mended.
    for (int j = 1; j <= plan.MaxGrid - 2; ++j) {
        if (!WrongCell(2, j))
            plan.GridEditCells(2, j) = core::FormatUpToDecimalsTrim(
                static_cast<float>(plan.GridSpacingTable(0, j)) / 100, 2);
        if (!WrongCell(4, j))
            plan.GridEditCells(4, j) = core::FormatUpToDecimalsTrim(
                static_cast<float>(plan.GridSpacingTable(1, j)) / 100, 2);
    }
}

namespace {

// A spacing typed in mm, held in hundredths of a mm.
std::optional<int32_t> TypedSpacing(const std::string& cell) {
    // The factor 100 turns mm into table units, so "910" becomes 91000; Load divides by 100 to
    // show it again.
    return core::TypedInteger(cell, 100, core::kLongItemRange);
}

}  // namespace

void GridEditor::Apply() {
    auto& plan = core::plan();
    for (int j = 1; j <= plan.MaxGrid - 1; ++j) {
        plan.GridNamesTyped(0, j) = core::QuoteForData(plan.GridEditCells(1, j));
        plan.GridNamesTyped(1, j) = core::QuoteForData(plan.GridEditCells(3, j));
    }
    // A spacing that is no number, or one beyond what the table holds, is not stored: its line
    // keeps its spacing.
    for (int j = 1; j <= plan.MaxGrid - 2; ++j) {
        for (int d = 0; d < 2; ++d)
            if (const auto spacing = TypedSpacing(plan.GridEditCells(2 + 2 * d, j)))
                plan.GridSpacingTable(d, j) = *spacing;
    }
    core::GridNameText();
    geometry::BuildGridPositions();
}

void GridEditor::Changed() {
    core::app().PlanGridChanged = -1;
}

// The text goes into its cell even when it is refused, so the user can go on correcting it. A
// refused spacing returns before Apply, leaving the table, the results and the changed flag as
// they were.
void GridEditor::Type(int column, const std::string& text) {
    if (column < 1 || column > kColumns || CurrentRow(column) < 1) return;
    const std::string cell = core::StripLineBreaks(text);
    core::plan().GridEditCells(column, CurrentRow(column)) = cell;
    if (IsSpacing(column) && !TypedSpacing(cell)) {
        wrong_.insert({column, CurrentRow(column)});
        return;
    }
    wrong_.erase({column, CurrentRow(column)});
    Apply();
    core::InvalidateResults(0);
    Changed();
}

// Keeps the text only: unlike Type, it neither checks a spacing nor applies anything to the
// tables.
void GridEditor::Leave(int column, const std::string& text) {
    if (column < 1 || column > kColumns || CurrentRow(column) < 1) return;
    core::plan().GridEditCells(column, CurrentRow(column)) = core::StripLineBreaks(text);
}

void GridEditor::SetFirstRow(int row) {
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs its bounds in order
    // even for a tiny MaxGrid.
    firstRow_ = std::clamp(row, 1, std::max(1, core::plan().MaxGrid - 2));
}

void GridEditor::Click(int column, int row, int visibleRows) {
    if (column < 1 || column > kColumns) return;
    row = std::clamp(row, 1, RowCount(column));
    rows_[static_cast<std::size_t>(column)] = row;
    // In half rows: the spacing columns stand half a row lower than the names.
    const int top = 2 * (1 - firstRow_) + (IsSpacing(column) ? 1 : 0);
    // Scrolls up unless the row above the clicked one is in full view. With first row 5, a click
    // on name row 5 gives 8 > 6, and row 4 becomes the first.
    if (-top > 2 * (row - 2)) SetFirstRow(row - 1);
    const int top2 = 2 * (1 - firstRow_) + (IsSpacing(column) ? 1 : 0);
    // Scrolls down when the row below the clicked one would be cut off. With 10 visible rows and
    // first row 1, a click on name row 10 gives 22 > 20, so row 3 becomes the first. The offset is
    // taken again because the step above may have scrolled.
    if (top2 + 2 * (row + 1) > 2 * visibleRows) SetFirstRow(row + 3 - visibleRows);
}

// Runs down a column, then on to the top of the next; with MaxGrid 10, row 8 of column 2 leads to
// row 1 of column 3. A column of 0 or less enters at the first cell.
GridEditor::Move GridEditor::TabFrom(int column) const {
    if (column <= 0) return {Stop::Cell, 1, 1};
    if (CurrentRow(column) >= RowCount(column)) {
        if (column == kColumns) return {Stop::ResetNames, 0, 0};
        return {Stop::Cell, column + 1, 1};
    }
    return {Stop::Cell, column, CurrentRow(column) + 1};
}

// Mirrors TabFrom: a column past the last enters at the bottom of the last one.
GridEditor::Move GridEditor::BackTabFrom(int column) const {
    if (column > kColumns) return {Stop::Cell, kColumns, RowCount(kColumns)};
    if (CurrentRow(column) <= 1) {
        if (column == 1) return {Stop::BaseSpacing, 0, 0};
        return {Stop::Cell, column - 1, RowCount(column - 1)};
    }
    return {Stop::Cell, column, CurrentRow(column) - 1};
}

void GridEditor::ResetNames() {
    int32_t unused = 0;
    core::DefaultAxisNames(0, unused);
    // Load must come before Apply, which would otherwise write the old names still in the cells
    // over the defaults.
    Load();
    Apply();
    core::InvalidateResults(0);
    Changed();
}

void GridEditor::ResetSpacings(const std::string& baseSpacingText) {
    // Held before it is rounded into 32 bits: "99999999" would not fit.
    int32_t module = core::ClampToLongRange(core::ParseNumberOf(baseSpacingText) * 100);
    // Has to precede Load, which skips cells marked wrong and would leave their old text standing.
    wrong_.clear();  // every spacing is set anew
    core::DefaultAxisNames(1, module);
    Load();
    Apply();
    core::InvalidateResults(0);
    Changed();
}

void GridEditor::ResetButton(int index, const std::string& baseSpacingText) {
    if (index != 0 && index != 1) return;
    const std::string what = index == 0 ? "グリッド名称" : "グリッド寸法";
    if (platform::ui().MessageBox(what + "を初期化します。", core::app().ProductName,
                                  platform::BoxButtons::YesNo,
                                  platform::BoxIcon::Question) != platform::BoxAnswer::Yes)
        return;
    if (index == 0) {
        ResetNames();
    } else {
        ResetSpacings(baseSpacingText);
    }
}

void AddGridRows(std::vector<ItemRow>& rows) {
    ItemRow row = TextRow(3010, -1, 2, "Combo30", "基本グリッド間隔(mm)");
    row.kind = ControlKind::EditCombo;
    row.choices = {"450", "455", "500", "900", "909", "910", "1000"};
    // No module yet: the box keeps what it shows.
    row.show = [](ControlState& s) {
        const int32_t module = core::plan().GridModule;
        if (module > 0) s.text = core::FormatUpToDecimalsTrim(static_cast<float>(module) / 100, 2);
    };
    // Held in hundredths of a mm like the spacings, so "910" is kept as 91000.
    row.store = [](const ControlState& s) {
        core::plan().GridModule = core::IntegerOfBox(s.text, 100, core::kLongItemRange);
    };
    rows.push_back(std::move(row));
}

}  // namespace uigeneral
