// Not a test: the boolean operations on millions of nearly coincident operand pairs, run by
// hand. `boolean_pairs <seed> <count> [--tolerant]` draws pairs 0 .. count - 1 from the seed
// (geometry/tests/near_coincident_pairs.h says which pairs and which checks), prints every pair
// that fails a check, and a last line with the pairs checked and the faults; it exits 1 when
// any pair failed. Built on request: cmake --build build/release --target boolean_pairs.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/boolean.h"
#include "geometry/region.h"
#include "geometry/tests/near_coincident_pairs.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: boolean_pairs <seed> <count> [--tolerant]\n");
        return 2;
    }
    const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const uint64_t count = std::strtoull(argv[2], nullptr, 10);
    const bool tolerant = argc > 3 && std::strcmp(argv[3], "--tolerant") == 0;
    platform::SetUi(nullptr);
    geometry::ResetGeometryState();
    uint64_t checked = 0, faults = 0;
    for (uint64_t index = 0; index < count; ++index) {
        // The kept results are emptied now and then, as every calculation empties them.
        if (index % 4096 == 0) geometry::ResetGeometryState();
        const auto outcome =
            geometry_test::near_pairs::CheckNearPair(seed, index, tolerant ? -1 : 0);
        if (outcome.checked) ++checked;
        if (!outcome.fault.empty()) {
            ++faults;
            std::printf("pair %llu: %s\n", static_cast<unsigned long long>(index),
                        outcome.fault.c_str());
        }
    }
    std::printf("seed %llu: %llu pairs drawn, %llu checked, %llu faults\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(checked), static_cast<unsigned long long>(faults));
    return faults == 0 ? 0 : 1;
}
