#pragma once
// Section 3.8 of the report, secondary design: the notes on symbols and formulas, the
// centre-of-gravity and centre-of-rigidity tables, the eccentricity-ratio table, the storey
// drift and the stiffness ratio. The notes of the allowable-stress route and the
// centre-of-gravity tables also serve the torsion section of the bearing-wall chapter.
#include <cstdint>
#include <string>

namespace calc {

// The whole section; in printer mode only when its print item is enabled and ticked.
void PrintSecondaryDesign();
// Explanatory lines of the wall-quantity route.
void PrintEccentricityNotes();
// Explanatory lines of the allowable-stress route.
void PrintTorsionEccentricityNotes();
// Centre-of-gravity tables of every storey, headed by `section` (number text with its trailing
// point) in the wall-quantity route; a non-zero `includePenthouse` starts at the top storey
// (penthouse included), 0 at the storey count.
void PrintGravityCentreTables(const std::string& section, int16_t includePenthouse);
// Centre-of-rigidity tables of the wall-quantity route, headed by `section`.
void PrintRigidityCentreTables(const std::string& section);

}  // namespace calc
