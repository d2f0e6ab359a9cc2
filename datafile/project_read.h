#pragma once
// A project as a read of its data file gives it: the plan and the general items, the sections
// the file kept (their order, the unknown ones, the read warnings) and the data file's own
// state (the version the data were read from). A read fills a value of its own, so that two
// reads share nothing; the open project is one such project, held by the program.
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/datafile_state.h"
#include "datafile/section_state.h"

namespace datafile {

struct ProjectRead {
    core::Plan plan;
    core::GeneralItems general;
    SectionState sections;
    DataFileState state;
};

// The project a read fills, part by part: a project value of its own, or the open project.
struct ProjectTarget {
    core::Plan& plan;
    core::GeneralItems& general;
    SectionState& sections;
    DataFileState& state;

    static ProjectTarget Of(ProjectRead& project) {
        return {project.plan, project.general, project.sections, project.state};
    }
    // The open project (core::plan(), core::general(), sections(), state()).
    static ProjectTarget Open();

    // The version tests of the data read: version texts compare as plain texts, character
    // code by character code.
    const std::string& LoadedVersion() const { return state.LoadedVersionText; }
    bool ReadFrom(const char* v) const { return state.LoadedVersionText >= v; }
    bool ReadBefore(const char* v) const { return state.LoadedVersionText < v; }
    bool After(const char* v) const { return state.LoadedVersionText > v; }
};

}  // namespace datafile
