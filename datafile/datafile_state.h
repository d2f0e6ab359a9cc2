#pragma once
// State of the data-file routines: the version texts of the data being read and written and
// the header fields of the file last read that the data in memory keep (the header's grid count
// and format digit are the work of a read: datafile::ReadWork).
#include <cstdint>
#include <string>

namespace datafile {

constexpr const char* kCurrentVersion = "Version 8.12";
constexpr int kMaxGrid = 181;

struct DataFileState {
    std::string LoadedVersionText = kCurrentVersion;  // version of the data in memory
    std::string DataVersionText = kCurrentVersion;    // version being written
    int16_t WriteGridCount = kMaxGrid;                // grid lines of the file written
    int16_t ProprietaryBraceFile = 0;
    int16_t TemplateLoaded = 1;
};

DataFileState& state();

// Every owner of the data-file routines back to its start state, after the layers below
// (core::ResetEditState): this state, the sections, the project file, the output results, the
// check mode, and the hooks to the windows and the beam design and the model reset back to
// their defaults.
void ResetDataFileState();

// The version text of the data in memory.
inline const std::string& LoadedVersion() {
    return state().LoadedVersionText;
}
// Version texts compare as plain texts, character code by character code.
inline bool ReadFrom(const char* v) {
    return state().LoadedVersionText >= v;
}
inline bool ReadBefore(const char* v) {
    return state().LoadedVersionText < v;
}
inline bool WriteFrom(const char* v) {
    return state().DataVersionText >= v;
}
inline bool WriteBefore(const char* v) {
    return state().DataVersionText < v;
}

}  // namespace datafile
