#include "print/frame_elevation.h"

#include "core/run_error.h"

namespace print {

void DrawFrameElevation(int16_t, int16_t, int16_t, int16_t&, int16_t) {
    core::NotImplemented("DrawFrameElevation");
}

}  // namespace print
