#include "calc/beams/design_records.h"

namespace calc {

BeamDesignTables& beamDesign() {
    static BeamDesignTables tables;
    return tables;
}

}  // namespace calc
