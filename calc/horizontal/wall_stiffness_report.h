#pragma once
// Report pages of the allowable-stress route on the bearing walls: the reduction of walls
// standing on beams (the loaded beams with their node forces and deflections, and the reduced
// walls) and the strength and stiffness of every wall with its line and storey sums.
#include <cstdint>

namespace calc {

// The two sections " 梁上低減計算" and " 許容耐力と剛性", numbered from `section` (the
// chapter's section code), which comes back advanced by 2.
void PrintWallStiffness(int16_t& section);
// The section on walls on beams, numbered `section` (not advanced).
void PrintBeamReductionPages(int16_t& section);
// The design beams of `level` running along `beamDirection` that carry wall forces of the
// lines of `family` in loading sense `sense`, with their node forces and deflections.
void PrintBeamForceTable(int16_t level, int16_t family, int16_t beamDirection, int16_t sense);
// The walls of the storey standing on beams, with their reduction, in one direction and sense.
void PrintReductionTable(int16_t storey, int16_t wallDirection, int16_t sense);
// Every wall of the storey in one direction and sense with αj, lj, Hj, P×, Ka, Ka', D, C and
// Pa, the line sums and the storey sums.
void PrintLineStiffnessTable(int16_t storey, int16_t wallDirection, int16_t sense);

}  // namespace calc
