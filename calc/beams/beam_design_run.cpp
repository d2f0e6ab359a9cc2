#include "calc/beams/beam_design_run.h"

#include "calc/beams/span_assembly.h"
#include "core/run_error.h"

namespace calc {

// The plan check leaves every level's design beams sorted; a level is sorted again only when
// something changed its order since, so that records with equal keys, which the sort exchanges,
// keep the places the check gave them.
void SortSpanRecords() {
    for (int16_t level = 0; level <= 8; ++level) {
        if (!DesignBeamsInOrder(level)) SortDesignBeams(level);
    }
}
int16_t DesignBeamsPass(int16_t) { core::NotImplemented("DesignBeamsPass"); }
void UpdateBeamsAfterTorsion() { core::NotImplemented("UpdateBeamsAfterTorsion"); }
void WriteBeamWorkFile(int16_t) { core::NotImplemented("WriteBeamWorkFile"); }
void ListBeamKinds() { core::NotImplemented("ListBeamKinds"); }

}  // namespace calc
