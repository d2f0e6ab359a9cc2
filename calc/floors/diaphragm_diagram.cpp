#include "calc/floors/diaphragm_diagram.h"

#include "core/run_error.h"

namespace calc {

void PrintDiaphragmDiagramPage(int16_t /*storey*/, int16_t /*loadCase*/, int16_t /*direction*/, int16_t /*sense*/) {
    core::NotImplemented("PrintDiaphragmDiagramPage");
}

}  // namespace calc
