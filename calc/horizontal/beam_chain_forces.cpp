// Vertical wall-end forces placed on the beam nodes under the wall and passed along the beams
// of the line to their supports.
#include <array>

#include "calc/driver/wall_force_tracing.h"
#include "calc/horizontal/torsion.h"
#include "core/levels.h"

namespace calc {

namespace {

// Deepest call that still places a force: the wall end (1) and one beam further (2).
constexpr int16_t kDeepestChainCall = 2;

int16_t ChainNodeCode(int16_t family, int16_t line, int16_t level, int16_t position) {
    return traceTables().NodeCodeMap(family, line, level, position);
}

}  // namespace

void DistributeForceAlongBeams(int16_t family, int16_t line, int16_t level, int16_t position,
                               const std::array<std::array<float, 2>, 6>& forces, int16_t depth) {
    if (depth > kDeepestChainCall) return;
    const int16_t code = ChainNodeCode(family, line, level, position);
    if (code == node_code::kSill || code == node_code::kColumn) return;
    auto& nodeForces = horizontal().BeamNodeForceTable;
    for (int j = 0; j <= 1; ++j)
        nodeForces(family, line, level, position, j) += forces[2][static_cast<std::size_t>(j)];
    if ((code & 0x02) != 0 || (code & 0x10) != 0) return;

    // The neighbouring nodes along the line that hold something; the search stops at the first
    // and the last position of the line.
    const auto last = static_cast<int16_t>(traceTables().NodeCodeMap.Extent(3) - 1);
    int16_t lo = position;
    int16_t hi = position;
    if (code != node_code::kFreeStartTipOnLine) {
        do {
            --lo;
        } while (lo > 0 && ChainNodeCode(family, line, level, lo) == node_code::kNone);
        if (lo < 0) lo = 0;
    }
    if (code != node_code::kFreeEndTipOnLine) {
        do {
            ++hi;
        } while (hi < last && ChainNodeCode(family, line, level, hi) == node_code::kNone);
        if (hi > last) hi = last;
    }
    const auto next = static_cast<int16_t>(depth + 1);
    if (ChainNodeCode(family, line, level, lo) == node_code::kFreeStartTipOnLine) {
        DistributeForceAlongBeams(family, line, level, hi, forces, next);
        return;
    }
    if (ChainNodeCode(family, line, level, hi) == node_code::kFreeEndTipOnLine) {
        DistributeForceAlongBeams(family, line, level, lo, forces, next);
        return;
    }
    const auto along = static_cast<int16_t>(1 - family);
    const float dlo = core::GridDistance(along, position, lo);
    const float dhi = core::GridDistance(along, position, hi);
    const float span = dlo + dhi;
    if (!(span > 0.0001f)) return;
    std::array<std::array<float, 2>, 6> toLo{};
    std::array<std::array<float, 2>, 6> toHi{};
    for (std::size_t k = 0; k <= 2; ++k)
        for (std::size_t j = 0; j <= 1; ++j) {
            toLo[k][j] = dhi * forces[k][j] / span;
            toHi[k][j] = dlo * forces[k][j] / span;
        }
    // At the first or last position of the line the search cannot move; that side's share is
    // already placed at this node.
    if (lo != position) DistributeForceAlongBeams(family, line, level, lo, toLo, next);
    if (hi != position) DistributeForceAlongBeams(family, line, level, hi, toHi, next);
}

}  // namespace calc
