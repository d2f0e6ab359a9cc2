#pragma once
// The timber species of the import: the species texts the members bring (trimmed, cut to 10
// characters, "樹種の設定なし" for none), the timber kinds they need and find free, and the
// kinds given to the new ones.
#include <array>
#include <cstdint>
#include <string>

#include "core/general_items.h"

namespace exchange::cedxmimport {

using TimberKinds = std::array<core::TimberKind, 13>;

// The species of a member taken among those the file brings; past kMaxSpecies distinct ones
// the refusal is set.
void CollectSpeciesName(const std::string& text);
// The timber kind (1-12) that holds the species; -1 when none does.
int16_t FindSpeciesSlot(const std::string& text);
// The species not yet among the timber kinds of `table`, and its free kinds; with `emptied`,
// as they will be once the kinds are emptied (every kind free, no species present).
void SpeciesNeeds(const TimberKinds& table, bool emptied, int& needed, int& free);
// Each species no kind holds takes the highest free kind.
void AssignSpeciesSlots();

}  // namespace exchange::cedxmimport
