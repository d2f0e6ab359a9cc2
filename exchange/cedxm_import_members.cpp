/*
 * Bounds the element counts and builds the log lines that the member steps share. A count past the
 * bound leaves its text in the import state's refusal, where the first one set stays. The log
 * helpers queue and flush their own batch, except LayerOutsideLine, which only returns its text
 * for the caller to queue.
 */
#include "exchange/cedxm_import_members.h"

#include <vector>

#include "core/plan.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_import_log.h"
#include "exchange/cedxm_import_state.h"
#include "exchange/cedxm_import_texts.h"
#include "exchange/cedxm_settings.h"

namespace exchange::cedxmimport {

bool WithinElementBound(int count, const char* what) {
    if (count <= kMaxMemberElements) return true;
    auto& st = importState();
    if (st.Refusal.empty())
        st.Refusal =
            std::string(what) + "の数が" + std::to_string(kMaxMemberElements) + "を超えます。";
    return false;
}

// Braces and walls at mode 1 are what the collecting pass skips, since it reads them only from
// mode 2; columns and beams are read there from mode 1. The records are dropped and the results
// ignored, as the outcome lies in the refusal.
void CountUncollectedKinds(const CEDXM& doc) {
    const auto& s = cedxmSettings();
    if (s.BraceMode == 1) {
        std::vector<CedxmBraceRecord> records;
        WithinElementBound(doc.getBraces("/CADIF/補助部材情報", records), "補助部材");
    }
    if (s.WallMode == 1) {
        std::vector<CedxmWallRecord> records;
        WithinElementBound(doc.getWalls("/CADIF/壁情報", records), "壁");
    }
    if (s.BearingWallMode > 0) {
        std::vector<CedxmBearingWallRecord> records;
        WithinElementBound(doc.getBearingWalls("/CADIF/耐力要素情報", records), "耐力壁");
    }
}

void LogUnknownKind(const std::string& id, const std::string& codeText, const char* kind,
                    int last) {
    QueueLogLine("\tID = " + IdText(id), true);
    QueueLogLine("\t\t種類コード " + Shown(codeText) + " は" + kind + "の種類（0 から " +
                     std::to_string(last) + "）にないので読み込みません。",
                 false);
    FlushLogLines(30);
}

std::string LayerOutsideLine(const std::string& layerText, const char* kind, int from, int to) {
    return "\t\t層 " + Shown(layerText) + " は本プログラムにない層なので読み込みません（" + kind +
           "の層は " + std::to_string(from) + " から " + std::to_string(to) + "）。";
}

void LogAboveHouse(int storey, const std::string& place) {
    const int16_t storeys = importState().StoreyCount;
    // In a house of 2 storeys, 3 and 4 are told; levels above 4 are not storeys, such as a roof
    // strut's 層 + 3.
    if (storey <= storeys || storey > 4) return;
    LogBatch("\t\t" + place + "は建物の階数（地上 " + std::to_string(storeys) +
                 " 階）を超える階にあります。",
             30);
}

void LogPieces(const std::string& head, int16_t pieces, const char* added, int refusedLevel) {
    if (pieces == 1) {
        QueueLogLine(head + added, false);
        FlushLogLines(0);
        return;
    }
    QueueLogLine(head, false);
    if (pieces > 1) {
        // The plan's piece list, counted from 1, must still hold this insert's pieces, so call
        // this before another insert.
        const auto& p = core::plan();
        for (int16_t k = 1; k <= pieces; ++k) {
            const core::Piece& piece = p.PieceList[k];
            QueueLogLine("\t\t" + GridSegmentText(piece.X1, piece.Y1, piece.X2, piece.Y2) + added,
                         false);
        }
        FlushLogLines(0);
        return;
    }
    QueueLogLine("\t\t他部材と干渉し、変換出来ません。", false);
    FlushLogLines(refusedLevel);
}

}  // namespace exchange::cedxmimport
