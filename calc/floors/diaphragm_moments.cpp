/*
 * Treats each storey's plane as a beam spanning between its diaphragm lines and derives moments,
 * depths and chord tensions from the end shears. Data runs from the shear table through one
 * yukaQ2M per load case and sense into Mf and Mfmax, then with the measured depth into the joint
 * tension, so the end shears must be filled first. Results are indexed by load direction d, while
 * the lines that bound the spans belong to direction 1 - d. The scale functions and the hardware
 * choice read these results, or the prepared hardware list, without changing them.
 */
#include "calc/floors/diaphragm_moments.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "calc/floors/diaphragm_check.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/floors/panel_cells.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "calc/horizontal/torsion.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

// Starting value of the minimum searches, near the top of the float range so that a real width
// replaces it. Comparing with half of it tells found from not found without testing floats for
// equality.
constexpr float kDepthNotFound = 3e38f;
constexpr float kDepthFoundBelow = 1.5e38f;
constexpr int16_t kSegmentSearchLow = 32767;
constexpr int16_t kSegmentSearchHigh = -32767;
const char* const kNoHardwareLabel = "　";

// Word of the level's cell map at a quarter point; nothing (0) off the map.
bool DepthMapWord(int16_t level, int qx, int qy, int32_t& word) {
    const auto& map = core::plan().GridCellMap;
    if (map.Empty() || level < 0 || qx < 0 || qy < 0 ||
        static_cast<std::size_t>(level) >= map.Extent(0) ||
        static_cast<std::size_t>(qx) >= map.Extent(1) ||
        static_cast<std::size_t>(qy) >= map.Extent(2))
        return false;
    word = map(level, qx, qy);
    return true;
}

// The cells (x, y) of the storey's plane that its polygon panels cover wholly and that have no
// floor code of their own, as the diaphragm grid lays them: floors for the floor test of the
// depth, as floor cells of their own would be. A cell covered in part is none, and so is a cell
// the polygon library fails on (its error goes to the message log).
class DepthPanelCells {
  public:
    explicit DepthPanelCells(int16_t level) : level_(level) {}
    bool Floor(int x, int y) {
        // The cover is computed on the first query and then kept, so a storey whose cells all pass
        // the test before this call never pays for it.
        if (!built_) Build();
        const auto i = static_cast<std::size_t>(x), j = static_cast<std::size_t>(y);
        // The columns are only as long as the covered cells made them, so an index beyond the
        // stored size means not covered.
        return x >= 0 && y >= 0 && i < cells_.size() && j < cells_[i].size() && cells_[i][j];
    }

  private:
    void Build() {
        built_ = true;
        const auto& plan = core::plan();
        const PanelCellCover cover(level_);
        const int lastX = plan.UsedGridExtent[0], lastY = plan.UsedGridExtent[1];
        cover.ForEachCoveredCell(level_, lastX, lastY,
                                 [&](int i, int j, const std::vector<std::size_t>&) {
                                     const auto x = static_cast<std::size_t>(i);
                                     // Grows the table just far enough for this cell. New entries
                                     // start as false.
                                     if (cells_.size() <= x) cells_.resize(x + 1);
                                     auto& column = cells_[x];
                                     const auto y = static_cast<std::size_t>(j);
                                     if (column.size() <= y) column.resize(y + 1, false);
                                     column[y] = true;
                                 });
    }

    int16_t level_;
    bool built_ = false;
    std::vector<std::vector<bool>> cells_;
};

// Inside cell: the map at its centre is not of the outside class. Floor cell: the floor test
// holds at the point just inside its lower-left corner, or polygon panels cover it wholly. (l
// along the section, g across.)
bool DepthCellCounts(int16_t s, int16_t d, int l, int g, DepthPanelCells* panels) {
    const bool floorTest = panels != nullptr;
    const int offset = floorTest ? 1 : 2;
    // The map has four steps per grid cell. For cell 3 the centre is at 4 * 3 + 2 = 14 and the
    // point just inside the corner at 13.
    const int along = 4 * l + offset, across = 4 * g + offset;
    int32_t word = 0;
    // The map is addressed as (x, y), so the along and across positions change places when the
    // section runs along Y. A point off the map does not count.
    if (!DepthMapWord(s, d == 0 ? along : across, d == 0 ? across : along, word)) return false;
    if (floorTest)
        return core::MemberKindIs(core::kind_question::kFloorNotJoinedOutside, word) != 0 ||
               panels->Floor(d == 0 ? l : g, d == 0 ? g : l);
    return core::MemberClassIs(core::cell_bit::kOutside, word) == 0;
}

// Smallest width over the span's rows g in [from, to) of the cells that pass the test: the
// inside test, or with `panels` the floor test.
float DepthOverRows(int16_t s, int16_t d, int from, int to, DepthPanelCells* panels) {
    const int extent = core::plan().UsedGridExtent[static_cast<std::size_t>(d)];
    float depth = kDepthNotFound;
    for (int g = from; g < to; ++g) {
        // The two scans find the outermost passing cells of the row. Cells between them that fail
        // do not shorten the width, so an opening inside the plane is spanned.
        int first = -1, last = -1;
        for (int l = 1; l <= extent; ++l)
            if (DepthCellCounts(s, d, l, g, panels)) {
                first = l;
                break;
            }
        for (int l = extent; l >= 1; --l)
            if (DepthCellCounts(s, d, l, g, panels)) {
                last = l;
                break;
            }
        // A row without a passing cell is left out of the minimum instead of giving depth 0.
        if (first < 0 || last < first) continue;
        const float width =
            core::GridDistance(d, static_cast<int16_t>(first), static_cast<int16_t>(last + 1));
        if (width < depth) depth = width;
    }
    return depth;
}

}  // namespace

// Walks the line numbers upwards, which gives the ascending order that the span loops rely on when
// they take neighbouring entries as the two ends of a span.
int16_t ListDiaphragmLines(int16_t s, int16_t e, std::vector<int16_t>& list) {
    const auto& h = horizontal();
    list.clear();
    for (int16_t i = DiaphragmFirstLine(s, e); i <= DiaphragmLastLine(s, e); ++i)
        if (h.DiaphragmLineFlags(kDiaphragmWallGroup, s, e, i) != 0) list.push_back(i);
    return static_cast<int16_t>(list.size());
}

// The order of the steps matters. The diagrams supply Mfmax, the outline depth replaces the
// cell-map depth where it finds one, and the pull-out tension divides the first by the second.
void ComputeDiaphragmMoments() {
    const auto& plan = core::plan();
    const int16_t top = TopStoreyForForces();
    auto& t = diaphragmTables();
    // A negative top storey would give a negative bound, so 0 is used and the table keeps a valid
    // size.
    t.DiaphragmMoments.Dimension(top < 0 ? 0 : top, 1, 1, 1);
    std::vector<int16_t> list;
    for (int16_t s = plan.LowestStorey; s <= top; ++s)
        for (int16_t d = 0; d <= 1; ++d) {
            const int16_t n = ListDiaphragmLines(s, static_cast<int16_t>(1 - d), list);
            for (int16_t c = 0; c <= 1; ++c)
                for (int16_t b = 0; b <= 1; ++b) BuildLineMomentDiagram(s, d, c, b, list, n);
            ComputeDepthsFromCellMap(s, d, list, n);
            ComputeDepthsFromOutline(s, d, list, n);
            if (core::general().BeamJointPullOut != 0) ComputePullOutJointForces(s, d, list, n);
        }
}

void BuildLineMomentDiagram(int16_t s, int16_t d, int16_t c, int16_t b,
                            const std::vector<int16_t>& list, int16_t count) {
    auto& t = diaphragmTables();
    const auto e = static_cast<int16_t>(1 - d);
    yukaQ2M& diagram = t.DiaphragmMoments(s, d, c, b);
    // Starting from a new object also drops the maxima, stations and read position of an earlier
    // calculation, which initQ alone would keep.
    diagram = yukaQ2M{};
    diagram.initQ();
    // Spans join neighbouring entries of the list. With fewer than two lines no segment is added,
    // and calM2 leaves the diagram without stations.
    for (int m = 0; m + 1 < count; ++m) {
        const auto a = static_cast<std::size_t>(m);
        const double length = static_cast<double>(core::GridPosition(e, list[a + 1])) -
                              static_cast<double>(core::GridPosition(e, list[a]));
        // The shears are stored under the line direction e, unlike the diagram and Mf, which are
        // stored under the load direction d.
        diagram.addQ(length, t.DiaphragmEndShears(s, e, list[a], c, b, 0),
                     t.DiaphragmEndShears(s, e, list[a], c, b, 1));
    }
    diagram.calM2();
    for (int m = 0; m + 1 < count; ++m) {
        double x = 0, mf = 0;
        int16_t sign = 0;
        diagram.GetMfMax(static_cast<int16_t>(m), x, mf, sign);
        const auto a = static_cast<std::size_t>(m);
        for (int16_t i = list[a]; i < list[a + 1]; ++i) {
            t.DiaphragmMf(s, d, i, c, b) = static_cast<float>(mf);
            // Takes the maximum over the four combinations of case and sense. The value is only
            // ever raised here, so the table must hold its starting values before the calculation
            // begins.
            if (static_cast<float>(mf) > t.DiaphragmMfMax(s, d, i))
                t.DiaphragmMfMax(s, d, i) = static_cast<float>(mf);
        }
    }
}

void ComputeDepthsFromCellMap(int16_t s, int16_t d, const std::vector<int16_t>& list,
                              int16_t count) {
    auto& t = diaphragmTables();
    // One object serves all spans of this call, so the panel cover is built at most once for them.
    DepthPanelCells panels(s);
    for (int m = 0; m + 1 < count; ++m) {
        const auto a = static_cast<std::size_t>(m);
        // The inside test decides first. The floor test with the polygon panels is tried only when
        // no row of the span has an inside cell, and if that fails too the depth becomes 0.
        float depth = DepthOverRows(s, d, list[a], list[a + 1], nullptr);
        if (!(depth < kDepthFoundBelow)) depth = DepthOverRows(s, d, list[a], list[a + 1], &panels);
        t.DiaphragmDepths(s, d, list[a]) = depth < kDepthFoundBelow ? depth : 0.0f;
    }
}

// Measures each row between the outermost floor segments that cross it and keeps the smallest
// width of the span. Like the cell-map depth, the result is stored only at the span's first line.
void ComputeDepthsFromOutline(int16_t s, int16_t d, const std::vector<int16_t>& list,
                              int16_t count) {
    const auto& plan = core::plan();
    auto& t = diaphragmTables();
    for (int m = 0; m + 1 < count; ++m) {
        const auto a = static_cast<std::size_t>(m);
        float depth = kDepthNotFound;
        for (int g = list[a]; g < list[a + 1]; ++g) {
            int16_t smallest = kSegmentSearchLow, largest = kSegmentSearchHigh;
            bool found = false;
            for (int16_t k = 0; k < plan.FloorSegmentCount; ++k) {
                const core::FloorSegmentRecord& r = plan.FloorSegmentTable[k];
                // A segment counts for row g only if it covers the whole step from g to g + 1,
                // with its smaller coordinate stored first. One from 2 to 4 counts for rows 2 and
                // 3.
                if (r.Level != s) continue;
                // Direction 0: segments along Y across the row; direction 1: along X.
                const bool across = d == 0 ? (r.X1 == r.X2 && r.Y1 <= g && r.Y2 >= g + 1)
                                           : (r.Y1 == r.Y2 && r.X1 <= g && r.X2 >= g + 1);
                if (!across) continue;
                const int16_t at = d == 0 ? r.X1 : r.Y1;
                found = true;
                smallest = std::min(smallest, at);
                largest = std::max(largest, at);
            }
            // A row that no segment crosses says nothing about the depth and leaves the minimum
            // alone.
            if (!found) continue;
            if (largest > smallest) {
                const float width = core::GridDistance(d, smallest, largest);
                if (width < depth) depth = width;
            } else {
                // All crossing segments lie on one grid line, so there is no width. The 0 then
                // stands for the whole span, since no later width can be smaller.
                depth = 0;
            }
        }
        // Without any crossing segment the cell-map depth stays. A depth of 0 does count as found
        // and overwrites it.
        if (depth < kDepthFoundBelow) t.DiaphragmDepths(s, d, list[a]) = depth;
    }
}

void ComputePullOutJointForces(int16_t s, int16_t d, const std::vector<int16_t>& list,
                               int16_t count) {
    auto& t = diaphragmTables();
    for (int m = 0; m + 1 < count; ++m) {
        const auto a = static_cast<std::size_t>(m);
        // Mfmax 12000 N m over a depth of 6 m gives 2000 N. The depth can be 0 when neither method
        // found a width, hence the guarded division.
        const float tn1 =
            core::SafeDivide(t.DiaphragmMfMax(s, d, list[a]), t.DiaphragmDepths(s, d, list[a]));
        // Copied to the grid lines inside the span as well, although Mfmax and the depth are read
        // at its first line.
        for (int16_t i = list[a]; i < list[a + 1]; ++i) t.JointForces(s, d, i) = tn1;
    }
}

namespace {

// Calls f(storey, direction, first line) for every span of the scale range.
template <class F>
void ForEachScaleSpan(F f) {
    const auto& plan = core::plan();
    // Storeys above the top storey for forces are left out of the scale, even if the plan has
    // more.
    const int16_t last = std::min<int16_t>(plan.StoreyCount, TopStoreyForForces());
    std::vector<int16_t> list;
    for (int16_t s = plan.LowestStorey; s <= last; ++s)
        for (int16_t d = 0; d <= 1; ++d) {
            const auto e = static_cast<int16_t>(1 - d);
            const int16_t n = ListDiaphragmLines(s, e, list);
            const int16_t lastLine = DiaphragmLastLine(s, e);
            for (int16_t m = 0; m < n; ++m)
                if (list[static_cast<std::size_t>(m)] < lastLine)
                    f(s, d, list[static_cast<std::size_t>(m)]);
        }
}

}  // namespace

float MaxDiaphragmEndShear() {
    const auto& t = diaphragmTables();
    float largest = 0;
    // Shears carry a sign, so absolute values are compared. The first index of the lambda's d is
    // turned into 1 - d because this table is stored by line direction.
    ForEachScaleSpan([&](int16_t s, int16_t d, int16_t i) {
        for (int c = 0; c <= 1; ++c)
            for (int b = 0; b <= 1; ++b)
                for (int end = 0; end <= 1; ++end)
                    largest = std::max(largest, static_cast<float>(std::fabs(
                                                    t.DiaphragmEndShears(s, 1 - d, i, c, b, end))));
    });
    return largest;
}

float MaxDiaphragmCapacity() {
    const auto& t = diaphragmTables();
    float largest = 0;
    ForEachScaleSpan([&](int16_t s, int16_t d, int16_t i) {
        largest = std::max(largest, t.DiaphragmCapacity(s, d, i));
    });
    return largest;
}

namespace {

// Calls f(storey, direction, diagram) for every moment diagram of the scale range.
template <class F>
void ForEachScaleDiagram(F f) {
    const auto& plan = core::plan();
    auto& m = diaphragmTables().DiaphragmMoments;
    // Before the moments have been calculated there are no diagrams, and the maxima come out as 0.
    if (m.Empty()) return;
    // The bound comes from the table's own size, so a storey added to the plan since the
    // calculation is not read.
    const int16_t last = std::min<int16_t>(plan.StoreyCount, static_cast<int16_t>(m.Extent(0) - 1));
    for (int16_t s = plan.LowestStorey; s <= last; ++s)
        for (int16_t d = 0; d <= 1; ++d)
            for (int16_t c = 0; c <= 1; ++c)
                for (int16_t b = 0; b <= 1; ++b) f(s, d, m(s, d, c, b));
}

}  // namespace

float MaxDiaphragmMoment() {
    float largest = 0;
    ForEachScaleDiagram([&](int16_t, int16_t, const yukaQ2M& m) {
        largest = std::max(largest, static_cast<float>(m.getMmax()));
    });
    return largest;
}

float MaxDiaphragmMf() {
    float largest = 0;
    std::vector<int16_t> list;
    int16_t listed = -1;  // storey * 2 + direction of the list in hand
    ForEachScaleDiagram([&](int16_t s, int16_t d, const yukaQ2M& m) {
        // The four diagrams of one storey and direction arrive in succession and share their
        // lines, so the list is rebuilt only when the key changes. Storey 2, direction 1 has key
        // 5.
        if (listed != s * 2 + d) {
            ListDiaphragmLines(s, static_cast<int16_t>(1 - d), list);
            listed = static_cast<int16_t>(s * 2 + d);
        }
        // The span index equals the segment index, because BuildLineMomentDiagram adds the
        // segments in this same list order. The extra entry for the line's end is not asked for.
        for (std::size_t span = 0; span + 1 < list.size(); ++span) {
            double x = 0, mf = 0;
            int16_t sign = 0;
            m.GetMfMax(static_cast<int16_t>(span), x, mf, sign);
            if (static_cast<float>(mf) > largest) largest = static_cast<float>(mf);
        }
    });
    return largest;
}

// Relies on HardwareListOrder running from the smallest to the largest tension over its first n
// entries. The result is an entry number of HardwareList, not a rank in that order.
int16_t SelectHardwareForForce(float force) {
    const auto& prep = core::generalPrep();
    const int16_t n = prep.HardwareListUsableCount;
    if (n <= 0 || static_cast<std::size_t>(n) > prep.HardwareListOrder.size())
        return kNoSpliceHardware;
    auto capacity = [&](int i) {
        const int16_t entry = prep.HardwareListOrder[static_cast<std::size_t>(i)];
        return prep.HardwareList.at(static_cast<std::size_t>(entry)).Tension;
    };
    // This test also protects the loop: the strongest entry is now known to cover the force, so i
    // + 1 stays within the list.
    if (force > capacity(n - 1)) return kNoSpliceHardware;
    // Searching down, the first entry that is too weak has the answer just above it. With tensions
    // 5, 8 and 12, a force of 8 stops at 5 and returns the entry of 8; a force of 3 falls through
    // to the weakest entry.
    for (int i = n - 1; i >= 0; --i)
        if (capacity(i) < force) return prep.HardwareListOrder[static_cast<std::size_t>(i + 1)];
    return prep.HardwareListOrder[0];
}

std::optional<std::string> HardwareLabel(int16_t kind, int16_t code) {
    const auto& c = core::choiceLists();
    const auto& prep = core::generalPrep();
    switch (kind) {
        case 0:
            if (code >= 0 && static_cast<std::size_t>(code) < c.GradeNames.size())
                return c.GradeNames[static_cast<std::size_t>(code)];
            return std::nullopt;
        case 1:
            // Codes of this kind start at 1, so code 1 reads list entry 0 and code 0 has no label.
            if (code >= 1 && static_cast<std::size_t>(code - 1) < c.KanaLabels.size())
                return c.KanaLabels[static_cast<std::size_t>(code - 1)];
            return std::nullopt;
        case 2: {
            // The marks run from code -3 (entry 0) on.
            const int entry = code + 3;
            if (entry >= 0 && static_cast<std::size_t>(entry) < prep.HardwareMarks.size())
                return prep.HardwareMarks[static_cast<std::size_t>(entry)];
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::string HardwareNameInBrackets(int16_t kind, int16_t code, int16_t style) {
    const char* open = style == 1 ? "（" : "(";
    const char* close = style == 1 ? "）" : ")";
    // Kinds other than 0 and 2 are turned into 1 before the lookup, so HardwareLabel's default
    // case is not reached from here.
    const int16_t labelKind = kind == 2 || kind == 0 ? kind : int16_t{1};
    return open + HardwareLabel(labelKind, code).value_or(kNoHardwareLabel) + close;
}

}  // namespace calc
