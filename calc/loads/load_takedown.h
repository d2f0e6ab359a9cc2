#pragma once
// Grid-cell floor division and the vertical load takedown: the calculation steps that carry
// the floor, line, wall and point loads down storey by storey into node loads and load-path
// records. Steps not built yet raise core::RunError "not implemented: <name>".
#include <cstdint>

namespace calc {

// Clears both node-load tables, empties the load-path and member-load lists and sets the list
// heads of the beams and design beams to -1, so that a takedown can run again from scratch.
void ResetLoadPathTables();
// Divides the floor and roof loads of every plane among the supporting members (grid cells).
void DivideFloorLoads();
// Registers the additional point loads of every column as load-path records.
void AddColumnPointLoads();
// Takes the loads of the whole building down from the top storey to the lowest plane; with
// mode 0 (the calculation) also its set-up before the storeys and its completion after them.
void TakeDownStoreyLoads(int16_t mode);

}  // namespace calc
