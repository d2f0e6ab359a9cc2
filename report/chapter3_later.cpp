// Sections of chapter 3 that are not written yet: the beam design blocks.
#include "core/run_error.h"
#include "report/chapter3.h"
#include "report/chapters.h"

namespace report {

void BeamDesignReport() {
    core::NotImplemented("BeamDesignReport");
}

}  // namespace report
