#pragma once
// Rules on the end-hardware codes of plan beams shared by the file reader, the member editor
// and the beam design.
#include <cstdint>

#include "core/plan.h"

namespace core {

// Sets the end-hardware code of the ends where no end hardware applies to
// beam_hardware::kImpossible (-2): the free tip of a projecting beam or cantilever, and both
// ends of an oblique beam. Other ends keep their codes.
void NormaliseBeamEndHardware(BeamRecord& beam);
// The same on entry `entry` of the beam table of `level`.
void NormaliseBeamEndHardware(int16_t level, int16_t entry);

}  // namespace core
