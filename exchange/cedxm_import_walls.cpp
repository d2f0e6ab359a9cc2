// The import's 壁 step: walls of kind 0 (unnamed) and 1 (全壁) on storeys 1-4 along a grid line,
// placed between their grid intersections; hanging, waist and middle walls are logged only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "edit/member_edit.h"
#include "exchange/cedxm_document.h"
#include "exchange/cedxm_import_grid.h"
#include "exchange/cedxm_import_log.h"
#include "exchange/cedxm_import_members.h"
#include "exchange/cedxm_import_numbers.h"
#include "exchange/cedxm_import_texts.h"

namespace exchange::cedxmimport {

// In Mode::Collect the walls' end points are only passed to Offer and nothing is added to the
// plan; otherwise each wall is checked, logged and, if it fits the grid, added. Every rejected
// wall is skipped on its own and the loop goes on.
void ImportWalls(const CEDXM& doc, Mode mode) {
    if (mode == Mode::Import) LogBatch("</壁情報/壁材>を読み込みます。", 50);
    std::vector<CedxmWallRecord> records;
    const int count = doc.getWalls("/CADIF/壁情報", records);
    if (!WithinElementBound(count, "壁")) return;
    BoundIds(records, count);
    for (int i = 0; i < count; ++i) {
        const CedxmWallRecord& r = records[static_cast<size_t>(i)];
        const auto code = Integer16(r.KindCode);
        // This range also protects ElementText below, which indexes the kind names by code without
        // a check of its own.
        if (!code || *code < 0 || *code > 4) {
            if (mode == Mode::Import) LogUnknownKind(r.Id, r.KindCode, "壁", 4);
            continue;
        }
        // A layer text that does not convert becomes -1 and so falls under the storey check below.
        const int storey = Integer16(r.Layer).value_or(-1);
        std::array<int32_t, 3> a{}, b{};
        const bool points = SegmentOf(r.Segment, a, b);
        // `points` is tested first because a and b stay all zero after a failure and would
        // otherwise pass as straight. The comparison is exact but works on rounded values: x of
        // 910.001 and 910.004 mm both become 91000.
        const bool straight = points && (a[0] == b[0] || a[1] == b[1]);
        if (mode == Mode::Collect) {
            // The same conditions as the import applies below, so that no points are offered for
            // walls it would skip. They must change together.
            if (*code <= 1 && storey >= 1 && storey <= 4 && straight) {
                Offer(a);
                Offer(b);
            }
            continue;
        }
        // Queued before the checks so that the identifier stands above whatever outcome follows.
        QueueLogLine("\tID = " + IdText(r.Id), true);
        if (storey < 1 || storey > 4) {
            QueueLogLine(LayerOutsideLine(r.Layer, "壁", 1, 4), false);
            FlushLogLines(30);
            continue;
        }
        const std::string element = ElementText(*code, kCedxmWallKindNames);
        if (*code >= 2) {
            QueueLogLine("\t\t" + element + "読み込み対象部材ではありません。", false);
            FlushLogLines(0);
            continue;
        }
        if (!straight) {
            // Walls stand on grid lines: one whose ends share neither x nor y is on none.
            QueueLogLine("\t\t" + StoreyName(storey) + SegmentCoordinateText(a, b) +
                             "通り芯に沿わない斜めの壁なので変換しません。",
                         false);
            FlushLogLines(30);
            continue;
        }
        const int16_t x1 = GridIndex(0, a[0]), y1 = GridIndex(1, a[1]);
        const int16_t x2 = GridIndex(0, b[0]), y2 = GridIndex(1, b[1]);
        // Index 0 stands for a coordinate without a grid line, and one such end is enough to drop
        // the wall. The log shows the position both as the file gives it and after the shift.
        if (x1 == 0 || y1 == 0 || x2 == 0 || y2 == 0) {
            QueueLogLine("\t\t" + StoreyName(storey) + SegmentCoordinateText(a, b) + "変換前座標",
                         false);
            QueueLogLine("\t\t    " + ConvertedSegmentText(a, b) + "変換後座標", false);
            QueueLogLine("\t\tグリッドに載らないので変換しません。", false);
            FlushLogLines(30);
            continue;
        }
        const int16_t pieces =
            core::AddWall(static_cast<int16_t>(storey), x1, y1, x2, y2, 0, LinkText(element, r.Id));
        LogPieces("\t\t" + StoreyName(storey) + GridSegmentText(x1, y1, x2, y2), pieces,
                  "に壁を追加", 10);
        // Skipped when AddWall reports no piece, as there is then no new wall to report on.
        if (pieces > 0)
            LogAboveHouse(storey, "壁 " + StoreyName(storey) + GridSegmentText(x1, y1, x2, y2));
    }
}

}  // namespace exchange::cedxmimport
