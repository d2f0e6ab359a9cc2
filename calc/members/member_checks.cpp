/*
 * Hands the tie-down hardware step to core::NotImplemented under its own name.
 */
#include "calc/members/member_checks.h"

#include "core/run_error.h"

namespace calc {

void SelectTieDownHardware() { core::NotImplemented("SelectTieDownHardware"); }

}  // namespace calc
