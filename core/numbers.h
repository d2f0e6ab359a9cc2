#pragma once
// Number services: conversions, parsing, safe arithmetic and report formats.
// Conversions of a float to an integer round to the nearest integer with ties to even and
// raise the run-time overflow error outside the target range.
#include <cstdint>

namespace core {

int16_t ToShort(double x);
int32_t ToLong(double x);

}  // namespace core
