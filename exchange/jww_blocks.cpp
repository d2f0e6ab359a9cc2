/*
 * Expands a block reference of a JWW drawing into a flat set of records, and supplies the merge,
 * removal, layer and transform steps this is built from. BlockExpander copies the definition,
 * expands and merges its nested references, then scales, rotates and moves the lines and dimension
 * lines. Faults travel as an exception that ExpandBlockReference turns into counts in a
 * JwwBlockBudget, which ShowBlockFaults reports. The budget also adds up what has been placed, so
 * the references of one drawing must share one budget for the limit to cover them together.
 */
#include "exchange/jww_blocks.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "platform/ui.h"

namespace exchange {

namespace {

// A damaged block; undefined: only the number had no definition; exhausted: the drawing's
// budget was passed.
struct JwwBadBlock {
    // With both flags false the block contains itself or is nested too deep, which is counted as
    // damaged.
    bool undefined = false;
    bool exhausted = false;
};

// What placing a copy of the set costs: its records, and its texts by their length.
size_t PlacementCost(const JwwDataSet& s) {
    // Each record costs 1, and each text adds 1 for every full 64 bytes of font name and text: 200
    // bytes add 3.
    size_t cost = s.Order.size();
    for (const JwwText& t : s.Texts) cost += (t.Font.size() + t.Text.size()) / 64;
    for (const JwwDimension& d : s.Dimensions)
        cost += (d.Text.Font.size() + d.Text.Text.size()) / 64;
    return cost;
}

void ShiftOrder(std::vector<JwwOrderEntry>& out, const std::vector<JwwOrderEntry>& in,
                const JwwDataSet& a) {
    // Indexed by the kind number, with slot 0 unused. If a holds 10 lines, an entry of kind 1 at
    // position 2 in b becomes position 12.
    const int32_t base[8] = {0,
                             static_cast<int32_t>(a.Lines.size()),
                             static_cast<int32_t>(a.Arcs.size()),
                             static_cast<int32_t>(a.Points.size()),
                             static_cast<int32_t>(a.Texts.size()),
                             static_cast<int32_t>(a.Solids.size()),
                             static_cast<int32_t>(a.Dimensions.size()),
                             static_cast<int32_t>(a.Blocks.size())};
    for (const JwwOrderEntry& e : in) {
        const int32_t shift = e.Kind >= 1 && e.Kind <= 7 ? base[e.Kind] : 0;
        out.push_back({e.Kind, e.Position + shift});
    }
}

template <class T>
void AppendAll(std::vector<T>& a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
}

// One expansion: the definitions open on the way down; what is placed counts against the
// drawing's budget.
class BlockExpander {
  public:
    BlockExpander(const JwwDocument& doc, JwwBlockBudget& budget) : doc_(doc), budget_(budget) {}

    JwwDataSet expand(const JwwBlockRef& r, int depth) {
        const auto found = doc_.BlockIndex.find(r.Number);
        // The second test covers an index entry that points past the definitions; it counts as
        // undefined as well.
        if (found == doc_.BlockIndex.end() || found->second >= doc_.Definitions.size())
            throw JwwBadBlock{true};
        // The outermost reference has depth 0, so kMaxBlockDepth levels below it are still
        // accepted.
        if (depth > kMaxBlockDepth) throw JwwBadBlock{};
        // open_ holds just the definitions on the current path, so a block used twice side by side
        // passes and one inside itself is refused.
        if (std::find(open_.begin(), open_.end(), found->second) != open_.end())
            throw JwwBadBlock{};
        const JwwDataSet& definition = doc_.Definitions[found->second].Data;
        // Counted before the copy is made: the bound holds what is allocated.
        budget_.Placed += PlacementCost(definition);
        if (budget_.Placed > kMaxBlockRecords) throw JwwBadBlock{false, true};
        open_.push_back(found->second);
        JwwDataSet w = definition;
        // A copy, because merging appends to w while this loop runs.
        const std::vector<JwwBlockRef> nested = w.Blocks;
        for (const JwwBlockRef& inner : nested) {
            JwwDataSet e;
            try {
                e = expand(inner, depth + 1);
            } catch (const JwwBadBlock& bad) {
                // An undefined nested block places nothing; the rest of the definition stays.
                if (!bad.undefined) throw;
                ++budget_.Undefined;
            }
            // With bit 0x40 clear the reference's layer replaces that of its contents. Doing it
            // before the merge keeps the change off the records already in w.
            if ((inner.Head.LineType & 0x40) == 0)
                AssignLayer(e, inner.Head.LayerGroup, inner.Head.Layer);
            MergeDataSets(w, e);
        }
        // The references have been expanded by now; leaving them in would hand them on to the
        // caller and to the enclosing merge.
        RemoveKindFromSet(w, jww_kind::kBlock);
        // Two passes are needed because TransformPoint multiplies the move by the scale: in a
        // single pass an X of 100 with ScaleX 2 would be placed at 200. The second pass therefore
        // uses scale 1.
        TransformDataSet(w, {0, 0}, {0, 0}, {r.ScaleX, r.ScaleY}, 0.0);
        // Coming after the merge, this also overrides the layers that nested references assigned.
        if ((r.Head.LineType & 0x40) == 0) AssignLayer(w, r.Head.LayerGroup, r.Head.Layer);
        TransformDataSet(w, {0, 0}, {r.X, r.Y}, {1, 1}, r.Rotation);
        // An exception skips this without harm: an undefined block throws before its push, and the
        // other faults end the whole expansion.
        open_.pop_back();
        return w;
    }

  private:
    const JwwDocument& doc_;
    JwwBlockBudget& budget_;
    std::vector<size_t> open_;
};

}  // namespace

JwwDataSet ExpandBlockReference(const JwwDocument& document, const JwwBlockRef& reference,
                                JwwBlockBudget& budget) {
    // Once the limit is passed, later references return empty at once and add nothing to the
    // counts.
    if (budget.Exhausted) return JwwDataSet{};
    try {
        BlockExpander expander(document, budget);
        return expander.expand(reference, 0);
    } catch (const JwwBadBlock& bad) {
        // A damaged block nested anywhere inside discards the whole outer reference and counts
        // once; an undefined nested one was already counted and passed over in expand.
        if (bad.exhausted)
            budget.Exhausted = true;
        else if (bad.undefined)
            ++budget.Undefined;
        else
            ++budget.Damaged;
    } catch (const std::bad_alloc&) {
        // Marked exhausted too, so that the remaining references do not try to allocate again.
        budget.Exhausted = true;
        budget.OutOfMemory = true;
    }
    return JwwDataSet{};
}

JwwDataSet ExpandBlockReference(const JwwDocument& document, const JwwBlockRef& reference) {
    // A fresh budget, so here the limit applies to this reference alone and its faults are shown
    // immediately.
    JwwBlockBudget budget;
    JwwDataSet placed = ExpandBlockReference(document, reference, budget);
    ShowBlockFaults(document, budget);
    return placed;
}

void ShowBlockFaults(const JwwDocument& document, const JwwBlockBudget& budget) {
    std::string text;
    if (budget.Exhausted) {
        text = "読み込みエラーです\r\n";
        text += budget.OutOfMemory
                    ? "メモリ不足です。"
                    : "ブロックが配置するデータが " + std::to_string(kMaxBlockRecords) +
                          " 個を超えるので、図面を読み込みません。";
    }
    if (budget.Undefined > 0 || budget.Damaged > 0) {
        // Both kinds of fault can occur together; the second part then starts on a new line below
        // the first.
        text += text.empty() ? "ブロックデータが不正です" : "\r\nブロックデータが不正です";
        if (budget.Undefined > 0)
            text += "\r\n定義のないブロックへの参照 " + std::to_string(budget.Undefined) +
                    " 個を読み飛ばしました。";
        if (budget.Damaged > 0)
            text += "\r\n自身を含むか、入れ子が " + std::to_string(kMaxBlockDepth) +
                    " 段を超えるブロックへの参照 " + std::to_string(budget.Damaged) +
                    " 個を読み飛ばしました。";
    }
    if (text.empty()) return;
    platform::ui().MessageBox(text + "\r\n(" + document.Path + ")", core::app().ProgramTitle,
                              platform::BoxButtons::Ok, platform::BoxIcon::Warning);
}

void MergeDataSets(JwwDataSet& a, const JwwDataSet& b) {
    // Has to come before the lists grow, since the shifts are the sizes of a before the merge. The
    // two sets must be different objects, as a vector may not insert its own range.
    ShiftOrder(a.Order, b.Order, a);
    AppendAll(a.Lines, b.Lines);
    AppendAll(a.Arcs, b.Arcs);
    AppendAll(a.Points, b.Points);
    AppendAll(a.Texts, b.Texts);
    AppendAll(a.Solids, b.Solids);
    AppendAll(a.Dimensions, b.Dimensions);
    AppendAll(a.Blocks, b.Blocks);
}

void RemoveKindFromSet(JwwDataSet& set, int16_t kind) {
    switch (kind) {
        case jww_kind::kLine:
            set.Lines.clear();
            break;
        case jww_kind::kArc:
            set.Arcs.clear();
            break;
        case jww_kind::kPoint:
            set.Points.clear();
            break;
        case jww_kind::kText:
            set.Texts.clear();
            break;
        case jww_kind::kSolid:
            set.Solids.clear();
            break;
        case jww_kind::kDimension:
            set.Dimensions.clear();
            break;
        case jww_kind::kBlock:
            set.Blocks.clear();
            break;
        default:
            // An unknown kind leaves the lists and the order as they were.
            return;
    }
    // The remaining entries keep their positions, which count within the list of their own kind.
    std::erase_if(set.Order, [kind](const JwwOrderEntry& e) { return e.Kind == kind; });
}

void AssignLayer(JwwDataSet& set, int16_t layerGroup, int16_t layer) {
    auto assign = [&](auto& list) {
        for (auto& r : list) {
            r.Head.LayerGroup = layerGroup;
            r.Head.Layer = layer;
        }
    };
    // Block references are not in this list and keep their own layer.
    assign(set.Lines);
    assign(set.Arcs);
    assign(set.Points);
    assign(set.Texts);
    assign(set.Solids);
    assign(set.Dimensions);
}

// Scales about the centre, rotates by theta in radians, then adds the move times the scale. With
// centre (1, 1), move (5, 0), scale 2 and theta 0, the point (3, 1) goes to x = 1 + 2 * 2 + 5 * 2
// = 15 and y = 1.
std::pair<double, double> TransformPoint(double x, double y, std::pair<double, double> centre,
                                         std::pair<double, double> move,
                                         std::pair<double, double> scale, double theta) {
    const auto [cx, cy] = centre;
    const auto [tx, ty] = move;
    const auto [sx, sy] = scale;
    if (theta == 0.0) return {cx + (x - cx) * sx + tx * sx, cy + (y - cy) * sy + ty * sy};
    const double c = std::cos(theta), s = std::sin(theta);
    return {cx + (x - cx) * sx * c - (y - cy) * sy * s + tx * sx,
            cy + (x - cx) * sx * s + (y - cy) * sy * c + ty * sy};
}

void TransformDataSet(JwwDataSet& set, std::pair<double, double> centre,
                      std::pair<double, double> move, std::pair<double, double> scale,
                      double theta) {
    auto place = [&](JwwLine& l) {
        // Both coordinates are passed by value and assigned together after the call, so the new X
        // cannot enter the calculation of Y.
        std::tie(l.X1, l.Y1) = TransformPoint(l.X1, l.Y1, centre, move, scale, theta);
        std::tie(l.X2, l.Y2) = TransformPoint(l.X2, l.Y2, centre, move, scale, theta);
    };
    for (JwwLine& l : set.Lines) place(l);
    // Dimension lines inside blocks are placed like lines, so they land where they are drawn.
    for (JwwDimension& d : set.Dimensions) place(d.Line);
}

}  // namespace exchange
