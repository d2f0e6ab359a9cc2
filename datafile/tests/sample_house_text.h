#pragma once
// The two-storey sample's text, and the sample with one piece of it changed, for the tests of
// what the reader does with a file from elsewhere.
#include <algorithm>
#include <cstddef>
#include <string>

#include "core/cp932.h"
#include "datafile/tests/file_test_util.h"

namespace filetest {

// The two-storey sample's text (UTF-8).
inline std::string SampleHouseText() {
    return core::Cp932ToUtf8(
        ReadAll(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt"));
}

// The sample's text with `from` replaced by `to` once; empty when `from` is not there.
inline std::string SampleHouseWith(const std::string& from, const std::string& to) {
    std::string text = SampleHouseText();
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return {};
    return text.replace(at, from.size(), to);
}

// The line (from 1) of a CR LF text on which `header` stands; 0 when it is not there.
inline std::size_t HeaderLineOf(const std::string& text, const std::string& header) {
    const std::size_t at = text.find("\r\n" + header + "\r\n");
    return at == std::string::npos
               ? 0
               : 2 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
}

}  // namespace filetest
