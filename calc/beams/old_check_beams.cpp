/*
 * Rewrites old beam registrations as current ones and moves the section they carried onto the plan
 * beams. ConvertReadCheckBeams packs the reader's list into the fixed array and passes it to
 * ConvertOldCheckBeamList, which does the work entry by entry. A registration is kept even when no
 * plan member matches its ends. The entries are handled in order, so of two registrations with the
 * same beam ends the later one decides the section.
 */
#include "calc/beams/old_check_beams.h"

#include <algorithm>
#include <string>

#include "calc/beams/beam_lookups.h"
#include "calc/driver/table_growth.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace calc {

namespace {

constexpr int16_t kNotchNone = 3;

// Appends a general beam with the registered section on the line of a wall; false when the
// level's beam table is full (the registration then keeps no plan beam).
bool AddBeamOnWallLine(const OldCheckBeamRecord& entry) {
    auto& plan = core::plan();
    const int16_t level = entry.Level;
    const int16_t index = plan.BeamCount[level];
    // The count is also the next free entry, so it is tested against both the capacity limit and
    // the table's actual upper bound before anything is written.
    if (index >= plan.CapacityLimits[0] || index > plan.BeamTable[level].UpperBound()) return false;
    core::BeamRecord beam;
    beam.StartX = entry.StartX;
    beam.EndX = entry.EndX;
    beam.StartY = entry.StartY;
    beam.EndY = entry.EndY;
    beam.Kind = core::beam_kind::kGeneral;
    // No load has reached the new beam yet; a negative head makes the first load-path record start
    // its chain.
    beam.LoadPathHead = -1;
    beam.Width = entry.Width;
    beam.Depth = entry.Depth;
    beam.Grade = entry.Grade;
    // Files of this age keep no end hardware: every beam read from them is automatic, and so
    // is the one added here.
    beam.StartHardware = end_hardware::kAuto;
    beam.EndHardware = end_hardware::kAuto;
    plan.BeamTable[level][index] = beam;
    plan.BeamCount[level] = static_cast<int16_t>(index + 1);
    // This call gets only the level and index, so the beam has to be stored in the table first.
    NormaliseBeamEndHardware(level, index);
    return true;
}

}  // namespace

void ConvertOldCheckBeamList(const OldCheckBeamList& old) {
    const int16_t count = old.Count < 0 ? int16_t{0} : old.Count;
    if (count > kOldCheckBeamLimit)
        throw core::RunError(
            core::errors::kSubscriptOutOfRange,
            "subscript out of range: " + std::to_string(count) + " old check-beam entries");
    auto& plan = core::plan();
    // The table is grown to the last entry needed, for example 4 for five registrations; with
    // none, that entry would be -1, so the call is skipped.
    if (count > 0) GrowTableC(static_cast<int16_t>(count - 1));
    plan.CheckBeamCount = count;

    for (int16_t i = 0; i < count; ++i) {
        const OldCheckBeamRecord& entry = old.Entries[static_cast<std::size_t>(i)];
        core::CheckBeamRecord& reg = plan.CheckBeamList[i];
        reg.Level = entry.Level;
        reg.StartX = entry.StartX;
        reg.EndX = entry.EndX;
        reg.StartY = entry.StartY;
        reg.EndY = entry.EndY;
        reg.SpanNotchKind = entry.NotchKind;
        reg.SpanNotchHeight = entry.NotchHeight;
        reg.AddedLineLoad = entry.AddedLineLoad;
        reg.AddedPointLoad = entry.AddedPointLoad;
        reg.DetailedCheck = entry.DetailedCheck;
        reg.OutputResults = 1;
        reg.EndNotchKind = kNotchNone;
        reg.EndNotchNetArea = 0;
        // An old notch kind of 0 means that no notch was given. It becomes kind 3 with height 0,
        // so a height left in the old entry is not carried over.
        if (entry.NotchKind != 0) {
            reg.NotchSpecified = 1;
        } else {
            reg.SpanNotchKind = kNotchNone;
            reg.NotchSpecified = 0;
            reg.SpanNotchHeight = 0;
        }

        const int16_t beam = FindMemberByEnds(entry.Level, entry.StartX, entry.StartY, entry.EndX,
                                              entry.EndY, member_code::kBeam);
        if (beam >= 0) {
            core::BeamRecord& record = plan.BeamTable[entry.Level][beam];
            record.Width = entry.Width;
            record.Depth = entry.Depth;
            record.Grade = entry.Grade;
            continue;
        }
        // Outside the storeys there are no walls to look up, so the registration stays without a
        // plan beam.
        if (entry.Level < core::kFirstStorey || entry.Level > core::kLastStorey) continue;
        const bool onWall = FindMemberByEnds(entry.Level, entry.StartX, entry.StartY, entry.EndX,
                                             entry.EndY, member_code::kBearingWall) >= 0 ||
                            FindMemberByEnds(entry.Level, entry.StartX, entry.StartY, entry.EndX,
                                             entry.EndY, member_code::kWall) >= 0;
        if (onWall) AddBeamOnWallLine(entry);
    }
}

void ConvertReadCheckBeams(const std::vector<OldCheckBeamRecord>& entries) {
    OldCheckBeamList list;
    // Cutting the list to 101 entries here keeps the count within what the conversion accepts.
    const std::size_t n = std::min<std::size_t>(entries.size(), kOldCheckBeamLimit);
    for (std::size_t k = 0; k < n; ++k) list.Entries[k] = entries[k];
    list.Count = static_cast<int16_t>(n);
    ConvertOldCheckBeamList(list);
}

}  // namespace calc
