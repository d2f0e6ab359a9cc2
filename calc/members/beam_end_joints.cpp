/*
 * Takes one design beam's end forces from the current beam block and the diaphragm results,
 * settles the hardware of each end, and turns forces and capacities into ratios. CheckEndJoints
 * drives the work: loads first, then SelectEndJointHardware, then capacities, ratios and the
 * write-back to the joint records. The steps share the beam block and the design record, and each
 * reads what the one before stored there, so their order matters. Diaphragm data passes through a
 * replaceable set of functions. Off the allowable-stress route no loads are gathered, no
 * capacities are looked up and no joint records are visited.
 */
#include "calc/members/beam_end_joints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "calc/beams/design_records.h"
#include "calc/beams/splice_outline.h"
#include "calc/driver/plan_messages.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/torsion.h"
#include "calc/members/beam_block.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int16_t kEndJointSpliceClass = 2;
// Highest number in either hardware table. ChooseEndJointNumber caps its rank count with a literal
// 10, so the two must change together.
constexpr int16_t kEndJointLastNumber = 10;

// The joint force of the floor-diaphragm tables; 0 where they hold none.
float DiaphragmJointForceOf(int16_t storey, int16_t direction, int16_t interval) {
    // CheckEndJoints passes 1 - Direction and SpanTo - 1 without testing them. A direction of 2,
    // for instance, would give index -1, which ends here as a force of 0 instead of a read outside
    // the table.
    const auto& forces = diaphragmTables().JointForces;
    if (storey < 0 || direction < 0 || interval < 0 ||
        static_cast<std::size_t>(storey) >= forces.Extent(0) ||
        static_cast<std::size_t>(direction) >= forces.Extent(1) ||
        static_cast<std::size_t>(interval) >= forces.Extent(2))
        return 0.0f;
    return forces(storey, direction, interval);
}

// The functions capture nothing and ask horizontal() and the diaphragm tables at call time, so
// they follow the current results. The record functions don't check k; callers must keep it from 0
// to JointRecordCount() - 1.
BeamEndJointSources DefaultEndJointSources() {
    BeamEndJointSources s;
    s.DiaphragmJointForce = DiaphragmJointForceOf;
    s.EndOnFloorOutline = IsBeamEndOnFloorOutline;
    s.JointRecordCount = [] { return horizontal().BraceEndJointCount; };
    s.JointRecord = [](int16_t k) {
        const BraceEndJointRecord& j = horizontal().BraceEndJoints[k];
        // Filled by position: Line becomes LineIndex and EndIndex becomes Position. Reordering the
        // fields of BeamEndJointRecord would swap these integers without a compile error.
        return BeamEndJointRecord{j.Storey, j.Direction, j.Line, j.EndIndex, j.Side, j.TN2};
    };
    s.SetJointRecordHardware = [](int16_t k, int16_t hardwareClass, int16_t hardwareCode) {
        BraceEndJointRecord& j = horizontal().BraceEndJoints[k];
        j.HardwareKind = hardwareClass;
        j.Hardware = hardwareCode;
    };
    s.SetJointRecordCheck = [](int16_t k, float tensionCapacity, float ratio) {
        BraceEndJointRecord& j = horizontal().BraceEndJoints[k];
        j.AllowableForce = tensionCapacity;
        j.CheckRatio = ratio;
    };
    return s;
}

// One set for the whole program, built from the defaults on first use. Callers get a reference, so
// what they assign stays in force until it is replaced or reset.
BeamEndJointSources& EndJointSourcesStore() {
    static BeamEndJointSources sources = DefaultEndJointSources();
    return sources;
}

// Per end of the beam in the block: a capacity was found (the end is checked), and the end took
// part in the automatic choice.
struct EndJointMarks {
    std::array<bool, 2> CapacityFound{};
    std::array<bool, 2> Chosen{};
};

bool EndJointRouteOn() {
    return core::general().Routes.AllowableStressRoute != 0;
}

int16_t& EndHardwareSetting(DesignBeamRecord& r, int16_t e) {
    return e == 0 ? r.StartHardware : r.EndHardware;
}

// Whether joint record `j` stands at end e of the beam in the block.
bool EndJointRecordMatches(const BeamEndJointRecord& j, int16_t level, int16_t e) {
    // Side keeps two beams that meet at one node apart. A beam from 2 to 5 matches Position 2 with
    // Side 1 at its start and Position 5 with Side -1 at its end; a neighbour ending at 2 needs
    // Side -1 there.
    const auto& b = currentBeamBlock();
    return j.Storey == level && j.Direction == b.Direction && j.LineIndex == b.LineIndex &&
           j.Side == (e == 0 ? 1 : -1) && j.Position == (e == 0 ? b.SpanFrom : b.SpanTo);
}

// Shear of design case g at end e.
float EndJointCaseShear(int16_t e, std::size_t g) {
    const auto& b = currentBeamBlock();
    return e == 0 ? b.DesignShearStart[g] : b.DesignShearEnd[g];
}

void LogEndHardwareMissing(int16_t hardwareClass, int16_t number, int16_t level, int16_t entry,
                           int16_t end) {
    const DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    const std::string text = std::string(end == 0 ? "始端" : "終端") + "の金物 (表 " +
                             std::to_string(hardwareClass) + " 番号 " + std::to_string(number) +
                             ") は金物の表にありません。";
    core::AddCalcMessage(
        LineMessage(kErrorPrefix, level, LineNamesOf(r.StartX, r.StartY, r.EndX, r.EndY), text), 1,
        level, r.StartX, r.StartY, r.EndX, r.EndY);
}

// The automatic choice on the allowable-stress route among the hardware of class c.
int16_t ChooseEndJointNumber(const DesignBeamRecord& r, int16_t level, int16_t entry, int16_t e,
                             int16_t c) {
    // The tension and shear judged here are those in the beam block, so they must already belong
    // to this beam and end when the choice runs.
    const auto& b = currentBeamBlock();
    const auto& prep = core::generalPrep();
    const EndJointResult& j = b.EndJoints[static_cast<std::size_t>(e)];
    const float limit = core::general().BeamHardwareRatioLimit;
    if (c == kEndJointSpliceClass) {
        // Splice hardware has no depth range and no shear capacity: the weakest usable entry whose
        // tension ratio stays within the limit, else the strongest; -1 when none is usable.
        int16_t last = -1;
        // Ranks start at 0 in the splice order, but at 1 in the joint hardware orders below.
        for (int16_t rank = 0; rank < prep.HardwareListUsableCount; ++rank) {
            last = prep.HardwareListOrder[static_cast<std::size_t>(rank)];
            const EndHardwareCapacity h = EndHardwareOf(c, last, level, entry, e);
            if (core::SafeDivide(j.Tension, h.Tension) <= limit) return last;
        }
        return last;
    }
    if (c != 0 && c != 1) {
        EndHardwareOf(c, 1, level, entry, e);  // logs the unknown class
        return 0;
    }
    const auto& order = prep.JointHardwareOrder[static_cast<std::size_t>(c)];
    const int16_t count =
        std::min<int16_t>(prep.JointHardwareUsableCount[static_cast<std::size_t>(c)], 10);
    // Two fallbacks for when nothing meets the limit. With order 3, 5, 7, where 3 and 5 fit the
    // depth but exceed the limit and 7 does not fit, the result is 5; if none fits the depth, it
    // is 7. An empty order gives 0, meaning no hardware.
    int16_t lastInRange = -1;
    int16_t lastOfOrder = 0;
    for (int16_t rank = 1; rank <= count; ++rank) {
        const int16_t n = order[static_cast<std::size_t>(rank)];
        lastOfOrder = n;
        const EndHardwareCapacity h = EndHardwareOf(c, n, level, entry, e);
        if (!h.Found) continue;
        // The minimum depth rules an entry out only while AutoSize is 0; the maximum depth below
        // applies in either case.
        if (r.AutoSize == 0 && h.MinDepth > r.Depth) continue;
        if (h.MaxDepth != 0 && h.MaxDepth < r.Depth) continue;
        lastInRange = n;
        // Tension and long-term shear share the hardware, so their ratios add up: 6000/12000 +
        // 3000/10000 = 0.8.
        float k = core::SafeDivide(j.Tension, h.Tension);
        // The end shear counts by its size: an upward load pulls on the hardware as much.
        if (h.Shear > 0) k += core::SafeDivide(std::fabs(j.Shear), h.Shear);
        float s = 0;
        if (h.Shear > 0) {
            for (std::size_t g = 0; g <= 5; ++g) {
                // Multiplying the shear by ab[1] and the capacity by ab[0] equals comparing the
                // shear with a capacity scaled by ab[0]/ab[1], the form CheckEndJoints stores per
                // case.
                const auto& ab = b.CapacityFactors[g];
                s = std::max(s, core::SafeDivide(std::fabs(EndJointCaseShear(e, g)) * ab[1],
                                                 h.Shear * ab[0]));
            }
        }
        // The combined long-term ratio and the worst single-case shear ratio must both stay within
        // the limit; the first entry in order that manages this wins.
        if (k <= limit && s <= limit) return n;
    }
    return lastInRange >= 0 ? lastInRange : lastOfOrder;
}

// The joint code of the span from a chosen number, 0 when none is formed.
int16_t SpanJointCode(int16_t c, int16_t n) {
    // Number 0 is a real entry for splice hardware but means none in the other classes, hence the
    // different tests. Splice number 0 gives 201, class 1 number 3 gives 13 and class 0 number 3
    // gives 103.
    if (c == kEndJointSpliceClass) return n >= 0 ? static_cast<int16_t>(201 + n) : int16_t{0};
    if (c == 1) return n > 0 ? static_cast<int16_t>(10 + n) : int16_t{0};
    if (c == 0) return n > 0 ? static_cast<int16_t>(100 + n) : int16_t{0};
    return 0;
}

void StoreSpanJointCode(const DesignBeamRecord& r, int16_t level, int16_t e, int16_t code) {
    // A choice that formed no code leaves the span's present code in place.
    if (code <= 0) return;
    auto& design = beamDesign();
    if (r.SpanIndex < 0 || r.SpanIndex >= design.BeamSpanCount[level]) return;
    BeamSpanRecord& span = design.BeamSpanTable[level][r.SpanIndex];
    if (span.SourceTable != span_source::kBeam) return;
    int16_t sx = 0, sy = 0, ex = 0, ey = 0;
    GetSpanSourceEnds(level, r.SpanIndex, sx, sy, ex, ey);
    // A design beam may cover only part of its span. The code is stored only where the beam's end
    // coincides with the same end of the span, so a joint inside the span doesn't overwrite the
    // span's end codes.
    if (e == 0 && r.StartX == sx && r.StartY == sy) span.StartJointCode = code;
    if (e == 1 && r.EndX == ex && r.EndY == ey) span.EndJointCode = code;
}

}  // namespace

BeamEndJointSources& beamEndJointSources() {
    return EndJointSourcesStore();
}

// Drops whatever functions were installed, including a replaced outline test.
void ResetBeamEndJointSources() {
    EndJointSourcesStore() = DefaultEndJointSources();
}

EndHardwareCapacity EndHardwareOf(int16_t hardwareClass, int16_t number, int16_t level,
                                  int16_t entry, int16_t end) {
    EndHardwareCapacity h;
    // Tested before the class, so a negative number returns silently even with an unknown class.
    if (number < 0) return h;
    if (hardwareClass == kEndJointSpliceClass) {
        if (number > kEndJointLastNumber) {
            LogEndHardwareMissing(hardwareClass, number, level, entry, end);
            return h;
        }
        // Only the tension is filled in. Shear and both depth limits stay 0, which callers read as
        // no shear capacity and no limit.
        h.Found = true;
        h.Tension = core::generalPrep().HardwareList[static_cast<std::size_t>(number)].Tension;
        return h;
    }
    if (hardwareClass != 0 && hardwareClass != 1) {
        LogEndHardwareMissing(hardwareClass, number, level, entry, end);
        return h;
    }
    // Comes after the class test, so number 0 of an unknown class is still logged while number 0
    // of classes 0 and 1 is quietly no hardware.
    if (number == 0) return h;
    if (number > kEndJointLastNumber) {
        LogEndHardwareMissing(hardwareClass, number, level, entry, end);
        return h;
    }
    // The table is indexed by number first and class second.
    const core::JointHardware& row =
        core::general().JointHardwareTable[static_cast<std::size_t>(number)]
                                          [static_cast<std::size_t>(hardwareClass)];
    h.Found = true;
    h.Shear = row.Shear;
    h.Tension = row.Tension;
    h.MinDepth = row.MinDepth;
    h.MaxDepth = row.MaxDepth;
    return h;
}

// On the allowable-stress route this relies on the end loads and SpliceAtAutoEnd that
// CheckEndJoints sets just before calling it.
std::array<bool, 2> SelectEndJointHardware(int16_t level, int16_t entry) {
    DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    std::array<bool, 2> chosen{};
    const bool route = EndJointRouteOn();
    for (int16_t e = 0; e < 2; ++e) {
        const auto ue = static_cast<std::size_t>(e);
        const bool toChoose = r.HardwareToChoose[ue] != 0;
        // An end also takes part without HardwareToChoose when its setting is non-zero and
        // SpliceAtAutoEnd is marked, which CheckEndJoints does on finding a joint record at an end
        // set to -1.
        const bool takesPart =
            toChoose || (EndHardwareSetting(r, e) != 0 && r.SpliceAtAutoEnd[ue] != 0);
        chosen[ue] = takesPart;
        if (!takesPart) continue;
        const int16_t c = r.EndHardwareTable[ue];
        if (route) {
            // Off the route only ends with HardwareToChoose in class 0 or 1 get a new number, the
            // preset of their class; others keep the number they had.
            r.EndHardwareNumber[ue] = ChooseEndJointNumber(r, level, entry, e, c);
        } else if (toChoose && (c == 0 || c == 1)) {
            r.EndHardwareNumber[ue] =
                core::general().JointHardwarePresets[static_cast<std::size_t>(c)];
        }
        const int16_t n = r.EndHardwareNumber[ue];
        // An end that takes part only through SpliceAtAutoEnd gets a number but leaves the span's
        // joint code alone.
        if (toChoose) StoreSpanJointCode(r, level, e, SpanJointCode(c, n));
        if (route &&
            ((c == kEndJointSpliceClass && n >= 0) || (c != kEndJointSpliceClass && n > 0)))
            beamDesign().JointHardwareInUse = -1;
    }
    return chosen;
}

void CheckEndJoints(int16_t level, int16_t entry, int16_t stationModeUsed) {
    auto& b = currentBeamBlock();
    DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    const BeamEndJointSources& src = beamEndJointSources();
    EndJointMarks marks;
    const bool route = EndJointRouteOn();
    const auto& plan = core::plan();
    // Zero off the route, which turns the later write-back loop into a no-op.
    const int16_t records = route ? src.JointRecordCount() : int16_t{0};

    if (route) {
        for (int16_t e = 0; e < 2; ++e) {
            const auto ue = static_cast<std::size_t>(e);
            EndJointResult& j = b.EndJoints[ue];
            // Cleared before the records are scanned, so a mark from an earlier check of this beam
            // can't bring the end into the choice.
            r.SpliceAtAutoEnd[ue] = 0;
            if (stationModeUsed != 0)
                j.Shear = e == 0 ? b.CombinedReactionsStart[0] : b.CombinedReactionsEnd[0];
            else
                j.Shear = e == 0 ? b.DesignShearStart[0] : b.DesignShearEnd[0];
            // Stays 0 unless the level lies within the plan's storeys and the end is on the floor
            // outline. The interval is the one next to the end inside the beam: a beam from 2 to 5
            // reads interval 2 at its start and 4 at its end.
            float force = 0;
            if (plan.LowestStorey <= level && level <= plan.StoreyCount &&
                src.EndOnFloorOutline(level, entry, e) == -1)
                force = src.DiaphragmJointForce(
                    level, static_cast<int16_t>(1 - b.Direction),
                    e == 0 ? b.SpanFrom : static_cast<int16_t>(b.SpanTo - 1));
            float pullOut = 0;
            for (int16_t k = 0; k < records; ++k) {
                const BeamEndJointRecord rec = src.JointRecord(k);
                if (!EndJointRecordMatches(rec, level, e)) continue;
                pullOut = rec.TN2;
                if (EndHardwareSetting(r, e) == -1) {
                    r.SpliceAtAutoEnd[ue] = -1;
                    r.EndHardwareTable[ue] = 1;
                }
            }
            // The larger of the two forces governs; they are not added.
            j.Tension = std::max(force, pullOut);
        }
    }

    // Must run after the loads are in the block and before the capacities are read, because it may
    // change the hardware numbers in the record.
    marks.Chosen = SelectEndJointHardware(level, entry);

    if (route) {
        for (int16_t e = 0; e < 2; ++e) {
            const auto ue = static_cast<std::size_t>(e);
            EndJointResult& j = b.EndJoints[ue];
            const int16_t n = r.EndHardwareNumber[ue];
            const int16_t c = r.EndHardwareTable[ue];
            j.HardwareCode = n;
            j.HardwareClass = c;
            // Zeroed first because the lookup below is skipped for an end without hardware, which
            // would otherwise keep the capacities already in the block.
            j.TensionCapacity = 0;
            j.ShearCapacity = 0;
            if ((c == kEndJointSpliceClass && n >= 0) || (c != kEndJointSpliceClass && n > 0)) {
                const EndHardwareCapacity h = EndHardwareOf(c, n, level, entry, e);
                if (h.Found) {
                    j.TensionCapacity = h.Tension;
                    if (c != kEndJointSpliceClass) j.ShearCapacity = h.Shear;
                    marks.CapacityFound[ue] = true;
                }
            }
        }
    }

    for (int16_t e = 0; e < 2; ++e) {
        EndJointResult& j = b.EndJoints[static_cast<std::size_t>(e)];
        if (j.ShearCapacity > 0 || r.HardwareToChoose[static_cast<std::size_t>(e)] != 0) {
            j.ShearChecked = -1;
            j.Ratio = core::SafeDivide(j.Tension, j.TensionCapacity) +
                      core::SafeDivide(std::fabs(j.Shear), j.ShearCapacity);
        } else {
            j.ShearChecked = 0;
            // Without a shear capacity there is nothing to divide the shear by, so tension alone
            // makes the ratio.
            j.Ratio = core::SafeDivide(j.Tension, j.TensionCapacity);
        }
    }

    for (int16_t e = 0; e < 2; ++e) {
        const EndJointResult& j = b.EndJoints[static_cast<std::size_t>(e)];
        // Each matching record receives the hardware, but the capacity and ratio go only to the
        // last match, the one whose TN2 was used as the pull-out force.
        int16_t last = -1;
        for (int16_t k = 0; k < records; ++k) {
            if (!EndJointRecordMatches(src.JointRecord(k), level, e)) continue;
            src.SetJointRecordHardware(k, j.HardwareClass, j.HardwareCode);
            last = k;
        }
        if (last >= 0)
            src.SetJointRecordCheck(last, j.TensionCapacity,
                                    core::SafeDivide(j.Tension, j.TensionCapacity));
    }

    // Off the route EndJointRatios and the per-case shear results are left untouched.
    if (!route) return;
    for (int16_t e = 0; e < 2; ++e) {
        const auto ue = static_cast<std::size_t>(e);
        const EndJointResult& j = b.EndJoints[ue];
        b.EndJointRatios[ue] = 0;
        if (!marks.CapacityFound[ue]) {
            // An automatic end for which no usable hardware exists is not a passed end: it keeps
            // its ratio (1e30 when it carries a force) and counts as hardware in use.
            if (marks.Chosen[ue]) {
                b.EndJointRatios[ue] = j.Ratio;
                beamDesign().JointHardwareInUse = -1;
            }
            continue;
        }
        b.EndJointRatios[ue] = j.Ratio;
        for (std::size_t g = 0; g <= 5; ++g) {
            b.JointShearRatios[g][ue] = 0;
            if (j.ShearCapacity <= 0) continue;
            const auto& ab = b.CapacityFactors[g];
            // With a capacity of 9000 and factors 2 and 3, the case capacity is 6000. A shear of
            // -3000 then gives a stored ratio of -0.5, which keeps its sign and counts as 0.5 in
            // the maximum below.
            b.JointShearCapacities[g][ue] = core::SafeDivide(j.ShearCapacity * ab[0], ab[1]);
            b.JointShearRatios[g][ue] =
                core::SafeDivide(EndJointCaseShear(e, g), b.JointShearCapacities[g][ue]);
            // Case 3 has its ratio stored but doesn't raise the end's overall ratio.
            if (g != 3)
                b.EndJointRatios[ue] =
                    std::max(b.EndJointRatios[ue], std::fabs(b.JointShearRatios[g][ue]));
        }
    }
}

}  // namespace calc
