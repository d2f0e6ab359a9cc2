#include "calc/beams/beam_design_run.h"

#include "core/run_error.h"

namespace calc {

void SortSpanRecords() { core::NotImplemented("SortSpanRecords"); }
int16_t DesignBeamsPass(int16_t) { core::NotImplemented("DesignBeamsPass"); }
void UpdateBeamsAfterTorsion() { core::NotImplemented("UpdateBeamsAfterTorsion"); }
void WriteBeamWorkFile(int16_t) { core::NotImplemented("WriteBeamWorkFile"); }
void ListBeamKinds() { core::NotImplemented("ListBeamKinds"); }

}  // namespace calc
