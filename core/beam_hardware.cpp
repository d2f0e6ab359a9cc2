/*
 * Overwrites hardware codes in the beam record itself, judged from its kind and end coordinates;
 * the table form passes its entry on by reference.
 */
#include "core/beam_hardware.h"

namespace core {

void NormaliseBeamEndHardware(BeamRecord& beam) {
    using namespace beam_kind;
    if (beam.Kind == kCantileverFreeEnd || beam.Kind == kProjectingFreeEnd)
        beam.EndHardware = beam_hardware::kImpossible;
    if (beam.Kind == kCantileverFreeStart || beam.Kind == kProjectingFreeStart)
        beam.StartHardware = beam_hardware::kImpossible;
    // Both coordinates must differ: (0,0) to (3,4) loses both codes whatever its kind, while (0,0)
    // to (3,0) keeps what the kind tests left.
    if (beam.StartX != beam.EndX && beam.StartY != beam.EndY) {
        beam.StartHardware = beam_hardware::kImpossible;
        beam.EndHardware = beam_hardware::kImpossible;
    }
}

void NormaliseBeamEndHardware(int16_t level, int16_t entry) {
    NormaliseBeamEndHardware(plan().BeamTable[level][entry]);
}

}  // namespace core
