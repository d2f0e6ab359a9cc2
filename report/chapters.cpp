#include "report/chapters.h"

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
void PrintSecondaryDesign() {
    core::NotImplemented("PrintSecondaryDesign");
}
void PrintBeamStressTables(int16_t kind) {
    core::NotImplemented("PrintBeamStressTables(" + std::to_string(kind) + ")");
}

}  // namespace report
