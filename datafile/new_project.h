#pragma once
// The state of a new, untitled project. Every data file is read into a model reset here, so
// these defaults also stand for every item an older file does not hold.

#include <string>

namespace core {
struct GeneralItems;
}

namespace datafile {

// The whole reset: general items, grid lines, data-file state, then the plan tables.
void ResetToDefaults();
// The general items (core::general()), the grid lines and the data-file state. Calling it
// twice equals calling it once; nothing of a previous project survives.
void ResetGeneralDefaults();
// The plan half of the reset: the column table re-dimensioned, every member count cleared
// (ClearMemberCounts), the section order and the file-only sections reset, the "View"
// settings read again, the result display refreshed for "無題" and the storey names set.
void ResetPlanDefaults();
// After every read and by the reset: result items and windows closed, the data path ("無題"
// while a template or new project is loaded), the lowest storey, the bracing system new walls
// get, the grid positions, and the modified flag cleared.
void ResetResultsDisplay(const std::string& path);
// What of the results display goes with the project: the print items and result commands off,
// the message window and the result windows closed.
void CloseResultsDisplay();
// The data path of a new or template project.
inline constexpr const char* kUntitledPath = "無題";
// Every member count 0 on every level and storey; every joist-panel cell floor code 0 with the
// shear strength taken from the floor kind (-1); grid bends, floor panels, floor segments,
// line loads and the checked-beam list emptied.
void ClearMemberCounts();
// Timber kinds 1..12 from the start-up defaults, labels rebuilt; depth limits untouched.
void ResetTimberStrengthTable(core::GeneralItems& g);
void ResetTimberStrengthTable();  // the open project's
// Names of kinds 1..12 empty and all strengths 0, before an import fills the table.
void ClearTimberStrengthTable();
// The materials text of a new project (51 lines, each ended by CR LF).
const char* DefaultSpecialLoadText();

}  // namespace datafile
