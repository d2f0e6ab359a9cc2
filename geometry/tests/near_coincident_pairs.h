#pragma once
// Operand pairs of the boolean operations that nearly coincide, drawn from a seed, and the
// checks every pair must pass. Shared by the property test and the tool that runs millions
// of pairs by hand (tools/boolean_pairs.cpp).
//
// A pair is one of: a ring and its copy with every vertex moved by 0 to 3 units; a ring and a
// triangle sharing one of its vertices whose side leaves along the ring's side at a tiny
// angle; a ring and a polygon whose vertices lie on the ring's sides or one unit off them;
// and repeated cuts: the difference of the first two taken again against the second moved by
// a unit. Coordinates run to a few metres (millions of units), so crossings almost never
// fall on grid points.
//
// The checks, with areas as exact integers (twice the area, in 128 bits):
//  - no internal error;
//  - every ring of a result has three vertices or more and an area other than zero;
//  - |A u B| = |A - B| + |A n B| + |B - A| exactly: the four results come from one and the
//    same snapped arrangement of both boundaries, which is what the operations work on;
//  - |A u B| + |A n B| = |A| + |B| and |A - B| = |A| - |A n B| within the area the snapping
//    can move: every piece of a boundary ends at pixel centres its edge passes through, so it
//    lies within half a unit's diagonal (0.71) of the edge, and an operand's area moves by at
//    most its perimeter times that, plus a square unit at each corner. The bound taken is its
//    perimeter times 1 unit plus 4 square units per vertex.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/boolean.h"
#include "geometry/polygon.h"
#include "geometry/region.h"

namespace geometry_test::near_pairs {

class PairRandom {
  public:
    explicit PairRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Bits() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // A value in [lo, hi].
    int64_t Next(int64_t lo, int64_t hi) { return lo + int64_t(Bits() % uint64_t(hi - lo + 1)); }
    double Unit() { return double(Bits() >> 11) / double(1ull << 53); }

  private:
    uint64_t state_;
};

using Ring = std::vector<geometry::Point>;

// Twice the signed area of a ring, exactly.
inline __int128 TwiceArea(const Ring& r) {
    __int128 sum = 0;
    for (size_t k = 0; k < r.size(); ++k) {
        const geometry::Point& p = r[k];
        const geometry::Point& q = r[(k + 1) % r.size()];
        sum += __int128(p.x) * q.y - __int128(q.x) * p.y;
    }
    return sum;
}

inline double Perimeter(const Ring& r) {
    double length = 0;
    for (size_t k = 0; k < r.size(); ++k) {
        const geometry::Point& p = r[k];
        const geometry::Point& q = r[(k + 1) % r.size()];
        length += std::hypot(double(q.x) - p.x, double(q.y) - p.y);
    }
    return length;
}

// A counter-clockwise convex or star-shaped ring of 3 to 7 corners around (cx, cy).
inline Ring RandomRing(PairRandom& rng, int64_t cx, int64_t cy, double radius) {
    const int count = int(rng.Next(3, 7));
    const bool convex = rng.Next(0, 1) == 0;
    Ring ring;
    for (int k = 0; k < count; ++k) {
        const double angle = 2 * M_PI * (k + 0.1 + 0.8 * rng.Unit()) / count;
        const double r = convex ? radius : radius * (0.3 + 0.7 * rng.Unit());
        const geometry::Point p{int32_t(cx + std::lround(r * std::cos(angle))),
                                int32_t(cy + std::lround(r * std::sin(angle)))};
        if (ring.empty() || p != ring.back()) ring.push_back(p);
    }
    if (convex) {
        // Keep only the corners of the hull (rounding can dent a nearly straight side).
        Ring hull;
        for (const geometry::Point& p : ring) {
            while (hull.size() >= 2) {
                const geometry::Point& a = hull[hull.size() - 2];
                const geometry::Point& b = hull.back();
                const __int128 turn =
                    __int128(b.x - a.x) * (p.y - a.y) - __int128(b.y - a.y) * (p.x - a.x);
                if (turn > 0) break;
                hull.pop_back();
            }
            hull.push_back(p);
        }
        ring = hull;
    }
    return ring;
}

inline geometry::Point Moved(PairRandom& rng, const geometry::Point& p, int reach) {
    return {int32_t(p.x + rng.Next(-reach, reach)), int32_t(p.y + rng.Next(-reach, reach))};
}

// A point on the side a-b (rounded to the grid), moved by up to `off` units.
inline geometry::Point OnSide(PairRandom& rng, const geometry::Point& a, const geometry::Point& b,
                              int off) {
    const double t = 0.05 + 0.9 * rng.Unit();
    const geometry::Point p{int32_t(std::lround(a.x + t * (double(b.x) - a.x))),
                            int32_t(std::lround(a.y + t * (double(b.y) - a.y)))};
    return Moved(rng, p, off);
}

struct NearPair {
    Ring a, b;
    int kind = 0;
};

// Pair number `index` of the draw from `seed`.
inline NearPair DrawNearPair(uint64_t seed, uint64_t index) {
    PairRandom rng(seed * 1000003ull + index);
    NearPair pair;
    pair.kind = int(index % 4);
    const double radius = 200000.0 + rng.Unit() * 3000000.0;
    const int64_t cx = rng.Next(-3000000, 3000000), cy = rng.Next(-3000000, 3000000);
    if (index % 97 == 0) {
        // The triangle of a reported failure, and its copy moved by a unit or two.
        pair.a = {{713434, 1255055}, {-2346289, 336434}, {-313041, -1324671}};
        pair.kind = 0;
    } else {
        pair.a = RandomRing(rng, cx, cy, radius);
    }
    const Ring& a = pair.a;
    switch (pair.kind) {
        case 0:
        case 3:
            for (const geometry::Point& p : a) pair.b.push_back(Moved(rng, p, int(rng.Next(0, 3))));
            break;
        case 1: {
            // A triangle on one corner of the ring, its first side leaving along the ring's
            // side at a tiny angle (the far end 1 to 3 units off it), the other inside.
            const size_t k = size_t(rng.Next(0, int64_t(a.size()) - 1));
            const geometry::Point& v = a[k];
            const geometry::Point& w = a[(k + 1) % a.size()];
            const geometry::Point& u = a[(k + a.size() - 1) % a.size()];
            const double t = 0.3 + 0.7 * rng.Unit();
            const geometry::Point far = Moved(rng,
                                              {int32_t(std::lround(v.x + t * (double(w.x) - v.x))),
                                               int32_t(std::lround(v.y + t * (double(w.y) - v.y)))},
                                              3);
            const double s = 0.2 + 0.8 * rng.Unit();
            const geometry::Point third{int32_t(std::lround(v.x + s * (double(u.x) - v.x))),
                                        int32_t(std::lround(v.y + s * (double(u.y) - v.y)))};
            const bool outward = rng.Next(0, 1) == 0;
            pair.b = outward ? Ring{v, far, Moved(rng, {2 * v.x - third.x, 2 * v.y - third.y}, 0)}
                             : Ring{v, far, third};
            break;
        }
        case 2: {
            // A polygon whose corners lie on the ring's sides or one unit off them.
            const int count = int(rng.Next(3, 6));
            Ring corners;
            for (int c = 0; c < count; ++c) {
                const size_t k = size_t(rng.Next(0, int64_t(a.size()) - 1));
                corners.push_back(OnSide(rng, a[k], a[(k + 1) % a.size()], int(rng.Next(0, 1))));
            }
            // Corners sorted by angle about their mean make a star-shaped ring.
            double mx = 0, my = 0;
            for (const geometry::Point& p : corners) {
                mx += p.x;
                my += p.y;
            }
            mx /= count;
            my /= count;
            std::sort(corners.begin(), corners.end(), [&](const auto& p, const auto& q) {
                return std::atan2(p.y - my, p.x - mx) < std::atan2(q.y - my, q.x - mx);
            });
            corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
            pair.b = corners;
            break;
        }
    }
    if (TwiceArea(pair.b) < 0) std::reverse(pair.b.begin(), pair.b.end());
    return pair;
}

struct PairOutcome {
    bool checked = false;  // false: the draw gave no usable operands
    std::string fault;     // empty when every check held
};

inline std::string Describe(const Ring& r) {
    std::ostringstream out;
    for (const geometry::Point& p : r) out << " (" << p.x << "," << p.y << ")";
    return out.str();
}

// The boolean operations on values, the crossing test an option.
class ValueOperations {
  public:
    using Result = geometry::Region;
    explicit ValueOperations(int16_t test) { options_.tolerant = test != 0; }
    Result Pair(const Ring& a, const Ring& b, int16_t mode) const {
        return geometry::Boolean(geometry::MakeRing(a), geometry::MakeRing(b), mode, options_);
    }
    Result WithRing(const Result& region, const Ring& b, int16_t mode) const {
        return geometry::Boolean(region, geometry::MakeRing(b), mode, options_);
    }
    static bool Empty(const Result& r) { return r.empty(); }
    static double Area(const Result& r) { return geometry::Area(r); }
    static std::vector<Ring> Rings(const Result& r) {
        std::vector<Ring> rings;
        for (const geometry::Ring& ring : r.rings) {
            if (ring.empty()) break;
            rings.push_back(ring.points);
        }
        return rings;
    }

  private:
    geometry::BooleanOptions options_;
};

// The four operations on one pair of rings (each counter-clockwise, of positive area) and
// their checks.
inline PairOutcome CheckRingsWith(const Ring& a, const Ring& b, const ValueOperations& ops) {
    using namespace geometry;
    PairOutcome outcome;
    if (a.size() < 3 || b.size() < 3 || TwiceArea(a) <= 0 || TwiceArea(b) <= 0) return outcome;
    outcome.checked = true;
    const uint64_t errorsBefore = InternalErrorsReported();
    const auto u = ops.Pair(a, b, kBooleanUnion);
    const auto i = ops.Pair(a, b, kBooleanIntersection);
    const auto d = ops.Pair(a, b, kBooleanDifference);
    const auto e = ops.Pair(b, a, kBooleanDifference);
    std::ostringstream fault;
    if (InternalErrorsReported() != errorsBefore) fault << "internal error; ";
    __int128 area[4] = {0, 0, 0, 0};
    const decltype(u)* results[4] = {&u, &i, &d, &e};
    const char* names[4] = {"union", "intersection", "A-B", "B-A"};
    for (int k = 0; k < 4; ++k) {
        for (const Ring& r : ValueOperations::Rings(*results[k])) {
            const __int128 twice = TwiceArea(r);
            if (r.size() < 3 || twice == 0) fault << names[k] << " has a degenerate ring; ";
            area[k] += twice;
        }
        if (area[k] < 0) fault << names[k] << " has a negative area; ";
    }
    if (area[0] != area[1] + area[2] + area[3]) fault << "|A u B| != |A - B| + |A n B| + |B - A|; ";
    const double areaA = double(TwiceArea(a)) / 2, areaB = double(TwiceArea(b)) / 2;
    const double slackA = Perimeter(a) + 4.0 * double(a.size());
    const double slackB = Perimeter(b) + 4.0 * double(b.size());
    const double au = double(area[0]) / 2, ai = double(area[1]) / 2, ad = double(area[2]) / 2;
    if (std::fabs(au + ai - areaA - areaB) > slackA + slackB)
        fault << "|A u B| + |A n B| = " << au + ai << " against |A| + |B| = " << areaA + areaB
              << "; ";
    if (std::fabs(ad - (areaA - ai)) > slackA + slackB)
        fault << "|A - B| = " << ad << " against |A| - |A n B| = " << areaA - ai << "; ";
    if (ai > std::min(areaA, areaB) + slackA + slackB) fault << "|A n B| beyond an operand; ";
    outcome.fault = fault.str();
    if (!outcome.fault.empty()) outcome.fault += "A:" + Describe(a) + " B:" + Describe(b);
    return outcome;
}

// The checks of one pair with the crossing test `test` (-1 tolerant, 0 exact).
inline PairOutcome CheckRings(const Ring& a, const Ring& b, int16_t test) {
    ValueOperations ops(test);
    return CheckRingsWith(a, b, ops);
}

// Pair number `index` of the draw from `seed` checked (CheckRings); for a repeated cut also the
// difference of the first two against the second ring moved by a unit, as a set operand.
inline PairOutcome CheckNearPairWith(const NearPair& pair, const ValueOperations& ops) {
    using namespace geometry;
    PairOutcome outcome = CheckRingsWith(pair.a, pair.b, ops);
    if (!outcome.checked || !outcome.fault.empty() || pair.kind != 3) return outcome;
    const auto d = ops.Pair(pair.a, pair.b, kBooleanDifference);
    Ring moved = pair.b;
    for (geometry::Point& p : moved) p.x += 1;
    const uint64_t errorsBefore = InternalErrorsReported();
    if (!ValueOperations::Empty(d)) {
        const auto u = ops.WithRing(d, moved, kBooleanUnion);
        const auto i = ops.WithRing(d, moved, kBooleanIntersection);
        const auto dd = ops.WithRing(d, moved, kBooleanDifference);
        __int128 area[4] = {0, 0, 0, 0};
        const decltype(d)* results[4] = {&d, &u, &i, &dd};
        for (int k = 0; k < 4; ++k)
            for (const Ring& r : ValueOperations::Rings(*results[k])) area[k] += TwiceArea(r);
        const double slack = 2 * (Perimeter(pair.a) + Perimeter(pair.b)) +
                             8.0 * double(pair.a.size() + pair.b.size());
        const double ad = double(area[0]) / 2, au = double(area[1]) / 2, ai = double(area[2]) / 2,
                     add = double(area[3]) / 2, am = double(TwiceArea(moved)) / 2;
        std::ostringstream fault;
        if (InternalErrorsReported() != errorsBefore) fault << "internal error (cut again); ";
        if (std::fabs(au + ai - ad - am) > slack) fault << "cut again: union and intersection; ";
        if (std::fabs(add - (ad - ai)) > slack) fault << "cut again: difference; ";
        if (!fault.str().empty())
            outcome.fault = fault.str() + "A:" + Describe(pair.a) + " B:" + Describe(pair.b);
    }
    return outcome;
}

inline PairOutcome CheckNearPair(uint64_t seed, uint64_t index, int16_t test) {
    const NearPair pair = DrawNearPair(seed, index);
    ValueOperations ops(test);
    return CheckNearPairWith(pair, ops);
}

}  // namespace geometry_test::near_pairs
