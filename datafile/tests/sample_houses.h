#pragma once
// The sample projects shipped in samples/, built the way a user builds them in the framing-plan
// editor: every column, strut, beam, wall and bearing wall goes through the add operations,
// which store ends smaller grid index first, cut members at the members crossing them and keep
// the occupancy map in step. Outlines, floor cells and line loads have no add operation and are
// filled in directly.
//
// The add operations refuse silently while the editor window is closed, so each call is checked
// here and a refusal throws: a sample that silently lost a member would still save.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "edit/member_edit.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/section_state.h"

namespace samples {

struct HouseShape {
    int x0, x1, y0, y1;  // the storey's outline on the grid (grid-line indices)
};

inline int16_t S(int v) { return static_cast<int16_t>(v); }

[[noreturn]] inline void Refused(const std::string& what, int level, int x1, int y1, int x2, int y2) {
    throw std::logic_error("sample house: " + what + " refused on level " + std::to_string(level) + " at (" +
                           std::to_string(x1) + ", " + std::to_string(y1) + ")-(" + std::to_string(x2) + ", " +
                           std::to_string(y2) + ")");
}

// A column (storey levels) or strut (level 0 and the roof levels); sizeMm a multiple of 5.
inline void AddColumn(int level, int x, int y, int sizeMm, int16_t through) {
    const int16_t grade = level == 0 || level >= 5 ? 4 : 3;
    if (core::AddColumnOrStrut(S(level), S(x), S(y), static_cast<float>(sizeMm) / 10.0f, grade, through, "") != 0)
        Refused("column", level, x, y, x, y);
}

// A beam drawn from one point to the other; `kind` is the editor's drawing mode
// (core::given_beam_kind). Answers the number of pieces it was stored in: the operation cuts it
// at the members crossing it. Sills carry no grade or size of their own.
inline int AddBeam(int level, int x1, int y1, int x2, int y2, int16_t kind, int16_t width, int16_t depth) {
    const int16_t grade = 1;
    const int16_t pieces = core::AddBeam(S(level), S(x1), S(y1), S(x2), S(y2), kind, grade, width, depth, "");
    if (pieces == 0) Refused("beam", level, x1, y1, x2, y2);
    return pieces;
}

// A beam of one bay: it meets other members only at its ends, so it must stay in one piece.
inline void AddBayBeam(int level, int x1, int y1, int x2, int y2, int16_t kind, int16_t width, int16_t depth) {
    if (AddBeam(level, x1, y1, x2, y2, kind, width, depth) != 1) Refused("uncut beam", level, x1, y1, x2, y2);
}

inline void AddBearingWall(int storey, int x1, int y1, int x2, int y2, float sheathing, int16_t bracing,
                           const std::string& note) {
    const int16_t before = core::plan().BearingWallCount[storey - 1];
    core::AddBearingWall(S(storey), S(x1), S(y1), S(x2), S(y2), sheathing, bracing, 0, 0, 0, 0, note);
    if (core::plan().BearingWallCount[storey - 1] != before + 1) Refused("bearing wall", storey, x1, y1, x2, y2);
}

inline void AddWall(int storey, int x1, int y1, int x2, int y2, int16_t partition) {
    if (core::AddWall(S(storey), S(x1), S(y1), S(x2), S(y2), partition, "") != 1)
        Refused("wall", storey, x1, y1, x2, y2);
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

// Sills on the outline and on every second interior line; floor beams drawn across the
// building on the odd module lines, which the add operation cuts at the sills into 1820 mm
// spans, and floor struts under their midpoints (a strut may not stand on a sill).
inline void Foundation(const HouseShape& s) {
    using namespace core::given_beam_kind;
    for (int y = s.y0; y <= s.y1; y += 2)
        for (int x = s.x0; x < s.x1; x += 2) AddBayBeam(0, x, y, x + 2, y, kSill, 0, 0);
    for (int x = s.x0; x <= s.x1; x += 2)
        for (int y = s.y0; y < s.y1; y += 2) AddBayBeam(0, x, y, x, y + 2, kSill, 0, 0);
    for (int y = s.y0 + 1; y < s.y1; y += 2) {
        if (AddBeam(0, s.x0, y, s.x1, y, kGeneral, 90, 90) != (s.x1 - s.x0) / 2)
            Refused("floor beam cut at the sills", 0, s.x0, y, s.x1, y);
        for (int x = s.x0 + 1; x < s.x1; x += 2) AddColumn(0, x, y, 90, 0);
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

// Beams of the framing at the top of a storey: girders on every 1820 mm line, one per bay, and
// joist beams drawn across the storey on the odd module lines in X, which the add operation
// cuts at the girders. The walls of the storey are placed first: they share the level's map.
inline void StoreyBeams(int level, const HouseShape& s, int16_t depth) {
    using namespace core::given_beam_kind;
    for (int y = s.y0; y <= s.y1; y += 2)
        for (int x = s.x0; x < s.x1; x += 2) AddBayBeam(level, x, y, x + 2, y, kGeneral, 105, depth);
    for (int x = s.x0; x <= s.x1; x += 2)
        for (int y = s.y0; y < s.y1; y += 2) AddBayBeam(level, x, y, x, y + 2, kGeneral, 105, 0);
    for (int y = s.y0 + 1; y < s.y1; y += 2)
        if (AddBeam(level, s.x0, y, s.x1, y, kSecondary, 105, 180) != (s.x1 - s.x0) / 2)
            Refused("joist beam cut at the girders", level, s.x0, y, s.x1, y);
}

inline bool Inside(const HouseShape* s, int x, int y) {
    return s != nullptr && x >= s->x0 && x <= s->x1 && y >= s->y0 && y <= s->y1;
}

// Roof framing: struts on the girders at every 1820 mm, purlins along X and the ridge; none
// where a penthouse stands on the framing below.
inline void RoofFraming(int level, const HouseShape& s, const HouseShape* penthouse = nullptr) {
    using namespace core::given_beam_kind;
    const int ridge = (s.y0 + s.y1) / 2;
    for (int y = s.y0 + 1; y < s.y1; ++y) {
        for (int x = s.x0; x <= s.x1; x += 2)
            if (!Inside(penthouse, x, y)) AddColumn(level, x, y, 90, 0);
        for (int x = s.x0; x < s.x1; x += 2)
            if (!Inside(penthouse, x, y) && !Inside(penthouse, x + 2, y))
                AddBayBeam(level, x, y, x + 2, y, y == ridge ? kGeneral : kSecondary, 105, y == ridge ? 150 : 105);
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
    // Site: soil, wind and snow as the designer takes them for the site.
    g.SoilBearingCapacity = 50.0f;
    g.FootingEmbedment = 0.3f;
    g.BaseWindSpeed = 34;
    g.TerrainRoughness = 3;
    g.SnowRoofSlope = 4.5f;
    g.FoundationTopHeight[0] = 0.4f;
    // A gable roof of light sheet metal with the ridge along X: it slopes in Y only.
    g.HeavyRoof = 0;
    g.RoofShape = 1;
    g.RoofSlopes = {0.0f, 4.5f};
    g.JoistSpacing = 0.303f;
    g.RafterSpacing = 0.455f;
}

// Floor areas per storey as the plans give them, and the side areas seen in X (across the
// building's depth) and in Y (across its width): the upper half of each storey, the lower half
// of each storey above the first, and the gable roof. Heights of the halves follow the storey
// heights; the roof rises from the eaves to the maximum height.
inline void AreaItems(const HouseShape& s, int storeys) {
    auto& g = core::general();
    const float module = 0.91f;
    const float width = static_cast<float>(s.x1 - s.x0) * module;  // along X
    const float depth = static_cast<float>(s.y1 - s.y0) * module;  // along Y
    const float floorArea = width * depth;
    const float across[2] = {depth, width};  // the face a force in X or Y acts on
    const float rise = g.MaxHeight - g.EaveHeight;
    for (int storey = 1; storey <= storeys; ++storey) {
        g.FloorAreas[static_cast<size_t>(storey)] = floorArea;
        const float half = g.StoreyHeights[static_cast<size_t>(storey)] / 2.0f;
        for (int d = 0; d <= 1; ++d) {
            g.SideAreas[static_cast<size_t>(2 * storey + 24 * d)] = across[d] * half;
            if (storey > 1) g.SideAreas[static_cast<size_t>(2 * storey + 12 + 24 * d)] = across[d] * half;
        }
    }
    // The gable end seen in X is a triangle, the roof face seen in Y a band of the full width.
    const int roof = storeys + 1;
    g.SideAreas[static_cast<size_t>(2 * roof + 12)] = depth * rise / 2.0f;
    g.SideAreas[static_cast<size_t>(2 * roof + 12 + 24)] = width * rise;
}

// The penthouse over the stair: its storey height, top, floor area and the upper half of its
// storey seen in X and Y.
inline void PenthouseItems(const HouseShape& p) {
    auto& g = core::general();
    const float module = 0.91f;
    const float width = static_cast<float>(p.x1 - p.x0) * module;
    const float depth = static_cast<float>(p.y1 - p.y0) * module;
    g.PenthouseHeight = 2.5f;
    g.PenthouseMaxHeight = 11.9f;
    g.PenthouseFloorArea = width * depth;
    g.PenthouseSideAreas[0] = depth * g.PenthouseHeight / 2.0f;
    g.PenthouseSideAreas[4] = width * g.PenthouseHeight / 2.0f;
}

// A new project of the given storeys on the new-project grid (910 mm module), with an empty
// occupancy map for the add operations to work on.
inline void StartProject(int16_t storeys, bool penthouse) {
    auto& plan = core::plan();
    plan.StoreyCount = storeys;
    plan.StructureKind = 1;
    plan.PenthouseOn = penthouse ? 1 : 0;
    core::SetStoreyNames(false);
    if (plan.OccupancyMap.Empty())
        plan.OccupancyMap.Dimension(core::kLastLevel, plan.QuarterMapCapacity, plan.QuarterMapCapacity);
    else
        plan.OccupancyMap.Fill(0);
}

// One storey as the editor builds it: columns, then walls, then the beams at its top, so that
// the beams are cut where walls and girders cross them.
inline void Storey(int storey, const HouseShape& s, bool cornersThrough, int16_t beamDepth) {
    StoreyColumns(storey, s, cornersThrough);
    StoreyWalls(storey, s);
    StoreyBeams(storey, s, beamDepth);
}

// Two storeys on the 910 mm module, 9.1 m x 7.28 m (5 x 4 bays of 1820 mm).
inline void BuildTwoStoreyHouse() {
    StartProject(2, false);
    CommonItems("山田邸新築工事", "東京都八王子市", 2);
    const HouseShape house{1, 11, 1, 9};
    AreaItems(house, 2);
    Foundation(house);
    Storey(1, house, false, 240);
    Storey(2, house, true, 210);
    RoofFraming(6, house);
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
    StartProject(3, true);
    CommonItems("佐藤邸（木造３階建て）", "神奈川県横浜市", 3);
    const HouseShape house{1, 11, 1, 11};
    const HouseShape penthouse{5, 9, 5, 9};
    AreaItems(house, 3);
    PenthouseItems(penthouse);
    Foundation(house);
    Storey(1, house, false, 270);
    Storey(2, house, true, 240);
    Storey(3, house, true, 210);
    Storey(4, penthouse, false, 180);
    RoofFraming(7, house, &penthouse);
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
