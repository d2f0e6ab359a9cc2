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
#include <array>
#include <utility>
#include <stdexcept>
#include <string>

#include "edit/member_edit.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/section_state.h"

namespace samples {

struct HouseShape {
    int x0, x1, y0, y1;  // the storey's outline on the grid (grid-line indices)
};

inline int16_t S(int v) {
    return static_cast<int16_t>(v);
}

[[noreturn]] inline void Refused(const std::string& what, int level, int x1, int y1, int x2,
                                 int y2) {
    throw std::logic_error("sample house: " + what + " refused on level " + std::to_string(level) +
                           " at (" + std::to_string(x1) + ", " + std::to_string(y1) + ")-(" +
                           std::to_string(x2) + ", " + std::to_string(y2) + ")");
}

// A column (storey levels) or strut (level 0 and the roof levels); sizeMm a multiple of 5.
inline void AddColumn(int level, int x, int y, int sizeMm, int16_t through) {
    const int16_t grade = level == 0 || level >= 5 ? 4 : 3;
    if (core::AddColumnOrStrut(S(level), S(x), S(y), static_cast<float>(sizeMm) / 10.0f, grade,
                               through, "") != 0)
        Refused("column", level, x, y, x, y);
}

// A beam drawn from one point to the other; `kind` is the editor's drawing mode
// (core::given_beam_kind). Answers the number of pieces it was stored in: the operation cuts it
// at the members crossing it. Sills carry no grade or size of their own.
inline int AddBeam(int level, int x1, int y1, int x2, int y2, int16_t kind, int16_t width,
                   int16_t depth) {
    const int16_t grade = 1;
    const int16_t pieces =
        core::AddBeam(S(level), S(x1), S(y1), S(x2), S(y2), kind, grade, width, depth, "");
    if (pieces == 0) Refused("beam", level, x1, y1, x2, y2);
    return pieces;
}

// A beam of one bay: it meets other members only at its ends, so it must stay in one piece.
inline void AddBayBeam(int level, int x1, int y1, int x2, int y2, int16_t kind, int16_t width,
                       int16_t depth) {
    if (AddBeam(level, x1, y1, x2, y2, kind, width, depth) != 1)
        Refused("uncut beam", level, x1, y1, x2, y2);
}

inline void AddBearingWall(int storey, int x1, int y1, int x2, int y2, float sheathing,
                           int16_t bracing, const std::string& note) {
    const int16_t before = core::plan().BearingWallCount[storey - 1];
    core::AddBearingWall(S(storey), S(x1), S(y1), S(x2), S(y2), sheathing, bracing, 0, 0, 0, 0,
                         note);
    if (core::plan().BearingWallCount[storey - 1] != before + 1)
        Refused("bearing wall", storey, x1, y1, x2, y2);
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
            cell.FloorCode =
                static_cast<int16_t>(kind | (vertical ? core::joist_direction::kVertical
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
        for (int x = s.x0; x < s.x1; x += 2)
            AddBayBeam(level, x, y, x + 2, y, kGeneral, 105, depth);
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
                AddBayBeam(level, x, y, x + 2, y, y == ridge ? kGeneral : kSecondary, 105,
                           y == ridge ? 150 : 105);
    }
}

// Bearing walls: structural plywood on the outer walls along X, braces 45 x 90 crossed on the
// outer walls along Y, single braces on the interior lines; partitions elsewhere.
// Where the design asks for them, the interior line along X gets plywood bearing walls
// instead of partitions, and the front wall is closed where it would have openings.
struct WallOptions {
    bool innerWallsX = false;
    bool closedFront = false;
};

inline void StoreyWalls(int storey, const HouseShape& s, WallOptions options = {}) {
    const int16_t crossed = core::EncodeBracingCode(3, 3);
    const int16_t single = core::EncodeBracingCode(3, 0);
    const int16_t thin = core::EncodeBracingCode(1, 1);
    for (int x = s.x0; x < s.x1; x += 2) {
        const bool opening = (x - s.x0) % 4 == 2 && !options.closedFront;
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
    for (int x = s.x0; x < s.x1; x += 2) {
        if (x == mid) continue;
        if (options.innerWallsX)
            AddBearingWall(storey, x, midY, x + 2, midY, 2.5f, 0, "構造用合板 t9");
        else
            AddWall(storey, x, midY, x + 2, midY, 1);
    }
    for (int y = s.y0; y < s.y1; ++y)
        if (mid + 2 < s.x1) AddWall(storey, mid + 2, y, mid + 2, y + 1, 1);
}

inline void AddLineLoad(int level, int x1, int y1, int x2, int y2, float load,
                        const std::string& name) {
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
    // The designer's own name (text 3) is not kept by a file read back, so it stays empty.
    g.ProjectTexts[4] = "構造　太郎";
    g.ProjectTexts[5] = "一級建築士　第000000号";
    g.ProjectTexts[6] = "サンプル構造設計事務所";
    g.ProjectTexts[7] = "許容応力度計算による確認用の計算例";
    g.ProjectTexts[8] = "000-0000";
    g.ProjectTexts[11] = "一戸建ての住宅";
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
    // The foundation rises 0.35 m above the ground; the sill of 105 mm on it and the first
    // floor 45 mm above the sill top (plywood 24 mm and flooring on the sleepers) make the
    // first-floor level of 0.5 m. The upper floors lie 40 mm above their beam tops.
    g.FoundationTopHeight[0] = 0.35f;
    g.BeamTopOffsets[1] = 0.045f;
    for (int storey = 2; storey <= storeys; ++storey)
        g.BeamTopOffsets[static_cast<size_t>(storey)] = 0.04f;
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
            if (storey > 1)
                g.SideAreas[static_cast<size_t>(2 * storey + 12 + 24 * d)] = across[d] * half;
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

// Total length of the sills, which stand on the outline and on every second interior line
// (the strip footing runs under each of them), in m.
inline float SillLength(const HouseShape& s) {
    const float module = 0.91f;
    const int linesAlongX = (s.y1 - s.y0) / 2 + 1, linesAlongY = (s.x1 - s.x0) / 2 + 1;
    return module * static_cast<float>(linesAlongX * (s.x1 - s.x0) + linesAlongY * (s.y1 - s.y0));
}

// What the house is built of and how it is held down, as the designer enters it: the
// diaphragm shear strengths of the floor and roof build-ups, the tie-down hardware of the
// column ends, the member species, the references and the summary-sheet data.
struct HouseDesign {
    float floorShear = 0, roofShear = 0;        // N/m
    std::string floorDiaphragm, roofDiaphragm;  // the build-ups behind the two strengths
    std::string owner, features, policy, foundation, specialLoads;
};

// Concrete of the foundation, kN/m3.
constexpr float kConcreteUnitWeight = 24.0f;

inline void DesignItems(const HouseShape& s, int storeys, bool mat, const HouseDesign& design) {
    auto& g = core::general();
    g.ProjectTexts[2] = design.owner;
    g.ProjectTexts[9] = "東京都千代田区";
    g.ProjectTexts[10] = "03-0000-0000";
    g.ReferenceFlags.fill(0);
    for (int k : {0, 1, 4, 5, 6, 12}) g.ReferenceFlags[static_cast<size_t>(k)] = -1;

    // Diaphragms.
    g.FloorShearStrength = design.floorShear;
    g.RoofShearStrength = design.roofShear;

    // Tie-down hardware of the column ends, weakest first, short-term allowable tension.
    const std::pair<const char*, float> tieDowns[] = {
        {"CP・L", 3400},   {"CP・T", 5100},     {"羽子板ボルト", 7500},
        {"HD-B10", 10000}, {"HD-B15", 15000},   {"HD-B20", 20000},
        {"HD-B25", 25000}, {"HD-B15×2", 30000}, {"HD-B25×2", 50000}};
    int k = 1;
    for (const auto& [name, tension] : tieDowns)
        g.TieDownHardwareKinds[static_cast<size_t>(k++)] = {tension, name, 1.0f};

    // Splices and joints of the perimeter beams that a diaphragm or a brace pulls apart: two
    // sets of the tables' strongest splice, beam-beam and column-beam joints.
    g.SpliceHardwareTable[2] = {"(2)仕様×2", 2 * g.SpliceHardwareTable[1].Tension};
    g.JointHardwareTable[3][0] = {"(4)仕様×2 ", 0, 2 * g.JointHardwareTable[2][0].Tension, 0, 0};
    g.JointHardwareTable[3][1] = {"(6)仕様×2 ", 0, 2 * g.JointHardwareTable[2][1].Tension, 0, 0};

    // Sills of hinoki under every storey's columns.
    for (int storey = 1; storey <= 4; ++storey) g.ColumnSillGrades[static_cast<size_t>(storey)] = 2;

    // Foundation: 150 mm walls rising 0.4 m above the ground from a base 0.3 m down; a strip
    // footing 450 mm wide and 150 mm thick under every sill, or a mat under the whole plan.
    const float length = SillLength(s);
    const float plan =
        static_cast<float>(s.x1 - s.x0) * 0.91f * static_cast<float>(s.y1 - s.y0) * 0.91f;
    const float wallHeight = g.FoundationTopHeight[0] + g.FootingEmbedment - 0.15f;
    g.FoundationWallWeight = kConcreteUnitWeight * 0.15f * wallHeight * length * 1000.0f;
    g.OverturningFootingEmbedment = g.FootingEmbedment;
    if (mat) {
        g.FoundationKind = 2;
        g.MatFoundationArea = plan;
        g.SlabWeight = kConcreteUnitWeight * g.SlabThickness / 100.0f * plan * 1000.0f;
        g.OverturningFootingWeight = g.FoundationWallWeight + g.SlabWeight;
        g.StripFootingLength = length;
    } else {
        g.FoundationKind = 1;
        g.StripFootingLength = length;
        g.MatFoundationArea = length * 0.45f;  // the footings' bearing area
        g.OverturningFootingWeight =
            g.FoundationWallWeight + kConcreteUnitWeight * 0.45f * 0.15f * length * 1000.0f;
    }

    // Summary sheet: total floor area (the penthouse counted) and building area.
    float total = 0;
    for (int storey = 1; storey <= storeys; ++storey)
        total += g.FloorAreas[static_cast<size_t>(storey)];
    g.SummaryAreas = {total + g.PenthouseFloorArea, plan};
    g.RebarKindsUsed = {0, 1, 0};
    g.ConcreteGrade = 2;
    g.StructuralFeaturesText = design.features;
    g.CalculationPolicyText = design.policy;
    g.FoundationText = design.foundation;
    g.SpecialLoadText = design.specialLoads;

    const std::array<std::array<const char*, 6>, 9> materials = {{
        {"木材", "製材（ＪＡＳ）", "無等級", "ひのき", "土台・火打土台", "防腐防蟻処理"},
        {"木材", "製材（ＪＡＳ）", "無等級", "つが", "柱", "通し柱120角、管柱105角"},
        {"木材", "製材（ＪＡＳ）", "無等級", "べいまつ", "梁・桁・胴差・大引・母屋", "人工乾燥材"},
        {"木材", "製材（ＪＡＳ）", "無等級", "すぎ", "床束・小屋束・たる木", ""},
        {"合板", "構造用合板（ＪＡＳ）", "特類２級", "", "床・屋根の下地",
         design.floorDiaphragm.c_str()},
        {"合板", "構造用合板（ＪＡＳ）", "特類２級", "", "耐力壁", "厚9mm、N50@150"},
        {"ｺﾝｸﾘｰﾄ", "JIS A 5308", "Fc21", "", "基礎", ""},
        {"鉄筋", "JIS G 3112", "SD295A", "", "基礎", "D10、D13"},
        {"金物", "Ｚマーク", "", "", "接合部", "引き寄せ金物は1.3の一覧による"},
    }};
    for (size_t row = 0; row < materials.size(); ++row) {
        for (size_t col = 0; col < 6; ++col) g.MaterialTable[row + 1][col] = materials[row][col];
        g.MaterialTableUsed[row + 1] = 1;
    }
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
        plan.OccupancyMap.Dimension(core::kLastLevel, plan.QuarterMapCapacity,
                                    plan.QuarterMapCapacity);
    else
        plan.OccupancyMap.Fill(0);
}

// One storey as the editor builds it: columns, then walls, then the beams at its top, so that
// the beams are cut where walls and girders cross them.
inline void Storey(int storey, const HouseShape& s, bool cornersThrough, int16_t beamDepth,
                   WallOptions walls = {}) {
    StoreyColumns(storey, s, cornersThrough);
    StoreyWalls(storey, s, walls);
    StoreyBeams(storey, s, beamDepth);
}

// A plain two-storey box over `house` on a strip footing: areas, foundation, both storeys with
// the given floor-beam depths (mm), the roof framing, outlines and floor cells.
inline void TwoStoreyBox(const HouseShape& house, int firstBeamDepth, int secondBeamDepth) {
    AreaItems(house, 2);
    Foundation(house);
    Storey(1, house, false, firstBeamDepth);
    Storey(2, house, true, secondBeamDepth);
    RoofFraming(6, house);
    AddOutline(1, house);
    AddOutline(2, house);
    FillFloorCells(0, house, core::floor_kind::kFloor, false);
    FillFloorCells(1, house, core::floor_kind::kFloor, true);
    FillFloorCells(2, house, core::floor_kind::kRoof, false);
}

// Two storeys on the 910 mm module, 9.1 m x 7.28 m (5 x 4 bays of 1820 mm).
// Two storeys on grid lines 1-7 both ways (910 mm): the first storey as Storey builds it, the
// second storey's columns and the bearing walls on its outline, and a bearing wall of storey 2
// on X6 from Y3 to Y4 on its two columns and a level-1 beam under them, which stands inside
// the level-2 partition between Y3 and Y5 when that level is framed on Y1, Y3, Y5, Y7. The
// caller adds that framing, the outlines, the floors and the design items.
inline HouseShape WallInPartitionHouse(const std::string& name) {
    using namespace core::given_beam_kind;
    StartProject(2, false);
    CommonItems(name, "東京都江東区", 2);
    const HouseShape house{1, 7, 1, 7};
    AreaItems(house, 2);
    Foundation(house);
    Storey(1, house, false, 240);
    StoreyColumns(2, house, true);
    for (int k = 1; k < 7; k += 2) {
        AddBearingWall(2, k, 1, k + 2, 1, 2.5f, 0, "");
        AddBearingWall(2, k, 7, k + 2, 7, 2.5f, 0, "");
        AddBearingWall(2, 1, k, 1, k + 2, 2.5f, 0, "");
        AddBearingWall(2, 7, k, 7, k + 2, 2.5f, 0, "");
    }
    AddColumn(2, 6, 3, 105, 0);
    AddColumn(2, 6, 4, 105, 0);
    AddBearingWall(2, 6, 3, 6, 4, 2.5f, 0, "");
    AddBeam(1, 6, 3, 6, 5, kSecondary, 105, 180);  // under the wall and its column
    return house;
}

inline void BuildTwoStoreyHouse() {
    StartProject(2, false);
    CommonItems("山田邸新築工事", "東京都八王子市", 2);
    const HouseShape house{1, 11, 1, 9};
    TwoStoreyBox(house, 240, 210);
    // A balcony parapet on the second floor's front edge.
    AddLineLoad(1, 3, 1, 7, 1, 1200.0f, "バルコニー手すり壁");
    HouseDesign design;
    design.owner = "山田　一郎";
    design.floorShear = 3530;  // plywood 24 mm nailed on three lines, no joists
    design.roofShear = 1370;   // plywood 9 mm on the rafters, slope up to 30 degrees
    design.floorDiaphragm = "床 厚24mm 根太なし、屋根 厚9mm";
    design.features =
        "木造軸組工法による２階建ての専用住宅である。\r\n"
        "耐力壁はＸ方向の外周を構造用合板、Ｙ方向の外周をたすき掛け筋かいとし、内部の通りに片筋かい"
        "を設ける。\r\n"
        "２階床は構造用合板厚24mmの根太なし床、屋根はガルバリウム鋼板葺きの切妻屋根とする。\r\n";
    design.policy =
        "「木造軸組工法住宅の許容応力度設計（2017年版）」に従い、許容応力度計算を行う。\r\n"
        "鉛直荷重は床組から梁・柱を経て土台・基礎に伝え、水平力は床・屋根の水平構面を介して耐力壁に"
        "負担させる。\r\n"
        "柱頭柱脚の接合部は引抜力に応じて引き寄せ金物を選定する。\r\n";
    design.foundation =
        "布基礎（底版幅450mm、底版厚150mm、立上り幅150mm、根入れ300mm）とする。\r\n"
        "地盤の長期許容応力度は地盤調査の結果により 50kN/m2 とする。\r\n";
    design.specialLoads =
        "（１）木材\r\n\r\n"
        "    土台          ひのき（無等級）105×105  防腐防蟻処理\r\n\r\n"
        "    大引          べいまつ（無等級）90×90 @910\r\n\r\n"
        "    火打土台      ひのき（無等級）45×90\r\n\r\n"
        "    柱  通し柱    つが（無等級）120×120\r\n\r\n"
        "        管  柱    つが（無等級）105×105\r\n\r\n"
        "    梁            べいまつ（無等級）105×180～240\r\n\r\n"
        "    小屋梁        べいまつ（無等級）105×180～210\r\n\r\n"
        "    タルキ        すぎ（無等級）45×90 @455\r\n\r\n"
        "    母屋          べいまつ（無等級）105×105 @910\r\n\r\n"
        "    棟木          べいまつ（無等級）105×150\r\n\r\n"
        "    根太          45×45＠303（1階）、２階は根太なし\r\n\r\n"
        "    床合板        構造用合板 特類２級 厚24mm（２階）、厚12mm（１階）\r\n\r\n"
        "    野地板        構造用合板 特類２級 厚9mm\r\n\r\n"
        "（２）鉄筋,ｺﾝｸﾘｰﾄ\r\n\r\n"
        "      SD295A  D10、D13\r\n\r\n"
        "      Fc=21N/mm2 以上\r\n\r\n"
        "（３）引き寄せ金物\r\n\r\n"
        "      Ｚマーク金物（かど金物 CP・L、CP・T、羽子板ボルト、ホールダウン金物 "
        "HD-B10～HD-B25）\r\n\r\n"
        "（４）耐力壁\r\n\r\n"
        "      構造用合板 特類２級 厚9mm 大壁 N50@150（壁倍率 2.5）\r\n"
        "      筋かい 45×90 たすき掛け（壁倍率 4.0）、片掛け（壁倍率 2.0）\r\n"
        "      筋かい 15×90 たすき掛け（壁倍率 2.0）\r\n\r\n"
        "（５）受風面積（長さはｍ  面積は㎡）\r\n\r\n"
        "      間口 9.10、奥行 7.28、軒高 6.20、最高高さ 7.80 "
        "の切妻屋根として各階の見付面積を求める\r\n\r\n"
        "（６）水平構面の仕様\r\n\r\n"
        "      ２階床  構造用合板 厚24mm 根太なし直張り 川の字釘打ち N75@150  ΔQa = 3.53 kN/m\r\n"
        "      屋根    構造用合板 厚9mm たる木転ばし N50@150（勾配 4.5/10）  ΔQa = 1.37 "
        "kN/m\r\n\r\n"
        "（７）基礎RC部重量\r\n\r\n"
        "      立上り 0.15 × 0.50 × 基礎長さ 89.18 × 24 kN/m3 = 160.5 kN、底版 0.45 × 0.15 × 89.18 "
        "× 24 kN/m3 = 144.5 kN\r\n\r\n"
        "（８）特殊荷重\r\n\r\n"
        "      バルコニー手すり壁  1.2 kN/m（２階床先端）\r\n";
    DesignItems(house, 2, false, design);
    // The sub program's data file shipped beside it designs both the secondary members and the
    // ground side; its report (.J2O) is written beside it by the sub program's calculation.
    datafile::sections().SubProgramFiles[0] = "two_storey_house.J2d";
    datafile::sections().SubProgramFiles[1] = "two_storey_house.J2d";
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
    // The ground storey is one open living space; the storeys above have bearing walls on
    // their interior line along X, and the penthouse a closed front.
    Storey(2, house, true, 240, {.innerWallsX = true});
    Storey(3, house, true, 210, {.innerWallsX = true});
    Storey(4, penthouse, false, 180, {.closedFront = true});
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
    // A storage loft in the roof space over the third storey, 3.64 m x 2.73 m, 1.4 m high.
    auto& g = core::general();
    g.LoftAreas[3] = 3.64f * 2.73f;
    g.LoftHeights[3] = 1.4f;
    // Fire-protected siding on the outer walls of a three-storey house.
    for (int storey = 1; storey <= 3; ++storey)
        g.OuterWallDeadLoads[static_cast<size_t>(storey)].Text =
            core::choiceLists().OuterWallBuildUps[2];
    HouseDesign design;
    design.owner = "佐藤　花子";
    design.floorShear = 3530;
    design.roofShear = 3530;  // the loft floor of plywood 24 mm takes the roof's diaphragm
    design.floorDiaphragm = "床・小屋床 厚24mm 根太なし、屋根 厚9mm";
    g.SlabRebarChoice = 1;  // D13
    design.features =
        "木造軸組工法による３階建ての専用住宅で、階段室の上部に塔屋を設ける。\r\n"
        "耐力壁はＸ方向の外周を構造用合板、Ｙ方向の外周をたすき掛け筋かいとし、内部のＹ方向の通りに"
        "片筋かいを設ける。\r\n"
        "１階は内部に耐力壁のない一室の居間とし、２階・３階は内部のＸ方向の通りにも構造用合板の耐力"
        "壁を設ける。\r\n"
        "２階・３階床は構造用合板厚24mmの根太なし床とし、３階の小屋裏に収納（ロフト）を設ける。\r"
        "\n";
    design.policy =
        "「木造軸組工法住宅の許容応力度設計（2017年版）」に従い、許容応力度計算を行う。\r\n"
        "鉛直荷重は床組から梁・柱を経て土台・基礎に伝え、水平力は床・屋根の水平構面を介して耐力壁に"
        "負担させる。\r\n"
        "小屋裏収納の床面積は壁量計算の床面積に加算する。\r\n";
    design.foundation =
        "べた基礎（スラブ厚150mm、立上り幅150mm、根入れ300mm）とする。\r\n"
        "地盤の長期許容応力度は地盤調査の結果により 50kN/m2 とする。\r\n";
    design.specialLoads =
        "（１）木材\r\n\r\n"
        "    土台          ひのき（無等級）105×105  防腐防蟻処理\r\n\r\n"
        "    大引          べいまつ（無等級）90×90 @910\r\n\r\n"
        "    火打土台      ひのき（無等級）45×90\r\n\r\n"
        "    柱  通し柱    つが（無等級）120×120\r\n\r\n"
        "        管  柱    つが（無等級）105×105\r\n\r\n"
        "    梁            べいまつ（無等級）105×180～270\r\n\r\n"
        "    小屋梁        べいまつ（無等級）105×180～210\r\n\r\n"
        "    タルキ        すぎ（無等級）45×90 @455\r\n\r\n"
        "    母屋          べいまつ（無等級）105×105 @910\r\n\r\n"
        "    棟木          べいまつ（無等級）105×150\r\n\r\n"
        "    根太          45×45＠303（1階）、２階・３階は根太なし\r\n\r\n"
        "    床合板        構造用合板 特類２級 厚24mm（２階・３階・塔屋）、厚12mm（１階）\r\n\r\n"
        "    野地板        構造用合板 特類２級 厚9mm\r\n\r\n"
        "（２）鉄筋,ｺﾝｸﾘｰﾄ\r\n\r\n"
        "      SD295A  D13（スラブ）、D10\r\n\r\n"
        "      Fc=21N/mm2 以上\r\n\r\n"
        "（３）引き寄せ金物\r\n\r\n"
        "      Ｚマーク金物（かど金物 CP・L、CP・T、羽子板ボルト、ホールダウン金物 "
        "HD-B10～HD-B25×2）\r\n\r\n"
        "（４）耐力壁\r\n\r\n"
        "      構造用合板 特類２級 厚9mm 大壁 N50@150（壁倍率 2.5）\r\n"
        "      筋かい 45×90 たすき掛け（壁倍率 4.0）、片掛け（壁倍率 2.0）\r\n"
        "      筋かい 15×90 たすき掛け（壁倍率 2.0）\r\n\r\n"
        "（５）受風面積（長さはｍ  面積は㎡）\r\n\r\n"
        "      間口 9.10、奥行 9.10、軒高 9.00、最高高さ 11.50 "
        "の切妻屋根と塔屋として各階の見付面積を求める\r\n\r\n"
        "（６）水平構面の仕様\r\n\r\n"
        "      ２階・３階床  構造用合板 厚24mm 根太なし直張り 川の字釘打ち N75@150  ΔQa = 3.53 "
        "kN/m\r\n"
        "      小屋床        構造用合板 厚24mm 根太なし直張り 川の字釘打ち "
        "N75@150（ロフト床を兼ねる）  ΔQa = 3.53 kN/m\r\n\r\n"
        "（７）基礎RC部重量\r\n\r\n"
        "      立上り 0.15 × 0.50 × 基礎長さ 109.20 × 24 kN/m3 = 196.6 kN、スラブ 0.15 × 82.81 × "
        "24 kN/m3 = 298.1 kN\r\n\r\n"
        "（８）特殊荷重\r\n\r\n"
        "      外壁タイル  1.5 kN/m（３階床の西面）、屋上手すり  0.9 kN/m（屋根の北面）\r\n";
    DesignItems(house, 3, true, design);
}

}  // namespace samples
