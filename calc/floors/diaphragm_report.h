#pragma once
// Report section "水平構面の負担水平力に対する検定" of the calculation report: the splice
// hardware legend, the free note of the general items and the unit shear table of every
// storey, then the joint hardware tables (diaphragm_joint_tables.h) and the force tables
// (diaphragm_force_tables.h) in an order set by the pull-out switch. Through the report line
// engine, into the work files or onto the printer.
#include <cstdint>
#include <string>

namespace calc {

// The section body; the prefix ("2.6.") goes in front of the sub-section headings.
void PrintDiaphragmReport(const std::string& sectionPrefix);
// The unit shear table of one storey, both directions.
void PrintUnitShearTable(int16_t storey);

}  // namespace calc
