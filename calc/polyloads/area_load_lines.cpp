#include "calc/polyloads/area_load_lines.h"

#include "calc/polyloads/polygon_loads.h"
#include "core/run_error.h"

namespace calc {

void BuildMemberLoadLines() { core::NotImplemented("BuildMemberLoadLines"); }

}  // namespace calc
