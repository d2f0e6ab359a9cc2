#include "calc/polyloads/area_drawing_lines.h"

#include "calc/polyloads/polygon_loads.h"
#include "core/run_error.h"

namespace calc {

void ClearLoadAreaLines() { core::NotImplemented("ClearLoadAreaLines"); }

void AddLoadAreaLine(int16_t, int32_t, int32_t, int32_t, int32_t) { core::NotImplemented("AddLoadAreaLine"); }

void BuildLoadAreaLines(int16_t) { core::NotImplemented("BuildLoadAreaLines"); }

}  // namespace calc
