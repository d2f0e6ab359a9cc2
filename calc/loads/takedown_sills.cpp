// The list of the sills of the base level with their loads, and the polygon mode's node loads
// with the warning on negative axial forces.
#include <string>
#include <utility>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/loads/load_takedown.h"
#include "calc/loads/takedown_internal.h"
#include "core/message_log.h"
#include "core/plan.h"

namespace calc {

namespace takedown_detail {

// Builds the ordered list of the base level's sills with their six case loads, and later fills the
// node loads from the total lines of the member load chains. SummariseLoadPaths sets up
// SillLoadList and sums the load-path records into it. WarnNegativeAxialForce then walks that same
// list, so it needs the list to be built first. Both leave the sum of load case 0 in
// SillLoadTotal.
constexpr int16_t kTotalLineKind = 100;

// Listing order of the sills: those along X (by Y, then X), then those along Y (by X, then Y),
// then the others in table order.
struct SillOrderKey {
    int kind = 2;
    int first = 0, second = 0;
};

// A sill along X has one Y for both ends, so Y leads its key and X follows. The first test also
// takes a record whose two ends coincide.
SillOrderKey SillOrderKeyOf(const core::BeamRecord& b) {
    if (b.StartY == b.EndY) return {0, b.StartY, b.StartX};
    if (b.StartX == b.EndX) return {1, b.StartX, b.StartY};
    return {};
}

bool SillListedBefore(const SillOrderKey& a, const SillOrderKey& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    // Two sills of kind 2 have no order between them, so neither comes before the other.
    if (a.kind == 2) return false;
    return std::pair(a.first, a.second) < std::pair(b.first, b.second);
}

// The six case values of the first total line of the chain from head; zeros when the chain
// has none.
SixLoads TotalLineCases(const MemberLoadLineReader& line, int32_t head, double snowLongTerm,
                        double snowShortTerm) {
    // The walk stops at the first line of kind 100, and lines after it are not read.
    for (int32_t i = head; i != -1;) {
        const MemberLoadLineView v = line(i);
        if (v.LineKind == kTotalLineKind) {
            const double gp = v.LoadG + v.LoadP, gpe = v.LoadG + v.LoadPe;
            const double full = loads().SnowFactorFull;
            // The order of the values is fixed, because callers pick cases by index: index 2 is G
            // + P without snow. With G = 10, P = 5, Pe = 2, S = 4 and a long-term factor of 0.5,
            // index 0 is 17, index 2 is 15, index 4 is 14 and index 5 is 12.
            return {static_cast<float>(gp + snowLongTerm * v.LoadS),
                    static_cast<float>(gp + snowShortTerm * v.LoadS),
                    static_cast<float>(gp),
                    static_cast<float>(gp + full * v.LoadS),
                    static_cast<float>(gpe + snowLongTerm * v.LoadS),
                    static_cast<float>(gpe)};
        }
        i = v.Next;
    }
    return {};
}

std::string NegativeAxialForceWarning(int16_t level, int16_t x, int16_t y) {
    const auto& plan = core::plan();
    // Levels above 4 have no storey name of their own and use the one four lower, so level 6 takes
    // the name of storey 2. Their members are called struts instead of columns.
    const bool roof = level > 4;
    return "    Warning!  " + plan.StoreyNames[roof ? level - 4 : level] +
           plan.GridNamesRight(0, x) + "," + plan.GridNamesRight(1, y) +
           (roof ? " の束" : " の柱") + "の鉛直軸力がマイナスです。";
}

}  // namespace takedown_detail

void SummariseLoadPaths(int16_t mode) {
    const auto& plan = core::plan();
    auto& t = takedown();
    const auto base = static_cast<int16_t>(plan.LowestStorey - 1);
    // Cleared before the early return, so a base level without sills leaves a count and a total of
    // 0.
    t.SillLoadTotal = 0;
    t.SillLoadCount = 0;
    std::vector<int16_t> sills;
    for (int16_t k = 0; k < plan.BeamCount[base]; ++k)
        if (plan.BeamTable[base][k].Kind == core::beam_kind::kSill) sills.push_back(k);
    if (sills.empty()) return;
    // After each pass, position p holds a sill that none of the later ones comes before.
    for (std::size_t p = 0; p + 1 < sills.size(); ++p)
        for (std::size_t q = p + 1; q < sills.size(); ++q)
            if (takedown_detail::SillListedBefore(
                    takedown_detail::SillOrderKeyOf(plan.BeamTable[base][sills[q]]),
                    takedown_detail::SillOrderKeyOf(plan.BeamTable[base][sills[p]])))
                std::swap(sills[p], sills[q]);
    t.SillLoadCount = static_cast<int16_t>(sills.size());
    // Dimension takes the highest index, not the number of entries. The loads below are added with
    // +=, which relies on the entries starting at zero.
    t.SillLoadList.Dimension(t.SillLoadCount - 1);
    double total = 0;
    for (int16_t e = 0; e < t.SillLoadCount; ++e) {
        SillLoadRecord& entry = t.SillLoadList[e];
        entry.BeamEntry = sills[static_cast<std::size_t>(e)];
        // Mode 0 lists the sills but adds no loads to them.
        if (mode != 0)
            takedown_detail::ForEachLoadPathRecord(
                plan.BeamTable[base][entry.BeamEntry].LoadPathHead, [&](const LoadPathRecord& r) {
                    for (int n = 0; n < kVerticalLoadCases; ++n) entry.Loads[n] += r.Loads[n];
                });
        total += entry.Loads[0];
    }
    t.SillLoadTotal = total;
}

void WarnNegativeAxialForce(const MemberLoadLineReader& line) {
    const auto& plan = core::plan();
    const auto& d = driver();
    const auto& l = loads();
    auto& t = takedown();
    // Ratios of long-term and short-term snow to the full snow load: 420 of 600 gives 0.7. Without
    // snow both stay 0, which avoids a division by zero and makes cases 0 and 1 equal to G + P.
    double a = 0, b = 0;
    if (l.SnowLoad > kTakedownZero) {
        a = l.SnowLoadLongTerm / l.SnowLoad;
        b = l.SnowLoadShortTerm / l.SnowLoad;
    }
    const int16_t g = plan.GridCapacity;
    t.NodeLoadTable.Dimension(kVerticalLoadCases - 1, core::kLastLevel, g, g);
    for (int16_t i = 0; i < d.PlaneCount; ++i) {
        const int16_t level = d.PlaneLevels[i];
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[level][k];
            // A column without a load chain writes nothing, so its node keeps the value it had
            // after Dimension.
            if (c.MemberLoadHead != -1) {
                const SixLoads cases =
                    takedown_detail::TotalLineCases(line, c.MemberLoadHead, a, b);
                for (int n = 0; n < kVerticalLoadCases; ++n)
                    t.NodeLoadTable(n, level, c.X, c.Y) = cases[n];
            }
            // The warning looks at case 2, G + P, so snow cannot hide a negative force. Deleted
            // columns give no warning.
            if (t.NodeLoadTable(2, level, c.X, c.Y) < 0 && c.Deleted == 0)
                core::AddCalcMessage(takedown_detail::NegativeAxialForceWarning(level, c.X, c.Y), 0,
                                     -1, -1, -1, -1, -1);
        }
    }
    t.SillLoadTotal = 0;
    if (d.BaseLevelInUse == 0) return;
    const auto base = static_cast<int16_t>(plan.LowestStorey - 1);
    double total = 0;
    for (int16_t e = 0; e < t.SillLoadCount; ++e) {
        SillLoadRecord& entry = t.SillLoadList[e];
        const int32_t head = plan.BeamTable[base][entry.BeamEntry].MemberLoadHead;
        // A sill without a load chain keeps the loads it already had in the list, and these still
        // count in the total.
        if (head != -1) entry.Loads = takedown_detail::TotalLineCases(line, head, a, b);
        total += entry.Loads[0];
    }
    t.SillLoadTotal = total;
}

}  // namespace calc
