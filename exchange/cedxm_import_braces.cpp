// The import's brace step: 補助部材 of kind 2 on storeys 1-4 become the bracing of a bearing
// wall between their grid ends: a bearing wall is put there first, then each brace is set on
// it by its lean (N or Z), and the wall takes the bracing code of its braces.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/plan.h"
#include "edit/member_edit.h"
#include "exchange/cedxm_document.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_import_grid.h"
#include "exchange/cedxm_import_log.h"
#include "exchange/cedxm_import_members.h"
#include "exchange/cedxm_import_numbers.h"
#include "exchange/cedxm_import_texts.h"

namespace exchange {

std::string BraceLean(const std::array<int32_t, 3>& s, const std::array<int32_t, 3>& e,
                      int16_t topCode) {
    bool mirror = false;
    if (s[0] == e[0]) {
        mirror = s[1] > e[1];
    } else if (s[1] == e[1]) {
        mirror = s[0] > e[0];
    }
    bool n;
    if (topCode == 0) {
        n = true;
    } else if (topCode == 1) {
        n = false;
    } else {
        n = e[2] < s[2];
    }
    if (mirror) n = !n;
    return n ? "N" : "Z";
}

int16_t BraceClass(int32_t width, int32_t thickness) {
    if (width != 90) return 0;
    switch (thickness) {
        case 15:
            return 1;
        case 30:
            return 2;
        case 45:
            return 3;
        case 90:
            return 4;
        default:
            return 0;
    }
}

namespace cedxmimport {

namespace {

// A brace found on a bearing wall: its thickness (0 for a brace that is not 90 wide, which has
// no class and counts as no bracing) and its identifier.
struct BraceEntry {
    int32_t thickness = 0;
    std::string id;
    bool present = false;
};

// The N and Z braces found per storey (1-4) and bearing-wall entry.
using BracesFound = std::array<std::vector<std::array<BraceEntry, 2>>, 5>;

bool IsBrace(const CedxmBraceRecord& r) {
    return Integer16(r.KindCode).value_or(-1) == 2;
}

// The storey (1-4) of a brace that is on one; 0 for any other record.
int BraceStorey(const CedxmBraceRecord& r) {
    if (!IsBrace(r)) return 0;
    const int storey = Integer16(r.Layer).value_or(-1);
    return storey >= 1 && storey <= 4 ? storey : 0;
}

// A brace's ends and their grid indexes; the indexes stay 0 where an end is off the grid or
// either end does not convert.
struct BraceEnds {
    std::optional<std::array<int32_t, 3>> a, b;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool onGrid() const { return x1 != 0 && y1 != 0 && x2 != 0 && y2 != 0; }
};

BraceEnds BraceEndsOf(const CedxmBraceRecord& r) {
    BraceEnds e;
    e.a = PointOf(r.StartPoint);
    e.b = PointOf(r.EndPoint);
    if (e.a && e.b) {
        e.x1 = GridIndex(0, (*e.a)[0]), e.y1 = GridIndex(1, (*e.a)[1]);
        e.x2 = GridIndex(0, (*e.b)[0]), e.y2 = GridIndex(1, (*e.b)[1]);
    }
    return e;
}

// The collecting pass: the ends of every brace on storeys 1-4 are offered to the grid.
void OfferBraceEnds(const std::vector<CedxmBraceRecord>& records, int count) {
    for (int i = 0; i < count; ++i) {
        const CedxmBraceRecord& r = records[static_cast<size_t>(i)];
        const int storey = BraceStorey(r);
        if (storey == 0) continue;
        const auto a = PointOf(r.StartPoint), b = PointOf(r.EndPoint);
        if (a && b) {
            Offer(*a);
            Offer(*b);
        }
    }
}

// A bearing wall without sheathing or bracing between the grid ends of every brace on storeys
// 1-4 that lands on the grid, for the braces to be set on.
void AddBraceWalls(const std::vector<CedxmBraceRecord>& records, int count) {
    for (int i = 0; i < count; ++i) {
        const CedxmBraceRecord& r = records[static_cast<size_t>(i)];
        const int storey = BraceStorey(r);
        if (storey == 0) continue;
        const BraceEnds e = BraceEndsOf(r);
        if (e.onGrid())
            core::AddBearingWall(static_cast<int16_t>(storey), e.x1, e.y1, e.x2, e.y2, 0, 0, 0, 0,
                                 0, 0, "");
    }
}

// The entry of the bearing wall of `storey` between two grid points (in either order); -1 when
// there is none.
int BearingWallBetween(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const auto& plan = core::plan();
    const int16_t lx = std::min(x1, x2), hx = std::max(x1, x2);
    const int16_t ly = std::min(y1, y2), hy = std::max(y1, y2);
    for (int16_t k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
        const auto& w = plan.BearingWallTable[storey][k];
        if (w.X1 == lx && w.Y1 == ly && w.X2 == hx && w.Y2 == hy) return k;
    }
    return -1;
}

// The pass that writes each brace's lines: a brace that finds its bearing wall is noted in
// `found` by its lean; one off the grid or without its wall is logged with its coordinates.
void FindBraceWalls(const std::vector<CedxmBraceRecord>& records, int count, BracesFound& found) {
    for (int i = 0; i < count; ++i) {
        const CedxmBraceRecord& r = records[static_cast<size_t>(i)];
        if (!IsBrace(r)) {
            // Auxiliary members other than braces are not read; the log names each.
            QueueLogLine("\tID = " + IdText(r.Id), true);
            QueueLogLine("\t\t種類コード " + Shown(r.KindCode) +
                             " の補助部材は筋かい（2）ではないので読み込みません。",
                         false);
            FlushLogLines(0);
            continue;
        }
        QueueLogLine("\tID = " + IdText(r.Id), true);
        const int storey = Integer16(r.Layer).value_or(-1);
        if (storey < 1 || storey > 4) {
            QueueLogLine(LayerOutsideLine(r.Layer, "筋かい", 1, 4), false);
            FlushLogLines(30);
            continue;
        }
        const BraceEnds e = BraceEndsOf(r);
        const int32_t width = Integer32(r.Size1);
        const int32_t thickness = Integer32(r.Size2);
        const int16_t top = Integer16(r.BraceTopPoint).value_or(-1);
        std::string status;
        if (!e.onGrid()) {
            status = "グリッドに載らないので変換しません。";
        } else {
            const int wall = BearingWallBetween(storey, e.x1, e.y1, e.x2, e.y2);
            if (wall < 0) {
                status = "他部材と干渉し、変換出来ません。";
            } else {
                const std::string lean = BraceLean(*e.a, *e.b, top);
                QueueLogLine("\t\t" + StoreyName(storey) + GridSegmentText(e.x1, e.y1, e.x2, e.y2) +
                                 "に筋かい[" + lean + "(" + std::to_string(thickness) + "x" +
                                 std::to_string(90) + ")]を追加",
                             false);
                auto& list = found[static_cast<size_t>(storey)];
                if (list.size() <= static_cast<size_t>(wall))
                    list.resize(static_cast<size_t>(wall) + 1);
                BraceEntry& entry = list[static_cast<size_t>(wall)][lean == "N" ? 0 : 1];
                entry.thickness = width == 90 ? thickness : 0;
                entry.id = r.Id;
                entry.present = true;
                // What the brace is read as where the file gives what no brace class has.
                bool otherwise = false;
                if (top < -1 || top > 1) {
                    QueueLogLine("\t\t筋かい上端点 " + Shown(r.BraceTopPoint) +
                                     " は -1, 0, 1 のいずれでもないので、両端の高さで向きを決め"
                                     "ました。",
                                 false);
                    otherwise = true;
                }
                if (BraceClass(width, thickness) == 0) {
                    QueueLogLine("\t\t筋かい " + std::to_string(thickness) + "x" +
                                     std::to_string(width) +
                                     " の寸法は筋かいの種類（厚さ 15, 30, 45, 90、幅 90）にない"
                                     "ので、筋かいの種別なしとしました。",
                                 false);
                    otherwise = true;
                }
                if (otherwise) {
                    FlushLogLines(30);
                    continue;
                }
            }
        }
        if (status.empty()) {
            FlushLogLines(0);
            LogAboveHouse(storey,
                          "筋かい " + StoreyName(storey) + GridSegmentText(e.x1, e.y1, e.x2, e.y2));
            continue;
        }
        const std::array<int32_t, 3> pa = e.a.value_or(std::array<int32_t, 3>{});
        const std::array<int32_t, 3> pb = e.b.value_or(std::array<int32_t, 3>{});
        QueueLogLine("\t\t" + StoreyName(storey) + SegmentCoordinateText(pa, pb) + "変換前座標",
                     false);
        QueueLogLine("\t\t    " + ConvertedSegmentText(pa, pb) + "変換後座標", false);
        QueueLogLine("\t\t" + status, false);
        FlushLogLines(30);
    }
}

// Each bearing wall with braces found takes their bracing code (the class of the N brace plus
// 256 times that of the Z brace; of the thinner for both when they differ, with a line) and
// their identifiers as its note.
void ApplyBraces(const BracesFound& found) {
    auto& plan = core::plan();
    for (int s = 1; s <= 4; ++s) {
        const auto& list = found[static_cast<size_t>(s)];
        for (size_t k = 0;
             k < list.size() && static_cast<int16_t>(k) < plan.BearingWallCount[s - 1]; ++k) {
            const BraceEntry& n = list[k][0];
            const BraceEntry& z = list[k][1];
            if (!n.present && !z.present) continue;
            auto& w = plan.BearingWallTable[s][static_cast<long>(k)];
            int32_t thickness = n.present ? n.thickness : z.thickness;
            if (n.present && z.present) {
                thickness = std::min(n.thickness, z.thickness);
                if (n.thickness != z.thickness) {
                    QueueLogLine("\tID = " + IdText(n.id) + " , " + IdText(z.id), true);
                    QueueLogLine("\t\t" + StoreyName(s) + GridSegmentText(w.X1, w.Y1, w.X2, w.Y2) +
                                     "Ｘ筋かい種別が異なるので小さい方[" +
                                     std::to_string(thickness) + "]としました。",
                                 false);
                    FlushLogLines(30);
                }
            }
            const int16_t cls = BraceClass(90, thickness);
            const int code = (n.present ? cls : 0) + 256 * (z.present ? cls : 0);
            std::string note = "\\\\";
            if (n.present) note += "[筋かいID=" + n.id + "] ";
            if (z.present) note += "[筋かいID=" + z.id + "] ";
            if (code >= 1) {
                w.BracingCode = static_cast<int16_t>(code);
                w.Note = note;
            }
        }
    }
}

}  // namespace

void ImportBraces(const CEDXM& doc, Mode mode) {
    if (mode == Mode::Import) LogBatch("</補助部材情報/補助部材：筋かい>を読み込みます。", 50);
    std::vector<CedxmBraceRecord> records;
    const int count = doc.getBraces("/CADIF/補助部材情報", records);
    if (!WithinElementBound(count, "補助部材")) return;
    BoundIds(records, count);
    if (mode == Mode::Collect) {
        OfferBraceEnds(records, count);
        return;
    }
    AddBraceWalls(records, count);
    BracesFound found;
    FindBraceWalls(records, count, found);
    ApplyBraces(found);
}

}  // namespace cedxmimport

}  // namespace exchange
