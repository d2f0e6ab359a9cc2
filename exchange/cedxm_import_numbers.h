#pragma once
// Numbers and points of the texts of an exchange file as the import takes them: rounded
// integers, and points in 1/100 mm (ToHundredths, cedxm_import.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace exchange::cedxmimport {

// The rounded 16-bit value of a number text; nothing when it does not fit.
std::optional<int16_t> Integer16(const std::string& text);
// The rounded 32-bit value of a number text; 0 when it does not fit.
int32_t Integer32(const std::string& text);
// A point text "x,y[,z]" in 1/100 mm; nothing when a coordinate does not convert.
std::optional<std::array<int32_t, 3>> PointOf(const std::string& text);
// The two end points of a segment text: its first two blank-separated fields.
bool SegmentOf(const std::string& text, std::array<int32_t, 3>& a, std::array<int32_t, 3>& b);

}  // namespace exchange::cedxmimport
