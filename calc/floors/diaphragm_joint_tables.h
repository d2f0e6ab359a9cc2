#pragma once
// The joint tables of the floor-diaphragm report: the brace-top joints (where a compression
// brace meets a through column and a horizontal member) with TN1 from the diaphragm, TN2 from
// the brace and the chosen hardware; the legend of the joint hardware in use (also printed by
// the beam-design summary); the check of the beam splices declared at columns.
#include <cstdint>

namespace calc {

void PrintBraceJointSection();
void PrintBraceJointTable(int16_t storey);
// source 0: the hardware of the brace-top joints; any other: that of the design beams' ends.
void PrintHardwareLegend(int16_t source);
void PrintSpliceCheckSection();
void PrintSpliceCheckTable(int16_t storey);

}  // namespace calc
