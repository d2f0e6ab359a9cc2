#include "print/force_plan.h"

#include "core/run_error.h"

namespace print {

void DrawForcePlan(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    core::NotImplemented("DrawForcePlan");
}

}  // namespace print
