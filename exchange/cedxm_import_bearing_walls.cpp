// The import's 耐力壁 step: the sheathing multiplier of each bearing element on storeys 1-4
// added to the bearing walls its segment covers, and the plain walls it covers turned into
// bearing walls of that multiplier; each wall's note keeps the element's identifier.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/plan.h"
#include "edit/member_edit.h"
#include "exchange/cedxm_document.h"
#include "exchange/cedxm_import_grid.h"
#include "exchange/cedxm_import_log.h"
#include "exchange/cedxm_import_members.h"
#include "exchange/cedxm_import_numbers.h"
#include "exchange/cedxm_import_texts.h"
#include "exchange/import_rules.h"

namespace exchange::cedxmimport {

namespace {

// Whether the wall between (wx1, wy1) and (wx2, wy2) lies on the grid line of the segment
// (sx1, sy1)-(sx2, sy2), whose ends are in order, within its ends.

bool SegmentCovers(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2, int16_t wx1, int16_t wy1,
                   int16_t wx2, int16_t wy2) {
    const auto& p = core::plan();
    auto pos = [&](int d, int16_t k) { return p.GridPositions(d, k); };
    if (sx1 == sx2) {
        if (wx1 != sx1 || wx2 != sx1) return false;
        return pos(1, std::min(wy1, wy2)) >= pos(1, sy1) &&
               pos(1, std::max(wy1, wy2)) <= pos(1, sy2);
    }
    if (wy1 != sy1 || wy2 != sy1) return false;
    return pos(0, std::min(wx1, wx2)) >= pos(0, sx1) && pos(0, std::max(wx1, wx2)) <= pos(0, sx2);
}

}  // namespace

void ImportBearingElements(const CEDXM& doc) {
    LogBatch("</耐力要素情報/耐力壁>を読み込みます。", 50);
    std::vector<CedxmBearingWallRecord> records;
    const int count = doc.getBearingWalls("/CADIF/耐力要素情報", records);
    if (!WithinElementBound(count, "耐力壁")) return;
    BoundIds(records, count);
    auto& plan = core::plan();
    for (int i = 0; i < count; ++i) {
        const CedxmBearingWallRecord& r = records[static_cast<size_t>(i)];
        QueueLogLine("\tID = " + IdText(r.Id), true);
        const int storey = Integer16(r.Layer).value_or(-1);
        const int kind = Integer16(r.Kind).value_or(-1);
        const float multiplier =
            static_cast<float>(std::clamp(core::ParseNumberOf(r.WallMultiplier), -1e6, 1e6));
        // Every line of this step stays in the log: an element not read is named there with
        // the reason.
        std::array<int32_t, 3> a{}, b{};
        std::string notRead;
        if (storey < 1 || storey > 4) {
            notRead = LayerOutsideLine(r.Layer, "耐力壁", 1, 4);
        } else if (kind != 0 && kind != 1) {
            notRead = "\t\t種別 " + Shown(r.Kind) + " の耐力壁は面材の耐力壁（0, 1）ではないので" +
                      "読み込みません。";
        } else if (!SegmentOf(r.Segment, a, b) || (a[0] != b[0] && a[1] != b[1])) {
            notRead = "\t\t耐力壁" + StoreyName(storey) + SegmentCoordinateText(a, b) +
                      "通り芯に沿わない斜めの耐力壁なので変換しません。";
        }
        if (!notRead.empty()) {
            QueueLogLine(notRead, false);
            FlushLogLines(0);
            continue;
        }
        const int16_t x1 = GridIndex(0, a[0]), y1 = GridIndex(1, a[1]);
        const int16_t x2 = GridIndex(0, b[0]), y2 = GridIndex(1, b[1]);
        if (x1 == 0 || y1 == 0 || x2 == 0 || y2 == 0) {
            QueueLogLine(
                "\t\t耐力壁" + StoreyName(storey) + SegmentCoordinateText(a, b) + "変換前座標",
                false);
            QueueLogLine("\t\t    " + ConvertedSegmentText(a, b) + "変換後座標", false);
            QueueLogLine("\t\tグリッドに載らないので変換しません。", false);
            FlushLogLines(0);
            continue;
        }
        bool covered = false;
        const int16_t sx1 = std::min(x1, x2), sx2 = std::max(x1, x2);
        const int16_t sy1 = std::min(y1, y2), sy2 = std::max(y1, y2);
        const std::string tag = "[面材ID=" + r.Id + "]";
        auto logApplied = [&](int16_t wx1, int16_t wy1, int16_t wx2, int16_t wy2) {
            QueueLogLine("\t\t耐力壁" + StoreyName(storey) + GridSegmentText(wx1, wy1, wx2, wy2) +
                             "に面材倍率[" + RealText(multiplier) + "]を適応",
                         false);
        };
        for (int16_t k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
            auto& w = plan.BearingWallTable[storey][k];
            if (!SegmentCovers(sx1, sy1, sx2, sy2, w.X1, w.Y1, w.X2, w.Y2)) continue;
            covered = true;
            w.SheathingMultiplier += multiplier;
            AppendToNote(w.Note, tag);
            logApplied(w.X1, w.Y1, w.X2, w.Y2);
            // Elements that add up past what a wall's multiplier can be are named; the wall
            // keeps their sum, for the user to mend.
            if (!WallMultiplier().Holds(w.SheathingMultiplier))
                QueueLogLine("\t\t耐力壁" + StoreyName(storey) +
                                 GridSegmentText(w.X1, w.Y1, w.X2, w.Y2) + "の面材倍率の合計[" +
                                 RealText(w.SheathingMultiplier) + "]は面材倍率の範囲（" +
                                 WallMultiplier().Takes() + "）を超えます。",
                             false);
        }
        for (int16_t k = 0; k < plan.WallCount[storey - 1];) {
            const core::WallRecord w = plan.WallTable[storey][k];
            if (w.Deleted != 0 || !SegmentCovers(sx1, sy1, sx2, sy2, w.X1, w.Y1, w.X2, w.Y2)) {
                ++k;
                continue;
            }
            const int16_t before = plan.WallCount[storey - 1];
            core::DeleteWallsAtSegment(static_cast<int16_t>(storey), w.X1, w.Y1, w.X2, w.Y2, 0, -1);
            core::AddBearingWall(static_cast<int16_t>(storey), w.X1, w.Y1, w.X2, w.Y2, multiplier,
                                 0, 0, 0, 0, 0, "\\\\" + tag);
            logApplied(w.X1, w.Y1, w.X2, w.Y2);
            covered = true;
            // The same entry is examined again, now holding the next wall; a wall the deletion
            // did not remove is passed over so that the loop always ends.
            if (plan.WallCount[storey - 1] >= before) ++k;
        }
        if (!covered)
            QueueLogLine("\t\t耐力壁" + StoreyName(storey) + GridSegmentText(sx1, sy1, sx2, sy2) +
                             "に壁がないので、面材倍率[" + RealText(multiplier) +
                             "]を適応する壁がありません。",
                         false);
        FlushLogLines(0);
    }
}

}  // namespace exchange::cedxmimport
