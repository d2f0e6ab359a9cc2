#pragma once
// Small pieces the page tables share: row makers and the conversions of several pages.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/general_items.h"
#include "ui/general/general_form.h"

namespace uigeneral {

ItemRow TextRow(int code, int index, int page, std::string control, std::string label);
// A check box that stores its own value (1 ticked, 0 not) and shows ticked when non-zero.
ItemRow CheckValueRow(int code, int index, int page, std::string control, std::string label,
                      int16_t core::GeneralItems::*item);
// Gives the rows from `first` on the error number of their code in `numbers` (code, number): the
// box a store shows when it names an index none of the code's rows has. A code listed with no
// such row is a fault of the page's table (std::logic_error).
void NumberIndexErrors(std::vector<ItemRow>& rows, std::size_t first,
                       std::initializer_list<std::pair<int, int>> numbers);
// Selects `index` when the list has it, else the first entry (the stored value stays).
void SetListIndex(ControlState& state, int index, int count);
// 1..9 in full-width digits ("１"), larger numbers in ASCII ("10"), as the labels count.
std::string FullWidthNumber(int n);
// The twelve timber kinds as the program names them: "1".."9", "A", "B", "C".
std::vector<std::string> HexKindNames();
// An integer with at least two digits ("05", "52").
std::string TwoDigits(float value);

}  // namespace uigeneral
