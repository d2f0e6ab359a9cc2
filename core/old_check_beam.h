#pragma once
// A member-check registration of a beam as project files before "Version 4.833e" hold it:
// these also carried the beam's section. The file reader keeps them; the beam design turns
// them into current registrations.
#include <cstdint>

namespace core {

struct OldCheckBeamRecord {
    int16_t Level = 0;  // level of the beam; also the storey of walls
    int16_t Kind = 0;   // the beam's kind (BeamRecord::Kind)
    int16_t StartX = 0;
    int16_t EndX = 0;
    int16_t StartY = 0;
    int16_t EndY = 0;
    int16_t Width = 0;         // mm
    int16_t Depth = 0;         // mm
    int16_t NotchKind = 0;     // mid-span notch: 0 none, 1 compression side, 2 tension side
    int16_t NotchHeight = 0;   // mm
    int16_t Grade = 0;         // timber kind 1-12
    float AddedLineLoad = 0;   // N/m
    float AddedPointLoad = 0;  // N
    int16_t DetailedCheck = 0;
    bool operator==(const OldCheckBeamRecord&) const = default;
};

}  // namespace core
