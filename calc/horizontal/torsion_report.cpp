#include "calc/horizontal/torsion_report.h"

#include "core/run_error.h"

namespace calc {

void PrintTorsionSection(int16_t&) { core::NotImplemented("PrintTorsionSection"); }
void PrintLineCheckTable(int16_t) { core::NotImplemented("PrintLineCheckTable"); }
void PrintTorsionTables(int16_t) { core::NotImplemented("PrintTorsionTables"); }

}  // namespace calc
