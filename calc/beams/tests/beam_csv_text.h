#pragma once
// Lines and fields of the texts the beam work file and the beam CSV tests read back.
#include <string>
#include <vector>

namespace beamcsvtest {

// The lines of a text whose every line ends with CR LF; text after the last CR LF is left out.
inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, at; (at = text.find("\r\n", start)) != std::string::npos;
         start = at + 2)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

// The comma-separated fields of a CSV row (the tests' rows hold no comma inside a field).
inline std::vector<std::string> CsvRowFields(const std::string& row) {
    std::vector<std::string> fields(1);
    for (char c : row) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

}  // namespace beamcsvtest
