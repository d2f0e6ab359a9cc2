#pragma once
// The grid page's editor without its widgets: four columns of cells (1 X names, 2 X spacings
// in mm, 3 Y names, 4 Y spacings in mm) kept in core::plan().GridEditCells, the row being
// edited in each column, the first row in view, and the moves of the keyboard through the
// cells. Every keystroke in a cell rewrites all names and spacings of both directions.
#include <array>
#include <set>
#include <utility>
#include <cstdint>
#include <string>

namespace uigeneral {

class GridEditor {
  public:
    static constexpr int kColumns = 4;

    // Rows of column 0 (the numbers) and of the name columns 1 and 3: MaxGrid - 1; of the
    // spacing columns 2 and 4: MaxGrid - 2.
    static int RowCount(int column);
    static const std::string& Cell(int column, int row);
    static bool IsSpacing(int column) { return column == 2 || column == 4; }

    // Cells from the grid tables: names as typed, spacings in mm with up to two decimals.
    void Load();
    // The cells into the grid tables: names with "," and double quotes as "'", spacings
    // x 100 held within the 32-bit range; then the shown names and the grid positions.
    static void Apply();

    // A keystroke in the in-place box of `column`: the cell at the column's row takes the
    // text (line breaks removed), the tables follow, the results become invalid and the
    // plan window is told to redraw its grid. A spacing that is no number stays in its cell
    // and is not stored (WrongCell); a load keeps it.
    void Type(int column, const std::string& text);
    bool WrongCell(int column, int row) const { return wrong_.count({column, row}) != 0; }
    // The box loses the focus: the cell keeps its text, nothing else happens.
    void Leave(int column, const std::string& text);

    int CurrentRow(int column) const { return rows_[static_cast<std::size_t>(column)]; }
    // The first name row in view (the scroll bar's value, 1..MaxGrid - 2).
    int FirstRow() const { return firstRow_; }
    void SetFirstRow(int row);
    // A click on `row` of `column` (column 0 does nothing): the row becomes the column's
    // row, and the view scrolls so that the rows above and below it are in view.
    // `visibleRows` is the height of the view in rows.
    void Click(int column, int row, int visibleRows);

    // Where Tab and Shift+Tab lead.
    enum class Stop { Cell, BaseSpacing, ResetNames };
    struct Move {
        Stop stop = Stop::Cell;
        int column = 0;
        int row = 0;
    };
    // Tab in the box of `column` (1..4); column 0: Tab from the base-spacing box.
    Move TabFrom(int column) const;
    // Shift+Tab in the box of `column` (1..4); column 5: Shift+Tab from "名称の初期化".
    Move BackTabFrom(int column) const;

    // "名称の初期化": X1.., Y1..; "寸法の初期化": the base spacing typed in mm (x 100, held
    // within 100..500000) as the grid module and every spacing. Both load the cells again,
    // apply them, invalidate the results and mark the grid changed.
    void ResetNames();
    void ResetSpacings(const std::string& baseSpacingText);
    // The reset button `index` (0 names, 1 spacings): asks "...を初期化します。" first and
    // resets on Yes only. Other indexes do nothing.
    void ResetButton(int index, const std::string& baseSpacingText);

  private:
    void Changed();
    std::set<std::pair<int, int>> wrong_;  // (column, row) of spacings that are no number
    std::array<int, kColumns + 1> rows_{};
    int firstRow_ = 1;
};

}  // namespace uigeneral
