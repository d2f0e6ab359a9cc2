/*
 * Runs the grid-mode takedown: loads registered on columns and struts as load-path records are
 * summed into a vertical force per node and handed down storey by storey. ResetLoadPathTables has
 * to come first, then whatever registers loads, such as AddColumnPointLoads, and
 * TakeDownStoreyLoads last. That run goes from the top down because AccumulateNodeLoads reads the
 * finished forces of the levels above, while CarryColumnLoadDown adds records to lower levels that
 * are summed later. The node-load tables, work arrays and sill list live in the single instance
 * behind takedown().
 */
#include "calc/loads/load_takedown.h"

#include <cmath>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/plan_messages.h"
#include "calc/loads/takedown_internal.h"
#include "calc/polyloads/member_load_lines.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/text.h"

namespace calc {

namespace takedown_detail {

// Strut levels 5 to 8 are shown as storeys 1 to 4, so a strut of level 6 is reported under storey
// 2. Raising CalcAbort only marks the run as failed in the driver state; the caller still
// continues.
void ReportEndlessTransfer(int16_t level, int16_t x, int16_t y, const std::string& what) {
    const int16_t storey = static_cast<int16_t>(level > 4 ? level - 4 : level);
    LogPlanLine(NodeMessage("    Error!    ", storey, x, y,
                            what + "が互いに支え合う梁を巡り、柱や土台に届きません。"));
    ++driver().CalcAbort;
}

// The upper bound is exclusive: codes from kRoofColumnReceiverBase on give -1 just like those
// below the beam range, so callers test for a negative result.
int32_t BeamEntryOfCode(int32_t code) {
    if (code < kBeamReceiverBase || code >= kRoofColumnReceiverBase) return -1;
    return code - kBeamReceiverBase;
}

SixLoads SameInAllCases(float value) {
    SixLoads loads;
    loads.fill(value);
    return loads;
}

bool CountsAsZero(float value) {
    return std::fabs(value) <= kTakedownZero;
}

const char* const kDefaultPointLoadName = "追加荷重";

// Sizes the node-load tables from the grid capacity when they are not sized so yet.
void DimensionNodeLoadTables() {
    auto& t = takedown();
    const int16_t g = core::plan().GridCapacity;
    const auto extent = static_cast<std::size_t>(g) + 1;
    // X and Y share the capacity g, so checking extent 2 is enough; a capacity of 40 means an
    // extent of 41. A table that already fits must be zeroed, because NodeLoadTable2 is summed
    // with += and would otherwise carry over the previous run.
    for (core::Table<float, 4>* table : {&t.NodeLoadTable, &t.NodeLoadTable2}) {
        if (table->Empty() || table->Extent(2) != extent)
            table->Dimension(kVerticalLoadCases - 1, core::kLastLevel, g, g);
        else
            table->Fill(0);
    }
}

// The work arrays of a takedown run, released on every way out of it.
struct TakedownWorkArrays {
    TakedownWorkArrays() {
        const auto& plan = core::plan();
        takedown().ColumnGroupLoads.Dimension(core::kLastLevel, plan.ColumnCapacity);
        takedown().SillGroupLoads.Dimension(plan.CapacityLimits[0]);
    }
    ~TakedownWorkArrays() {
        takedown().ColumnGroupLoads = core::Table<float, 2>{};
        takedown().SillGroupLoads = core::List<float>{};
    }
    // A copy's destructor would empty the shared arrays while the run still uses them.
    TakedownWorkArrays(const TakedownWorkArrays&) = delete;
    TakedownWorkArrays& operator=(const TakedownWorkArrays&) = delete;
};

// One record 49 for the column or strut when any of the four loads is not zero.
void AddPointLoadRecord(int16_t level, int16_t entry, float g, float p, float pe, float s,
                        const std::string& name) {
    if (CountsAsZero(g) && CountsAsZero(p) && CountsAsZero(pe) && CountsAsZero(s)) return;
    const SixLoads cases = VerticalLoadCases(g, p, pe, s);
    // The conditional yields a temporary string, which the const reference keeps alive until the
    // function ends.
    const std::string& shown = core::Trim(name).empty() ? std::string(kDefaultPointLoadName) : name;
    AddLoadPathRecord(level, entry, 0, load_source::kAdditionalLoad, 0, 0, cases, cases, shown);
}

}  // namespace takedown_detail

using takedown_detail::CountsAsZero;
using takedown_detail::ForEachLoadPathRecord;

TakedownTables& takedown() {
    static TakedownTables instance;
    return instance;
}

void ResetTakedownState() {
    takedown() = TakedownTables{};
}

// With G 1000, P 500, Pe 300, S 200 and assumed factors 0.7 long, 0.3 short and 1.0 full, the
// cases are 1640, 1560, 1500, 1700, 1440 and 1300.
SixLoads VerticalLoadCases(float g, float p, float pe, float s) {
    const auto& l = loads();
    const float gp = g + p;
    const float gpe = g + pe;
    return {gp + l.SnowFactorLongTerm * s, gp + l.SnowFactorShortTerm * s, gp,
            gp + l.SnowFactorFull * s,     gpe + l.SnowFactorLongTerm * s, gpe};
}

// The heads are indices into the lists emptied at the end, so both are reset together: a head left
// over would lead into records of the next run.
void ResetLoadPathTables() {
    auto& plan = core::plan();
    takedown_detail::DimensionNodeLoadTables();
    auto& design = beamDesign();
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        plan.ColumnTable[level].ForEach([](core::ColumnRecord& column) {
            column.LoadPathHead = -1;
            column.MemberLoadHead = -1;
        });
        plan.BeamTable[level].ForEach([](core::BeamRecord& beam) {
            beam.LoadPathHead = -1;
            beam.MemberLoadHead = -1;
        });
        auto& designBeams = design.DesignBeamTable[level];
        // The second condition keeps the loop inside the table when the count exceeds its upper
        // bound.
        for (int16_t k = 0; k < design.DesignBeamCount[level] && k <= designBeams.UpperBound(); ++k)
            designBeams[k].MemberLoadHead = -1;
    }
    loadPaths().LoadPathCount = 0;
    ClearMemberLoadLines();
}

void AddColumnPointLoads() {
    const auto& plan = core::plan();
    for (int16_t level = core::kLastLevel; level >= core::kFirstLevel; --level) {
        if (plan.LevelUsed[level] == 0) continue;
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[level][k];
            // The additional and the correction load become separate records, each with its own
            // name, so one member can get two.
            takedown_detail::AddPointLoadRecord(level, k, c.AddLoadG, c.AddLoadP, c.AddLoadPe,
                                                c.AddLoadS, c.LoadName);
            takedown_detail::AddPointLoadRecord(level, k, c.CorrectionLoadG, c.CorrectionLoadP,
                                                c.CorrectionLoadPe, c.CorrectionLoadS,
                                                c.CorrectionNote);
        }
    }
}

void TakeDownStoreyLoads(int16_t mode) {
    const auto& plan = core::plan();
    const takedown_detail::TakedownWorkArrays work;
    if (mode == 0) PlaceLineAndWallLoads();
    // With storeys 2 down to 0, mode 0 visits levels 6, 2, 5, 1, 0: the struts of level s + 4 come
    // before the columns of s, whose force includes theirs. Storey 0 has no strut level, since 0 +
    // 4 is the level of storey 4.
    for (int16_t s = plan.TopStorey; s >= driver().LowestPlaneStorey; --s) {
        if (mode == 0 && s >= 1) AccumulateNodeLoads(static_cast<int16_t>(s + 4));
        AccumulateNodeLoads(s);
    }
    // Has to follow the loop, which is what registers the column forces on the sills.
    if (mode == 0) SummariseLoadPaths(1);
}

void AccumulateNodeLoads(int16_t level) {
    const auto& plan = core::plan();
    auto& t = takedown();
    const int16_t lowestInUse = driver().LowestPlaneStorey;
    for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) {
        const core::ColumnRecord& c = plan.ColumnTable[level][k];
        const int16_t x = c.X, y = c.Y;
        ForEachLoadPathRecord(c.LoadPathHead, [&](const LoadPathRecord& r) {
            for (int n = 0; n < kVerticalLoadCases; ++n)
                t.NodeLoadTable2(n, level, x, y) += r.Loads[n];
        });
        SixLoads force;
        for (int n = 0; n < kVerticalLoadCases; ++n) force[n] = t.NodeLoadTable2(n, level, x, y);
        // Only what stands at the same node is added here; forces arriving sideways over beams are
        // already among the records summed above.
        if (level >= plan.LowestStorey && level <= plan.TopStorey)
            for (int n = 0; n < kVerticalLoadCases; ++n)
                force[n] += t.NodeLoadTable(n, level + 4, x, y);
        if (level >= lowestInUse && level < plan.TopStorey)
            for (int n = 0; n < kVerticalLoadCases; ++n)
                force[n] += t.NodeLoadTable(n, level + 1, x, y);
        for (int n = 0; n < kVerticalLoadCases; ++n) t.NodeLoadTable(n, level, x, y) = force[n];
        // Columns of the lowest plane storey keep their force, having no level below to hand it
        // to.
        const bool handedDown = level > 4 || (level > lowestInUse && level <= 4);
        if (handedDown && !CountsAsZero(force[0]))
            CarryColumnLoadDown(level, x, y, static_cast<int16_t>(4 * x),
                                static_cast<int16_t>(4 * y), force);
    }
}

}  // namespace calc
