#include "calc/beams/design_records.h"

namespace calc {

BeamDesignTables& beamDesign() {
    static BeamDesignTables tables;
    return tables;
}

void ResetBeamDesign() {
    beamDesign() = BeamDesignTables{};
}

}  // namespace calc
