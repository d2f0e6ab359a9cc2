/*
 * Carries the calculated sections from the beam span records back into the plan, level by level.
 * Each level is gone through twice: first to count the walls that need a beam, then to update
 * existing beams and append the new ones. The spans point into the plan's tables by index, so
 * those entries must still be the ones the calculation saw.
 */
#include "calc/beams/beam_copy.h"

#include <cstdint>
#include <string>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "core/app_services.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "core/message_log.h"
#include "core/plan.h"

namespace calc {

namespace {

// A live bearing wall or wall of the storey under a span that had no beam above it.
bool SpanNeedsWallBeam(int16_t level, const BeamSpanRecord& span) {
    // Tested before the wall tables are indexed; levels 0 and 5 to 8 never get wall beams.
    if (level < 1 || level > 4) return false;
    const auto& plan = core::plan();
    if (span.SourceTable == span_source::kBearingWall)
        return plan.BearingWallTable[level][span.SourceIndex].Deleted == 0;
    if (span.SourceTable == span_source::kWall)
        return plan.WallTable[level][span.SourceIndex].Deleted == 0;
    return false;
}

void CopyLevelSections(int16_t level, bool createBeams) {
    auto& plan = core::plan();
    const auto& design = beamDesign();
    int16_t wallBeams = 0;
    for (int16_t k = 0; k < design.BeamSpanCount[level]; ++k)
        if (SpanNeedsWallBeam(level, design.BeamSpanTable[level][k])) ++wallBeams;
    // The level's walls get their beams all or not at all.
    bool addWallBeams = createBeams && wallBeams > 0;
    // With a limit of 400, 398 beams and 3 walls give 401: no wall beam is added, but the existing
    // beams still take their sections.
    if (addWallBeams &&
        static_cast<int32_t>(plan.BeamCount[level]) + wallBeams > plan.CapacityLimits[0]) {
        core::AddMessageLine("    Error!    " + driver().BeamLevelNames[level] +
                             " 梁の数が多すぎるため、壁上の梁を作成できません。");
        addWallBeams = false;
    }

    for (int16_t k = 0; k < design.BeamSpanCount[level]; ++k) {
        const BeamSpanRecord& span = design.BeamSpanTable[level][k];
        if (span.SourceTable == span_source::kBeam) {
            core::BeamRecord& b = plan.BeamTable[level][span.SourceIndex];
            b.Grade = span.TimberKind;
            b.Width = span.Width;
            b.Depth = span.Depth;
        } else if (addWallBeams && SpanNeedsWallBeam(level, span)) {
            core::Piece ends;
            GetSpanSourceEnds(level, k, ends.X1, ends.Y1, ends.X2, ends.Y2);
            core::BeamRecord b = core::NewBeam(ends, core::beam_kind::kGeneral, span.TimberKind,
                                               span.Width, span.Depth, "");
            b.LoadPathHead = -1;
            // A reference, so the increment reaches the plan. The new beam goes in at the old
            // count; the loop runs over spans, so it is not visited again.
            int16_t& count = plan.BeamCount[level];
            plan.BeamTable[level][count] = b;
            ++count;
            // The plan editor finds the beam where it finds every other one.
            core::MarkMember(core::kMarkSet, level, ends.X1, ends.Y1, ends.X2, ends.Y2, 0, 0,
                             core::occ_kind::kGeneralBeam);
        }
    }
}

}  // namespace

// Only exactly 1 creates beams; any other value, -1 included, just copies sections. The results
// are invalidated last, once every level has been changed.
void CopyBeamProperties(int16_t createBeams) {
    for (int16_t level = 0; level <= 8; ++level) CopyLevelSections(level, createBeams == 1);
    core::InvalidateResults(0);
}

}  // namespace calc
