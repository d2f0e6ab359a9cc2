// Feeds arbitrary bytes to the project-file reader. Every input must end in 0 (read) or -1
// (refused with a message); anything else - a crash, a sanitizer report, a leak - is a fault.
// Build and run with tools/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/beams/old_check_beams.h"
#include "core/app_state.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"

namespace {

// The reset between inputs: the general items and the section state as for a new project, the
// member tables emptied by their counts. The tables keep their storage (a full reallocation per
// input would leave the fuzzer a few runs a second).
void LightReset() {
    auto& plan = core::plan();
    datafile::ResetGeneralDefaults();
    datafile::ClearSectionState();
    datafile::ResetSectionOrder();
    for (int l = 0; l <= 8; ++l) {
        plan.ColumnCount[l] = 0;
        plan.BeamCount[l] = 0;
    }
    for (int s = 0; s <= 3; ++s) {
        plan.BearingWallCount[s] = 0;
        plan.WallCount[s] = 0;
    }
    plan.LineLoadCount = 0;
    plan.FloorSegmentCount = 0;
    plan.FloorPanelCount = 0;
    plan.CheckBeamCount = 0;
    plan.GridBendCount = 0;
    datafile::state().TemplateLoaded = 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        filetest::InstallHeadless();
        filetest::ResetModel();
        datafile::modelReset() = LightReset;
        datafile::beamDesignHooks().convertOldCheckBeams = calc::ConvertReadCheckBeams;
        return true;
    }();
    (void)ready;
    platform::headless()->Clear();
    core::app().AltaOptionFlags = core::AppState{}.AltaOptionFlags;
    LightReset();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int16_t result = datafile::ReadDataBytes(bytes, "fuzz.Jdt");
    if (result != 0 && result != -1) __builtin_trap();
    return 0;
}
