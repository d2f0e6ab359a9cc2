#pragma once
// The footing width each sill of the base level needs for its long-term load: one position
// line and one formula line per sill, written through the report line engine. Section 3.6 of
// the report writes it under the strip footing's width, and the printing of the sub program's
// foundation results inserts it at its footing-width line.
#include <array>
#include <cstdint>
#include <string>

namespace calc {

// What section 3.6 prints, set by the report at the start of the section: [0] -1 when the
// report writes its own ground-and-foundation text, [1] -1 when the sub program's foundation
// results are printed in its place (printer mode only). The printing of those results reads it.
std::array<int16_t, 2>& foundationReportChoice();

// Nothing when the base level is not in use or the sill list is empty.
void FootingWidthText();

// The rounded width that follows a computed width b (cm): " → 45 (cm)" up to 45, the next
// multiple of 15 above the whole part of b up to 90 (60.0 gives " → 75 (cm)"), and the bare
// " (cm)" above 90.
std::string FootingWidthRounded(float b);

}  // namespace calc
