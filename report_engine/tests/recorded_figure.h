/*
 * Turns the command strings of a recording surface back into numbers, so that tests can compare
 * coordinates instead of text. Commands that don't parse in full are left out of the result.
 */
#pragma once
// The lines and texts a figure drew on a recording printer surface, read back as numbers.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/printer_surface.h"

namespace enginetest {

struct RecordedLine {
    float x0, y0, x1, y1;
    bool operator==(const RecordedLine&) const = default;
};
struct RecordedText {
    float x, y;
    std::string text;  // with its leading blanks
};

inline std::vector<RecordedLine> RecordedLines(const platform::RecordingSurface& s) {
    std::vector<RecordedLine> out;
    for (const std::string& c : s.Commands("line")) {
        RecordedLine l{};
        if (std::sscanf(c.c_str(), "line %f %f %f %f", &l.x0, &l.y0, &l.x1, &l.y1) == 4)
            out.push_back(l);
    }
    return out;
}

inline std::vector<RecordedText> RecordedTexts(const platform::RecordingSurface& s) {
    std::vector<RecordedText> out;
    for (const std::string& c : s.Commands("text")) {
        RecordedText t{};
        int used = 0;
        // %n is not counted in the result, so 2 means both numbers were read. For "text 10 20  AB"
        // used is 10; the separating blank there is skipped and " AB" remains.
        if (std::sscanf(c.c_str(), "text %f %f%n", &t.x, &t.y, &used) == 2) {
            const auto at = static_cast<std::size_t>(used);
            t.text = at < c.size() ? c.substr(at + 1) : std::string();
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace enginetest
