#pragma once
// Copying the members of one level to another ("階のコピー"): the dialog's controller and the
// copy itself. The copy replaces the target level's data: its columns, beams, walls, bearing
// walls, floor cells and line loads (and, for a storey, its floor outline) go, then the kinds
// chosen are copied from the source. With the roof framing chosen, the roof level above the
// source is copied to the one above the target the same way.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ui::planedit {

// The member boxes of the dialog, in its order.
namespace copy_kind {
constexpr int kColumns = 0;       // 柱
constexpr int kWalls = 1;         // 壁
constexpr int kBearingWalls = 2;  // 耐力壁
constexpr int kBeams = 3;         // 梁
constexpr int kFloors = 4;        // 床
constexpr int kLineLoads = 5;     // 線荷重
constexpr int kFloorOutline = 6;  // 床面外周
constexpr int kCount = 7;
}  // namespace copy_kind

// Copies level `source` to level `target` (and source + 4 to target + 4 when `roof` and both
// are storeys); the kinds by copy_kind. Gives the last level written. Results invalidated.
int16_t CopyStoreyData(int16_t source, int16_t target,
                       const std::array<bool, copy_kind::kCount>& kinds, bool roof);

class StoreyCopyForm {
  public:
    // The levels offered (LowestStorey - 1 .. StoreyCount) with their names; source at the
    // lowest storey, target at the next level (or the same when the source is the last).
    void Load();
    // Checks the choice (a box tells what is wrong and the dialog stays: false), warns about
    // the column grade, copies: true, the dialog closes.
    bool Ok();
    void Cancel() {}

    std::vector<int16_t> LevelList;
    std::vector<std::string> LevelNames;
    int Source = 0, Target = 0;  // indices into LevelList
    bool CheckKY = false;        // 小屋組みもコピーする。
    std::array<bool, copy_kind::kCount> Check1{};
    // The last level written by Ok, -1 none.
    int16_t LastTarget = -1;
};

}  // namespace ui::planedit
