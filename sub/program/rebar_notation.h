#pragma once
// The bar notations of a ground beam and their codes: main bars "3-D16" = 316 (bars x 100 +
// size), stirrups "D13＠200" = 13200 (size x 1000 + spacing in mm); 0 is none.
#include <cstdint>
#include <string>

namespace sub {

// 0 unless the trimmed text has five characters and holds "-D".
int16_t ParseRebarCount(const std::string& text);
// 0 unless the trimmed text has seven characters and holds the full-width "＠"; 0 as well for
// a notation whose code would not fit 16 bits.
int16_t ParseRebarPitch(const std::string& text);
// "" for a code of 0 or less.
std::string FormatRebarCount(int32_t code);
// "－" for a code of 0 or less.
std::string FormatRebarPitch(int32_t code);

}  // namespace sub
