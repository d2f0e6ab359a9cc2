// Sections of chapter 3 that are not written yet: the ground and foundation, the other checks
// and the sill anchor bolts.
#include "core/run_error.h"
#include "report/chapter3.h"
#include "report/chapters.h"

namespace report {

void WriteFoundationChapter() {
    core::NotImplemented("WriteFoundationChapter");
}
void WriteOtherChecks() {
    core::NotImplemented("WriteOtherChecks");
}
void WriteAnchorBolts() {
    core::NotImplemented("WriteAnchorBolts");
}

}  // namespace report
