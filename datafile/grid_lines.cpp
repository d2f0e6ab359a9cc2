#include "datafile/grid_lines.h"

#include <array>

#include "core/run_error.h"
#include "datafile/datafile_state.h"

namespace datafile {

namespace {
struct GridStore {
    std::array<std::array<int32_t, kMaxGrid + 1>, 2> spacing{};
    std::array<std::array<std::string, kMaxGrid + 1>, 2> names;
};
GridStore& grid() {
    static GridStore g;
    return g;
}
void Check(int d, int k) {
    if (d < 0 || d > 1 || k < 0 || k > kMaxGrid)
        throw core::RunError(core::errors::kSubscriptOutOfRange, "インデックスが有効範囲にありません。");
}
}  // namespace

int32_t GridSpacing(int d, int k) { Check(d, k); return grid().spacing[d][k]; }
void SetGridSpacing(int d, int k, int32_t s) { Check(d, k); grid().spacing[d][k] = s; }
const std::string& GridNameTyped(int d, int k) { Check(d, k); return grid().names[d][k]; }
void SetGridNameTyped(int d, int k, const std::string& n) { Check(d, k); grid().names[d][k] = n; }

void ResetGridLines(int32_t module) {
    for (int d = 0; d < 2; ++d)
        for (int k = 1; k <= kMaxGrid - 1; ++k) {
            grid().spacing[d][k] = module;
            grid().names[d][k] = (d == 0 ? "X" : "Y") + std::to_string(k);
        }
}

}  // namespace datafile
