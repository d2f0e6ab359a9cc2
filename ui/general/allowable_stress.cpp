/*
 * Keeps the timber table as editable text, apart from the project's own data. The constructor
 * turns stored numbers into cell strings, edits replace those strings, and Accept checks them
 * before turning them back into numbers. Strengths are stored at 100 times the shown value and
 * depths in millimetres but shown in centimetres, so loading and saving must use matching factors.
 * A cursor, counted from 1 in both directions, is shared by the Tab walk and by Accept, which
 * leaves it on the first wrong cell.
 */
#include "ui/general/allowable_stress.h"

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/report_text.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "ui/general/page_support.h"

#include <cmath>
#include <optional>

namespace uigeneral {

int StrengthOfColumn(int column) {
    // Grid: compression, tension, bending, bending width, shear, shear width, bearing,
    // modulus, modulus width. Stored: compression, tension, bending, shear, bearing, modulus,
    // bending width, shear width, modulus width.
    static const int map[10] = {-1, 0, 1, 2, 6, 3, 7, 4, 5, 8};
    // Column 0 is the name and has no strength, hence the -1 at the front of the map. Example:
    // grid column 4, bending width, gives stored index 6. Callers use the result as an array index
    // unchecked, so they must stay within 1..9.
    return column >= 1 && column <= 9 ? map[column] : -1;
}

namespace {

std::string StrengthText(int column, float stored) {
    const bool widthDirection = column == 4 || column == 6 || column == 9;
    // A width-direction strength of zero is shown as a blank cell, while a zero in the main
    // direction is still printed.
    if (widthDirection && stored <= 0.0001f) return {};
    if (column >= 8) return core::FormatUpToDecimalsTrim(stored / 100, 4);
    return core::FormatUpToDecimals(stored / 100, 4);
}

std::string DepthText(int16_t mm) {
    // For a whole number this means 1 or more; zero and negative limits become blank. Example: 105
    // mm is shown as 10.5.
    if (!(mm > 0.0001)) return {};
    return core::FormatUpToDecimalsTrim(static_cast<float>(mm) / 10, 1);
}

}  // namespace

AllowableStressForm::AllowableStressForm() {
    const auto& g = core::general();
    for (int k = 1; k <= kRows; ++k) {
        const auto& kind = g.TimberStrengthTable[static_cast<std::size_t>(k)];
        ShowKind(k, kind.Name, kind.Strengths);
        auto& row = cells_[static_cast<std::size_t>(k)];
        row[10] = DepthText(kind.DepthLimits[0]);
        row[11] = DepthText(kind.DepthLimits[1]);
        classes_[static_cast<std::size_t>(k)] = g.TimberMaterialClass[static_cast<std::size_t>(k)];
    }
}

// Leaves cells 10 and 11 alone, which is how Defaults keeps the depth limits.
void AllowableStressForm::ShowKind(int row, const std::string& name,
                                   const std::array<float, 9>& strengths) {
    auto& cells = cells_[static_cast<std::size_t>(row)];
    cells[0] = name;
    for (int c = 1; c <= 9; ++c)
        cells[static_cast<std::size_t>(c)] =
            StrengthText(c, strengths[static_cast<std::size_t>(StrengthOfColumn(c))]);
}

const std::string& AllowableStressForm::Cell(int row, int column) const {
    return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void AllowableStressForm::SetCell(int row, int column, const std::string& text) {
    // Line breaks go first, so they do not use up any of the ten characters. Names loaded through
    // ShowKind are not cut.
    cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) =
        core::LeftChars(core::StripLineBreaks(text), kMaxCellChars);
}

void AllowableStressForm::Defaults() {
    const auto& c = core::choiceLists();
    for (int k = 1; k <= kRows; ++k) {
        std::array<float, 9> strengths{};
        // The built-in strengths lie column by column, twelve kinds to a column. Example: stored
        // column 2 of kind 3 is at 2 * 12 + 3 - 1 = 26.
        for (std::size_t col = 0; col < 9; ++col)
            strengths[col] = c.DefaultTimberStrengths[col * 12 + static_cast<std::size_t>(k) - 1];
        ShowKind(k, c.DefaultTimberNames[static_cast<std::size_t>(k)], strengths);
        classes_[static_cast<std::size_t>(k)] =
            c.DefaultDepthFactorList[static_cast<std::size_t>(k)];
    }
}

// Takes the grid column counted from 0, not the cursor's column; names in column 0 always pass.
bool AllowableStressForm::IsWrongCell(int column, const std::string& text) {
    if (column < 1 || column >= kColumns) return false;
    // The depth limits are 16-bit millimetres: a depth they cannot hold is refused, not cut.
    if (column == 10 || column == 11) return !core::TypedInteger(text, 10, core::kShortRange);
    return !core::TypedSingle(text, 100);
}

bool AllowableStressForm::Accept() {
    // The whole grid is checked before the first write, so a refusal leaves the project's table
    // unchanged.
    for (int k = 1; k <= kRows; ++k) {
        for (int c = 1; c < kColumns; ++c) {
            if (!IsWrongCell(c, cells_[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)]))
                continue;
            core::ShowInvalidValue();
            // The cursor counts columns from 1: a wrong cell in grid column 3 makes column 4
            // current.
            SetCurrent(k, c + 1);
            return false;
        }
    }
    auto& g = core::general();
    for (int k = 1; k <= kRows; ++k) {
        auto& kind = g.TimberStrengthTable[static_cast<std::size_t>(k)];
        const auto& cells = cells_[static_cast<std::size_t>(k)];
        kind.Name = core::StripLineBreaks(cells[0]);
        for (int c = 1; c <= 9; ++c)
            kind.Strengths[static_cast<std::size_t>(StrengthOfColumn(c))] =
                core::SingleOfBox(cells[static_cast<std::size_t>(c)], 100);
        // Depths are 16-bit millimetres (larger ones were refused above).
        kind.DepthLimits[0] = core::ShortOfBox(cells[10], 10, core::kShortRange);
        kind.DepthLimits[1] = core::ShortOfBox(cells[11], 10, core::kShortRange);
        g.TimberMaterialClass[static_cast<std::size_t>(k)] =
            static_cast<int16_t>(classes_[static_cast<std::size_t>(k)]);
    }
    core::BuildHexLabels();
    core::SetTimberKindTips();
    core::InvalidateResults(0);
    return true;
}

AllowableStressForm::Focus AllowableStressForm::TabFromEditor() {
    // Must come before the wrap below, which would otherwise step to row 13. Example of the wrap:
    // (3, 12) goes to (4, 1).
    if (row_ == kRows && column_ == kColumns) return Focus::FirstClass;
    if (column_ == kColumns) {
        column_ = 1;
        ++row_;
    } else {
        ++column_;
    }
    return Focus::Editor;
}

AllowableStressForm::Focus AllowableStressForm::BackTabFromEditor() {
    if (row_ == 1 && column_ == 1) return Focus::DefaultsButton;
    if (column_ == 1) {
        column_ = kColumns;
        --row_;
    } else {
        --column_;
    }
    return Focus::Editor;
}

void AllowableStressForm::EnterFromEnd() {
    row_ = kRows;
    column_ = kColumns;
}

void AllowableStressForm::EnterFromStart() {
    row_ = 1;
    column_ = 1;
}

std::string AllowableStressForm::RowLabel(int row) {
    static const char kHex[] = "0123456789ABCDEF";
    // The mask keeps the index inside the sixteen digits: 12 gives C.
    return std::string(1, kHex[row & 15]);
}

const std::array<std::string, 3>& AllowableStressForm::ClassNames() {
    // The position in this array is the class number that is stored, so the order must stay.
    static const std::array<std::string, 3> names = {"構造材", "異等級", "同等級"};
    return names;
}

}  // namespace uigeneral
