#pragma once
// Member-check registrations of beams in the layout of older project files, which also carried
// the beam's section, and their conversion to current registrations.
#include <array>
#include <cstdint>

namespace calc {

// One registration as the older layout holds it. Sections in mm.
struct OldCheckBeamRecord {
    int16_t Level = 0;  // level of the beam; also the storey of walls
    int16_t Kind = 0;   // the beam's kind (core::BeamRecord::Kind)
    int16_t StartX = 0;
    int16_t EndX = 0;
    int16_t StartY = 0;
    int16_t EndY = 0;
    int16_t Width = 0;
    int16_t Depth = 0;
    int16_t NotchKind = 0;     // mid-span notch: 0 none, 1 compression side, 2 tension side
    int16_t NotchHeight = 0;   // mm
    int16_t Grade = 0;         // timber kind 1-12
    float AddedLineLoad = 0;   // N/m
    float AddedPointLoad = 0;  // N
    int16_t DetailedCheck = 0;
};

constexpr int16_t kOldCheckBeamLimit = 101;

struct OldCheckBeamList {
    std::array<OldCheckBeamRecord, kOldCheckBeamLimit> Entries{};
    int16_t Count = 0;  // entries 0..Count-1 in use
};

// Turns every old registration into a current one in CheckBeamList (entry i from old entry i;
// the hanger-hardware numbers of the entries are left as they are) and gives the registered
// section to the plan beam with exactly these ends. Where no beam has these ends but a bearing
// wall or wall of that storey (levels 1-4) does, a general beam is added there with the section.
// Relies on the member tables already holding the file's members. A count above the list's 101
// entries is refused (run-time error 9) before anything changes; a negative count is 0.
void ConvertOldCheckBeamList(const OldCheckBeamList& old);

}  // namespace calc
