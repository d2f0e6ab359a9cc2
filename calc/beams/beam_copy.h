#pragma once
// Copying the sections the last calculation decided back into the beams of the framing plan.
#include <cstdint>

namespace calc {

// Every beam that was designed takes its decided timber kind, width and depth. With
// createBeams 1, every bearing wall or wall that had no beam above it also gets a general beam
// over its length with the decided section and automatic end hardware. The results are invalid
// afterwards.
void CopyBeamProperties(int16_t createBeams);

}  // namespace calc
