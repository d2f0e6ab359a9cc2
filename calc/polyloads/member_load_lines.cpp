/*
 * Keeps the vertical loads of all members in one shared list, threaded into a chain per member by
 * slot indices, with the head stored in the member's own record. A caller prepares the slot at the
 * count, fills in its loads, then appends it, which links it and moves the count on. Sums and the
 * search for a total follow the same links until -1.
 */
#include "calc/polyloads/member_load_lines.h"

#include "calc/beams/design_records.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace calc {

namespace {

void EnsureMemberLoadLines() {
    auto& t = polyLoads();
    if (t.MemberLoadLineCapacity > 0) return;
    t.MemberLoadLineCapacity = kMemberLoadLineStep;
    t.MemberLoadLines.Dimension(t.MemberLoadLineCapacity);
}

}  // namespace

// Slots are reused from 0, so a head kept from an earlier takedown would lead into another
// member's lines.
void ClearMemberLoadLines() {
    auto& t = polyLoads();
    t.MemberLoadLineCount = 0;
    t.LoadAreaNodeCount[0] = 0;
}

// The reference is for use before the append only, as that may redimension the list.
MemberLoadLine& PrepareMemberLoadLine() {
    EnsureMemberLoadLines();
    auto& t = polyLoads();
    auto& slot = t.MemberLoadLines[t.MemberLoadLineCount];
    slot = MemberLoadLine{};
    return slot;
}

int32_t& MemberLoadHeadOf(int16_t level, int16_t memberKind, int16_t entry) {
    switch (memberKind) {
        case load_member::kColumn:
            return core::plan().ColumnTable[level][entry].MemberLoadHead;
        case load_member::kDesignBeam:
            return beamDesign().DesignBeamTable[level][entry].MemberLoadHead;
        case load_member::kBeam:
            return core::plan().BeamTable[level][entry].MemberLoadHead;
        default:
            core::ThrowSubscriptOutOfRange(memberKind, 4);
    }
}

void AppendMemberLoadLine(int16_t level, int16_t memberKind, int16_t entry, int16_t lineKind,
                          const std::string& name) {
    EnsureMemberLoadLines();
    auto& t = polyLoads();
    int32_t& head = MemberLoadHeadOf(level, memberKind, entry);
    const int32_t index = t.MemberLoadLineCount;
    auto& line = t.MemberLoadLines[index];
    line.LineKind = lineKind;
    line.Name = name;
    // Ends the chain here before the slot is linked, since every walk stops only at -1.
    line.Next = -1;
    if (head == -1) {
        head = index;
    } else {
        // No tail is stored, so the walk starts at the head: with 4 -> 7 -> -1 and new index 9,
        // slot 7 gets Next 9.
        int32_t last = head;
        while (t.MemberLoadLines[last].Next != -1) last = t.MemberLoadLines[last].Next;
        t.MemberLoadLines[last].Next = index;
    }
    ++t.MemberLoadLineCount;
    // Growing after the count is raised means the next prepare finds its slot already there.
    if (t.MemberLoadLineCount >= t.MemberLoadLineCapacity) {
        t.MemberLoadLineCapacity += kMemberLoadLineStep;
        t.MemberLoadLines.Redimension(t.MemberLoadLineCapacity);
    }
}

// Counts lines of every kind: G of 3 and 2 gives 5, but 10 once a total line of 5 is in the chain.
FourLoads SumOfChain(int32_t head) {
    FourLoads sum;
    const auto& lines = polyLoads().MemberLoadLines;
    for (int32_t k = head; k != -1; k = lines[k].Next) {
        sum.G += lines[k].LoadG;
        sum.P += lines[k].LoadP;
        sum.Pe += lines[k].LoadPe;
        sum.S += lines[k].LoadS;
    }
    return sum;
}

int32_t FirstTotalLine(int32_t head) {
    const auto& lines = polyLoads().MemberLoadLines;
    for (int32_t k = head; k != -1; k = lines[k].Next)
        if (lines[k].LineKind == load_line::kTotal) return k;
    return -1;
}

void SetLineLoads(MemberLoadLine& line, const FourLoads& loads) {
    line.LoadG = loads.G;
    line.LoadP = loads.P;
    line.LoadPe = loads.Pe;
    line.LoadS = loads.S;
}

}  // namespace calc
