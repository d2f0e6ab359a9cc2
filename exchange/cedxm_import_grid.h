#pragma once
// The grid lines of the import: the positions each direction collects (the file's 番付 and,
// as the settings ask, the ends of its members), their index once collected, and the grid of
// the plan they make.
#include <array>
#include <cstdint>

#include "exchange/cedxm_document.h"

namespace exchange::cedxmimport {

// Grid index (from 1) of a position among the collected lines of a direction; 0 when none.
int16_t GridIndex(int d, int32_t position);
// A member end offered to both directions' collectors; a full collector sets the refusal.
void Offer(const std::array<int32_t, 3>& p);

// Collects the grid lines of the file into the import state: the origin, the 番付 of both
// directions, then the member ends the settings add; the positions end sorted, and the
// origin's line named. A bound passed sets the refusal.
void ImportGridLines(const CEDXM& doc);
// Every line named by its number and every spacing the module (clamped to 100..500000).
void DefaultGridLines();
// The grid lines of both directions into the plan: spacings from the collected positions,
// names, the module beyond the last line.
void ApplyGridLines();

}  // namespace exchange::cedxmimport
