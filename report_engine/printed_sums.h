#pragma once
// Weights and forces as the report prints them in kN with three decimals, counted in
// thousandths of a kN, so that a sum printed beside its terms is the sum of the terms as
// printed.
#include <cstdint>
#include <string>

namespace report::engine {

// The digits core::FormatKiloRight3 prints for a value in N, as thousandths of a kN.
int64_t PrintedKiloThousandths(float newtons);
// A number of thousandths with three decimals, right-aligned to width bytes as
// core::FormatKiloRight3 aligns (asterisks when it does not fit).
std::string FormatThousandthsRight3(int64_t thousandths, int32_t width);
// The same with its trailing zeros left off ("645.45", "645.0").
std::string FormatThousandthsUpTo3(int64_t thousandths);

}  // namespace report::engine
