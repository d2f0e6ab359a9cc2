#include "calc/horizontal/wall_stiffness_report.h"

#include "core/run_error.h"

namespace calc {

void PrintWallStiffness(int16_t&) { core::NotImplemented("PrintWallStiffness"); }
void PrintBeamReductionPages(int16_t&) { core::NotImplemented("PrintBeamReductionPages"); }
void PrintBeamForceTable(int16_t, int16_t, int16_t, int16_t) { core::NotImplemented("PrintBeamForceTable"); }
void PrintReductionTable(int16_t, int16_t, int16_t) { core::NotImplemented("PrintReductionTable"); }
void PrintLineStiffnessTable(int16_t, int16_t, int16_t) { core::NotImplemented("PrintLineStiffnessTable"); }

}  // namespace calc
