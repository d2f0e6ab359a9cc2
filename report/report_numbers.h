#pragma once
// The two number forms the tables of the report's chapters print most, under short names.
#include <cstdint>
#include <string>

#include "core/numbers.h"

namespace report {

// `v` with exactly `n` decimals (core::FormatFixedDecimals).
inline std::string Fx(float v, int32_t n) {
    return core::FormatFixedDecimals(v, n);
}
// `v` with up to `n` decimals, trailing zeros dropped (core::FormatUpToDecimalsTrim).
inline std::string Fup(float v, int32_t n) {
    return core::FormatUpToDecimalsTrim(v, n);
}

}  // namespace report
