#include "calc/driver/preparation.h"

#include <algorithm>

#include "calc/driver/driver_state.h"
#include "core/general_items.h"

namespace calc {

namespace {

struct FactorRow {
    int storeys;
    int storey;
    float light, heavy;  // outside heavy-snow areas, by roof weight
    float deepSnow;      // in heavy-snow areas, up to 1 m of snow
    float perMetre;      // added per further metre of snow, up to 2 m
};

constexpr FactorRow kRows[] = {
    {1, 1, 0.11f, 0.15f, 0.25f, 0.14f}, {2, 1, 0.29f, 0.33f, 0.43f, 0.14f},
    {2, 2, 0.15f, 0.21f, 0.33f, 0.18f}, {3, 1, 0.46f, 0.50f, 0.60f, 0.14f},
    {3, 2, 0.34f, 0.39f, 0.51f, 0.17f}, {3, 3, 0.18f, 0.24f, 0.35f, 0.20f},
};

}  // namespace

int WallQuantityFactorIndex(int storeys, int storey, int heavyRoof, int heavySnow) {
    return heavySnow + 2 * (storeys + 4 * (heavyRoof + 2 * storey));
}

void SetWallQuantityFactors() {
    const auto& g = core::general();
    auto& factors = driver().WallQuantityFactors;
    const bool heavySnow = g.HeavySnowArea != 0;
    const int snow = heavySnow ? 1 : 0;
    const int depth = g.SnowDepth;
    const float c = depth > 100 ? std::min(static_cast<float>(depth - 100) / 100, 1.0f) : 0.0f;
    for (const FactorRow& row : kRows) {
        for (int heavy = 0; heavy <= 1; ++heavy) {
            float value;
            if (heavySnow)
                value = depth > 100 ? row.deepSnow + row.perMetre * c : row.deepSnow;
            else
                value = heavy ? row.heavy : row.light;
            factors[static_cast<std::size_t>(WallQuantityFactorIndex(row.storeys, row.storey, heavy, snow))] = value;
        }
    }
}

}  // namespace calc
