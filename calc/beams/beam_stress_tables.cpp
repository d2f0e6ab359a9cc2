#include "calc/beams/beam_stress_tables.h"

#include <string>

#include "core/run_error.h"

namespace calc {

void PrintBeamStressTables(int16_t which) {
    core::NotImplemented("PrintBeamStressTables(" + std::to_string(which) + ")");
}

}  // namespace calc
