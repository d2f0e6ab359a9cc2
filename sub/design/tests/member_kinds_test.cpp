// The member kind table against what the design and the member window do with each kind:
// figure, groups, each field's working values, limits and clearings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "sub/design/input_checks.h"
#include "sub/design/member_design.h"
#include "sub/design/member_state.h"
#include "sub/design/run_state.h"
#include "sub/design/tests/design_test_util.h"
#include "sub/program/member_kinds.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_member_input.h"

namespace {

using designtest::DesignFixture;
using Values = std::array<float, sub::kFieldCount>;

// The sweeps run past 25, the last kind the tests below give a family, so that numbers such as 26
// to 30 are looked up too and must come back as Family::None.
constexpr int kLastKindTried = 30;

// The working values a target bit names, read from the state.
std::vector<std::pair<uint32_t, float>> TargetValues(const sub::MemberDesignState& s) {
    using namespace sub::target;
    // The order matters at the end of the list. Both snow loads share the SnowLoads bit, so
    // callers tell them apart by position: the last entry is the short-term one, found with i + 1
    // == got.size(). A new target must go in above the snow pair.
    return {{Width, s.Width},
            {Depth, s.Depth},
            {Span, s.Span},
            {EaveLength, s.EaveLength},
            {TributaryWidth, s.TributaryWidth},
            {DeadLoad, s.DeadLoad},
            {LiveLoad, s.LiveLoad},
            {WindCoefficient, s.WindCoefficient},
            {PointLoadLong, s.PointLoadLong},
            {PointLoadShort, s.PointLoadShort},
            {LoadDistanceA, s.LoadDistanceA},
            {LoadDistanceB, s.LoadDistanceB},
            {Slope, s.Slope},
            {BendingIncreaseFactor, s.BendingIncreaseFactor},
            {AddedLoad, s.AddedLoad},
            {VerticalLineLoad, s.VerticalLineLoad},
            {SnowLoads, s.DesignSnowLoadLong},
            {SnowLoads, s.DesignSnowLoadShort}};
}

bool Designed(int kind) {
    return sub::memberKind(kind).step != sub::DesignStep::None;
}

// SetUp puts in place the general items and snow loads that the loader and the check work with.
// The helpers then build a member from nine or fewer lines of plain values and work out from the
// table what should come of it.
class SubMemberKinds : public DesignFixture {
  protected:
    void SetUp() override {
        DesignFixture::SetUp();
        ValidGeneralItems();
        sub::SubData& d = sub::subData();
        d.HeavySnowArea = -1;
        // The two loads differ so that a swap of long and short shows up. Expected repeats 30 and
        // 60 as literals, so change them together.
        d.SnowLoadLong = 30;
        d.SnowLoadShort = 60;
    }

    static sub::MemberDesignState Load(int kind, const Values& v) {
        sub::MemberRecord m;
        m.Kind = static_cast<int16_t>(kind);
        m.Name = "M";
        m.Species = 1;
        m.Values = v;
        return sub::LoadMemberDesignState(m, 1);
    }

    // What the table says the loader leaves in the target `bit` of a kind's state from `v`.
    static float Expected(int kind, uint32_t bit, const Values& v, bool shortSnow) {
        const sub::MemberKind& k = sub::memberKind(kind);
        // SnowLoads comes from the kind's snow flag and not from a field, so it is settled before
        // the fields are searched.
        if (bit == sub::target::SnowLoads) return k.snow ? (shortSnow ? 60.0f : 30.0f) : 0.0f;
        if (!Designed(kind)) {
            // A kind outside the secondary members takes only its section.
            if (bit == sub::target::Width) return v[0];
            if (bit == sub::target::Depth) return v[1];
            return 0;
        }
        // A target that no field fills stays 0, which is also what the loader must leave there.
        float value = 0;
        int sources = 0;
        for (size_t f = 0; f < v.size(); ++f)
            if ((k.fields[f].targets & bit) != 0) {
                value = v[f];
                ++sources;
            }
        // With two sources the last field would win here and the expected value would depend on
        // field order, so the table may name a target at most once per kind.
        EXPECT_LE(sources, 1) << "kind " << kind << " fills target " << bit << " twice";
        return value;
    }

    // A kind's check of `v` in report mode: -1 when every field passed; `s` as the check leaves
    // it.
    int16_t Check(int kind, const Values& v, sub::MemberDesignState& s) {
        // The state is loaded afresh for each check, because the check itself changes it by
        // clearing values and finding the span. The run is not renewed here and carries over from
        // one call to the next.
        s = Load(kind, v);
        return sub::CheckSecondaryMember(*run_, s, 1);
    }
    int16_t Check(int kind, const Values& v) {
        sub::MemberDesignState s;
        return Check(kind, v, s);
    }

    // Every field at its least value; the increase factor a valid one.
    static Values Least(int kind) {
        const sub::MemberKind& k = sub::memberKind(kind);
        Values v{};
        // A field whose upper limit follows the span starts at 1, its lower limit once a point
        // load is present, and not at the table's min. Unchecked fields stay 0.
        for (size_t f = 0; f < v.size(); ++f)
            if (k.fields[f].checked) v[f] = k.fields[f].maxIsSpanLessOne ? 1 : k.fields[f].min;
        // Set after the loop so that it replaces whatever the loop put in field 7; a factor of 0
        // would fail the check.
        if (k.usesFactor) v[7] = 1.15f;
        return v;
    }
};

// The table is compared with the window's own functions and with lists of kinds written out here,
// so moving a kind to another family, figure or report block means changing this test as well.
TEST_F(SubMemberKinds, FigureGroupsAndFlagsAreTheWindowsAndTheDesigns) {
    for (int kind = 0; kind <= kLastKindTried; ++kind) {
        const auto k16 = static_cast<int16_t>(kind);
        const sub::MemberKind& k = sub::memberKind(kind);
        SCOPED_TRACE("kind " + std::to_string(kind));
        EXPECT_EQ(k.figure, sub::memberinput::FigureOfKind(k16));
        EXPECT_EQ(k.usesFactor, sub::memberinput::UsesFactor(k16));
        EXPECT_EQ(k.family == sub::Family::GroundBeam, sub::memberinput::IsGroundBeam(k16));
        // The families the run walks: strip footings, the mat slab, the kinds no step designs
        // and the ground beams on the ground side, the sills, the secondary members.
        const sub::Family family = kind == 15 || kind == 16   ? sub::Family::StripFooting
                                   : kind == 17               ? sub::Family::MatSlab
                                   : kind >= 18 && kind <= 20 ? sub::Family::Undesigned
                                   : kind == 22 || kind == 23 ? sub::Family::GroundBeam
                                   : kind == 24 || kind == 25 ? sub::Family::Sill
                                   : kind >= 1 && kind <= 13 && kind != 8 ? sub::Family::Secondary
                                                                          : sub::Family::None;
        EXPECT_EQ(k.family, family);
        EXPECT_EQ(k.hasSpecies, sub::memberinput::HasSpecies(k16));
        const bool secondary = kind >= 1 && kind <= 13 && kind != 8;
        EXPECT_EQ(Designed(kind), secondary);
        // The bending block draws rafters with their slope, purlins, ridge beams, joists and wind
        // beams as purlins, and the beams with their point loads.
        const sub::ReportFigure beside = kind == 1 || kind == 2 ? sub::ReportFigure::Rafter
                                         : (kind >= 3 && kind <= 6) || kind == 13
                                             ? sub::ReportFigure::Purlin
                                         : kind >= 10 && kind <= 12 ? sub::ReportFigure::Beam
                                                                    : sub::ReportFigure::None;
        EXPECT_EQ(k.reportFigure, beside);
        // These are the two secondary kinds left with ReportFigure::None above: the post block has
        // no figure beside it.
        const bool post = kind == 7 || kind == 9;
        EXPECT_EQ(k.report, !secondary ? sub::ReportBlock::None
                            : post     ? sub::ReportBlock::Post
                                       : sub::ReportBlock::Bending);
    }
}

TEST_F(SubMemberKinds, EachFieldFillsTheWorkingValuesTheTableNames) {
    for (int kind = 0; kind <= kLastKindTried; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Values v{};
        // Each field gets its own nonzero value, 11 for field 0, 13 for field 2 and so on, so a
        // value that lands in the wrong target or is never loaded is noticed.
        for (size_t f = 0; f < v.size(); ++f) v[f] = 11.0f + static_cast<float>(f);
        const auto got = TargetValues(Load(kind, v));
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].second, Expected(kind, got[i].first, v, i + 1 == got.size()))
                << "target " << got[i].first;
    }
}

TEST_F(SubMemberKinds, TheCheckFindsTheSpanClearsWhatTheTableClearsAndMarksTheGroup) {
    for (int kind = 1; kind <= 13; ++kind) {
        if (!Designed(kind)) continue;
        SCOPED_TRACE("kind " + std::to_string(kind));
        const sub::MemberKind& k = sub::memberKind(kind);
        Values v{};
        for (size_t f = 0; f < v.size(); ++f) v[f] = 11.0f + static_cast<float>(f);
        // A new run for each kind, since the group marks live in the run's state and a mark left
        // by an earlier kind would break the test for 0 in the other groups.
        run_ = std::make_shared<sub::DesignRun>(services_);
        sub::MemberDesignState s;
        // The result is ignored: these values need not lie within the limits, and only what the
        // check leaves in the state matters here.
        Check(kind, v, s);
        const auto got = TargetValues(s);
        for (size_t i = 0; i < got.size(); ++i) {
            const uint32_t bit = got[i].first;
            float expected =
                (k.cleared & bit) != 0 ? 0.0f : Expected(kind, bit, v, i + 1 == got.size());
            // The span rules come after the clearing and override it. They read the entered
            // values, not the state, so they hold even where the source target is itself cleared.
            // Were the distances fields 3 and 4, the span would be 14 + 15 = 29.
            if (bit == sub::target::Span && k.span == sub::SpanRule::EaveLength)
                expected = Expected(kind, sub::target::EaveLength, v, false);
            if (bit == sub::target::Span && k.span == sub::SpanRule::LoadDistances)
                expected = Expected(kind, sub::target::LoadDistanceA, v, false) +
                           Expected(kind, sub::target::LoadDistanceB, v, false);
            EXPECT_EQ(got[i].second, expected) << "target " << bit;
        }
        for (int g = 0; g < sub::kMemberGroups; ++g)
            EXPECT_EQ(run_->state.MemberGroupPresent[static_cast<size_t>(g)],
                      g == k.checkGroup ? -1 : 0)
                << "group " << g;
    }
}

TEST_F(SubMemberKinds, EachFieldIsHeldToTheTablesLimits) {
    const float below = -1e6f, above = 1e6f;
    for (int kind = 1; kind <= 13; ++kind) {
        if (!Designed(kind)) continue;
        SCOPED_TRACE("kind " + std::to_string(kind));
        const sub::MemberKind& k = sub::memberKind(kind);
        const Values least = Least(kind);
        // The starting values must pass as a whole, otherwise a 0 further down could come from
        // some other field. A failure here ends the test, so later kinds are not tried.
        ASSERT_EQ(Check(kind, least), -1);
        for (size_t f = 0; f < least.size(); ++f) {
            SCOPED_TRACE("field " + std::to_string(f));
            const sub::KindField& field = k.fields[f];
            Values v = least;
            // The factor is taken before the limits are looked at: 0 must be refused whatever the
            // table says of field 7.
            if (k.usesFactor && f == 7) {
                v[7] = 0;
                EXPECT_EQ(Check(kind, v), 0);
                continue;
            }
            if (!field.checked) {
                v[f] = below;
                EXPECT_EQ(Check(kind, v), -1);
                v[f] = above;
                EXPECT_EQ(Check(kind, v), -1);
                continue;
            }
            if (field.maxIsSpanLessOne) {
                // Without a point load the distance is not checked; with either one it lies
                // from 1 to the span less 1.
                v[2] = 100;
                v[f] = below;
                EXPECT_EQ(Check(kind, v), -1);
                for (size_t p = 0; p < v.size(); ++p) {
                    // Bit p of the mask stands for field p, so a mask of 40 (8 + 32) would name
                    // fields 3 and 5.
                    if ((field.checkedWhenAnyOf & (1u << p)) == 0) continue;
                    // A fresh copy for each load, so that each one on its own must be enough to
                    // switch the distance check on.
                    Values w = v;
                    w[p] = 5;
                    // Both ends are inclusive: 1 and 99 pass, while the nearest floats outside
                    // them fail.
                    for (const auto& [value, result] :
                         {std::pair<float, int16_t>{std::nextafter(1.0f, 0.0f), 0},
                          {1.0f, -1},
                          {99.0f, -1},
                          {std::nextafter(99.0f, 100.0f), 0}}) {
                        w[f] = value;
                        EXPECT_EQ(Check(kind, w), result) << "load in field " << p << ", " << value;
                    }
                }
                continue;
            }
            // The neighbouring float is the tightest value outside the limit. The limit itself was
            // already passed by the starting values.
            v[f] = std::nextafter(field.min, below);
            EXPECT_EQ(Check(kind, v), 0);
            v[f] = field.max;
            EXPECT_EQ(Check(kind, v), -1);
            // This steps upwards only while the table's max is under 1e6; a max equal to that
            // would come back unchanged, and a larger one would step down into the range.
            v[f] = std::nextafter(field.max, above);
            EXPECT_EQ(Check(kind, v), 0);
        }
    }
}

}  // namespace
