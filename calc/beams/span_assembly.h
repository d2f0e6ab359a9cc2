#pragma once
// Assembly of the beam design records from the framing plan: one span record per supporting
// member line of a level (each beam, and each wall with no beam running along it), cut into
// design beams at the columns and free ends along it. The framing-plan check runs it for every
// level it examines.
#include <cstdint>
#include <string>

namespace calc {

// Rebuilds the occupancy map, then runs the framing-plan check with the flag (-1: the check
// also stores each wall's outside-side classification; 0: it clears it).
void RunPlanCheckWithMap(int16_t flag);

// BuildSpanRecords, BuildDesignBeams and SortDesignBeams of the level, in this order. Expects
// the level's counts to be 0 and the occupancy map and cell map to be current.
void AssembleLevelDesignBeams(int16_t level);
void BuildSpanRecords(int16_t level);
void BuildDesignBeams(int16_t level);
// Orders the level's design beams: beams along X by (Y, X), then along Y by (X, Y), then
// oblique ones by (start X, start Y, end Y).
void SortDesignBeams(int16_t level);
// True when no design beam of the level comes strictly before the one ahead of it.
bool DesignBeamsInOrder(int16_t level);
void SwapDesignBeams(int16_t level, int16_t a, int16_t b);

// Text of a level in message lines: "２階", "２階小屋".
std::string LevelCaption(int16_t level);

}  // namespace calc
