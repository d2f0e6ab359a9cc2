#include "report/chapters.h"

#include "calc/horizontal/secondary_design_report.h"
#include "core/run_error.h"

namespace report {

void WriteChapter2() {
    core::NotImplemented("WriteChapter2");
}
void WriteHorizontalForceSections() {
    core::NotImplemented("WriteHorizontalForceSections");
}
void WriteVerticalPlaneCheck() {
    core::NotImplemented("WriteVerticalPlaneCheck");
}
void WriteHorizontalPlaneCheck() {
    core::NotImplemented("WriteHorizontalPlaneCheck");
}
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
    core::NotImplemented("PrintBeamStressTables(" + std::to_string(kind) + ")");
}

}  // namespace report
