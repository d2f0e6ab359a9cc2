/*
 * Holds the single set of beam design tables and hands out their records. Callers clear the
 * counts, append records level by level and fill each one through the returned entry; the storage
 * outlives a clear, so a later calculation reuses it. GetSpanSourceEnds goes back to the plan
 * through a span's source entry, so the plan's member tables must not be reordered while the spans
 * are in use.
 */
#include "calc/beams/design_records.h"

#include <algorithm>

#include "core/fatal_error.h"
#include "core/plan.h"

namespace calc {

namespace {

// Storage grows in steps of this many records.
constexpr long kRecordStep = 500;

template <class Record>
int16_t Append(core::List<Record>& table, int16_t& count) {
    if (count < 0) count = 0;
    if (count > kDesignRecordLimit) return -1;
    // The storage grows only when the next entry lies past it: an empty table is redimensioned to
    // 500, and growth at a count of 14800 stops at 15000 instead of going to 15300.
    if (static_cast<long>(table.size()) <= count) {
        const long upper =
            std::min<long>(static_cast<long>(count) + kRecordStep, kDesignRecordLimit);
        table.Redimension(upper);
    }
    const int16_t entry = count++;
    // After a clear the slot can still hold a record of the previous calculation, so it is
    // overwritten with defaults before its entry is returned.
    table[entry] = Record{};
    return entry;
}

template <class Wall>
void WallEnds(const Wall& w, int16_t& startX, int16_t& startY, int16_t& endX, int16_t& endY) {
    startX = w.X1;
    startY = w.Y1;
    endX = w.X2;
    endY = w.Y2;
}

}  // namespace

BeamDesignTables& beamDesign() {
    static BeamDesignTables tables;
    return tables;
}

void ResetBeamDesign() {
    beamDesign() = BeamDesignTables{};
}

void ClearDesignRecordCounts() {
    auto& d = beamDesign();
    d.BeamSpanCount.Fill(0);
    d.DesignBeamCount.Fill(0);
}

int16_t AppendSpanRecord(int16_t level) {
    auto& d = beamDesign();
    return Append(d.BeamSpanTable[level], d.BeamSpanCount[level]);
}

int16_t AppendDesignBeam(int16_t level) {
    auto& d = beamDesign();
    return Append(d.DesignBeamTable[level], d.DesignBeamCount[level]);
}

void GetSpanSourceEnds(int16_t level, int16_t entry, int16_t& startX, int16_t& startY,
                       int16_t& endX, int16_t& endY) {
    const BeamSpanRecord& span = beamDesign().BeamSpanTable[level][entry];
    const auto& plan = core::plan();
    switch (span.SourceTable) {
        case span_source::kBeam: {
            const core::BeamRecord& b = plan.BeamTable[level][span.SourceIndex];
            startX = b.StartX;
            startY = b.StartY;
            endX = b.EndX;
            endY = b.EndY;
            return;
        }
        case span_source::kBearingWall:
            WallEnds(plan.BearingWallTable[level][span.SourceIndex], startX, startY, endX, endY);
            return;
        case span_source::kWall:
            WallEnds(plan.WallTable[level][span.SourceIndex], startX, startY, endX, endY);
            return;
        default:
            core::ShowFatalError(800);
    }
}

}  // namespace calc
