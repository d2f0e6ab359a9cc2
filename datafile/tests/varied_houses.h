#pragma once
// A set of houses unlike the shipped samples, built with the same operations as they are: one
// storey, an L-shaped plan, a penthouse on two storeys, lofts, heavy snow, a wide plan on many
// grid lines and a stepped upper storey. They are kept in testdata/houses/ with the outputs
// their calculation gives, so that work on the program's tables and speed can be checked byte
// for byte against them (tools/tests/houses_endtoend_test.cpp).
#include <functional>
#include <string>
#include <vector>

#include "datafile/tests/sample_houses.h"

namespace samples {

// The add operations refuse a member where one already stands; where two parts of a plan meet
// on a shared line the second part's members on that line are the first part's.
inline bool Occupied(int level, int x1, int y1, int x2, int y2) {
    auto& plan = core::plan();
    if (x1 == x2 && y1 == y2) {
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
            if (plan.ColumnTable[level][k].X == x1 && plan.ColumnTable[level][k].Y == y1)
                return true;
        return false;
    }
    const int lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2),
              hy = std::max(y1, y2);
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const core::BeamRecord& b = plan.BeamTable[level][k];
        if (b.StartX == lx && b.EndX == hx && b.StartY == ly && b.EndY == hy) return true;
    }
    if (level >= 1 && level <= core::kLastStorey) {
        for (int16_t k = 0; k < plan.BearingWallCount[level - 1]; ++k) {
            const core::BearingWallRecord& w = plan.BearingWallTable[level][k];
            if (w.X1 == lx && w.X2 == hx && w.Y1 == ly && w.Y2 == hy) return true;
        }
        for (int16_t k = 0; k < plan.WallCount[level - 1]; ++k) {
            const core::WallRecord& w = plan.WallTable[level][k];
            if (w.X1 == lx && w.X2 == hx && w.Y1 == ly && w.Y2 == hy) return true;
        }
    }
    return false;
}

// The second part of a plan: a storey of columns, bearing walls and girders on its own
// outline, leaving out whatever the first part already placed on the shared line.
inline void WingStorey(int storey, const HouseShape& s, int16_t depth) {
    using namespace core::given_beam_kind;
    for (int x = s.x0; x <= s.x1; x += 2)
        for (int y = s.y0; y <= s.y1; y += 2)
            if (!Occupied(storey, x, y, x, y)) AddColumn(storey, x, y, 105, 0);
    for (int x = s.x0; x < s.x1; x += 2)
        for (int y : {s.y0, s.y1})
            if (!Occupied(storey, x, y, x + 2, y))
                AddBearingWall(storey, x, y, x + 2, y, 2.5f, 0, "構造用合板 t9");
    for (int y = s.y0; y < s.y1; y += 2)
        for (int x : {s.x0, s.x1})
            if (!Occupied(storey, x, y, x, y + 2))
                AddBearingWall(storey, x, y, x, y + 2, 0.0f, core::EncodeBracingCode(3, 3),
                               "筋かい 45×90 たすき");
    for (int y = s.y0; y <= s.y1; y += 2)
        for (int x = s.x0; x < s.x1; x += 2)
            if (!Occupied(storey, x, y, x + 2, y))
                AddBayBeam(storey, x, y, x + 2, y, kGeneral, 105, depth);
    for (int x = s.x0; x <= s.x1; x += 2)
        for (int y = s.y0; y < s.y1; y += 2)
            if (!Occupied(storey, x, y, x, y + 2))
                AddBayBeam(storey, x, y, x, y + 2, kGeneral, 105, 0);
}

// Sills of the second part of a foundation, and struts under the joist-beam lines of its bays.
inline void WingFoundation(const HouseShape& s) {
    using namespace core::given_beam_kind;
    for (int y = s.y0; y <= s.y1; y += 2)
        for (int x = s.x0; x < s.x1; x += 2)
            if (!Occupied(0, x, y, x + 2, y)) AddBayBeam(0, x, y, x + 2, y, kSill, 0, 0);
    for (int x = s.x0; x <= s.x1; x += 2)
        for (int y = s.y0; y < s.y1; y += 2)
            if (!Occupied(0, x, y, x, y + 2)) AddBayBeam(0, x, y, x, y + 2, kSill, 0, 0);
}

// An outline given by its corners in order.
inline void AddPolygonOutline(int level, const std::vector<std::pair<int, int>>& corners) {
    auto& plan = core::plan();
    for (size_t k = 0; k < corners.size(); ++k) {
        const auto [ax, ay] = corners[k];
        const auto [bx, by] = corners[(k + 1) % corners.size()];
        core::FloorSegmentRecord r;
        r.Level = static_cast<int16_t>(level);
        r.X1 = S(std::min(ax, bx));
        r.X2 = S(std::max(ax, bx));
        r.Y1 = S(std::min(ay, by));
        r.Y2 = S(std::max(ay, by));
        plan.FloorSegmentTable[plan.FloorSegmentCount++] = r;
    }
}

// One storey, 7.28 m x 5.46 m, with a gable roof.
inline void BuildOneStoreyHouse() {
    StartProject(1, false);
    CommonItems("平屋の家", "千葉県柏市", 1);
    auto& g = core::general();
    g.EaveHeight = 3.4f;
    g.MaxHeight = 4.9f;
    const HouseShape house{1, 9, 1, 7};
    AreaItems(house, 1);
    Foundation(house);
    Storey(1, house, false, 210);
    RoofFraming(5, house);
    AddOutline(1, house);
    FillFloorCells(0, house, core::floor_kind::kFloor, false);
    FillFloorCells(1, house, core::floor_kind::kRoof, false);
}

// Two storeys on an L-shaped plan: a main block 9.1 m x 5.46 m and a wing 3.64 m x 5.46 m on
// its left end, both storeys.
inline void BuildLShapedHouse() {
    StartProject(2, false);
    CommonItems("L字型の家", "埼玉県川越市", 2);
    const HouseShape main{1, 11, 1, 7};
    const HouseShape wing{1, 5, 7, 13};
    const HouseShape whole{1, 11, 1, 13};  // the side areas of the bounding block
    AreaItems(whole, 2);
    auto& g = core::general();
    for (int storey = 1; storey <= 2; ++storey)
        g.FloorAreas[static_cast<size_t>(storey)] = (10 * 6 + 4 * 6) * 0.91f * 0.91f;
    Foundation(main);
    WingFoundation(wing);
    Storey(1, main, false, 240);
    WingStorey(1, wing, 240);
    Storey(2, main, true, 210);
    WingStorey(2, wing, 210);
    RoofFraming(6, main);
    const std::vector<std::pair<int, int>> corners = {{1, 1}, {11, 1}, {11, 7},
                                                      {5, 7}, {5, 13}, {1, 13}};
    AddPolygonOutline(1, corners);
    AddPolygonOutline(2, corners);
    for (const HouseShape& part : {main, wing}) {
        FillFloorCells(0, part, core::floor_kind::kFloor, false);
        FillFloorCells(1, part, core::floor_kind::kFloor, true);
        FillFloorCells(2, part, core::floor_kind::kRoof, false);
    }
}

// Two storeys with a penthouse over the middle, 9.1 m x 7.28 m.
inline void BuildTwoStoreyPenthouse() {
    StartProject(2, true);
    CommonItems("塔屋のある家", "東京都町田市", 2);
    const HouseShape house{1, 11, 1, 9};
    const HouseShape penthouse{3, 7, 3, 7};
    AreaItems(house, 2);
    PenthouseItems(penthouse);
    core::general().PenthouseMaxHeight = 9.2f;
    Foundation(house);
    Storey(1, house, false, 240);
    Storey(2, house, true, 210);
    Storey(3, penthouse, false, 180);
    RoofFraming(6, house, &penthouse);
    AddOutline(1, house);
    AddOutline(2, house);
    AddOutline(3, penthouse);
    FillFloorCells(0, house, core::floor_kind::kFloor, false);
    FillFloorCells(1, house, core::floor_kind::kFloor, true);
    FillFloorCells(2, house, core::floor_kind::kRoof, false);
    FillFloorCells(2, penthouse, core::floor_kind::kFloor, true);
    FillFloorCells(3, penthouse, core::floor_kind::kRoof, false);
}

// The two-storey sample with lofts over both storeys (the general-items check finds them, so
// the wall quantities count them).
inline void BuildTwoStoreyWithLofts() {
    BuildTwoStoreyHouse();
    datafile::sections()
        .SubProgramFiles = {};  // the sample's sub program files are not this house's
    auto& g = core::general();
    g.ProjectTexts[0] = "小屋裏収納のある家";
    g.LoftAreas[1] = 6.62f;
    g.LoftHeights[1] = 1.2f;
    g.LoftAreas[2] = 16.56f;
    g.LoftHeights[2] = 1.4f;
}

// The three-storey sample in a heavy-snow area: 1.5 m of snow on a heavy roof.
inline void BuildThreeStoreyHeavySnow() {
    BuildThreeStoreyHouse();
    auto& g = core::general();
    g.ProjectTexts[0] = "多雪区域の３階建て";
    g.ProjectTexts[1] = "新潟県十日町市";
    g.HeavySnowArea = -1;
    g.SnowDepth = 150;
    g.HeavyRoof = -1;
}

// Two storeys on a wide plan over many grid lines: 21.84 m x 14.56 m.
inline void BuildWideHouse() {
    StartProject(2, false);
    CommonItems("広い家", "静岡県浜松市", 2);
    const HouseShape house{1, 25, 1, 17};
    TwoStoreyBox(house, 300, 270);
}

// Two storeys, the upper one over the back half of the lower: its front half has a roof.
inline void BuildSteppedHouse() {
    StartProject(2, false);
    CommonItems("下屋のある家", "愛知県岡崎市", 2);
    const HouseShape lower{1, 11, 1, 9};
    const HouseShape upper{1, 11, 5, 9};
    AreaItems(lower, 2);
    core::general().FloorAreas[2] = 10 * 4 * 0.91f * 0.91f;
    Foundation(lower);
    Storey(1, lower, false, 240);
    Storey(2, upper, true, 210);
    RoofFraming(6, upper);
    AddOutline(1, lower);
    AddOutline(2, upper);
    FillFloorCells(0, lower, core::floor_kind::kFloor, false);
    FillFloorCells(1, lower, core::floor_kind::kRoof, false);
    FillFloorCells(1, upper, core::floor_kind::kFloor, true);
    FillFloorCells(2, upper, core::floor_kind::kRoof, false);
}

struct VariedHouse {
    const char* name;  // file name without ".Jdt"
    std::function<void()> build;
};

inline const std::vector<VariedHouse>& VariedHouses() {
    static const std::vector<VariedHouse> houses = {
        {"one_storey", BuildOneStoreyHouse},
        {"l_shaped", BuildLShapedHouse},
        {"two_storey_penthouse", BuildTwoStoreyPenthouse},
        {"two_storey_lofts", BuildTwoStoreyWithLofts},
        {"three_storey_heavy_snow", BuildThreeStoreyHeavySnow},
        {"wide", BuildWideHouse},
        {"stepped", BuildSteppedHouse},
    };
    return houses;
}

}  // namespace samples
