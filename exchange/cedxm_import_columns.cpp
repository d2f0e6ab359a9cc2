// The import's 柱材 step: columns on storeys 1-4 (a through column on each storey it spans),
// floor struts on 層 0 and roof struts on the roof framing, each at its grid intersection.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/numbers.h"
#include "edit/member_edit.h"
#include "exchange/cedxm_document.h"
#include "exchange/cedxm_import.h"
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

// What a kind code on a 層 becomes: whether it is imported, the level it starts on, the
// storeys it spans and the word of its log line.
struct ColumnKind {
    bool target = false;
    int16_t level = 0;
    int spanned = 1;
    const char* word = "柱";
};

ColumnKind ColumnKindOf(int code, int layer) {
    ColumnKind k;
    if (!cedxmSettings().ColumnKindFilter[static_cast<size_t>(code)]) return k;
    switch (code) {
        case 5:
        case 6:
        case 7:
        case 11:
        case 12:
        case 13:
            return k;
        case 14:
            if (layer != 0) return k;
            k = {true, 0, 1, "束"};
            return k;
        case 16:
            // A roof strut stands on the roof framing above storey 層 - 1; on 層 1 there is none.
            if (layer < 2 || layer > 4) return k;
            k = {true, static_cast<int16_t>(layer + 3), 1, "束"};
            return k;
        default:
            break;
    }
    if (layer < 1 || layer > 4) return k;
    k.target = true;
    k.level = static_cast<int16_t>(layer);
    k.spanned = code == 2 ? 2 : code == 3 ? 3 : code == 9 ? 2 : 1;
    return k;
}

// Whether a strut's foot lies above the structure level of its 層 by more than the tolerance.
bool StrutAboveLevel(int layer, float bottomZ) {
    const auto& levels = importState().StructureLevels;
    const float level = layer >= 0 && layer <= 10 ? levels[static_cast<size_t>(layer)] : 0.0f;
    return bottomZ - static_cast<float>(cedxmSettings().StrutLevelTolerance) > level;
}

// One 柱材 as the import takes it: its kind code and 層, what it becomes, and its position.
struct ColumnElement {
    int16_t code = 0;
    int layer = -1;
    ColumnKind kind;
    std::optional<std::array<int32_t, 3>> point;
};

constexpr int kLastColumnKind = 16;

// Nothing for a kind code outside 0-16.
std::optional<ColumnElement> ColumnElementOf(const CedxmColumnRecord& r) {
    const auto code = Integer16(r.KindCode);
    if (!code || *code < 0 || *code > kLastColumnKind) return std::nullopt;
    ColumnElement c;
    c.code = *code;
    c.layer = Integer16(r.Layer).value_or(-1);
    c.kind = ColumnKindOf(*code, c.layer);
    c.point = PointOf(r.Position);
    return c;
}

// Whether a roof strut stands above the structure level of its 層 by more than the tolerance:
// then its lines are written and it is not placed.
bool StrutOffLevel(const CedxmColumnRecord& r, int layer, const std::string& element) {
    const float bottom = static_cast<float>(core::ParseNumberOf(r.BottomZ));
    if (!StrutAboveLevel(layer, bottom)) return false;
    const float level = layer >= 0 && layer <= 10
                            ? importState().StructureLevels[static_cast<size_t>(layer)]
                            : 0.0f;
    QueueLogLine("\t\t" + element + "床レベルが合わないので変換しません。", false);
    QueueLogLine("\t\t下端Z=" + Shown(r.BottomZ) + " 構造基準レベル=" + RealText(level) +
                     " 許容レベル差=" + std::to_string(cedxmSettings().StrutLevelTolerance),
                 false);
    FlushLogLines(30);
    return true;
}

// The column on each storey it spans, a storey above only while the one below took it; a line
// per storey, and the levels it was added on into `added`. Returns the level of the lines: 30
// once a storey refused it.
int AddSpannedColumns(const ColumnKind& kind, int16_t x, int16_t y, float sizeCm, int16_t grade,
                      const std::string& link, const std::string& element,
                      std::vector<int16_t>& added) {
    int level = 0;
    bool previous = true;
    for (int p = 0; p < kind.spanned; ++p) {
        const int16_t at = static_cast<int16_t>(kind.level + p);
        const bool attempt = p == 0 || (at <= 4 && previous);
        const bool taken =
            attempt && core::AddColumnOrStrut(at, x, y, sizeCm, std::max<int16_t>(grade, 0),
                                              p == 0 ? 0 : 1, link) == 0;
        const std::string head = p == 0 ? element : Blanks(element);
        if (taken) {
            added.push_back(at);
            QueueLogLine(
                "\t\t" + head + StoreyLabel(at) + GridPointText(x, y) + "に" + kind.word + "を追加",
                false);
            level = 0;
            previous = true;
            continue;
        }
        QueueLogLine("\t\t" + head + StoreyLabel(at) + GridPointText(x, y) +
                         " 他部材と干渉し、変換出来ません。",
                     false);
        level = 30;
        break;
    }
    return level;
}

// An element of the import pass: its lines, and the column placed when it is one the import
// takes and it lands on the grid.
void PlaceColumn(const CedxmColumnRecord& r, const ColumnElement& c) {
    const std::string element = ElementText(c.code, kCedxmColumnKindNames);
    QueueLogLine("\tID = " + IdText(r.Id), true);
    if (!c.kind.target) {
        // A kind switched off, or one the 層 does not take, is no target; a 層 the program has
        // none of is a fault of the file, and told as one.
        if (cedxmSettings().ColumnKindFilter[static_cast<size_t>(c.code)] &&
            (c.layer < 0 || c.layer > 4)) {
            QueueLogLine("\t\t" + element, false);
            QueueLogLine(LayerOutsideLine(r.Layer, "柱材", 0, 4), false);
            FlushLogLines(30);
            return;
        }
        QueueLogLine("\t\t" + element + "読み込み対象部材ではありません。", false);
        FlushLogLines(0);
        return;
    }
    const int16_t x = c.point ? GridIndex(0, (*c.point)[0]) : 0;
    const int16_t y = c.point ? GridIndex(1, (*c.point)[1]) : 0;
    if (x == 0 || y == 0) {
        const std::array<int32_t, 3> p = c.point.value_or(std::array<int32_t, 3>{});
        const std::string label = StoreyLabel(c.kind.level);
        QueueLogLine("\t\tグリッドに載らないので変換しません。", false);
        QueueLogLine("\t\t" + label + CoordinateText(p) + "変換前座標", false);
        QueueLogLine("\t\t" + Blanks(label) + ConvertedCoordinateText(p) + "変換後座標", false);
        FlushLogLines(30);
        return;
    }
    const std::string link = LinkText(element, r.Id);
    const int16_t grade = FindSpeciesSlot(r.Species);
    if (grade < 0) core::ShowFatalError(1700);
    if (c.code == 16 && StrutOffLevel(r, c.layer, element)) return;
    const double s1 = core::ParseNumberOf(r.Size1), s2 = core::ParseNumberOf(r.Size2);
    const float sizeCm = static_cast<float>(std::clamp(std::min(s1, s2), -99999.0, 99999.0) / 10.0);
    std::vector<int16_t> added;
    FlushLogLines(AddSpannedColumns(c.kind, x, y, sizeCm, grade, link, element, added));
    for (const int16_t at : added)
        LogAboveHouse(at, std::string(c.kind.word) + " " + StoreyLabel(at) + GridPointText(x, y));
}

}  // namespace

void ImportColumns(const CEDXM& doc, Mode mode, bool offer) {
    if (mode == Mode::Import) LogBatch("</構造材情報/柱材>を読み込みます。", 50);
    std::vector<CedxmColumnRecord> records;
    const int count = doc.getColumns("/CADIF/構造材情報", records);
    if (!WithinElementBound(count, "柱材")) return;
    BoundIds(records, count);
    for (int i = 0; i < count; ++i) {
        const CedxmColumnRecord& r = records[static_cast<size_t>(i)];
        const auto c = ColumnElementOf(r);
        if (!c) {
            if (mode == Mode::Import) LogUnknownKind(r.Id, r.KindCode, "柱材", kLastColumnKind);
            continue;
        }
        if (mode == Mode::Collect) {
            if (!cedxmSettings().ColumnKindFilter[static_cast<size_t>(c->code)]) continue;
            CollectSpeciesName(r.Species);
            if (offer && c->kind.target && c->point) Offer(*c->point);
            continue;
        }
        PlaceColumn(r, *c);
    }
}

}  // namespace exchange::cedxmimport
