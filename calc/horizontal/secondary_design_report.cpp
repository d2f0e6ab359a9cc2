#include "calc/horizontal/secondary_design_report.h"

#include "core/run_error.h"

namespace calc {

void PrintSecondaryDesign() { core::NotImplemented("PrintSecondaryDesign"); }
void PrintEccentricityNotes() { core::NotImplemented("PrintEccentricityNotes"); }
void PrintTorsionEccentricityNotes() { core::NotImplemented("PrintTorsionEccentricityNotes"); }
void PrintGravityCentreTables(const std::string&, int16_t) { core::NotImplemented("PrintGravityCentreTables"); }
void PrintRigidityCentreTables(const std::string&) { core::NotImplemented("PrintRigidityCentreTables"); }

}  // namespace calc
