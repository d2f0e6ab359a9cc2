#pragma once
// The sample projects shipped in samples/, built member by member into the model.
//
// There are no editing operations to place members through yet, so the tables are filled
// directly, the way those operations leave them: ends stored with the smaller grid index first,
// counts matching the records, floor cells in the memory code.
#include <string>

#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/section_state.h"

namespace samples {

struct HouseShape {
    int x0, x1, y0, y1;  // the storey's outline on the grid (grid-line indices)
};

inline void AddColumn(int level, int x, int y, int16_t size, int16_t through) {
    auto& plan = core::plan();
    core::ColumnRecord c;
    c.X = static_cast<int16_t>(x);
    c.Y = static_cast<int16_t>(y);
    c.Size = size;
    c.Grade = level == 0 || level >= 5 ? 4 : 3;
    c.OutputResult = 0;
    c.TenonWidth = -10;
    c.TenonDepth = -10;
    c.Through = through;
    c.HeadHardware = -1;
    c.BaseHardware = -1;
    plan.ColumnTable[level][plan.ColumnCount[level]++] = c;
}

inline void AddBeam(int level, int x1, int y1, int x2, int y2, int16_t kind, int16_t width, int16_t depth) {
    auto& plan = core::plan();
    core::BeamRecord b;
    b.StartX = static_cast<int16_t>(x1);
    b.StartY = static_cast<int16_t>(y1);
    b.EndX = static_cast<int16_t>(x2);
    b.EndY = static_cast<int16_t>(y2);
    b.Kind = kind;
    b.Grade = kind == core::beam_kind::kSill ? 2 : 1;
    b.Width = width;
    b.Depth = depth;
    b.StartHardware = kind == core::beam_kind::kSill ? 0 : -1;
    b.EndHardware = b.StartHardware;
    plan.BeamTable[level][plan.BeamCount[level]++] = b;
}

inline void AddBearingWall(int storey, int x1, int y1, int x2, int y2, float sheathing, int16_t bracing,
                           const std::string& note) {
    auto& plan = core::plan();
    core::BearingWallRecord w;
    w.X1 = static_cast<int16_t>(x1);
    w.Y1 = static_cast<int16_t>(y1);
    w.X2 = static_cast<int16_t>(x2);
    w.Y2 = static_cast<int16_t>(y2);
    w.SheathingMultiplier = sheathing;
    w.BracingCode = bracing;
    w.Note = note;
    plan.BearingWallTable[storey][plan.BearingWallCount[storey - 1]++] = w;
}

inline void AddWall(int storey, int x1, int y1, int x2, int y2, int16_t partition) {
    auto& plan = core::plan();
    core::WallRecord w;
    w.X1 = static_cast<int16_t>(x1);
    w.Y1 = static_cast<int16_t>(y1);
    w.X2 = static_cast<int16_t>(x2);
    w.Y2 = static_cast<int16_t>(y2);
    w.PartitionFlag = partition;
    plan.WallTable[storey][plan.WallCount[storey - 1]++] = w;
}

inline void AddOutline(int level, const HouseShape& s) {
    auto& plan = core::plan();
    const int16_t pts[4][2] = {{static_cast<int16_t>(s.x0), static_cast<int16_t>(s.y0)},
                               {static_cast<int16_t>(s.x1), static_cast<int16_t>(s.y0)},
                               {static_cast<int16_t>(s.x1), static_cast<int16_t>(s.y1)},
                               {static_cast<int16_t>(s.x0), static_cast<int16_t>(s.y1)}};
    for (int k = 0; k < 4; ++k) {
        const int16_t* a = pts[k];
        const int16_t* b = pts[(k + 1) % 4];
        core::FloorSegmentRecord r;
        r.Level = static_cast<int16_t>(level);
        r.X1 = std::min(a[0], b[0]);
        r.X2 = std::max(a[0], b[0]);
        r.Y1 = std::min(a[1], b[1]);
        r.Y2 = std::max(a[1], b[1]);
        plan.FloorSegmentTable[plan.FloorSegmentCount++] = r;
    }
}

// Floor kind and joist direction of every cell inside the outline; the joists span the shorter
// way of each 2 x 2 module block, alternating.
inline void FillFloorCells(int level, const HouseShape& s, int16_t kind, bool alternate) {
    auto& plan = core::plan();
    for (int i = s.x0; i < s.x1; ++i)
        for (int j = s.y0; j < s.y1; ++j) {
            const bool vertical = alternate ? (((i - s.x0) / 2 + (j - s.y0) / 2) % 2 == 1) : false;
            core::JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
            cell.FloorCode = static_cast<int16_t>(kind | (vertical ? core::joist_direction::kVertical
                                                                   : core::joist_direction::kHorizontal));
            cell.ShearStrength = -1;
        }
}

// Sills on the outline and on every second interior line, floor struts at 910 mm under the
// floor beams of level 0.
inline void Foundation(const HouseShape& s) {
    using namespace core::beam_kind;
    for (int y = s.y0; y <= s.y1; y += 2)
        for (int x = s.x0; x < s.x1; x += 2) AddBeam(0, x, y, x + 2, y, kSill, 105, 105);
    for (int x = s.x0; x <= s.x1; x += 2)
        for (int y = s.y0; y < s.y1; y += 2) AddBeam(0, x, y, x, y + 2, kSill, 105, 105);
    // Floor beams between the sills, with struts at every module.
    for (int y = s.y0 + 1; y < s.y1; y += 2) {
        for (int x = s.x0; x < s.x1; ++x) AddBeam(0, x, y, x + 1, y, kGeneral, 90, 90);
        for (int x = s.x0 + 1; x < s.x1; ++x) AddColumn(0, x, y, 90, 0);
    }
}

// Columns of a storey at every 1820 mm on the outline and on the interior lines; the corner
// columns of an upper storey run through from the storey below.
inline void StoreyColumns(int storey, const HouseShape& s, bool cornersThrough) {
    for (int x = s.x0; x <= s.x1; x += 2)
        for (int y = s.y0; y <= s.y1; y += 2) {
            const bool corner = (x == s.x0 || x == s.x1) && (y == s.y0 || y == s.y1);
            AddColumn(storey, x, y, corner ? 120 : 105, corner && cornersThrough ? -1 : 0);
        }
}

// Beams of the framing at the top of a storey: girders on every 1820 mm line, joist beams on the
// odd module lines in X.
inline void StoreyBeams(int level, const HouseShape& s, int16_t depth) {
    using namespace core::beam_kind;
    for (int y = s.y0; y <= s.y1; y += 2)
        for (int x = s.x0; x < s.x1; x += 2) AddBeam(level, x, y, x + 2, y, kGeneral, 105, depth);
    for (int x = s.x0; x <= s.x1; x += 2)
        for (int y = s.y0; y < s.y1; y += 2) AddBeam(level, x, y, x, y + 2, kGeneral, 105, 0);
    for (int y = s.y0 + 1; y < s.y1; y += 2)
        for (int x = s.x0; x < s.x1; x += 2) AddBeam(level, x, y, x + 2, y, kSecondary, 105, 180);
}

inline bool Inside(const HouseShape* s, int x, int y) {
    return s != nullptr && x >= s->x0 && x <= s->x1 && y >= s->y0 && y <= s->y1;
}

// Roof framing: struts on the girders at every 1820 mm, purlins along X and the ridge; none
// where a penthouse stands on the framing below.
inline void RoofFraming(int level, const HouseShape& s, const HouseShape* penthouse = nullptr) {
    using namespace core::beam_kind;
    const int ridge = (s.y0 + s.y1) / 2;
    for (int y = s.y0 + 1; y < s.y1; ++y) {
        for (int x = s.x0; x <= s.x1; x += 2)
            if (!Inside(penthouse, x, y)) AddColumn(level, x, y, 90, 0);
        for (int x = s.x0; x < s.x1; x += 2)
            if (!Inside(penthouse, x, y) && !Inside(penthouse, x + 2, y))
                AddBeam(level, x, y, x + 2, y, y == ridge ? kGeneral : kSecondary, 105, y == ridge ? 150 : 105);
    }
}

// Bearing walls: structural plywood on the outer walls along X, braces 45 x 90 crossed on the
// outer walls along Y, single braces on the interior lines; partitions elsewhere.
inline void StoreyWalls(int storey, const HouseShape& s) {
    const int16_t crossed = core::EncodeBracingCode(3, 3);
    const int16_t single = core::EncodeBracingCode(3, 0);
    const int16_t thin = core::EncodeBracingCode(1, 1);
    for (int x = s.x0; x < s.x1; x += 2) {
        const bool opening = (x - s.x0) % 4 == 2;
        if (opening) {
            AddWall(storey, x, s.y0, x + 2, s.y0, 0);
        } else {
            AddBearingWall(storey, x, s.y0, x + 2, s.y0, 2.5f, 0, "構造用合板 t9");
        }
        AddBearingWall(storey, x, s.y1, x + 2, s.y1, 2.5f, 0, "構造用合板 t9");
    }
    for (int y = s.y0; y < s.y1; y += 2) {
        AddBearingWall(storey, s.x0, y, s.x0, y + 2, 0.0f, crossed, "筋かい 45×90 たすき");
        AddBearingWall(storey, s.x1, y, s.x1, y + 2, 0.0f, crossed, "筋かい 45×90 たすき");
    }
    const int mid = s.x0 + ((s.x1 - s.x0) / 4) * 2;
    for (int y = s.y0; y < s.y1; y += 2)
        AddBearingWall(storey, mid, y, mid, y + 2, 0.0f, y == s.y0 ? single : thin, "");
    const int midY = s.y0 + ((s.y1 - s.y0) / 4) * 2;
    for (int x = s.x0; x < s.x1; x += 2)
        if (x != mid) AddWall(storey, x, midY, x + 2, midY, 1);
    for (int y = s.y0; y < s.y1; ++y)
        if (mid + 2 < s.x1) AddWall(storey, mid + 2, y, mid + 2, y + 1, 1);
}

inline void AddLineLoad(int level, int x1, int y1, int x2, int y2, float load, const std::string& name) {
    auto& plan = core::plan();
    core::LineLoadRecord l;
    l.Level = static_cast<int16_t>(level);
    l.X1 = static_cast<int16_t>(x1);
    l.Y1 = static_cast<int16_t>(y1);
    l.X2 = static_cast<int16_t>(x2);
    l.Y2 = static_cast<int16_t>(y2);
    l.Load = load;
    l.Name = name;
    plan.LineLoadTable[plan.LineLoadCount++] = l;
}

inline void CommonItems(const std::string& name, const std::string& site, int storeys) {
    auto& g = core::general();
    g.ProjectTexts[0] = name;
    g.ProjectTexts[1] = site;
    g.ProjectTexts[2] = "木造軸組工法";
    g.StoreyHeights = {0.5f, 2.9f, storeys >= 2 ? 2.8f : 0.0f, storeys >= 3 ? 2.8f : 0.0f};
    g.EaveHeight = storeys == 2 ? 6.2f : 9.0f;
    g.MaxHeight = storeys == 2 ? 7.8f : 11.5f;
    g.EaveOverhangs = {0.6f, 0.45f};
    g.SnowDepth = 30;
}

// Two storeys on the 910 mm module, 9.1 m x 7.28 m (5 x 4 bays of 1820 mm).
inline void BuildTwoStoreyHouse() {
    auto& plan = core::plan();
    plan.StoreyCount = 2;
    plan.StructureKind = 1;
    plan.PenthouseOn = 0;
    core::SetStoreyNames(false);
    CommonItems("山田邸新築工事", "東京都八王子市", 2);
    const HouseShape house{1, 11, 1, 9};
    Foundation(house);
    StoreyColumns(1, house, false);
    StoreyColumns(2, house, true);
    StoreyBeams(1, house, 240);
    StoreyBeams(2, house, 210);
    RoofFraming(6, house);
    StoreyWalls(1, house);
    StoreyWalls(2, house);
    AddOutline(1, house);
    AddOutline(2, house);
    FillFloorCells(0, house, core::floor_kind::kFloor, false);
    FillFloorCells(1, house, core::floor_kind::kFloor, true);
    FillFloorCells(2, house, core::floor_kind::kRoof, false);
    // A balcony parapet on the second floor's front edge.
    AddLineLoad(1, 3, 1, 7, 1, 1200.0f, "バルコニー手すり壁");
}

// Three storeys with a penthouse over the stair, 9.1 m x 9.1 m.
inline void BuildThreeStoreyHouse() {
    auto& plan = core::plan();
    plan.StoreyCount = 3;
    plan.StructureKind = 1;
    plan.PenthouseOn = 1;
    core::SetStoreyNames(false);
    CommonItems("佐藤邸（木造３階建て）", "神奈川県横浜市", 3);
    const HouseShape house{1, 11, 1, 11};
    const HouseShape penthouse{5, 9, 5, 9};
    Foundation(house);
    StoreyColumns(1, house, false);
    StoreyColumns(2, house, true);
    StoreyColumns(3, house, true);
    StoreyColumns(4, penthouse, false);
    StoreyBeams(1, house, 270);
    StoreyBeams(2, house, 240);
    StoreyBeams(3, house, 210);
    StoreyBeams(4, penthouse, 180);
    RoofFraming(7, house, &penthouse);
    for (int s = 1; s <= 3; ++s) StoreyWalls(s, house);
    StoreyWalls(4, penthouse);
    for (int level = 1; level <= 4; ++level) AddOutline(level, level == 4 ? penthouse : house);
    FillFloorCells(0, house, core::floor_kind::kFloor, false);
    FillFloorCells(1, house, core::floor_kind::kFloor, true);
    FillFloorCells(2, house, core::floor_kind::kFloor, true);
    FillFloorCells(3, house, core::floor_kind::kRoof, false);
    FillFloorCells(3, penthouse, core::floor_kind::kFloor, true);  // the penthouse floor
    FillFloorCells(4, penthouse, core::floor_kind::kRoof, false);
    AddLineLoad(2, 1, 5, 1, 9, 1500.0f, "外壁タイル");
    AddLineLoad(3, 3, 11, 9, 11, 900.0f, "屋上手すり");
}

}  // namespace samples
