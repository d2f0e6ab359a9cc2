/*
 * Owns the single DataFileState, reached through state(), gathers the open project's parts into a
 * ProjectTarget, and puts the data-file state and hooks back to their start values.
 */
#include "datafile/datafile_state.h"

#include "core/general_items.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "datafile/new_project.h"
#include "datafile/output_file.h"
#include "datafile/project_file_state.h"
#include "datafile/project_read.h"
#include "datafile/read_file.h"
#include "datafile/section_state.h"
#include "datafile/write_file.h"

namespace datafile {

DataFileState& state() {
    static DataFileState s;
    return s;
}

ProjectTarget ProjectTarget::Open() {
    return {core::plan(), core::general(), datafile::sections(), datafile::state()};
}

void ResetDataFileState() {
    core::ResetEditState();
    state() = DataFileState{};
    sections() = SectionState{};
    projectFile() = ProjectFileState{};
    ClearOutputResults();
    outputFileHooks() = OutputFileHooks{};
    checkMode() = false;
    dataFileHooks() = DataFileHooks{};
    ResetBeamDesignHooks();
    beamLevelFloorName() = PlanLevelFloorName;
    // After the reset this hook is still callable and runs ResetToDefaults, while projectDrop is
    // left empty.
    modelReset() = [] { ResetToDefaults(); };
    projectDrop() = nullptr;
}

}  // namespace datafile
