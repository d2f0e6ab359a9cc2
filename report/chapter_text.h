#pragma once
// Small helpers the chapter writers share: the report destination, the print dialog's items,
// and table look-ups that give an empty text outside the table.
#include <array>
#include <cstdint>
#include <string>

#include "core/app_state.h"
#include "report_engine/run_services.h"

namespace report::text {

inline bool IsPrinterRun() {
    return core::app().PrintMode == 1;
}

// The print dialog's report item n is enabled and ticked.
inline bool PrintItemOn(int item) {
    const auto& items = engine::printChoices().PrintItems;
    if (item < 0 || item >= static_cast<int>(items.size())) return false;
    const engine::PrintItem& it = items[static_cast<size_t>(item)];
    return it.Enabled && it.Ticked;
}

// Entry i of a fixed text table; empty outside it.
template <size_t N>
std::string EntryOf(const std::array<std::string, N>& table, long i) {
    if (i < 0 || i >= static_cast<long>(N)) return {};
    return table[static_cast<size_t>(i)];
}

}  // namespace report::text
