/*
 * Turns a level's horizontal members into a network of grid-index segments and reads closed faces
 * from it. CollectBeamSegments does the collecting for both public entry points: it marks the
 * member ends and columns first, then cuts each member running along a grid line at the marked
 * nodes. BuildOutline reduces the faces to outer rings, while OutlineRegions also nodes the
 * crossings and groups the rings into regions. Segments and sources grow in step, so entry i of
 * one belongs to entry i of the other.
 */
#include "plan_geometry/beam_network.h"

#include <utility>

#include "core/plan.h"
#include "geometry/outlines.h"
#include "geometry/region.h"
#include "geometry/faces.h"
#include "plan_geometry/storey_outlines.h"

namespace geometry {

namespace {

// Roof framing levels lie above the storey levels 1-4.
constexpr int16_t kHighestStoreyLevel = 4;

constexpr int16_t kEndMark = 1;
constexpr int16_t kColumnMark = 2;

// Smaller index first along a grid line, so the cut can walk upward.
MemberEnds Ordered(MemberEnds m) {
    // An oblique member matches neither test and keeps its direction.
    if ((m.StartX == m.EndX && m.StartY > m.EndY) || (m.StartY == m.EndY && m.StartX > m.EndX)) {
        std::swap(m.StartX, m.EndX);
        std::swap(m.StartY, m.EndY);
    }
    return m;
}

bool ZeroLength(const MemberEnds& m) {
    return m.StartX == m.EndX && m.StartY == m.EndY;
}

// The pieces of a member along a grid line: a node after the start ends a piece when
// `ends(node)` says so; the end node always does.
template <typename EndsFn, typename SourceFn>
void SplitAlongLine(const MemberEnds& m, EndsFn ends, SourceFn source, NetworkSegments& out) {
    // Needs an ordered member: with the start above the end the loop would not run and the member
    // would vanish. From x = 2 to x = 7 with a marked node at 4, the pieces are 2-4 and 4-7.
    const bool alongY = m.StartX == m.EndX;
    Point from{m.StartX, m.StartY};
    const int32_t first = alongY ? m.StartY : m.StartX, last = alongY ? m.EndY : m.EndX;
    for (int32_t k = first + 1; k <= last; ++k) {
        const Point node = alongY ? Point{m.StartX, k} : Point{k, m.StartY};
        if (k == last || ends(node)) {
            out.segments.push_back({from, node});
            out.sources.push_back(source(node));
            from = node;
        }
    }
}

}  // namespace

NetworkSegments CollectBeamSegments(int16_t level, int16_t slab, const BeamNetworkInput& input) {
    const auto& plan = core::plan();
    std::vector<MemberEnds> members;
    if (slab == 0) {
        members = input.designBeams;
    } else if (level == 0) {
        const auto& beams = plan.BeamTable[0];
        for (int16_t e = 0; e < plan.BeamCount[0]; ++e)
            if (beams[e].Kind == core::beam_kind::kSill)
                members.push_back({beams[e].StartX, beams[e].EndX, beams[e].StartY, beams[e].EndY});
    }
    const bool roof = level > kHighestStoreyLevel;
    std::vector<MemberEnds> dummies;
    if (roof) {
        const auto& beams = plan.BeamTable[level];
        for (int16_t e = 0; e < plan.BeamCount[level]; ++e)
            if (beams[e].Kind == core::beam_kind::kDummyRoof)
                dummies.push_back({beams[e].StartX, beams[e].EndX, beams[e].StartY, beams[e].EndY});
    }

    // Every end is marked before the first cut, so a member is also split where one later in the
    // list, or a dummy beam, ends on it.
    NodeMarks marks = NewNodeMarks();
    for (const auto* list : {&members, &dummies}) {
        for (const MemberEnds& m : *list) {
            marks(m.StartX, m.StartY) = kEndMark;
            marks(m.EndX, m.EndY) = kEndMark;
        }
    }
    const auto& columns = plan.ColumnTable[level];
    for (int16_t e = 0; e < plan.ColumnCount[level]; ++e)
        if (columns[e].Deleted == 0) marks(columns[e].X, columns[e].Y) = kColumnMark;
    // A column overwrites an end mark on the same node, which changes nothing here because only
    // non-zero counts.
    auto marked = [&marks](const Point& p) { return marks(p.x, p.y) != 0; };

    NetworkSegments out;
    for (size_t n = 0; n < members.size(); ++n) {
        const MemberEnds m = Ordered(members[n]);
        if (ZeroLength(m)) continue;  // a member of no length bounds no face
        // The index counts skipped members too, so with slab 0 it stays the position in
        // designBeams; for sills it is the position among the sills collected, not the row in
        // BeamTable.
        const int16_t source = static_cast<int16_t>(n);
        // An oblique member goes in whole, even when it passes over marked nodes.
        if (m.StartX != m.EndX && m.StartY != m.EndY) {
            out.segments.push_back({{m.StartX, m.StartY}, {m.EndX, m.EndY}});
            out.sources.push_back(source);
            continue;
        }
        SplitAlongLine(
            m, marked, [source](const Point&) { return source; }, out);
    }

    auto span = [&input](int32_t hx, int32_t hy) -> int16_t {
        return input.joistSpan ? input.joistSpan(hx, hy) : 0;
    };
    for (const MemberEnds& raw : dummies) {
        const MemberEnds m = Ordered(raw);
        if (ZeroLength(m)) continue;
        // Oblique dummy beams add no segment, though their ends have already been marked and still
        // cut other members.
        if (m.StartX != m.EndX && m.StartY != m.EndY) {
            NoOpHook(hook_markers::kUnexpected);
            continue;
        }
        const bool alongY = m.StartX == m.EndX;
        // The joist spans at the middles of the grid intervals just before and after a node.
        auto before = [&](const Point& node) {
            // Doubled indices make the odd value a mid-interval: on a line along y, node (3, 5)
            // reads (6, 9) before and (6, 11) after.
            return alongY ? span(2 * node.x, 2 * node.y - 1) : span(2 * node.x - 1, 2 * node.y);
        };
        auto after = [&](const Point& node) {
            return alongY ? span(2 * node.x, 2 * node.y + 1) : span(2 * node.x + 1, 2 * node.y);
        };
        // The source here is a joist span, not a member index. Since a piece ends wherever the
        // span changes, the interval before its end node speaks for the whole piece.
        SplitAlongLine(
            m, [&](const Point& node) { return marked(node) || before(node) != after(node); },
            before, out);
    }
    return out;
}

std::vector<Ring> BuildOutline(int16_t level, NetworkSegments& network) {
    network = CollectBeamSegments(level, 1, BeamNetworkInput{});
    std::vector<Ring> rings = NetworkFaceRings(network);
    for (Ring& ring : rings) ring = WithoutCollinearVertices(ring);
    DropNestedRings(rings);
    return rings;
}

std::vector<Region> OutlineRegions(int16_t level, const BeamNetworkInput& input,
                                   NetworkSegments& network) {
    network = CollectBeamSegments(level, 0, input);
    // Must come before the faces are traced, as crossing obliques were collected uncut.
    NodeNetworkCrossings(network);
    return GroupRingsIntoRegions(NetworkFaceRings(network));
}

}  // namespace geometry
