#pragma once
// Fields of the CSV files the program writes.
#include <string>

namespace core {

// A text field in double quotes, an embedded `"` doubled.
inline std::string CsvQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace core
