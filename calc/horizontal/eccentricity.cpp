/*
 * Finds the centres of gravity and rigidity of each storey and, from the distance between them,
 * the eccentricity ratios that set the torsion correction modes. Node loads and walls are gathered
 * into items per storey, axis and grid line, and their moments are summed in horizontal(). Axis 0
 * holds positions along x and axis 1 positions along y, so walls running along x belong to axis 1.
 * ComputeEccentricityRatios reads the totals of both centre computations, so these must run first;
 * it ends by setting the flags.
 */
#include "calc/horizontal/eccentricity.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/load_takedown.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr double kGridUnitsPerMetre = 100000.0;
constexpr float kEccentricityLimit = 0.15f;

// The item with the same storey, axis, line and coordinate, appended (its value 0) when there
// is none. The search runs from the newest item: nodes of one line arrive one after another.
template <class Item>
Item& LineItemFor(std::vector<Item>& items, int16_t storey, int16_t axis, int16_t line,
                  int32_t coordinate) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->Storey == storey && it->Axis == axis && it->Line == line &&
            it->Coordinate == coordinate)
            return *it;
    Item item;
    item.Storey = storey;
    item.Axis = axis;
    item.Line = line;
    item.Coordinate = coordinate;
    items.push_back(item);
    // The reference points into the vector and is good only until the next append, so callers add
    // to it at once.
    return items.back();
}

// Puts the items of every (storey, axis, line) in ascending coordinate order within the places
// that line already holds; the lines keep their order.
template <class Item>
void OrderLineItems(std::vector<Item>& items) {
    std::map<std::tuple<int16_t, int16_t, int16_t>, std::vector<std::size_t>> places;
    for (std::size_t i = 0; i < items.size(); ++i)
        places[{items[i].Storey, items[i].Axis, items[i].Line}].push_back(i);
    // Positions 0, 3 and 5 holding coordinates 300, 100 and 200 end up with 100, 200 and 300,
    // while items of other lines stay where they are.
    for (const auto& [key, at] : places) {
        std::vector<Item> group;
        group.reserve(at.size());
        for (std::size_t i : at) group.push_back(items[i]);
        // Coordinates within a group differ because LineItemFor merges equal ones, so an unstable
        // sort still gives one fixed order.
        std::sort(group.begin(), group.end(),
                  [](const Item& a, const Item& b) { return a.Coordinate < b.Coordinate; });
        for (std::size_t k = 0; k < at.size(); ++k) items[at[k]] = group[k];
    }
}

}  // namespace

void AddGravityLineItem(int16_t storey, int16_t axis, int16_t line, float weight,
                        int32_t coordinate) {
    LineItemFor(horizontal().GravityLineItems, storey, axis, line, coordinate).Weight += weight;
}

void AddRigidityLineItem(int16_t storey, int16_t axis, int16_t line, float stiffness,
                         int32_t coordinate) {
    LineItemFor(horizontal().RigidityLineItems, storey, axis, line, coordinate).WallStiffness +=
        stiffness;
}

void ComputeCentreOfGravityFrom(const NodeLoadReader& load) {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const int16_t extent = driver().UsedGridExtentMax;
    h.GravityLineItems.clear();
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        for (int16_t a = 1; a >= 0; --a) {
            for (int16_t p = 1; p <= extent; ++p) {
                for (int16_t q = 1; q <= extent; ++q) {
                    // p is the line and q runs along it. Nodes that share a coordinate merge into
                    // one item; a node shifted off its line gets an item of its own.
                    const int16_t x = a == 0 ? p : q;
                    const int16_t y = a == 0 ? q : p;
                    // Load case 0 decides whether a node counts, while case 4 supplies its weight.
                    // Written as a negated comparison, the test also skips a NaN.
                    if (!(std::fabs(load(0, s, x, y)) > 0.0001f)) continue;
                    const core::GridPoint& g = plan.GridPoints(x, y);
                    AddGravityLineItem(s, a, p, load(4, s, x, y), a == 0 ? g.x : g.y);
                }
            }
        }
    }
    OrderLineItems(h.GravityLineItems);
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        h.GravityWeightTotals[s] = {0, 0};
        h.GravityMomentTotals[s] = {0, 0};
    }
    for (GravityLineItem& it : h.GravityLineItems) {
        // Coordinates have 100000 units to the metre, so a weight of 2000 at 455000 has the moment
        // 2000 x 4.55 = 9100.
        it.Moment =
            static_cast<float>(static_cast<double>(it.Weight) * it.Coordinate / kGridUnitsPerMetre);
        h.GravityWeightTotals[it.Storey][static_cast<std::size_t>(it.Axis)] += it.Weight;
        h.GravityMomentTotals[it.Storey][static_cast<std::size_t>(it.Axis)] += it.Moment;
    }
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (std::size_t a = 0; a <= 1; ++a)
            h.CentreOfGravity[s][a] =
                core::SafeDivide(h.GravityMomentTotals[s][a], h.GravityWeightTotals[s][a]);
}

void ComputeCentreOfGravity() {
    // The takedown must have filled this table already. It is passed on through a reader, so the
    // same computation can serve another source of node loads.
    const auto& nodeLoads = takedown().NodeLoadTable;
    ComputeCentreOfGravityFrom([&nodeLoads](int16_t loadCase, int16_t level, int16_t x, int16_t y) {
        return nodeLoads(loadCase, level, x, y);
    });
}

void ComputeCentreOfRigidity() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    h.RigidityLineItems.clear();
    auto add = [&](int16_t s, int16_t axis, int16_t line, const core::BearingWallRecord& w) {
        const core::GridPoint& a = plan.GridPoints(w.X1, w.Y1);
        const core::GridPoint& b = plan.GridPoints(w.X2, w.Y2);
        // Length is the second end minus the first, so a positive stiffness relies on the second
        // end having the larger coordinate. The 64-bit sums keep the midpoint from overflowing
        // before it is halved.
        const int64_t length = axis == 1 ? int64_t{b.x} - a.x : int64_t{b.y} - a.y;
        const int64_t mid = axis == 1 ? (int64_t{a.y} + b.y) / 2 : (int64_t{a.x} + b.x) / 2;
        // A 1.82 m wall with multiplier 2.5 gives 182000 x 2.5 / 100000 = 4.55.
        const auto stiffness =
            static_cast<float>(static_cast<double>(length) * w.WallMultiplier / kGridUnitsPerMetre);
        AddRigidityLineItem(s, axis, line, stiffness, static_cast<int32_t>(mid));
    };
    for (int16_t s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
        const int count = plan.BearingWallCount[s - 1];
        // Going line by line keeps the items of one line together, which suits the newest-first
        // search. A slanted wall matches neither this loop nor the next and adds no stiffness.
        for (int16_t line = 1; line <= plan.MaxGrid - 1; ++line)
            for (int i = 0; i < count; ++i) {
                const core::BearingWallRecord& w = plan.BearingWallTable[s][i];
                if (w.Y1 == line && w.Y2 == line) add(s, 1, line, w);
            }
        for (int16_t line = 1; line <= plan.MaxGrid - 1; ++line)
            for (int i = 0; i < count; ++i) {
                const core::BearingWallRecord& w = plan.BearingWallTable[s][i];
                if (w.X1 == line && w.X2 == line) add(s, 0, line, w);
            }
    }
    for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
        h.RigidityTotals[s] = {0, 0};
        h.RigidityMomentTotals[s] = {0, 0};
        h.RigiditySecondMomentTotals[s] = {0, 0};
    }
    for (RigidityLineItem& it : h.RigidityLineItems) {
        const double l = it.Coordinate / kGridUnitsPerMetre;
        it.Moment = static_cast<float>(static_cast<double>(it.WallStiffness) * it.Coordinate /
                                       kGridUnitsPerMetre);
        it.SecondMoment = static_cast<float>(l * l * it.WallStiffness);
        const auto a = static_cast<std::size_t>(it.Axis);
        h.RigidityTotals[it.Storey][a] += it.WallStiffness;
        h.RigidityMomentTotals[it.Storey][a] += it.Moment;
        h.RigiditySecondMomentTotals[it.Storey][a] += it.SecondMoment;
    }
    for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s)
        for (std::size_t a = 0; a <= 1; ++a)
            h.CentreOfRigidity[s][a] =
                core::SafeDivide(h.RigidityMomentTotals[s][a], h.RigidityTotals[s][a]);
    // The ordering comes after the summing here, so the totals add up in the order the walls were
    // met; float sums can depend on that order.
    OrderLineItems(h.RigidityLineItems);
}

void ComputeEccentricityRatios() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
        std::array<float, 2> j{};
        for (std::size_t a = 0; a <= 1; ++a) {
            const float k = h.CentreOfRigidity[s][a];
            h.EccentricDistance[s][a] = h.CentreOfGravity[s][a] - k;
            // Moves the second moment from the origin to the centre of rigidity. Stiffness 2 at 0
            // m and 2 at 6 m gives k = 3 and 72 - 9 x 4 = 36, the same as 2 x 9 + 2 x 9.
            j[a] = h.RigiditySecondMomentTotals[s][a] - k * k * h.RigidityTotals[s][a];
        }
        h.TorsionalStiffness[s] = j[1] + j[0];
        const float torsion = h.TorsionalStiffness[s];
        // Index 0 is the x direction here: it takes the stiffness of walls along x, kept under
        // axis 1, and below it the distance along y. The absolute value keeps the root defined if
        // rounding leaves a small negative torsion value.
        h.ElasticRadius[s][0] = static_cast<float>(
            std::sqrt(std::fabs(core::SafeDivide(torsion, h.RigidityTotals[s][1]))));
        h.ElasticRadius[s][1] = static_cast<float>(
            std::sqrt(std::fabs(core::SafeDivide(torsion, h.RigidityTotals[s][0]))));
        h.EccentricityRatio[s][0] =
            core::SafeDivide(std::fabs(h.EccentricDistance[s][1]), h.ElasticRadius[s][0]);
        h.EccentricityRatio[s][1] =
            core::SafeDivide(std::fabs(h.EccentricDistance[s][0]), h.ElasticRadius[s][1]);
    }
    for (std::size_t d = 0; d <= 1; ++d) {
        h.MaxEccentricityRatio[d] = 0;
        for (int s = plan.LowestStorey; s <= plan.StoreyCount; ++s)
            if (h.EccentricityRatio[s][d] > h.MaxEccentricityRatio[d])
                h.MaxEccentricityRatio[d] = h.EccentricityRatio[s][d];
    }
    // Reads the maxima over the storeys, so it has to follow the loop above.
    FlagEccentricityOver015();
}

bool EccentricityRatioDefined(float directionStiffness, float elasticRadius) {
    // The stiffness is the divisor of the radius and the radius the divisor of the ratio, so the
    // ratio has a meaning only when neither vanishes.
    return !core::IsVanishing(directionStiffness) && !core::IsVanishing(elasticRadius);
}

void FlagEccentricityOver015() {
    auto& h = horizontal();
    const auto& routes = core::general().Routes;
    // The torsion check is on exactly when the route switch of the torsion correction is set;
    // TorsionFactorFloor 1 keeps the correction factors at 1.0 or more.
    const bool checkOn = routes.TorsionCorrectionSwitch != 0;
    // Cleared even when the check is off, so modes of an earlier run do not linger.
    for (auto& axis : h.TorsionCorrectionModes) axis = {0, 0};
    if (checkOn) {
        for (std::size_t a = 0; a <= 1; ++a)
            if (h.MaxEccentricityRatio[1 - a] > kEccentricityLimit)
                h.TorsionCorrectionModes[a][1] = routes.TorsionFactorFloor == 1 ? 2 : 1;
    }
    h.EccentricityOverLimit = 0;
    if (checkOn && (h.MaxEccentricityRatio[0] > kEccentricityLimit ||
                    h.MaxEccentricityRatio[1] > kEccentricityLimit))
        h.EccentricityOverLimit = -1;
}

}  // namespace calc
