#include "calc/beams/beam_copy.h"

#include "core/run_error.h"

namespace calc {

void CopyBeamProperties(int16_t) {
    core::NotImplemented("CopyBeamProperties");
}

}  // namespace calc
