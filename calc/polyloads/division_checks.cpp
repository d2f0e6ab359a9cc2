/*
 * Finds the edges of polygon floor panels that nothing carries and words the log lines for them
 * and for three other failures of the floor division. CheckPolygonJoists turns each panel record
 * of a level into edges and asks PanelEdgeCarried about each one. That function collects the
 * carried grid intervals in a PanelEdgeCoverage and then tests the edge's own intervals against
 * them. The messages start from a fixed template, in which DivisionMessageHead sets the storey
 * mark and the roof wording. Grid names are then written at byte positions that RoofShift moves
 * for roof levels, so template, positions and shift must change together.
 */
#include "calc/polyloads/division_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/plan_messages.h"
#include "core/member_kinds.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/text.h"
#include "geometry/predicates.h"

namespace calc {

namespace {

// Levels from 5 up take the roof form of a message. RoofShift has to switch at the same level, or
// the names land beside their question marks.
constexpr int16_t kFirstRoofLevelOfDivision = 5;

// Templates of the floor-level form; the roof-level form has "小屋" after "階", which moves
// every name 4 bytes to the right. The storey mark goes over "nn" at byte 15.
const char* const kUncarriedPanelEdgeText =
    "    Error!    nn階 ?????,????? ～ ?????,????? のポリゴン根太を受ける部材がありません。";
const char* const kNonUniformPartitionText =
    "    Error!    nn階 ?????,????? ～ の区画内の根太種別が均一でありません。";
const char* const kUndividedPartitionText =
    "    Error!    nn階 ?????,????? ～ の区画の荷重を分割できません。";
const char* const kUndividedLevelText = "    Error!    nn階 の床の荷重を分割できません。";
const char* const kUnboundPanelText = "    Error!    nn階 のポリゴン床を囲む部材がありません。";

// The level's form of a template with the storey mark written in.
std::string DivisionMessageHead(const char* floorForm, int16_t level) {
    std::string text = floorForm;
    // The first "階" comes right after the storey mark, so the insert moves what follows but leaves
    // byte 15 where it was. The mark can therefore be written at the same position in both forms.
    if (level >= kFirstRoofLevelOfDivision)
        text.insert(text.find("階") + std::string("階").size(), "小屋");
    core::ReplaceBytesAt(text, 15, LevelMark(level));
    return text;
}

void AddDivisionMessage(const std::string& text) {
    core::AddCalcMessage(text, -1, -1, -1, -1, -1, -1, -1);
}

// Grid intervals t (between lines t and t + 1 along the edge's measuring axis) known to be
// carried.
class PanelEdgeCoverage {
  public:
    // Grows the list as needed, so callers need not know the grid size. A negative interval is
    // ignored.
    void Mark(int32_t t) {
        if (t < 0) return;
        if (static_cast<std::size_t>(t) >= marked_.size())
            marked_.resize(static_cast<std::size_t>(t) + 1, 0);
        marked_[static_cast<std::size_t>(t)] = 1;
    }
    // The larger end is left out because t stands for the gap after line t: ends 5 and 2 mark
    // intervals 2, 3 and 4. Equal ends mark nothing.
    void MarkRange(int32_t a, int32_t b) {
        for (int32_t t = std::min(a, b); t < std::max(a, b); ++t) Mark(t);
    }
    // Every interval from the smaller to the larger of a and b.
    bool Covers(int32_t a, int32_t b) const {
        for (int32_t t = std::min(a, b); t < std::max(a, b); ++t) {
            // An interval past the end of the list was never marked. A negative t becomes a huge
            // index through the cast and so counts as not carried too.
            if (static_cast<std::size_t>(t) >= marked_.size() ||
                marked_[static_cast<std::size_t>(t)] == 0)
                return false;
        }
        // Also reached when a equals b, so an edge of no length counts as carried and gives no
        // message.
        return true;
    }

  private:
    // One flag per interval, indexed by t. The list reaches just to the highest interval marked so
    // far.
    std::vector<uint8_t> marked_;
};

// The ends are grid line numbers, not polygon units. PanelCheckGridPoint converts them where real
// geometry is needed.
struct PanelEdgeEnds {
    int16_t x1, y1, x2, y2;
};

// The edges of a panel record, the last one closing the ring. A count beyond the record's
// slots is taken as the slots it has.
std::vector<PanelEdgeEnds> PanelRecordEdges(const core::FloorPanelRecord& panel) {
    const int n = std::clamp<int>(panel.VertexCount, 0, static_cast<int>(panel.VertexX.size()));
    std::vector<PanelEdgeEnds> edges;
    for (int k = 0; k < n; ++k) {
        // Wraps to the first vertex: with 4 vertices, k = 3 gives m = 0. With no vertices the loop
        // does not run, so there is no division by zero.
        const int m = (k + 1) % n;
        edges.push_back({panel.VertexX[k], panel.VertexY[k], panel.VertexX[m], panel.VertexY[m]});
    }
    return edges;
}

geometry::Point PanelCheckGridPoint(int16_t x, int16_t y) {
    const auto& p = core::plan().GridPointsScaled(x, y);
    return {p.x, p.y};
}

// The edge taken from its smaller-x end.
PanelEdgeEnds FromSmallerX(const PanelEdgeEnds& e) {
    if (e.x2 < e.x1) return {e.x2, e.y2, e.x1, e.y1};
    return e;
}

bool PanelEdgeCarried(int16_t level, int16_t panelIndex, const PanelEdgeEnds& edge) {
    const auto& plan = core::plan();
    const auto& d = driver();
    PanelEdgeCoverage cover;
    auto otherPanelEdges = [&](auto visit) {
        for (int16_t q = 0; q < plan.FloorPanelCount; ++q) {
            // The panel itself must be left out, or each of its edges would count as its own
            // carrier.
            if (q == panelIndex || plan.FloorPanelTable[q].Level != level) continue;
            for (const PanelEdgeEnds& e : PanelRecordEdges(plan.FloorPanelTable[q])) visit(e);
        }
    };
    if (edge.x1 == edge.x2) {
        for (int32_t t = 1; t <= d.UsedGridExtentY[level]; ++t) {
            const int32_t word = plan.GridCellMap(level, 4 * edge.x1, 4 * t + 1);
            if (core::MemberKindIs(core::kind_question::kLineMember, word) != 0) cover.Mark(t);
        }
        otherPanelEdges([&](const PanelEdgeEnds& e) {
            if (e.x1 == e.x2 && e.x1 == edge.x1) cover.MarkRange(e.y1, e.y2);
        });
        return cover.Covers(edge.y1, edge.y2);
    }
    if (edge.y1 == edge.y2) {
        for (int32_t t = 1; t <= d.UsedGridExtentX[level]; ++t) {
            const int32_t word = plan.GridCellMap(level, 4 * t + 1, 4 * edge.y1);
            if (core::MemberKindIs(core::kind_question::kLineMember, word) != 0) cover.Mark(t);
        }
        otherPanelEdges([&](const PanelEdgeEnds& e) {
            if (e.y1 == e.y2 && e.y1 == edge.y1 && e.x1 != e.x2) cover.MarkRange(e.x1, e.x2);
        });
        return cover.Covers(edge.x1, edge.x2);
    }
    // Oblique: members and other panels' edges on the edge's straight line, over their whole
    // x range.
    const PanelEdgeEnds own = FromSmallerX(edge);
    const geometry::Point a = PanelCheckGridPoint(own.x1, own.y1);
    const geometry::Point b = PanelCheckGridPoint(own.x2, own.y2);
    auto markOnLine = [&](const PanelEdgeEnds& e) {
        // Once two oblique edges share a line, their X ranges alone tell where they overlap, so Y
        // is not compared. With its own range from 2 to 6, pieces from 1 to 4 and from 4 to 6 mark
        // 1 to 5 and cover it.
        const PanelEdgeEnds m = FromSmallerX(e);
        if (geometry::QorAnaEqLine64(PanelCheckGridPoint(m.x1, m.y1),
                                     PanelCheckGridPoint(m.x2, m.y2), a, b) != 0)
            cover.MarkRange(m.x1, m.x2);
    };
    const auto& spans = beamDesign();
    for (int16_t s = 0; s < spans.BeamSpanCount[level]; ++s) {
        PanelEdgeEnds m{0, 0, 0, 0};
        GetSpanSourceEnds(level, s, m.x1, m.y1, m.x2, m.y2);
        // Keeps just the oblique spans. If the zeros set above are still there, the span is passed
        // over as well.
        if (m.x1 != m.x2 && m.y1 != m.y2) markOnLine(m);
    }
    otherPanelEdges([&](const PanelEdgeEnds& e) {
        if (e.x1 != e.x2 && e.y1 != e.y2) markOnLine(e);
    });
    return cover.Covers(own.x1, own.x2);
}

}  // namespace

int16_t CheckPolygonJoists(int16_t level) {
    if (driver().LevelPolygonPanelsUsed[level] == 0) return 0;
    const auto& plan = core::plan();
    // The head is the same for the whole level, so it is built once and copied for each edge
    // reported.
    const std::string head = DivisionMessageHead(kUncarriedPanelEdgeText, level);
    const int32_t shift = RoofShift(level);
    int16_t result = 0;
    for (int16_t p = 0; p < plan.FloorPanelCount; ++p) {
        if (plan.FloorPanelTable[p].Level != level) continue;
        for (const PanelEdgeEnds& edge : PanelRecordEdges(plan.FloorPanelTable[p])) {
            if (PanelEdgeCarried(level, p, edge)) continue;
            // The loop goes on after a failure, so one run lists the level's uncarried edges
            // together.
            result = -1;
            // The first end is the one with the smaller y along Y, else the smaller x.
            PanelEdgeEnds e = edge;
            const bool swap = e.x1 == e.x2 ? e.y2 < e.y1 : e.x2 < e.x1;
            if (swap) e = {edge.x2, edge.y2, edge.x1, edge.y1};
            std::string text = head;
            // Positions count from 1, with a kanji as two bytes: the mark takes 15 and 16, "階" 17
            // and 18, a blank 19, and the first name starts at 20. The later names start at 26, 35
            // and 41 by the same count, and on a roof level each moves by the shift.
            core::ReplaceBytesAt(text, 20 + shift, plan.GridNamesLeft(0, e.x1));
            core::ReplaceBytesAt(text, 26 + shift, plan.GridNamesLeft(1, e.y1));
            core::ReplaceBytesAt(text, 35 + shift, plan.GridNamesLeft(0, e.x2));
            core::ReplaceBytesAt(text, 41 + shift, plan.GridNamesLeft(1, e.y2));
            AddDivisionMessage(text);
        }
    }
    return result;
}

void ReportNonUniformPartition(int16_t level, int16_t x, int16_t y) {
    const auto& plan = core::plan();
    std::string text = DivisionMessageHead(kNonUniformPartitionText, level);
    const int32_t shift = RoofShift(level);
    core::ReplaceBytesAt(text, 20 + shift, plan.GridNamesLeft(0, x));
    core::ReplaceBytesAt(text, 26 + shift, plan.GridNamesLeft(1, y));
    AddDivisionMessage(text);
}

void ReportUnboundPanel(int16_t level, int16_t panelIndex) {
    const auto& plan = core::plan();
    std::string text = DivisionMessageHead(kUnboundPanelText, level);
    // The corners go after the storey mark, as the other lines name grid points.
    std::string corners;
    for (const PanelEdgeEnds& edge : PanelRecordEdges(plan.FloorPanelTable[panelIndex])) {
        // Each corner is built in its own short string, where the names start at 1 and 7. No roof
        // shift is needed here, because the finished list is inserted by searching for the text
        // that follows it.
        std::string corner = "?????,?????";
        core::ReplaceBytesAt(corner, 1, plan.GridNamesLeft(0, edge.x1));
        core::ReplaceBytesAt(corner, 7, plan.GridNamesLeft(1, edge.y1));
        corners += (corners.empty() ? "" : " ～ ") + corner;
    }
    // The number of corners varies, so they are inserted rather than written over question marks.
    // The words searched for must stay in kUnboundPanelText: without them the position would wrap
    // to 0 and the corners would land at the front of the line.
    const std::size_t at = text.find(" のポリゴン床");
    text.insert(at + 1, corners + " ");
    AddDivisionMessage(text);
}

void ReportUndividedPartition(int16_t level, int16_t x, int16_t y, int16_t code) {
    const auto& plan = core::plan();
    std::string text;
    // A negative x selects the line for the whole level, and y is then not read.
    if (x < 0) {
        text = DivisionMessageHead(kUndividedLevelText, level);
    } else {
        text = DivisionMessageHead(kUndividedPartitionText, level);
        const int32_t shift = RoofShift(level);
        core::ReplaceBytesAt(text, 20 + shift, plan.GridNamesLeft(0, x));
        core::ReplaceBytesAt(text, 26 + shift, plan.GridNamesLeft(1, y));
    }
    // The code goes at the end, where it disturbs no byte position: code 12 adds "F12" after the
    // words for a fatal error.
    if (code != 0) text += "致命的エラー F" + std::to_string(code);
    AddDivisionMessage(text);
}

}  // namespace calc
