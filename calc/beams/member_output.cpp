/*
 * Collects the beam design tables into rows for the output file. Each level's spans and design
 * beams are copied in table order, so the rows follow whatever order the tables have at the time
 * of the call. Nothing in the tables is changed, and deleted members stay in the rows with their
 * flag set.
 */
#include "calc/beams/member_output.h"

#include "calc/beams/beam_lookups.h"
#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "core/fatal_error.h"
#include "core/plan.h"

namespace calc {

namespace {

datafile::SpanResult SpanRow(int16_t level, int16_t entry) {
    const BeamSpanRecord& span = beamDesign().BeamSpanTable[level][entry];
    datafile::SpanResult row;
    GetSpanSourceEnds(level, entry, row.StartX, row.StartY, row.EndX, row.EndY);
    // A plan beam passes on its own kind, while the two wall sources are given the code of their
    // member class.
    switch (span.SourceTable) {
        case span_source::kBeam:
            row.MemberKind = core::plan().BeamTable[level][span.SourceIndex].Kind;
            break;
        case span_source::kBearingWall:
            row.MemberKind = static_cast<int16_t>(member_code::kBearingWall);
            break;
        case span_source::kWall:
            row.MemberKind = static_cast<int16_t>(member_code::kWall);
            break;
        default:
            core::ShowFatalError(360);
    }
    row.TimberKind = span.TimberKind;
    row.Width = static_cast<float>(span.Width);
    row.Depth = static_cast<float>(span.Depth);
    row.OnPerimeter = span.OnPerimeter;
    row.AutoSized = span.AutoSize;
    row.StartJointCode = span.StartJointCode;
    row.EndJointCode = span.EndJointCode;
    row.Deleted = span.Deleted;
    return row;
}

datafile::DesignBeamResult DesignBeamRow(const DesignBeamRecord& r) {
    datafile::DesignBeamResult row;
    row.StartX = r.StartX;
    row.StartY = r.StartY;
    row.EndX = r.EndX;
    row.EndY = r.EndY;
    // The position in this list identifies the quantity: moment, start shear, end shear and
    // deflection, then their ratios in the same order, so entry 5, counted from 0, is the start
    // shear ratio. Each holds the seven load cases.
    row.Values = {r.MaxMoment,    r.ShearStart,      r.ShearEnd,      r.Deflection,
                  r.BendingRatio, r.ShearRatioStart, r.ShearRatioEnd, r.DeflectionRatio};
    // BuildDesignBeams sets Excluded from the span's Deleted flag, so the pieces of a deleted
    // member are listed as deleted.
    row.Deleted = r.Excluded;
    return row;
}

}  // namespace

datafile::MemberResultRows OutputMemberResults() {
    datafile::MemberResultRows rows;
    const BeamDesignTables& design = beamDesign();
    for (int16_t level = 0; level <= 7; ++level) {
        auto& spans = rows.Spans[static_cast<std::size_t>(level)];
        for (int16_t k = 0; k < design.BeamSpanCount[level]; ++k)
            spans.push_back(SpanRow(level, k));
        auto& beams = rows.DesignBeams[static_cast<std::size_t>(level)];
        for (int16_t k = 0; k < design.DesignBeamCount[level]; ++k)
            beams.push_back(DesignBeamRow(design.DesignBeamTable[level][k]));
    }
    rows.LowestLevel = driver().LowestPlaneStorey;
    return rows;
}

}  // namespace calc
