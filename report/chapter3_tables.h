#pragma once
// Box-drawn table lines of chapter 3, built from the byte widths of their cells: rules, a
// divider that leaves the first cells open, and the empty row a data row is copied from.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/text.h"

namespace report::tables {

// A rule over cells of the given byte widths (even): left, the fill "─", a junction between
// cells and right.
inline std::string BoxRule(std::span<const int> widths, const char* left, const char* junction,
                           const char* right) {
    std::string line = left;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) line += junction;
        for (int k = 0; k < widths[i] / 2; ++k) line += "─";
    }
    return line + right;
}

// A divider whose first `open` cells stay open (blank, bars between them): "│ ... ├──┼ … ┤".
inline std::string BoxOpenDivider(std::span<const int> widths, size_t open) {
    std::string line = "│";
    for (size_t i = 0; i < open && i < widths.size(); ++i) line += core::Blanks(widths[i]) + "│";
    line.erase(line.size() - std::string("│").size());
    std::vector<int> rest(widths.begin() + static_cast<long>(open), widths.end());
    return line + BoxRule(rest, "├", "┼", "┤");
}

// The empty row: bars around blank cells.
inline std::string BoxEmptyRow(std::span<const int> widths) {
    std::string line = "│";
    for (int w : widths) line += core::Blanks(w) + "│";
    return line;
}

}  // namespace report::tables
