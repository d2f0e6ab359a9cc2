#pragma once
// The footing width each sill of the base level needs for its long-term load: one position
// line and one formula line per sill, written through the report line engine. Section 3.6 of
// the report writes it under the strip footing's width, and the printing of the sub program's
// foundation results inserts it at its footing-width line.

namespace calc {

// Nothing when the base level is not in use or the sill list is empty.
void FootingWidthText();

}  // namespace calc
