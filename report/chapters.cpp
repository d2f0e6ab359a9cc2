/*
 * Passes two calls of the report run straight on to the calculation's own writers, the table kind
 * unchanged.
 */
#include "report/chapters.h"

#include "calc/beams/beam_stress_tables.h"
#include "calc/horizontal/secondary_design_report.h"
#include "core/run_error.h"

namespace report {

void PrintSecondaryDesign() {
    calc::PrintSecondaryDesign();
}
void PrintBeamStressTables(int16_t kind) {
    calc::PrintBeamStressTables(kind);
}

}  // namespace report
