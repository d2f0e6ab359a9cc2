/*
 * Finds the moments, reactions, shears and deflections of the one beam held in the current beam
 * block, and the deflection limits of its design cases. AnalyseBeam sets the limits and then takes
 * one of two routes, both of which solve load items through SolveItem. The first merges an item's
 * load components into design-case loads, solves each of those and adds the items up. The second
 * solves each component alone, spreads the moments over grid stations, forms the load combinations
 * from the sums and keeps the governing value per design case. The moment and reaction formulas
 * read the kind and span from the shared block, so it must be filled beforehand; lengths are in
 * cm.
 */
#include "calc/members/beam_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/driver/loads_state.h"
#include "calc/members/beam_block.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int16_t kCantileverBit = 0x100;

// Tests the bit alone and does not tell which end is fixed. FixedAtStart and FixedAtEnd compare
// the whole kind, so any further bit in the kind would make both of them false and send the beam
// to the simply supported formulas.
bool IsCantilever(int16_t kind) {
    return (kind & kCantileverBit) != 0;
}
// The kind names the free end, so a free end point means the support is at the start.
bool FixedAtStart(int16_t kind) {
    return kind == core::beam_kind::kCantileverFreeEnd;
}
bool FixedAtEnd(int16_t kind) {
    return kind == core::beam_kind::kCantileverFreeStart;
}

// Snow factors of the combinations: long-term share (0 outside heavy-snow areas), the whole
// snow of the snow case, and the share combined with horizontal loads (0 outside heavy-snow
// areas), as the snow step set them.
struct SnowFactors {
    float LongTerm = 0;
    float ShortTerm = 0;
    float Combined = 0;
};

// The values follow the field order of SnowFactors: ShortTerm takes the full snow factor and
// Combined the seismic one. Reordering the fields would silently swap the factors.
SnowFactors CurrentSnowFactors() {
    const auto& l = loads();
    return {l.SnowFactorLongTerm, l.SnowFactorFull, l.SnowFactorSeismic};
}

float CreepFactor() {
    return core::general().DeflectionIncreaseFactor;
}

// The partial-load distances a (SpanFrom to p1), b (p1 to p2) and c (p2 to SpanTo), cm.
struct PartialSpan {
    float a = 0, b = 0, c = 0;
};
// Uses the grid indices p1 and p2 of the load's ends. The formulas built on this rely on a + b + c
// being the span, so p1 has to be the end nearer to SpanFrom.
PartialSpan PartialDistances(int16_t p1, int16_t p2) {
    const auto& blk = currentBeamBlock();
    return {BeamDistance(blk.SpanFrom, p1), BeamDistance(p1, p2), BeamDistance(p2, blk.SpanTo)};
}

// A beam shorter than this has no moment or reaction of its own.
bool HasSpan() {
    // Guards the divisions by Span in the formulas for beams on two supports.
    return currentBeamBlock().Span > 0.0001f;
}

float PointDeflectionDouble(int16_t kind, double p, double a, double b, double e, double i) {
    if (FixedAtStart(kind))
        return static_cast<float>(core::SafeDivideDouble(p * a * a * a, 3.0 * e * i) *
                                  (1.0 + core::SafeDivideDouble(3.0 * b, 2.0 * a)));
    if (FixedAtEnd(kind))
        return static_cast<float>(core::SafeDivideDouble(p * b * b * b, 3.0 * e * i) *
                                  (1.0 + core::SafeDivideDouble(3.0 * a, 2.0 * b)));
    // The largest deflection of a simply supported beam depends on the distance to the nearer
    // support. For a load at midspan, s = l/2 and the formula comes to p l^3 / 48EI. It is the
    // largest value along the beam, not the one under the load.
    const double s = std::min(a, b);
    const double l = a + b;
    // Rounding must not make the base negative, since pow with the exponent 1.5 would then return
    // NaN.
    const double lever = std::max(0.0, l * l - s * s);
    return static_cast<float>(
        core::SafeDivideDouble(p * s * std::pow(lever, 1.5), 9.0 * std::sqrt(3.0) * e * i * l));
}

// Values of one load item and one load (a component or a design-case load).
struct ItemValues {
    float Moment = 0;
    float ReactionStart = 0;
    float ReactionEnd = 0;
    float Deflection = 0;
};

// Solves one item for one load with the given modulus e. Everything is linear in the load, which
// is what lets the callers add items and combine components afterwards. The sign of the load
// carries through to all four values.
ItemValues SolveItem(const BeamLoadItem& item, float load, float e) {
    const auto& b = currentBeamBlock();
    ItemValues v;
    if (IsPointLoadKind(item.Kind)) {
        const float a = BeamDistance(b.SpanFrom, item.Position1);
        // Taken from the span instead of being measured, so the two distances add up to exactly
        // the length the formulas divide by.
        const float rest = b.Span - a;
        if (HasSpan()) {
            v.Moment = PointLoadMoment(load, a, rest);
            v.ReactionStart = PointLoadReaction(0, load, a, rest);
            v.ReactionEnd = PointLoadReaction(1, load, a, rest);
        }
        // Stands outside the span check because the deflection formula guards its own division.
        v.Deflection = PointLoadDeflection(b.BeamKind, load, a, rest, e, b.SectionI);
    } else if (IsWholeSpanKind(item.Kind)) {
        v.Moment = UniformLoadMoment(load);
        v.ReactionStart = UniformLoadReaction(0, load);
        v.ReactionEnd = UniformLoadReaction(1, load);
        v.Deflection = BeamDeflection(b.BeamKind, load, b.Span, e, b.SectionI);
    } else {
        // The partial-load functions take grid indices and check the span themselves where they
        // divide by it.
        v.Moment = PartialLoadMoment(load, item.Position1, item.Position2);
        v.ReactionStart = PartialLoadReaction(0, load, item.Position1, item.Position2);
        v.ReactionEnd = PartialLoadReaction(1, load, item.Position1, item.Position2);
        v.Deflection = PartialLoadDeflection(load, e, b.SectionI, item.Position1, item.Position2);
    }
    return v;
}

// Looks at the four components from first on and returns a size without sign, so a horizontal
// component adds to a downward load whatever its direction: -40, 10, 5 and 0 give 40.
float LargestMagnitude(const ComponentValues& q, std::size_t first) {
    float m = std::fabs(q[first]);
    for (std::size_t k = first + 1; k < first + 4; ++k) m = std::max(m, std::fabs(q[k]));
    return m;
}

// Route for mode 0. The combination is made on the loads before solving, so each item is solved
// once per design case. The components 14 to 17 take no part here.
void AnalyseCombined() {
    auto& b = currentBeamBlock();
    const SnowFactors snow = CurrentSnowFactors();
    for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
        BeamLoadItem& item = b.BeamLoadList[n];
        const ComponentValues& q = item.Loads;
        item.CaseLoads[0] = q[0] + snow.LongTerm * q[1];
        // Cases 1 to 3 differ only in the group of four components they draw on: 2 to 5, 6 to 9
        // and 10 to 13. With q[0] = 100, q[1] = 200, a combined snow factor of 0.35 and a largest
        // component of 40, the load is 100 + 70 + 40 = 210.
        item.CaseLoads[1] = q[0] + snow.Combined * q[1] + LargestMagnitude(q, 2);
        item.CaseLoads[2] = q[0] + snow.Combined * q[1] + LargestMagnitude(q, 6);
        item.CaseLoads[3] = q[0] + snow.Combined * q[1] + LargestMagnitude(q, 10);
        item.CaseLoads[4] = q[0];
        item.CaseLoads[5] = q[0] + snow.ShortTerm * q[1];
        item.CaseLoads[6] = q[18];
    }
    b.DesignMoments.fill(0);
    b.DesignShearMax.fill(0);
    b.DesignShearStart.fill(0);
    b.DesignShearEnd.fill(0);
    b.DesignDeflections.fill(0);
    for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
        BeamLoadItem& item = b.BeamLoadList[n];
        for (std::size_t i = 0; i < kDeflectionCases; ++i) {
            // The long-term cases take the effective modulus directly. AnalyseStations solves with
            // the plain modulus and divides these same cases by YoungsModulusFactor at its end.
            const bool longTerm = i == 0 || i == 4 || i == 6;
            const float e = longTerm ? b.EffectiveYoungsModulus : b.YoungsModulus;
            ItemValues v = SolveItem(item, item.CaseLoads[i], e);
            // Point loads count by size here, so an uplifting one adds to the deflection sum
            // instead of relieving it. Its moment and reactions keep their sign.
            if (IsPointLoadKind(item.Kind)) v.Deflection = std::fabs(v.Deflection);
            if (i == 6) v.Deflection = CreepFactor() * v.Deflection;
            item.CaseMoments[i] = v.Moment;
            item.CaseReactionsStart[i] = v.ReactionStart;
            item.CaseReactionsEnd[i] = v.ReactionEnd;
            item.CaseDeflections[i] = v.Deflection;
            b.DesignMoments[i] += v.Moment;
            b.DesignShearStart[i] += v.ReactionStart;
            b.DesignShearEnd[i] += v.ReactionEnd;
            b.DesignDeflections[i] += v.Deflection;
        }
    }
    // Compares the end shears after all items are summed; taking the larger per item and adding
    // those would mix values from different ends.
    for (std::size_t i = 0; i < kDeflectionCases; ++i)
        b.DesignShearMax[i] = core::LargerInSize(b.DesignShearEnd[i], b.DesignShearStart[i]);
}

// The moment line of a point load at grid index p, at station s: full at the load, straight down
// to the support on either side.
float PointStationMoment(float moment, int16_t p, int16_t s) {
    // For a moment of 300 under a load 200 cm from the support, a station 100 cm from that support
    // gets 300 x 100 / 200 = 150. A load standing on the support itself gives 0 at the other
    // stations on that side.
    const auto& b = currentBeamBlock();
    if (s == p) return moment;
    const int16_t q = s < p ? b.SpanFrom : b.SpanTo;
    const float d1 = BeamDistance(q, p) / 100.0f;
    const float d2 = BeamDistance(q, s) / 100.0f;
    return d1 > 0.0001f ? moment * d2 / d1 : 0.0f;
}

// Needs MaxMoments[k] set and StationValues sized and cleared, as AnalyseStations does just
// before.
void SpreadOverStations(BeamLoadItem& item, std::size_t k) {
    const auto& b = currentBeamBlock();
    const float m = item.MaxMoments[k];
    if (IsCantilever(b.BeamKind)) {
        // A cantilever's governing moment is at its fixed end, so one value is enough and is kept
        // at index 0 whatever grid index the support has.
        item.StationValues(k, 0) = m;
        return;
    }
    // Distributed loads put their largest moment at every interior station, an upper bound instead
    // of the true curve; only point loads follow their moment line.
    for (int16_t s = b.InteriorFrom; s <= b.InteriorTo; ++s)
        item.StationValues(k, s) =
            IsPointLoadKind(item.Kind) ? PointStationMoment(m, item.Position1, s) : m;
}

// Value of combination c from the per-component values v (moments at a station, reactions or
// deflections); combinations 15..18 exist for moments only.
float Combination(int c, const SnowFactors& snow, const auto& v) {
    // The argument v is a callable from component index to value, so the same rules serve moments,
    // reactions and deflections.
    const float vertical = v(0);
    const float withSnow = vertical + snow.Combined * v(1);
    // Component added to V + SC x S by combinations 2..13 and 15..18.
    static constexpr std::array<int, 20> kAdded = {-1, -1, 2,  4,  3,  5,  6,  8,  7,  9,
                                                   10, 12, 11, 13, -1, 14, 16, 15, 17, -1};
    // The combinations with their own case have -1 in the table and must not reach the default
    // branch. As an example, combination 3 is V + SC x S plus component 4, and combination 15 adds
    // component 14. The caller keeps c within 0 to 19.
    switch (c) {
        case 0:
            return vertical + snow.LongTerm * v(1);
        case 1:
            return vertical + snow.ShortTerm * v(1);
        case 14:
            return vertical;
        case 19:
            return v(18);
        default:
            return withSnow + v(kAdded[static_cast<std::size_t>(c)]);
    }
}

// Largest in size of the values from..to, starting from 0, its sign kept.
float LargestInSizeFromZero(const std::array<float, kLoadCombinations>& values, int from, int to) {
    float m = 0;
    for (int c = from; c <= to; ++c) m = core::LargerInSize(m, values[static_cast<std::size_t>(c)]);
    return m;
}

// Route for the other modes. The order matters: solve each item per component, sum over the items,
// combine the sums, then pick the design values. Combining before the summing is complete would
// miss items.
void AnalyseStations() {
    auto& b = currentBeamBlock();
    const SnowFactors snow = CurrentSnowFactors();
    const int16_t g = core::plan().MaxGrid;
    // The sums start from zero whether or not the loads were prepared just before.
    ClearStationResults();
    const bool cantilever = IsCantilever(b.BeamKind);
    for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
        BeamLoadItem& item = b.BeamLoadList[n];
        // SpreadOverStations writes only the stations it needs, so an array that keeps its size
        // has to be cleared or values from an earlier beam would remain at the others. The second
        // dimension runs to MaxGrid inclusive.
        if (item.StationValues.Extent(1) != static_cast<std::size_t>(g) + 1)
            item.StationValues.Dimension(kLoadComponents - 1, g);
        else
            item.StationValues.Fill(0);
        for (std::size_t k = 0; k < kLoadComponents; ++k) {
            // The plain modulus serves all components, because one component enters both long-term
            // and short-term combinations. The correction for the long-term cases comes after the
            // combining.
            const ItemValues v = SolveItem(item, item.Loads[k], b.YoungsModulus);
            item.MaxMoments[k] = v.Moment;
            item.ReactionsStart[k] = v.ReactionStart;
            item.ReactionsEnd[k] = v.ReactionEnd;
            item.Deflections[k] = v.Deflection;
            SpreadOverStations(item, k);
        }
    }
    // Sums over the items.
    const int16_t firstStation = cantilever ? 0 : b.InteriorFrom;
    // A cantilever has the single station 0. A beam without grid points between its supports has
    // InteriorFrom above InteriorTo, and the station loops then do nothing.
    const int16_t lastStation = cantilever ? 0 : b.InteriorTo;
    // Each item's deflection is its largest, wherever along the beam it lies: the downward ones
    // add up to a bound of the beam's downward deflection (the component's deflection) and the
    // upward ones to a bound of its upward deflection. Each combination combines the downward
    // bounds and the upward bounds of its components apart and keeps the one larger in size:
    // adding a component's upward bound to another's downward one would give neither bound.
    for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
        const BeamLoadItem& item = b.BeamLoadList[n];
        for (std::size_t k = 0; k < kLoadComponents; ++k) {
            for (int16_t s = firstStation; s <= lastStation; ++s)
                b.StationMoments(k, s) += item.StationValues(k, s);
            b.ComponentReactionsStart[k] += item.ReactionsStart[k];
            b.ComponentReactionsEnd[k] += item.ReactionsEnd[k];
            // Items of 0.3 and -0.2 in one component are kept as 0.3 downward and -0.2 upward, not
            // netted to 0.1.
            if (item.Deflections[k] > 0)
                b.ComponentDeflections[k] += item.Deflections[k];
            else
                b.ComponentUpwardDeflections[k] += item.Deflections[k];
        }
    }
    // Combinations at the stations and of the reactions and deflections.
    for (int16_t s = firstStation; s <= lastStation; ++s) {
        const auto moment = [&b, s](int k) { return b.StationMoments(k, s); };
        for (int c = 0; c < kLoadCombinations; ++c)
            b.CombinedStationMoments(c, s) = Combination(c, snow, moment);
    }
    const auto start = [&b](int k) {
        return b.ComponentReactionsStart[static_cast<std::size_t>(k)];
    };
    const auto end = [&b](int k) { return b.ComponentReactionsEnd[static_cast<std::size_t>(k)]; };
    const auto down = [&b](int k) { return b.ComponentDeflections[static_cast<std::size_t>(k)]; };
    const auto up = [&b](int k) {
        return b.ComponentUpwardDeflections[static_cast<std::size_t>(k)];
    };
    b.CombinedReactionsStart.fill(0);
    b.CombinedReactionsEnd.fill(0);
    b.CombinedDeflections.fill(0);
    for (int c = 0; c < kLoadCombinations; ++c) {
        // These four exist for moments only, so their reactions and deflections keep the zero of
        // the fill above.
        if (c >= 15 && c <= 18) continue;
        const auto i = static_cast<std::size_t>(c);
        b.CombinedReactionsStart[i] = Combination(c, snow, start);
        b.CombinedReactionsEnd[i] = Combination(c, snow, end);
        b.CombinedDeflections[i] =
            core::LargerInSize(Combination(c, snow, down), Combination(c, snow, up));
    }
    // Combination 19 is component 18 alone. The creep factor is applied once here, before design
    // case 6 copies the value.
    b.CombinedDeflections[19] = b.CombinedDeflections[19] * CreepFactor();

    b.DesignMoments.fill(0);
    b.DesignShearMax.fill(0);
    b.DesignShearStart.fill(0);
    b.DesignShearEnd.fill(0);
    // Design moments: design case, first and last combination.
    static constexpr std::array<std::array<int, 3>, kDesignCases> kMomentCombinations = {
        {{0, 0, 0},
         {1, 2, 5},
         {2, 6, 9},
         {3, 10, 13},
         {4, 14, 14},
         {5, 1, 1},
         {6, 19, 19},
         {7, 15, 18}}};
    // With no interior station StationMoments holds nothing to search, so the other branch adds up
    // the items' own largest moments.
    if (cantilever || b.InteriorFrom <= b.InteriorTo) {
        for (const auto& [i, from, to] : kMomentCombinations) {
            float m = 0;
            for (int16_t s = firstStation; s <= lastStation; ++s)
                for (int c = from; c <= to; ++c)
                    m = core::LargerInSize(m, b.CombinedStationMoments(c, s));
            // The scan starts from 0 and keeps the sign of the moment that is largest in size,
            // over all stations and all combinations of the case.
            b.DesignMoments[static_cast<std::size_t>(i)] = m;
        }
    } else {
        for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
            const ComponentValues& m = b.BeamLoadList[n].MaxMoments;
            b.DesignMoments[0] += m[0] + snow.LongTerm * m[1];
            for (std::size_t i = 1; i <= 3; ++i) b.DesignMoments[i] += m[0] + snow.Combined * m[1];
            b.DesignMoments[4] += m[0];
            b.DesignMoments[5] += m[0] + snow.ShortTerm * m[1];
            b.DesignMoments[6] += m[18];
        }
        // Case 7 has no combination of its own in this branch and takes over the value of case 3.
        b.DesignMoments[7] = b.DesignMoments[3];
    }
    // Shears and deflections.
    const auto shearsAndDeflections = [&](std::size_t i, int from, int to, bool single) {
        b.DesignShearStart[i] = single ? b.CombinedReactionsStart[static_cast<std::size_t>(from)]
                                       : LargestInSizeFromZero(b.CombinedReactionsStart, from, to);
        b.DesignShearEnd[i] = single ? b.CombinedReactionsEnd[static_cast<std::size_t>(from)]
                                     : LargestInSizeFromZero(b.CombinedReactionsEnd, from, to);
        b.DesignDeflections[i] = single ? b.CombinedDeflections[static_cast<std::size_t>(from)]
                                        : LargestInSizeFromZero(b.CombinedDeflections, from, to);
    };
    // The arguments are the design case and its first and last combination, matching the moment
    // table above. Case 7 is absent because combinations 15 to 18 have no reactions or
    // deflections.
    shearsAndDeflections(0, 0, 0, true);
    shearsAndDeflections(1, 2, 5, false);
    shearsAndDeflections(2, 6, 9, false);
    shearsAndDeflections(3, 10, 13, false);
    shearsAndDeflections(4, 14, 14, true);
    shearsAndDeflections(5, 1, 1, true);
    shearsAndDeflections(6, 19, 19, true);
    // Deflection varies inversely with the modulus, so dividing the result equals solving with the
    // modulus multiplied by the factor: with 0.5, a deflection of 0.4 becomes 0.8.
    for (std::size_t i : {std::size_t{0}, std::size_t{4}, std::size_t{6}})
        b.DesignDeflections[i] = core::SafeDivide(b.DesignDeflections[i], b.YoungsModulusFactor);
    for (std::size_t i = 0; i < kDeflectionCases; ++i)
        b.DesignShearMax[i] = core::LargerInSize(b.DesignShearStart[i], b.DesignShearEnd[i]);
}

}  // namespace

// Prepares the shared sums for a new beam. Only the extent of StationMoments is tested, so both
// station arrays must be resized together, as here.
void ClearStationResults() {
    auto& b = currentBeamBlock();
    const int16_t g = core::plan().MaxGrid;
    if (b.StationMoments.Extent(1) != static_cast<std::size_t>(g) + 1) {
        b.CombinedStationMoments.Dimension(kLoadCombinations - 1, g);
        b.StationMoments.Dimension(kLoadComponents - 1, g);
    } else {
        b.CombinedStationMoments.Fill(0);
        b.StationMoments.Fill(0);
    }
    b.ComponentReactionsStart.fill(0);
    b.ComponentReactionsEnd.fill(0);
    b.ComponentDeflections.fill(0);
    b.ComponentUpwardDeflections.fill(0);
}

// The indices run along the beam's own grid direction, with LineIndex fixing the other coordinate.
// For any other direction, two different indices give the whole span, so points between the
// supports cannot be told apart there.
float BeamDistance(int16_t q, int16_t p) {
    const auto& b = currentBeamBlock();
    if (b.Direction == 0) return core::GridPointDistance(q, b.LineIndex, p, b.LineIndex) * 100.0f;
    if (b.Direction == 1) return core::GridPointDistance(b.LineIndex, q, b.LineIndex, p) * 100.0f;
    return q == p ? 0.0f : b.Span;
}

// Here a and b are the distances from the load to the start and the end. The last line divides by
// Span, so the caller must check for a span first, as SolveItem does. A load of 1000 at 100 cm on
// a 400 cm beam gives 1000 x 100 x 300 / 400 = 75000.
float PointLoadMoment(float p, float a, float b) {
    const auto& blk = currentBeamBlock();
    if (FixedAtStart(blk.BeamKind)) return p * a;
    if (FixedAtEnd(blk.BeamKind)) return p * b;
    return p * a * b / blk.Span;
}

// End 0 is the start and any other value the end. The two reactions add up to the load: with 1000
// at 100 cm of 400 cm they are 750 and 250. A cantilever's fixed end takes it all.
float PointLoadReaction(int16_t end, float p, float a, float b) {
    const auto& blk = currentBeamBlock();
    if (FixedAtStart(blk.BeamKind)) return end == 0 ? p : 0.0f;
    if (FixedAtEnd(blk.BeamKind)) return end == 0 ? 0.0f : p;
    return end == 0 ? p * b / blk.Span : p * a / blk.Span;
}

float PointLoadDeflection(int16_t kind, float p, float a, float b, float e, float i) {
    return PointDeflectionDouble(kind, p, a, b, e, i);
}

// The load w is per cm of length. A load of 2 over 400 cm gives 40000 on two supports and 160000
// at the root of a cantilever.
float UniformLoadMoment(float w) {
    const auto& blk = currentBeamBlock();
    const float l = blk.Span;
    return IsCantilever(blk.BeamKind) ? w * l * l / 2.0f : w * l * l / 8.0f;
}

float UniformLoadReaction(int16_t end, float w) {
    const auto& blk = currentBeamBlock();
    const float l = blk.Span;
    if (FixedAtStart(blk.BeamKind)) return end == 0 ? w * l : 0.0f;
    if (FixedAtEnd(blk.BeamKind)) return end == 0 ? 0.0f : w * l;
    return w * l / 2.0f;
}

// Takes kind and length as arguments and reads nothing from the current block.
float BeamDeflection(int16_t kind, float w, float length, float e, float i) {
    const double l = length;
    const double l4 = l * l * l * l;
    if (IsCantilever(kind)) return static_cast<float>(core::SafeDivideDouble(w * l4, 8.0 * e * i));
    return static_cast<float>(core::SafeDivideDouble(5.0 * w * l4, 384.0 * e * i));
}

// For a cantilever this is the load's resultant times its arm from the fixed end, which is why a
// serves one kind and c the other.
float PartialLoadMoment(float w, int16_t p1, int16_t p2) {
    const auto& blk = currentBeamBlock();
    const PartialSpan d = PartialDistances(p1, p2);
    if (FixedAtStart(blk.BeamKind)) return w * d.b * (d.a + d.b / 2.0f);
    if (FixedAtEnd(blk.BeamKind)) return w * d.b * (d.c + d.b / 2.0f);
    // A zero load has no moment (the formula would divide 0 by 0), nor has a beam without span.
    if (std::fabs(w) < 1e-20f || !HasSpan()) return 0.0f;
    // r is the start reaction. The moment peaks where the shear is zero, r / w beyond p1. With w =
    // 10, a = 100, b = 100 and c = 200, r = 625 and the moment is 625 x (100 + 31.25) = 82031.25.
    // A negative w leaves that point in place and only turns the sign.
    const float r = w * d.b * (d.c + d.b / 2.0f) / blk.Span;
    return r * (d.a + r / (2.0f * w));
}

float PartialLoadReaction(int16_t end, float w, int16_t p1, int16_t p2) {
    const auto& blk = currentBeamBlock();
    const PartialSpan d = PartialDistances(p1, p2);
    if (FixedAtStart(blk.BeamKind)) return end == 0 ? w * d.b : 0.0f;
    if (FixedAtEnd(blk.BeamKind)) return end == 0 ? 0.0f : w * d.b;
    if (!HasSpan()) return 0.0f;
    return end == 0 ? w * d.b * (d.c + d.b / 2.0f) / blk.Span
                    : w * d.b * (d.a + d.b / 2.0f) / blk.Span;
}

float PartialLoadDeflection(float w, float e, float i, int16_t p1, int16_t p2) {
    const auto& blk = currentBeamBlock();
    const PartialSpan d = PartialDistances(p1, p2);
    if (FixedAtStart(blk.BeamKind) || FixedAtEnd(blk.BeamKind)) {
        // Here a is the unloaded length next to the fixed end, whichever end that is. As a check,
        // a = 0 and b = l reduce the expression to w l^4 / 8EI, the full-load value in
        // BeamDeflection.
        const double a = FixedAtStart(blk.BeamKind) ? d.a : d.c;
        const double b = d.b;
        const double l = blk.Span;
        const double bracket = 4.0 * l * (3.0 * a * a + 3.0 * a * b + b * b) -
                               (4.0 * a * a * a + 6.0 * a * a * b + 4.0 * a * b * b + b * b * b);
        return static_cast<float>(core::SafeDivideDouble(w * b * bracket, 24.0 * e * i));
    }
    // On two supports the load is replaced by its resultant at the middle of the loaded part. This
    // is an approximation on the high side: over the whole span it would give w l^4 / 48EI against
    // the exact 5 w l^4 / 384EI.
    return PointLoadDeflection(blk.BeamKind, w * d.b, d.a + d.b / 2.0f, d.c + d.b / 2.0f, e, i);
}

// The limit tables hold three member classes per group: 0 or 1 by the floor-side bit, 2 for
// cantilevers. Case 0 uses group 2 in a heavy-snow area and group 0 elsewhere, so a cantilever
// there reads index 2 + 3 x 2 = 8.
void SetDeflectionLimits() {
    auto& b = currentBeamBlock();
    const auto& g = core::general();
    const int member = IsCantilever(b.BeamKind) ? 2 : (b.FloorSideFlags & 1);
    const int longGroup = g.HeavySnowArea != 0 ? 2 : 0;
    static constexpr std::array<int, 6> kGroupOfCase = {-1, 1, 1, 1, 0, 3};
    for (std::size_t i = 0; i < 6; ++i) {
        const int group = i == 0 ? longGroup : kGroupOfCase[i];
        const auto index = static_cast<std::size_t>(member + 3 * group);
        b.DeflectionRatioLimits[i] = g.DeflectionRatios[index];
        b.DeflectionLimits[i] = g.DeflectionLimits[index];
    }
    // Case 6 has one ratio for all member classes, while its absolute limit comes from group 0.
    b.DeflectionRatioLimits[6] = g.CreepDeflectionRatio;
    b.DeflectionLimits[6] = g.DeflectionLimits[static_cast<std::size_t>(member)];
}

// Works on whatever beam the current block holds; level and entry do not select one. The caller
// must have loaded that beam's kind, span, section and load items.
void AnalyseBeam(int16_t level, int16_t entry, int16_t mode) {
    (void)level;
    (void)entry;
    SetDeflectionLimits();
    if (mode == 0)
        AnalyseCombined();
    else
        AnalyseStations();
}

}  // namespace calc
