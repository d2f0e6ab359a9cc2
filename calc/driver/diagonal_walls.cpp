#include "calc/driver/diagonal_walls.h"

#include "calc/driver/driver_state.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace calc {

namespace {

template <class Wall>
bool IsDiagonal(const Wall& w) {
    return w.X1 != w.X2 && w.Y1 != w.Y2;
}

bool StoreyHasDiagonal(int16_t storey) {
    const auto& plan = core::plan();
    for (int k = 0; k < plan.BearingWallCount[storey - 1]; ++k)
        if (IsDiagonal(plan.BearingWallTable[storey][k])) return true;
    for (int k = 0; k < plan.WallCount[storey - 1]; ++k)
        if (IsDiagonal(plan.WallTable[storey][k])) return true;
    return false;
}

}  // namespace

int16_t TransformDiagonalWalls() {
    auto& d = driver();
    const auto& plan = core::plan();
    d.DiagonalWallsPresent = 0;
    d.StoreyHasDiagonalWalls.Fill(0);
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        if (s < core::kFirstStorey || s > core::kLastStorey || !StoreyHasDiagonal(s)) continue;
        d.StoreyHasDiagonalWalls[s] = -1;
        d.DiagonalWallsPresent = -1;
    }
    d.StoreyHasDiagonalWalls[0] = d.StoreyHasDiagonalWalls[1];
    if (d.DiagonalWallsPresent == 0) return 0;
    core::NotImplemented("TransformDiagonalWalls of diagonal walls");
}

void DummyColumnCorrection(int16_t) { core::NotImplemented("DummyColumnCorrection"); }

void ClearCorrectionLoads() {
    auto& plan = core::plan();
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        for (int k = 0; k < plan.ColumnCount[level]; ++k) {
            core::ColumnRecord& c = plan.ColumnTable[level][k];
            c.CorrectionLoadG = c.CorrectionLoadP = c.CorrectionLoadPe = c.CorrectionLoadS = 0;
            c.CorrectionNote.clear();
            if (c.Deleted != 0) c.AddLoadG = c.AddLoadP = c.AddLoadPe = c.AddLoadS = 0;
        }
        for (int k = 0; k < plan.BeamCount[level]; ++k) {
            core::BeamRecord& b = plan.BeamTable[level][k];
            b.CorrectionLoadG = b.CorrectionLoadP = b.CorrectionLoadPe = b.CorrectionLoadS = 0;
            b.CorrectionNote.clear();
        }
    }
}

}  // namespace calc
