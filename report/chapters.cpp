#include "report/chapters.h"

#include "calc/beams/beam_stress_tables.h"
#include "calc/horizontal/secondary_design_report.h"
#include "core/run_error.h"

namespace report {

void WriteChapter3() {
    core::NotImplemented("WriteChapter3");
}
void PrintSecondaryDesign() {
    calc::PrintSecondaryDesign();
}
void WriteAnchorBolts() {
    core::NotImplemented("WriteAnchorBolts");
}
void PrintBeamStressTables(int16_t kind) {
    calc::PrintBeamStressTables(kind);
}

}  // namespace report
