#include "calc/beams/load_paths.h"

#include "core/plan.h"

namespace calc {

LoadPathTables& loadPaths() {
    static LoadPathTables instance;
    return instance;
}

void ResetLoadPathList() {
    loadPaths() = LoadPathTables{};
}

namespace {

// Links record `index` at the end of the chain that starts at `head`. A head that names no
// record of the list (-1, or left over from before the list was emptied) starts a new chain.
template <class Head>
void Link(Head& head, int32_t index) {
    auto& list = loadPaths().LoadPathList;
    if (head < 0 || head >= index) {
        head = static_cast<Head>(index);
        return;
    }
    int32_t last = head;
    while (list[last].Next != -1) last = list[last].Next;
    list[last].Next = index;
}

}  // namespace

void AddLoadPathRecord(int16_t level, int32_t receiver, int16_t /*flag*/, int16_t sourceCode,
                       float measureA, float measureB, const SixLoads& unitLoads,
                       const SixLoads& loads, const std::string& name) {
    auto& paths = loadPaths();
    auto& plan = core::plan();
    if (paths.LoadPathCapacity == 0) {
        paths.LoadPathCapacity = kLoadPathStep;
        paths.LoadPathList.Redimension(paths.LoadPathCapacity);
    }
    const int32_t index = paths.LoadPathCount;
    LoadPathRecord& record = paths.LoadPathList[index];
    record = LoadPathRecord{sourceCode, measureA, measureB, unitLoads, loads, -1, name};
    if (receiver < kBeamReceiverBase)
        Link(plan.ColumnTable[level][receiver].LoadPathHead, index);
    else if (receiver < kRoofColumnReceiverBase)
        Link(plan.BeamTable[level][receiver - kBeamReceiverBase].LoadPathHead, index);
    else
        Link(plan.ColumnTable[level - 4][receiver - kRoofColumnReceiverBase].LoadPathHead, index);
    paths.LoadPathCount = index + 1;
    // The list always keeps room for the next record.
    if (paths.LoadPathCount >= paths.LoadPathCapacity) {
        paths.LoadPathCapacity += kLoadPathStep;
        paths.LoadPathList.Redimension(paths.LoadPathCapacity);
    }
}

}  // namespace calc
