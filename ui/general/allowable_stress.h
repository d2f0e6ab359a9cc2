#pragma once
// The allowable-stress dialog without its widgets: the twelve timber kinds as a grid of cell
// texts (rows 1..12, columns 0..11) and a class per kind. Edits live in the cells until OK
// writes the whole table back; Cancel drops them.
#include <array>
#include <string>

namespace uigeneral {

// The strength column of grid column 1..9 in TimberKind::Strengths.
int StrengthOfColumn(int column);

class AllowableStressForm {
  public:
    static constexpr int kRows = 12;
    static constexpr int kColumns = 12;
    static constexpr int kMaxCellChars = 10;

    // Loads the cells and classes from the project's timber table.
    AllowableStressForm();

    const std::string& Cell(int row, int column) const;
    // The editor's text written into the cell, line breaks removed.
    void SetCell(int row, int column, const std::string& text);
    int Class(int row) const { return classes_[static_cast<std::size_t>(row)]; }
    void SetClass(int row, int classIndex) { classes_[static_cast<std::size_t>(row)] = classIndex; }

    // "初期化": names, strengths and classes of the built-in kinds; depth limits stay.
    void Defaults();
    // Whether the cell (columns 1..11 take numbers) holds a text that is no number, or a depth
    // limit (columns 10, 11, cm) beyond the 16 bits of millimetres that keep it.
    static bool IsWrongCell(int column, const std::string& text);
    // "了解": the cells into the project's table, then the kind labels and tips follow and the
    // results become invalid. While a cell holds a text that is no number nothing is written:
    // "入力値が不正です。", that cell becomes the current one and false comes back.
    bool Accept();

    // Keyboard walk of the editor. The current cell is a row 1..12 and a column 1..12 (the
    // grid column plus one).
    enum class Focus { Editor, FirstClass, DefaultsButton };
    Focus TabFromEditor();      // one cell right; after the last cell the first class combo
    Focus BackTabFromEditor();  // one cell left; before the first cell the "初期化" button
    void EnterFromEnd();        // Shift+Tab into the grid from the first class combo
    void EnterFromStart();      // Tab into the grid from "初期化"
    void SetCurrent(int row, int column) {
        row_ = row;
        column_ = column;
    }
    int CurrentRow() const { return row_; }
    int CurrentColumn() const { return column_; }

    // Row labels "1".."9", "A", "B", "C".
    static std::string RowLabel(int row);
    static const std::array<std::string, 3>& ClassNames();

  private:
    void ShowKind(int row, const std::string& name, const std::array<float, 9>& strengths);
    std::array<std::array<std::string, kColumns>, kRows + 1> cells_;
    std::array<int, kRows + 1> classes_{};
    int row_ = 1;
    int column_ = 1;
};

}  // namespace uigeneral
