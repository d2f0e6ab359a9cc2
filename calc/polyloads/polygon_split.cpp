// Splitting one polygon by a straight line into the parts on its two sides.
#include "calc/polyloads/polygon_split.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "calc/polyloads/partition_division.h"
#include "geometry/boolean.h"
#include "geometry/lines.h"
#include "geometry/point_tests.h"
#include "geometry/region.h"

namespace calc {

namespace {

using geometry::Point;
using geometry::Region;
using geometry::Ring;
using geometry::Segment;

// One piece of the cut boundary or of the line, with the side of the line it bounds.
struct SplitPiece {
    Segment edge;
    int16_t tag = 0;   // geometry::kFromFirst = polygon edge, kFromSecond = the line
    int16_t side = 0;  // +1 / -1 once settled, 0 = not used
};

int16_t SplitSideOf(const Segment& line, const Point& p) {
    return static_cast<int16_t>(geometry::QorAnaccw64(line.start, line.end, p));
}

bool SplitStrictlyInside(const Segment& s, const Ring& polygon) {
    return geometry::PointIn(geometry::SegmentMidpoint(s), polygon) == 1;
}

}  // namespace

SplitSides ChainSplitPieces(const std::vector<Segment>& cut, const std::vector<int16_t>& tags,
                            const Segment& line, const Ring& polygon) {
    std::vector<SplitPiece> pieces;
    pieces.reserve(cut.size() * 2);
    for (size_t i = 0; i < cut.size(); ++i) pieces.push_back({cut[i], tags[i], 0});
    // Keep the boundary pieces and the line pieces through the inside (not those along an
    // edge); every inside line piece bounds both parts, once in each direction.
    std::vector<Segment> linePieces;
    for (size_t i = 0; i < cut.size(); ++i)
        if (tags[i] == geometry::kFromSecond) linePieces.push_back(cut[i]);
    const int16_t orientation = geometry::Area(polygon) >= 0 ? 1 : -1;
    const size_t cutCount = pieces.size();
    for (size_t i = 0; i < cutCount; ++i) {
        SplitPiece& piece = pieces[i];
        if (piece.tag == geometry::kFromFirst) {
            piece.side = geometry::CutBoundaryPieceSide(piece.edge, line, linePieces, orientation);
        } else if (piece.tag == geometry::kFromSecond) {
            bool alongEdge = false;
            for (size_t k = 0; k < cutCount && !alongEdge; ++k)
                alongEdge = pieces[k].tag == geometry::kFromFirst &&
                            geometry::SameSegment(pieces[k].edge, piece.edge) != 0;
            if (alongEdge || !SplitStrictlyInside(piece.edge, polygon)) continue;
            const Segment reversed{piece.edge.end, piece.edge.start};
            piece.side = geometry::kLeftSide;
            pieces.push_back({reversed, geometry::kFromSecond, geometry::kRightSide});
        } else {
            geometry::ReportInternalError(geometry::geometry_errors::kClipBadPieceTag);
        }
    }
    std::vector<Segment> leftEdges, rightEdges;
    for (const SplitPiece& piece : pieces) {
        if (piece.side == geometry::kLeftSide) leftEdges.push_back(piece.edge);
        if (piece.side == geometry::kRightSide) rightEdges.push_back(piece.edge);
    }
    return {geometry::ChainEdgesIntoRegion(leftEdges), geometry::ChainEdgesIntoRegion(rightEdges)};
}

LineSplit SplitPolygonByLine(const Ring& polygon, Segment& line, int16_t side,
                             const geometry::BooleanOptions& options) {
    LineSplit split;
    if (side == 0) geometry::ReportInternalError(geometry::geometry_errors::kClipSideZero);

    // An empty polygon has nothing to split.
    const std::vector<Point>& ring = polygon.points;
    if (ring.empty()) return split;

    std::vector<Segment> edges;
    edges.reserve(ring.size() + 1);
    for (size_t i = 0; i < ring.size(); ++i)
        edges.push_back({ring[i], ring[(i + 1) % ring.size()]});
    const int32_t n = static_cast<int32_t>(edges.size());

    const geometry::Box& box = polygon.box;
    line = geometry::ExtendSegmentBeyondBox(line, box.xMin, box.yMin, box.xMax, box.yMax);
    // A line of no length has no sides: the polygon is all "the rest".
    if (line.start == line.end) {
        split.second = geometry::MakeRegion({polygon});
        return split;
    }
    edges.push_back(line);

    std::vector<Segment> cut;
    std::vector<int16_t> tags;
    geometry::SplitEdgesAtIntersections(edges, n, 1, options.tolerant, cut, tags);

    bool crosses = false;
    for (size_t i = cut.size(); i-- > 0 && !crosses;)
        crosses = tags[i] == geometry::kFromSecond && SplitStrictlyInside(cut[i], polygon);

    if (!crosses) {
        // The polygon lies on one side: the first boundary piece off the line tells which.
        for (size_t i = 0; i < cut.size(); ++i) {
            if (tags[i] != geometry::kFromFirst) continue;
            const int16_t s = SplitSideOf(line, geometry::SegmentMidpoint(cut[i]));
            if (s == side) {
                split.first = geometry::MakeRegion({polygon});
                return split;
            }
            if (s == -side) {
                split.second = geometry::MakeRegion({polygon});
                return split;
            }
        }
    }

    SplitSides sides = ChainSplitPieces(cut, tags, line, polygon);
    if (side == geometry::kLeftSide) {
        split.first = std::move(sides.left);
        split.second = std::move(sides.right);
    } else {
        split.first = std::move(sides.right);
        split.second = std::move(sides.left);
    }
    return split;
}

}  // namespace calc
