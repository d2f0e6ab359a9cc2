#include "calc/loads/footing_width.h"

#include "core/run_error.h"

namespace calc {

void FootingWidthText() { core::NotImplemented("FootingWidthText"); }

}  // namespace calc
