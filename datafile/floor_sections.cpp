#include "datafile/floor_sections.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/section_io.h"
#include "datafile/section_layouts.h"
#include "datafile/member_sections.h"
#include "datafile/section_state.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/plan_polygons.h"

namespace datafile {

namespace {

using namespace io;

// Special floors s1-s14: memory code (without the joist bits) and file code. The file code of
// sn is 0x40 + 0x10 * m plus the group bit of g, with n - 1 = 4 * g + m.
struct SpecialFloorCode {
    int16_t memory;
    int16_t file;
};
constexpr SpecialFloorCode kSpecialFloorCodes[14] = {
    {0x1000, 0x40},   {0x1008, 0x50},   {0x1010, 0x60},   {0x1018, 0x70},   {0x1020, 0x1040},
    {0x1028, 0x1050}, {0x1030, 0x1060}, {0x1038, 0x1070}, {0x1040, 0x2040}, {0x1048, 0x2050},
    {0x1050, 0x2060}, {0x1058, 0x2070}, {0x1060, 0x4040}, {0x1068, 0x4050}};

// A floor code read from a file: a 16-bit value whose special-floor bits name a special floor.
int16_t CheckedFileFloorCode(int32_t code) {
    if (code < -32768 || code > 32767 || !IsKnownFileFloorCode(code))
        BadFormat("床の種類 " + std::to_string(code) + " は範囲外です。");
    return static_cast<int16_t>(code);
}

// Special floors s9-s14 came with 7.60; an older program would not know them.
bool IsLateSpecialFloor(int16_t code) {
    return (code & 0x1000) != 0 && (code & 0x1078) > 0x1038;
}

}  // namespace

bool IsKnownFileFloorCode(int32_t code) {
    const int32_t k = code & 0x7070;
    if (k == 0) return true;
    for (const auto& row : kSpecialFloorCodes)
        if (row.file == k) return true;
    return false;
}

int16_t FloorCodeOldToNew(int16_t code) {
    const int16_t k = static_cast<int16_t>(code & 0x7070);
    if (k == 0) return code;
    for (const auto& row : kSpecialFloorCodes)
        if (row.file == k) return static_cast<int16_t>(row.memory + (code & 3));
    return 0;
}

int16_t FloorCodeNewToOld(int16_t code) {
    const int16_t k = static_cast<int16_t>(code & 0x1078);
    if (k == 0) return code;
    for (const auto& row : kSpecialFloorCodes)
        if (row.memory == k) return static_cast<int16_t>(row.file + (code & 3));
    return 0;
}

void ConvertFloorCodesToNew() {
    ConvertFloorCodesToNew(core::plan());
}

void ConvertFloorCodesToNew(core::Plan& plan) {
    auto& grid = plan.JoistPanelGrid;
    if (grid.Empty()) return;
    const long last = static_cast<long>(grid.Extent(1)) - 1;
    if (core::kFirstLevel == 0 &&
        grid.Extent(0) == static_cast<std::size_t>(core::kLastLevel) + 1 &&
        grid.Extent(2) == grid.Extent(1)) {
        // The whole grid: through the pages it has used.
        grid.ForEach(
            [](core::JoistPanelCell& cell) { cell.FloorCode = FloorCodeOldToNew(cell.FloorCode); });
        return;
    }
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level)
        for (long i = 0; i <= last; ++i)
            for (long j = 0; j <= last; ++j) {
                auto& cell = grid(level, i, j);
                cell.FloorCode = FloorCodeOldToNew(cell.FloorCode);
            }
}

// ---- cells ----

void ReadJoistDirectionSection(DataRead& ch, int16_t number) {
    auto& plan = ch.project.plan;
    const int16_t level = DecodeLevelNumber(number);
    const int32_t headerGrid = ch.Work.HeaderGridCount;
    const int32_t cellCount = (plan.GridCapacity + 1) * (plan.GridCapacity + 1);
    const int32_t count = ReadLong(ch);
    if (count < 0 || count > cellCount)
        BadFormat("床の区画の数 " + std::to_string(count) + " は範囲外です。");
    ch.Work.SectionCount = count;
    TellLevelOutsideHouse(ch, level, number, count, "床の区画");

    struct ReadCell {
        int32_t i, j;
        core::JoistPanelCell cell;
    };
    std::vector<ReadCell> read;
    read.reserve(static_cast<std::size_t>(count));
    // The cells outside the grid of the house: the first one's line and place, and how many.
    std::size_t outsideAt = 0;
    int32_t outsideI = 0, outsideJ = 0, outside = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = ReadLong(ch);
        const std::size_t cellAt = ch.LastReadAt();
        const int32_t j = ReadLong(ch);
        int32_t code = ReadLong(ch);
        float shear = ReadSingle(ch);
        ReadSingle(ch);
        ReadSingle(ch);
        if (ch.ReadBefore("Version 4.851") && (code & 0x20) != 0 && (code & 0x40) == 0)
            code = (code & ~0x20) | 0x50;  // the old 0x20 special floor is today's file code 0x50
        core::JoistPanelCell cell;
        cell.FloorCode = CheckedFileFloorCode(code);
        if (ch.ReadBefore("Version 6.00") && number >= 10 && shear < 0) shear = 0;
        // Old files hold a multiplier of 1.96 kN/m; -1 (from the floor kind) stays.
        if (ch.ReadBefore("Version 5.90") && shear != -1) shear *= 1.96f;
        cell.ShearStrength = shear;
        if (ch.ReadFrom(kMemberNotesFrom)) {
            ch.SkipRestOfLine();
            cell.Note = ch.ReadTextLine();
        }
        // Cells outside the used part of the grid are not kept; checked before anything is
        // stored, so an index beyond the grid tables never reaches them.
        // A cell with a floor among them is told: its floor is not part of the house.
        if (i < 1 || i > headerGrid - 2 || j < 1 || j > headerGrid - 2 || i > plan.GridCapacity ||
            j > plan.GridCapacity) {
            if (cell.FloorCode != 0 && outside++ == 0) {
                outsideAt = cellAt;
                outsideI = i;
                outsideJ = j;
            }
            continue;
        }
        read.push_back({i, j, std::move(cell)});
    }
    if (outside > 0)
        ch.project.sections.ReadWarnings.push_back(
            std::to_string(ch.LineAt(outsideAt)) + " 行目の床の区画（" + std::to_string(outsideI) +
            ", " + std::to_string(outsideJ) + "）" +
            (outside > 1 ? "ほか " + std::to_string(outside - 1) + " 区画" : std::string()) +
            "は、この建物の通りの外（区画の番号は 1 から " + std::to_string(headerGrid - 2) +
            " まで）のため読み込みません。");
    for (auto& r : read) plan.JoistPanelGrid(level, r.i, r.j) = std::move(r.cell);
}

void ReadOldJoistDirectionSection(DataRead& ch, int32_t number) {
    auto& plan = ch.project.plan;
    const int16_t level = DecodeLevelNumber(number);
    const int32_t g = ch.Work.HeaderGridCount;
    if (g < 0 || g > plan.GridCapacity)
        BadFormat("旧形式の床の通りの数 " + std::to_string(g) + " は範囲外です。");
    const bool from35 = ch.ReadFrom("Version 3.5");
    std::vector<int16_t> codes;
    codes.reserve(static_cast<std::size_t>((g + 1) * (g + 1)));
    for (int32_t n = 0; n < (g + 1) * (g + 1); ++n) {
        int32_t v = ReadLong(ch);
        switch (v) {
            case 16:
                v = 64;
                break;
            case 17:
                v = 65;
                break;
            case 32:
                v = 80;
                break;
            case 33:
                v = 81;
                break;
            case 8:
                v = from35 ? 8 : 1024;
                break;
            case 9:
                v = from35 ? 9 : 1025;
                break;
            default:
                break;
        }
        codes.push_back(CheckedFileFloorCode(v));
    }
    std::size_t n = 0;
    for (int32_t i = 0; i <= g; ++i)
        for (int32_t j = 0; j <= g; ++j) {
            auto& cell = plan.JoistPanelGrid(level, i, j);
            cell.FloorCode = codes[n++];
            if (cell.FloorCode != 0) cell.ShearStrength = -1;
        }
}

void WriteJoistDirectionSection(FileChannel& ch, int16_t level) {
    auto& plan = core::plan();
    const int32_t g = std::min<int32_t>(state().WriteGridCount, plan.GridCapacity);
    const bool dropLate = WriteBefore("Version 7.60");
    const bool before600 = WriteBefore("Version 6.00");
    // The code a cell is written with: late special floors dropped for an older version, the
    // memory code turned into the file code, and before 6.00 a floor without a joist direction
    // left out. Each cell on its own, rather than on a copy of the level.
    const auto writtenCode = [&](const core::JoistPanelCell& cell) {
        int16_t code = cell.FloorCode;
        if (dropLate && IsLateSpecialFloor(code)) code = 0;
        code = FloorCodeNewToOld(code);
        if (before600 && core::JoistDirectionOf(code) == core::joist_direction::kNone) code = 0;
        return code;
    };
    const auto& grid = plan.JoistPanelGrid;  // read only: no page of the grid is allocated here
    // The cells written, in the order of the grid (i, then j). When a cell never stored reads
    // as one that is not written, only the stored ones need a look.
    std::vector<std::pair<int32_t, int32_t>> cells;
    if (g >= 0 && writtenCode(grid.Blank()) == 0 && grid.Extent(1) > static_cast<std::size_t>(g) &&
        grid.Extent(2) > static_cast<std::size_t>(g)) {
        const auto columns = static_cast<int64_t>(grid.Extent(2));
        grid.VisitStoredWithFirst(
            level,
            [&](std::size_t k, const core::JoistPanelCell& c) {
                const auto i = static_cast<int32_t>(static_cast<int64_t>(k) / columns);
                const auto j = static_cast<int32_t>(static_cast<int64_t>(k) % columns);
                if (i <= g && j <= g && writtenCode(c) != 0) cells.emplace_back(i, j);
            },
            [&](const core::JoistPanelCell& c) { return writtenCode(c) == 0; });
    } else {
        for (int32_t i = 0; i <= g; ++i)
            for (int32_t j = 0; j <= g; ++j)
                if (writtenCode(grid(level, i, j)) != 0) cells.emplace_back(i, j);
    }
    ch.WriteLine(":NEDA_DIRECTION" + std::to_string(EncodeLevelNumber(level)));
    ch.WriteLong(static_cast<int32_t>(cells.size()));
    EndLine(ch);
    for (const auto& [i, j] : cells) {
        const core::JoistPanelCell& c = grid(level, i, j);
        WriteShort(ch, i);
        WriteShort(ch, j);
        WriteShort(ch, writtenCode(c));
        WriteSingle(ch,
                    before600 && c.ShearStrength != -1 ? c.ShearStrength / 1.96f : c.ShearStrength);
        WriteShort(ch, 0);
        WriteShort(ch, 0);
        EndLine(ch);
        if (!before600) ch.WriteLine(core::StripLineBreaks(c.Note));
    }
}

// ---- polygon panels ----

void ReadFloorPanelSection(DataRead& ch) {
    auto& plan = ch.project.plan;
    int32_t count = ReadLong(ch);
    if (count < 0) count = 0;
    if (count > 32767 - core::kFloorPanelStep)
        BadFormat("多角形床の数 " + std::to_string(count) + " は範囲外です。");
    ch.Work.SectionCount = count;
    LevelsOutsideHouse outside(ch, "多角形床");
    std::vector<core::FloorPanelRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    std::vector<std::size_t> places;
    places.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        core::FloorPanelRecord p;
        const int32_t levelNumber = ReadLong(ch);
        places.push_back(ch.LastReadAt());
        p.Level = DecodeLevelNumber(levelNumber);
        outside.Note(p.Level, levelNumber);
        const int16_t code = CheckedFileFloorCode(ReadLong(ch));
        p.JoistDirection = core::JoistDirectionOf(code);
        p.FloorKind = core::FloorKindOf(FloorCodeOldToNew(code));
        float shear = ReadSingle(ch);
        if (ch.ReadBefore("Version 5.90") && shear != -1) shear *= 1.96f;
        p.ShearStrength = shear;
        ReadSingle(ch);
        ReadSingle(ch);
        const int32_t vertices = ReadLong(ch);
        if (vertices < 0 || vertices > static_cast<int32_t>(p.VertexX.size()))
            BadFormat("多角形床の頂点の数 " + std::to_string(vertices) + " は範囲外です。");
        p.VertexCount = static_cast<int16_t>(vertices);
        for (int32_t v = 0; v < vertices; ++v) {
            p.VertexX[static_cast<std::size_t>(v)] = CheckedGridIndex(ch, ReadLong(ch));
            p.VertexY[static_cast<std::size_t>(v)] = CheckedGridIndex(ch, ReadLong(ch));
        }
        read.push_back(p);
    }
    GrowListTo(plan.FloorPanelTable, plan.FloorPanelCapacity, count, core::kFloorPanelStep);
    for (int32_t k = 0; k < count; ++k) plan.FloorPanelTable[k] = read[static_cast<std::size_t>(k)];
    plan.FloorPanelCount = static_cast<int16_t>(count);
    outside.Tell();
    ch.Work.FloorPanelPlaces = std::move(places);
}

void OrderFloorPanelOutlines(DataRead& ch) {
    auto& plan = ch.project.plan;
    // The editor's order is taken on the grid positions, which the spacings of the whole file
    // give: they are built here, as the end of the read builds them again.
    if (plan.FloorPanelCount > 0) geometry::BuildGridPositions();
    const auto& places = ch.Work.FloorPanelPlaces;
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        core::FloorPanelRecord& p = plan.FloorPanelTable[k];
        int16_t n = std::clamp<int16_t>(p.VertexCount, 0, 5);
        const int16_t order = geometry::OrderPanelOutline(p.VertexX, p.VertexY, n);
        if (n < p.VertexCount) p.VertexCount = n;  // a repeated corner dropped
        // A panel without area carries no load to any member: it can only be a slip.
        const bool area = geometry::PanelOutlineHasArea(p.VertexX, p.VertexY, n);
        if (order != 0 && area) continue;
        const std::size_t place =
            static_cast<std::size_t>(k) < places.size() ? places[static_cast<std::size_t>(k)] : 0;
        throw SectionReadError(std::string(kBadFormatText) + " 多角形床 " + std::to_string(k + 1) +
                                   (order == 0 ? " の辺が交差しています。"
                                               : " に面積がありません（頂点がすべて一直線上か"
                                                 "一点にあります）。"),
                               ch.LineAt(place));
    }
}

void WriteFloorPanelSection(FileChannel& ch) {
    auto& plan = core::plan();
    if (WriteBefore("Version 6.00")) return;
    const bool dropLate = WriteBefore("Version 7.60");
    auto written = [&](const core::FloorPanelRecord& p) {
        return !(dropLate && IsLateSpecialFloor(p.FloorKind));
    };
    int32_t count = 0;
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k)
        if (written(plan.FloorPanelTable[k])) ++count;
    ch.WriteLine(":PNEDA");
    WriteShort(ch, count);
    EndLine(ch);
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        const core::FloorPanelRecord& p = plan.FloorPanelTable[k];
        if (!written(p)) continue;
        WriteShort(ch, EncodeLevelNumber(p.Level));
        WriteShort(ch, p.JoistDirection + FloorCodeNewToOld(p.FloorKind));
        WriteSingle(ch, p.ShearStrength);
        WriteShort(ch, 0);
        WriteShort(ch, 0);
        const int16_t vertices = std::clamp<int16_t>(p.VertexCount, 0, 5);
        WriteShort(ch, vertices);
        for (int16_t v = 0; v < vertices; ++v) {
            WriteShort(ch, p.VertexX[static_cast<std::size_t>(v)]);
            WriteShort(ch, p.VertexY[static_cast<std::size_t>(v)]);
        }
        EndLine(ch);
    }
}

}  // namespace datafile
