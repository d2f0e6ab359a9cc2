// The import's 横架材 step: beams, sills, floor beams and roof framing placed between their
// grid intersections, those along a grid line first and in the order of their lower ends; an
// oblique member is taken only on a level above the project's storeys, as a secondary beam.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/driver/driver_state.h"
#include "core/fatal_error.h"
#include "core/plan.h"
#include "edit/member_edit.h"
#include "exchange/cedxm_document.h"
#include "exchange/cedxm_import_grid.h"
#include "exchange/cedxm_import_log.h"
#include "exchange/cedxm_import_members.h"
#include "exchange/cedxm_import_numbers.h"
#include "exchange/cedxm_import_timber.h"
#include "exchange/cedxm_import_state.h"
#include "exchange/cedxm_import_texts.h"
#include "exchange/cedxm_settings.h"

namespace exchange::cedxmimport {

namespace {

// What a kind code on a 層 becomes: whether it is imported, its beam kind and its level.
struct BeamKind {
    bool target = false;
    int16_t kind = 1;
    int16_t level = 0;
    bool notFirstLayer = false;  // a sill or floor beam given on another 層
};

BeamKind BeamKindOf(int code, int layer) {
    BeamKind k;
    const int L = layer - 1;
    if (!cedxmSettings().BeamKindFilter[static_cast<size_t>(code)]) return k;
    if (L < 0 || L > 4) return k;
    switch (code) {
        case 0:
        case 4:
        case 5:
        case 13:
        case 14:
            k = {true, core::beam_kind::kGeneral, static_cast<int16_t>(L), false};
            break;
        case 1:
        case 2:
            if (layer != 1) {
                k.notFirstLayer = true;
                return k;
            }
            k = {true, code == 1 ? core::beam_kind::kSill : core::beam_kind::kGeneral, 0, false};
            break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 12:
            // Roof framing lies above storey 層 - 1; on 層 1 there is none.
            if (L < 1) return k;
            k = {true, code <= 8 ? core::beam_kind::kGeneral : core::beam_kind::kSecondary,
                 static_cast<int16_t>(L + 4), false};
            break;
        default:
            break;
    }
    return k;
}

// Non-oblique members first, then those ordered by their lower end, in the exchange order of
// the two passes (ties keep the order the exchanges leave).
void OrderHorizontalMembers(std::vector<CedxmBeamRecord>& r, int count) {
    // Pass 1: each oblique entry changes place with the first non-oblique one after it.
    size_t next = 0;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        if (r[i].Direction != 2) continue;
        next = std::max(next, i + 1);
        while (next < static_cast<size_t>(count) && r[next].Direction == 2) ++next;
        if (next >= static_cast<size_t>(count)) break;
        std::swap(r[i], r[next]);
        ++next;
    }
    // Pass 2: the exchange sort of the non-oblique entries by their lower Z.
    for (size_t i = 0; i + 1 < static_cast<size_t>(count); ++i) {
        if (r[i].Direction == 2) continue;
        for (size_t k = i + 1; k < static_cast<size_t>(count); ++k) {
            if (r[k].Direction != 2 && r[k].LowestZ < r[i].LowestZ) std::swap(r[i], r[k]);
        }
    }
}

// The work fields of each record from its ends: the lower Z, the extent and the direction; a
// record whose ends do not convert counts as oblique at Z 0.
void FillWorkFields(std::vector<CedxmBeamRecord>& records, int count) {
    for (int i = 0; i < count; ++i) {
        CedxmBeamRecord& r = records[static_cast<size_t>(i)];
        const auto a = PointOf(r.StartPoint), b = PointOf(r.EndPoint);
        if (!a || !b) {
            r.Direction = 2;
            r.LowestZ = 0;
            continue;
        }
        r.LowestZ = std::min((*a)[2], (*b)[2]);
        r.MinX = std::min((*a)[0], (*b)[0]);
        r.MaxX = std::max((*a)[0], (*b)[0]);
        r.MinY = std::min((*a)[1], (*b)[1]);
        r.MaxY = std::max((*a)[1], (*b)[1]);
        r.Direction = r.MinY == r.MaxY ? 0 : r.MinX == r.MaxX ? 1 : 2;
    }
}

// One 横架材 as the import takes it: its ends, kind code and 層, what it becomes, whether it
// is oblique and whether the import takes it.
struct HorizontalElement {
    std::optional<std::array<int32_t, 3>> a, b;
    int16_t code = 0;
    int layer = -1;
    BeamKind kind;
    bool oblique = false;
    bool accepted = false;
};

constexpr int kLastBeamKind = 14;

// Nothing for a kind code outside 0-14.
std::optional<HorizontalElement> HorizontalElementOf(const CedxmBeamRecord& r) {
    HorizontalElement m;
    m.a = PointOf(r.StartPoint);
    m.b = PointOf(r.EndPoint);
    const auto code = Integer16(r.KindCode);
    if (!code || *code < 0 || *code > kLastBeamKind) return std::nullopt;
    m.code = *code;
    m.layer = Integer16(r.Layer).value_or(-1);
    m.kind = BeamKindOf(*code, m.layer);
    const bool straight = m.a && m.b && ((*m.a)[0] == (*m.b)[0] || (*m.a)[1] == (*m.b)[1]);
    m.oblique = m.a && m.b && !straight;
    m.accepted =
        m.kind.target && (straight || (m.oblique && m.kind.level > importState().StoreyCount));
    return m;
}

// An element of the import pass: its lines, and the member placed when the import takes it
// and both ends land on the grid.
void PlaceHorizontalMember(const CedxmBeamRecord& r, const HorizontalElement& m) {
    const std::string element = ElementText(m.code, kCedxmBeamKindNames);
    QueueLogLine("\tID = " + IdText(r.Id), true);
    if (!m.kind.target && cedxmSettings().BeamKindFilter[static_cast<size_t>(m.code)] &&
        (m.layer < 1 || m.layer > 5)) {
        // A 層 the program has none of is a fault of the file, and told as one.
        QueueLogLine("\t\t" + element, false);
        QueueLogLine(LayerOutsideLine(r.Layer, "横架材", 1, 5), false);
        FlushLogLines(30);
        return;
    }
    if (!m.kind.target) {
        QueueLogLine("\t\t" + element + (m.kind.notFirstLayer ? "層１以外は" : "") +
                         "読み込み対象部材ではありません。",
                     false);
        FlushLogLines(0);
        return;
    }
    const int L = m.layer - 1;
    const std::string label =
        StoreyName(L) + "(" + calc::driver().BeamLevelFloorNames[m.kind.level] + ")";
    if (!m.accepted) {
        QueueLogLine("\t\t" + element + "対応出来ない斜め材です。", false);
        FlushLogLines(30);
        return;
    }
    const auto& a = m.a;
    const auto& b = m.b;
    const int16_t x1 = GridIndex(0, (*a)[0]), y1 = GridIndex(1, (*a)[1]);
    const int16_t x2 = GridIndex(0, (*b)[0]), y2 = GridIndex(1, (*b)[1]);
    if (x1 == 0 || y1 == 0 || x2 == 0 || y2 == 0) {
        QueueLogLine("\t\t" + label + SegmentCoordinateText(*a, *b) + "変換前座標", false);
        QueueLogLine("\t\t" + Blanks(label) + ConvertedSegmentText(*a, *b) + "変換後座標", false);
        QueueLogLine("\t\tグリッドに載らないので変換しません。", false);
        FlushLogLines(30);
        return;
    }
    const int16_t grade = FindSpeciesSlot(r.Species);
    if (grade < 0) core::ShowFatalError(1710);
    // The checks before the import took only sizes that round to 0..9999 mm.
    const int16_t width = Integer16(r.Size1).value_or(0);
    const int16_t depth = Integer16(r.Size2).value_or(0);
    const int16_t pieces = core::AddBeam(
        m.kind.level, x1, y1, x2, y2, m.oblique ? core::beam_kind::kSecondary : m.kind.kind,
        std::max<int16_t>(grade, 0), width, depth, LinkText(element, r.Id));
    LogPieces("\t\t" + element + label + GridSegmentText(x1, y1, x2, y2), pieces, "に梁を追加", 30);
}

}  // namespace

void ImportHorizontalMembers(const CEDXM& doc, Mode mode, bool offer) {
    if (mode == Mode::Import) LogBatch("</構造材情報/横架材>を読み込みます。", 50);
    std::vector<CedxmBeamRecord> records;
    int count = doc.getBeams("/CADIF/構造材情報", records);
    if (!WithinElementBound(count, "横架材")) return;
    std::vector<CedxmBeamRecord> dropped;
    count = parseBeamPoints(records, count, &dropped);
    if (mode == Mode::Import)
        for (const CedxmBeamRecord& r : dropped) {
            QueueLogLine("\tID = " + IdText(r.Id), true);
            QueueLogLine("\t\t始点 " + Shown(r.StartPoint) + " と終点 " + Shown(r.EndPoint) +
                             " が 1000000 mm を超えて離れているので読み込みません。",
                         false);
            FlushLogLines(30);
        }
    BoundIds(records, count);
    FillWorkFields(records, count);
    if (mode == Mode::Import) OrderHorizontalMembers(records, count);
    for (int i = 0; i < count; ++i) {
        const CedxmBeamRecord& r = records[static_cast<size_t>(i)];
        const auto m = HorizontalElementOf(r);
        if (!m) {
            if (mode == Mode::Import) LogUnknownKind(r.Id, r.KindCode, "横架材", kLastBeamKind);
            continue;
        }
        if (mode == Mode::Collect) {
            if (!m->accepted) continue;
            CollectSpeciesName(r.Species);
            if (offer) {
                Offer(*m->a);
                Offer(*m->b);
            }
            continue;
        }
        PlaceHorizontalMember(r, *m);
    }
}

}  // namespace exchange::cedxmimport
