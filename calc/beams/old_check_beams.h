#pragma once
// Member-check registrations of beams in the layout of older project files, which also carried
// the beam's section, and their conversion to current registrations.
#include <array>
#include <cstdint>
#include <vector>

#include "core/old_check_beam.h"

namespace calc {

// One registration as the older layout holds it.
using core::OldCheckBeamRecord;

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
// The same on the registrations as the data-file reader keeps them (at most the list's 101
// entries are taken): the conversion the reader calls once it has read such a file.
void ConvertReadCheckBeams(const std::vector<OldCheckBeamRecord>& entries);

}  // namespace calc
