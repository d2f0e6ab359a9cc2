#pragma once
// Snow loads of roofs and flat outdoor floors per load combination, and the design load table:
// dead, live and design unit loads per load purpose for every floor, the roof and the fourteen
// other floor kinds. Results in calc::loads().

#include "datafile/output_file.h"

namespace calc {

inline constexpr double kDegreesPerRadian = 57.29577951308238;

// Snow unit load, combination factors, roof shape factor and the eight snow values.
void ComputeSnowLoads();
// The roof snow loads of the last calculation as the output file's ":EXT1" lists them: the
// snow load, with earthquake, long-term and short-term (N/m2).
datafile::SnowLoadValues OutputSnowLoads();
// DesignUnitLoads, OtherDesignUnitLoads, LevelUnitLoads, OtherLevelUnitLoads and the roof's
// load per horizontal area, from the general items and the snow values. A penthouse storey
// carries no live load; the general items are left as the user entered them.
void BuildDesignUnitLoads();

}  // namespace calc
