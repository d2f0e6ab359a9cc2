#pragma once
// The state of one CEDXM import: the grid lines collected, the species met, what was cut, the
// levels and origin of the file, the refusal, and the log being written. One instance, reset
// at the start and the end of every import.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exchange/cedxm_document.h"
#include "exchange/cedxm_import.h"
#include "platform/replacing_write.h"

namespace exchange::cedxmimport {

struct ImportState {
    std::array<std::vector<int32_t>, 2> GridPositions;
    std::array<std::vector<std::string>, 2> GridNames;
    std::vector<std::string> SpeciesNames;
    bool SpeciesNameCut = false;
    // Texts of the file longer than the project's fields hold, cut to what they hold.
    bool GridNameCut = false;
    bool IdCut = false;
    bool NoteCut = false;
    std::array<float, 11> StructureLevels{};
    std::array<CedxmOriginEntry, 2> Origin{};
    std::array<cGrid, 2> Collectors;
    // The storey count the project has once the file's property is read: both passes judge
    // oblique members by it, so that the species of every member imported were collected.
    int16_t StoreyCount = 0;
    // Set when the file passes a bound of the import's tables: the import stops before
    // anything changes.
    std::string Refusal;
    // The log, written to a temporary file beside "CEDXMr.log" that replaces it whole at the
    // end of the import; the first write that failed, when one did (nothing more is written).
    std::unique_ptr<platform::ReplacingFile> Log;
    std::string LogError;
    // A check that changes nothing: no line goes to the log or the message window.
    bool Silent = false;
    std::vector<std::string> Queue;
};

ImportState& importState();

}  // namespace exchange::cedxmimport
