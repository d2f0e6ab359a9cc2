#pragma once
// The allowable-stress route's report on centres, torsion and the allowable-strength check:
// the sections " 重心の計算", " 剛心の計算" with the torsion-correction tables, and
// " 許容耐力の検定" with the Q/Pa table of every storey, direction and sense.
#include <cstdint>

namespace calc {

// The three sections, numbered from `section` (the chapter's section code), which comes back
// advanced by 3.
void PrintTorsionSection(int16_t& section);
// The Q/Pa tables of one load case (0 wind, 1 earthquake) for all storeys. A storey and
// direction with a line over 1.0 counts one failure and logs one error while the report goes
// to the work files.
void PrintLineCheckTable(int16_t loadCase);
// The torsion-correction tables of every storey for one load case, with the rigidity-centre
// formula lines and the eccentricity calculation.
void PrintTorsionTables(int16_t loadCase);

}  // namespace calc
