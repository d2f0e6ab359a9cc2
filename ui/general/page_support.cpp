/*
 * Makes the rows of the page tables and converts values for their boxes, lists and labels. A page
 * starts each row from TextRow, changes its kind, show and store as needed, and calls
 * NumberIndexErrors once its rows are in the vector. The handlers made here read core::general()
 * when they run, not when the row is built.
 */
#include "ui/general/page_support.h"

#include "core/numbers.h"
#include "ui/general/allowable_stress.h"

#include <stdexcept>
#include <utility>

namespace uigeneral {

ItemRow TextRow(int code, int index, int page, std::string control, std::string label) {
    ItemRow row;
    row.code = code;
    row.index = index;
    row.page = page;
    row.control = std::move(control);
    row.label = std::move(label);
    return row;
}

// Several rows can share a code, and each of them from `first` on gets the number. Rows before
// `first` are left alone even when their code matches.
void NumberIndexErrors(std::vector<ItemRow>& rows, std::size_t first,
                       std::initializer_list<std::pair<int, int>> numbers) {
    for (const auto& [code, number] : numbers) {
        bool found = false;
        for (std::size_t i = first; i < rows.size(); ++i)
            if (rows[i].code == code) {
                rows[i].indexError = number;
                found = true;
            }
        if (!found) throw std::logic_error("no row of item " + std::to_string(code) + " to number");
    }
}

ItemRow CheckValueRow(int code, int index, int page, std::string control, std::string label,
                      int16_t core::GeneralItems::*item) {
    ItemRow row = TextRow(code, index, page, std::move(control), std::move(label));
    row.kind = ControlKind::Check;
    row.show = [item](ControlState& s) { s.checked = core::general().*item != 0 ? 1 : 0; };
    row.store = [item](const ControlState& s) {
        core::general().*item = static_cast<int16_t>(s.checked ? 1 : 0);
    };
    return row;
}

void SetListIndex(ControlState& state, int index, int count) {
    // Callers with values counted from 1 pass them less one, so a stored 0 arrives as -1 and shows
    // the first entry.
    state.listIndex = index >= 0 && index < count ? index : 0;
}

std::string TwoDigits(float value) {
    std::string text = core::FormatFixedDecimals(value, 0);
    const bool negative = !text.empty() && text[0] == '-';
    // The sign is set aside so that the zeros go after it: -5 becomes "-05", not "0-5".
    std::string digits = negative ? text.substr(1) : text;
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string FullWidthNumber(int n) {
    static const char* const digits[] = {"０", "１", "２", "３", "４",
                                         "５", "６", "７", "８", "９"};
    return n >= 0 && n < 10 ? digits[n] : std::to_string(n);
}

std::vector<std::string> HexKindNames() {
    std::vector<std::string> names;
    for (int k = 1; k <= 12; ++k) names.push_back(AllowableStressForm::RowLabel(k));
    return names;
}

}  // namespace uigeneral
