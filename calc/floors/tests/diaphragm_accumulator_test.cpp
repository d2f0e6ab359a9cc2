/*
 * Checks the moment diagram that yukaQ2M builds from a line of segments with given end shears.
 * Each case feeds segments through Diagram, then reads the sampled stations, the closed moments or
 * the maximum of a segment and compares them with hand-calculated values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/floors/diaphragm_moment_accumulator.h"

namespace {

struct Segment {
    double length, start, end;
};

// The order matters: initQ starts an empty line, addQ appends segments from the start of the line,
// and calM2 turns the collected shears into moments before anything is read.
calc::yukaQ2M Diagram(const std::vector<Segment>& segments) {
    calc::yukaQ2M q;
    q.initQ();
    for (const Segment& s : segments) q.addQ(s.length, s.start, s.end);
    q.calM2();
    return q;
}

struct Station {
    double x, m, mc;
};

// GetM returns true once no station is left, hence the negated loop condition; clearReadPos
// rewinds first so that a diagram can be read again.
std::vector<Station> Stations(calc::yukaQ2M& q) {
    std::vector<Station> out;
    q.clearReadPos();
    Station s{};
    while (!q.GetM(s.x, s.m, s.mc)) out.push_back(s);
    return out;
}

TEST(DiaphragmAccumulator, StationCountsFollowTheLengthShares) {
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        int stations;
    };
    // The last share case has 1.001 m in all: the long segment takes 50 steps, and the short one,
    // whose share is about 0.05 of a step, still gets 1, which makes 51.
    const std::vector<Case> cases = {
        {"no segments", {}, 0},
        {"one metre, 0.02 apart", {{1.0, 1000, -1000}}, 50},
        {"short line still 30", {{0.3, 0, 0}}, 30},
        {"three equal thirds", {{0.1, 0, 0}, {0.1, 0, 0}, {0.1, 0, 0}}, 30},
        {"a share rounding to 0 still one step", {{1.0, 0, 0}, {0.001, 0, 0}}, 51},
        {"total length 0: nothing to sample", {{0.0, 100, 100}, {0.0, 5, 5}}, 0},
    };
    for (const Case& c : cases) {
        calc::yukaQ2M q = Diagram(c.segments);
        EXPECT_EQ(q.StationCount(), c.stations) << c.name;
        EXPECT_EQ(Stations(q).size(), static_cast<std::size_t>(c.stations)) << c.name;
    }
}

TEST(DiaphragmAccumulator, EmptyAndZeroLengthLinesHaveNoMoments) {
    for (const auto& segments : {std::vector<Segment>{}, std::vector<Segment>{{0.0, 100, -100}}}) {
        calc::yukaQ2M q = Diagram(segments);
        // The outputs start at non-zero values so that the zeros expected below must have been
        // written by the call.
        double x = 1, mf = 1;
        int16_t sign = 1;
        q.GetMfMax(0, x, mf, sign);
        EXPECT_EQ(mf, 0.0);
        EXPECT_EQ(sign, 0);
        EXPECT_EQ(q.getMmax(), 0.0);
        double a = 7, b = 7, c = 7;
        q.clearReadPos();
        EXPECT_TRUE(q.GetM(a, b, c));
        EXPECT_EQ(a, 7.0);
    }
}

TEST(DiaphragmAccumulator, SymmetricShearGivesTheParabola) {
    calc::yukaQ2M q = Diagram({{1.0, 1000, -1000}});
    const std::vector<Station> st = Stations(q);
    ASSERT_EQ(st.size(), 50u);
    EXPECT_NEAR(st.front().x, 0.02, 1e-12);
    EXPECT_NEAR(st.back().x, 1.0, 1e-12);
    // Stations start one step in, at 0.02, so index 24 is x = 25 x 0.02 = 0.5. The shear area up
    // to there is 1000 x 0.5 - 1000 x 0.25 = 250, and the moment is its negative.
    EXPECT_NEAR(st[24].x, 0.5, 1e-12);
    EXPECT_NEAR(st[24].m, -250.0, 1e-9);
    EXPECT_NEAR(q.EndMoment(), 0.0, 1e-9);
    EXPECT_NEAR(st[24].mc, st[24].m, 1e-9);
    EXPECT_NEAR(q.getMmax(), 250.0, 1e-9);
    double x = 0, mf = 0;
    int16_t sign = 0;
    q.GetMfMax(0, x, mf, sign);
    EXPECT_NEAR(mf, 250.0, 1e-9);
    EXPECT_NEAR(x, 0.5, 1e-12);
    EXPECT_EQ(sign, -1);
    // Segments are numbered from 0, so index 1 lies past the only segment and gives 0.
    q.GetMfMax(1, x, mf, sign);
    EXPECT_NEAR(mf, 0.0, 1e-9);
}

TEST(DiaphragmAccumulator, ConstantShearIsRemovedByTheClosingLine) {
    calc::yukaQ2M q = Diagram({{2.0, 1000, 1000}});
    EXPECT_NEAR(q.EndMoment(), -2000.0, 1e-9);
    // At x = 1 the raw moment is -1000 and the line from 0 to the end moment -2000 is also -1000,
    // which leaves 0.
    for (const Station& s : Stations(q)) EXPECT_NEAR(s.mc, 0.0, 1e-9);
    double x = 0, mf = 0;
    int16_t sign = 0;
    q.GetMfMax(0, x, mf, sign);
    EXPECT_NEAR(mf, 0.0, 1e-9);
}

TEST(DiaphragmAccumulator, SegmentMaximaIncludeTheSegmentStart) {
    // Two spans: the moment peaks in the first; the second starts where the first ends.
    calc::yukaQ2M q = Diagram({{1.0, 1000, 0}, {1.0, 0, -1000}});
    double x0 = 0, m0 = 0, x1 = 0, m1 = 0, x2 = 0, m2 = 0;
    int16_t s0 = 0, s1 = 0, s2 = 0;
    q.GetMfMax(0, x0, m0, s0);
    q.GetMfMax(1, x1, m1, s1);
    q.GetMfMax(2, x2, m2, s2);
    // M = -(1000 x - 500 x^2) over the first span, M(1) = -500, M(2) = -1000 + ... closing to 0.
    EXPECT_NEAR(m1, m0, 1e-6);  // the peak sits at the shared point x = 1
    EXPECT_NEAR(x1, 1.0, 1e-9);
    EXPECT_NEAR(m2, 0.0, 1e-6);
    double x = 0, mf = 0;
    int16_t sign = 0;
    q.GetMfMax(99, x, mf, sign);
    EXPECT_EQ(mf, 0.0);
}

}  // namespace
