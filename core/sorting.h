#pragma once
// Fixed order of the member tables, so that a saved file, a calculation and its report list
// members the same way whatever the editing history.
//
// Line members (beams, bearing walls, check-list entries) fall into a direction class: 0 along
// X (start Y = end Y), 1 along Y (start X = end X), 2 diagonal. Along X they are ordered by
// (start Y, start X), along Y by (start X, start Y), diagonal by (start X, start Y, end Y).
// Columns are ordered by (X, Y); the check list by level, highest first, then as beams.
// None of the sorts is stable.
#include <cstdint>
#include <vector>

namespace core {

struct Plan;

void SortAllMemberTables();
// Quicksort of CheckBeamList entries first..last (of the open project's plan, or of `plan`).
void SortCheckBeamList(int16_t first, int16_t last);
void SortCheckBeamList(Plan& plan, int16_t first, int16_t last);
// Quicksort of the beams first..last of a level.
void SortLevelBeams(int16_t level, int16_t first, int16_t last);
// Shell sort of all columns and struts of a level; then the columns of LowestStorey lose
// their through flag (the lowest timber storey has no through columns).
void SortLevelColumns(int16_t level);
// Shell sort of all bearing walls of a storey.
void SortStoreyBearingWalls(int16_t storey);

// -1 when entry a belongs before entry b, else 0.
int16_t CompareBeams(int16_t level, int16_t a, int16_t b);
int16_t CompareCheckBeams(int16_t a, int16_t b);

// The gaps of the Shell sort over n entries, largest first (1, 4, 13, 40, ... up to the first
// that is not below n / 9).
std::vector<int> ShellSortGaps(int n);

}  // namespace core
