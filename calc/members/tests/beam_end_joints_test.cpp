/*
 * Tests how the hardware at the two ends of a design beam is chosen and checked while the beam
 * itself is designed. A test fills rows of the general hardware tables, makes a beam record, and
 * then runs the design, which sorts those tables before it uses them. The chosen numbers are read
 * back from the beam record, and the forces, capacities and ratios from the beam block. Pull-out
 * forces come through replaceable source functions, which are shared state and so are reset around
 * each test.
 */
#include "calc/members/beam_end_joints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/torsion.h"
#include "calc/members/beam_check.h"
#include "calc/members/tests/beam_block_fixture.h"
#include "core/general_prep.h"

namespace {

// Beam along X on grid line 3 of level 1 from x 1 to x 5 (364 cm), 120 x 300, with 20 N/cm:
// each end carries 3640 N long-term.
class BeamEndJoints : public beamtest::BeamFixture {
  protected:
    static constexpr float kEndShear = 20.0f * 364 / 2;

    // Empties both hardware tables, so that the candidates are just the rows a test adds.
    // JointHardwareInUse starts at 0, which lets a test see whether the check has set it to -1.
    void SetUp() override {
        BeamFixture::SetUp();
        calc::ResetBeamEndJointSources();
        auto& g = core::general();
        g.Routes.AllowableStressRoute = 1;
        g.BeamHardwareRatioLimit = 1;
        for (auto& row : g.JointHardwareTable) row = {};
        for (auto& h : g.SpliceHardwareTable) h = {};
        g.JointHardwarePresets = {4, 5};
        calc::beamDesign().JointHardwareInUse = 0;
    }
    // A test may install source functions that capture its local variables by reference. They are
    // dropped here because those variables are gone once the test ends.
    void TearDown() override {
        calc::ResetBeamEndJointSources();
        BeamFixture::TearDown();
    }
    // Fills one half of a joint table row; minDepth is in mm, like the record's Depth. A shear or
    // tension of 0 means the hardware has no capacity of that sort.
    static void Hardware(int16_t number, int16_t half, float shear, float tension,
                         int16_t minDepth = 0) {
        auto& row = core::general().JointHardwareTable[static_cast<std::size_t>(number)]
                                                      [static_cast<std::size_t>(half)];
        row.Name = "H" + std::to_string(number);
        row.Shear = shear;
        row.Tension = tension;
        row.MinDepth = minDepth;
    }
    // The record with its start automatic in class 0.
    static calc::DesignBeamRecord& Record() {
        AddDesignBeam(1, 1, 3, 5, 3, 1);
        auto& r = calc::beamDesign().DesignBeamTable[1][LastEntry(1)];
        r.TimberKind = 1;
        r.Width = 120;
        r.Depth = 300;
        // 2000 N/m is 20 N/cm, the load behind kEndShear: 20 x 364 / 2 = 3640 N.
        r.AddedUniformLoad = 2000;
        r.StartHardware = -1;
        // Asks for a choice at the start alone; a test that wants the far end chosen as well sets
        // that up itself.
        r.HardwareToChoose = {-1, 0};
        r.EndHardwareTable = {0, 0};
        return r;
    }
    // Sorting comes first so that the design works from the rows the test has just filled. Call it
    // again after changing a record or a source.
    static void Check() {
        core::SortHardwareTables();
        int16_t used = 0;
        calc::DesignBeam(1, LastEntry(1), 0, used, 1, 0);
    }
};

// Hardware 1 would carry the shear easily, yet the automatic start takes preset 4 and the far end
// keeps its given 7. No force, capacity or ratio is worked out.
TEST_F(BeamEndJoints, OffTheRouteAutomaticEndsTakeTheDefaultOnly) {
    core::general().Routes.AllowableStressRoute = 0;
    Hardware(1, 0, 50000, 10000);
    auto& r = Record();
    r.EndHardwareNumber = {0, 7};
    Check();
    EXPECT_EQ(r.EndHardwareNumber[0], 4);
    EXPECT_EQ(r.EndHardwareNumber[1], 7);
    const auto& b = calc::currentBeamBlock();
    EXPECT_EQ(b.EndJoints[0].Shear, 0.0f);
    EXPECT_EQ(b.EndJoints[0].ShearCapacity, 0.0f);
    EXPECT_EQ(b.EndJointRatios, (std::array<float, 2>{}));
    EXPECT_EQ(calc::beamDesign().JointHardwareInUse, 0);
}

TEST_F(BeamEndJoints, AutomaticEndWithoutUsableHardwareIsNotPassed) {
    auto& r = Record();
    Check();
    const auto& b = calc::currentBeamBlock();
    EXPECT_EQ(r.EndHardwareNumber[0], 0);
    // The shear is still recorded when no hardware is found; 1e30 then marks the end as failed
    // instead of leaving a ratio of 0.
    EXPECT_EQ(b.EndJoints[0].Shear, kEndShear);
    EXPECT_EQ(b.EndJoints[0].Ratio, 1e30f);
    EXPECT_EQ(b.EndJointRatios[0], 1e30f);
    EXPECT_EQ(b.EndJointRatios[1], 0.0f);  // no hardware asked for
    EXPECT_EQ(calc::beamDesign().JointHardwareInUse, -1);
}

TEST_F(BeamEndJoints, ChoiceTakesTheFirstStrongEnoughWithinTheDepthRange) {
    Hardware(1, 0, 1000, 0);        // too weak
    Hardware(2, 0, 50000, 0, 400);  // only for beams of 400 mm and more
    auto& r = Record();
    Check();
    const auto& b = calc::currentBeamBlock();
    // Nothing acceptable fits 300 mm: the last candidate within the range stays, failing.
    EXPECT_EQ(r.EndHardwareNumber[0], 1);
    // 3640 / 1000 = 3.64, above the ratio limit of 1 set in SetUp.
    EXPECT_FLOAT_EQ(b.EndJoints[0].Ratio, kEndShear / 1000);
    EXPECT_GT(b.EndJointRatios[0], 1);
    EXPECT_EQ(calc::beamDesign().JointHardwareInUse, -1);

    // An automatically sized beam ignores the minimum depth.
    r.AutoSize = -1;
    // Clears the number written by the first check, so that the 2 expected below comes from a new
    // choice.
    r.EndHardwareNumber[0] = 0;
    Check();
    EXPECT_EQ(r.EndHardwareNumber[0], 2);
    EXPECT_EQ(b.EndJoints[0].ShearCapacity, 50000.0f);
    EXPECT_EQ(b.EndJoints[0].ShearChecked, -1);
    EXPECT_FLOAT_EQ(b.EndJoints[0].Ratio, kEndShear / 50000);
    // Long-term capacity 50000 x 1.1 / 2.0 governs the end's ratio.
    EXPECT_FLOAT_EQ(b.JointShearCapacities[0][0],
                    50000 * b.CapacityFactors[0][0] / b.CapacityFactors[0][1]);
    // 3640 / 27500 is about 0.132, against 3640 / 50000 = 0.0728 for the unreduced capacity.
    EXPECT_FLOAT_EQ(b.EndJointRatios[0], b.JointShearRatios[0][0]);
    EXPECT_GT(b.EndJointRatios[0], b.EndJoints[0].Ratio);
}

TEST_F(BeamEndJoints, ChosenHardwareBecomesTheJointCodeOfTheSourceBeam) {
    Hardware(1, 0, 50000, 0);
    // The span comes from a plan beam from x 1 to x 7: only the design piece's start coincides.
    auto& plan = core::plan();
    // Makes sure entry 0 exists before it is written.
    if (plan.BeamTable[1].UpperBound() < 0) plan.BeamTable[1].Redimension(0);
    plan.BeamTable[1][0] = core::BeamRecord{};
    plan.BeamTable[1][0].StartX = 1, plan.BeamTable[1][0].StartY = 3;
    plan.BeamTable[1][0].EndX = 7, plan.BeamTable[1][0].EndY = 3;
    const int16_t spanEntry = calc::AppendSpanRecord(1);
    auto& span = calc::beamDesign().BeamSpanTable[1][spanEntry];
    span.SourceTable = calc::span_source::kBeam;
    span.SourceIndex = 0;
    auto& r = Record();
    r.SpanIndex = spanEntry;
    r.HardwareToChoose = {-1, -1};
    r.EndHardware = -1;
    Check();
    EXPECT_EQ(r.EndHardwareNumber, (calc::EndPair<int16_t>{1, 1}));
    // Both ends choose hardware 1, but the design piece stops at x 5 and the plan beam at x 7, so
    // the code of the far end stays 0.
    EXPECT_EQ(span.StartJointCode, 101);
    EXPECT_EQ(span.EndJointCode, 0);
}

TEST_F(BeamEndJoints, GivenHardwareAndNumbersOutsideTheirTables) {
    core::general().SpliceHardwareTable[2].Tension = 8000;
    auto& r = Record();
    r.StartHardware = 0;
    r.HardwareToChoose = {0, 0};
    r.EndHardwareTable = {2, 0};
    r.EndHardwareNumber = {2, 12};
    Check();
    const auto& b = calc::currentBeamBlock();
    const auto& prep = core::generalPrep();
    EXPECT_EQ(b.EndJoints[0].HardwareClass, 2);
    EXPECT_EQ(b.EndJoints[0].TensionCapacity, prep.HardwareList[2].Tension);
    EXPECT_EQ(b.EndJoints[0].ShearCapacity, 0.0f);
    // The splice row has a tension capacity only, so shear is left unchecked here and does not
    // count as a failure.
    EXPECT_EQ(b.EndJoints[0].ShearChecked, 0);
    // Number 12 of the joint table is no hardware, and says so.
    EXPECT_EQ(b.EndJoints[1].TensionCapacity, 0.0f);
    EXPECT_EQ(b.EndJointRatios[1], 0.0f);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("終端"), std::string::npos);
    EXPECT_NE(errors[0].find("12"), std::string::npos);
}

TEST_F(BeamEndJoints, TensionFromTheDiaphragmAndTheJointRecords) {
    Hardware(1, 1, 50000, 20000);
    auto& r = Record();
    r.OnPerimeter = 1;
    std::vector<calc::BeamEndJointRecord> records{{1, 0, 3, 1, 1, 5000}, {1, 0, 3, 5, 1, 9000}};
    std::vector<std::pair<int16_t, int16_t>> hardwareSet;
    std::vector<float> ratios;
    auto& src = calc::beamEndJointSources();
    src.DiaphragmJointForce = [](int16_t storey, int16_t direction, int16_t interval) {
        // The force is found only if the check asks for exactly this storey, direction and
        // interval.
        return storey == 1 && direction == 1 && interval == 1 ? 7000.0f : 0.0f;
    };
    src.JointRecordCount = [&] { return static_cast<int16_t>(records.size()); };
    // Reads the vector by reference, so the TN2 changed further down reaches the second check
    // without a new source.
    src.JointRecord = [&](int16_t k) { return records[static_cast<std::size_t>(k)]; };
    src.SetJointRecordHardware = [&](int16_t, int16_t c, int16_t n) {
        hardwareSet.emplace_back(c, n);
    };
    src.SetJointRecordCheck = [&](int16_t, float, float ratio) { ratios.push_back(ratio); };
    Check();
    const auto& b = calc::currentBeamBlock();
    // The diaphragm's 7000 stands alone; the record's 5000 is not added to it.
    EXPECT_EQ(b.EndJoints[0].Tension, 7000.0f);
    // The record at the start makes the automatic end a column-beam joint.
    EXPECT_EQ(r.SpliceAtAutoEnd[0], -1);
    EXPECT_EQ(r.EndHardwareTable[0], 1);
    EXPECT_EQ(r.EndHardwareNumber[0], 1);
    // Tension and shear add up: 0.35 + 0.0728 = 0.4228. The joint record below receives the
    // tension part alone, 0.35.
    EXPECT_FLOAT_EQ(b.EndJoints[0].Ratio, 7000.0f / 20000 + kEndShear / 50000);
    EXPECT_EQ(hardwareSet, (std::vector<std::pair<int16_t, int16_t>>{{1, 1}}));
    EXPECT_EQ(ratios, (std::vector<float>{7000.0f / 20000}));

    // Off the perimeter only the record's pull-out force remains.
    records[0].TN2 = 9500;
    r.OnPerimeter = 0;
    Check();
    EXPECT_EQ(b.EndJoints[0].Tension, 9500.0f);
}

TEST_F(BeamEndJoints, DefaultSourcesAreTheDiaphragmTablesAndTheBraceEndJoints) {
    Hardware(1, 1, 50000, 20000);
    auto& r = Record();
    r.OnPerimeter = 1;
    auto& forces = calc::diaphragmTables().JointForces;
    forces.Dimension(2, 1, 8);
    forces(1, 1, 1) = 7000;
    auto& h = calc::horizontal();
    h.BraceEndJoints.Dimension(3);
    h.BraceEndJoints[0] = calc::BraceEndJointRecord{};
    h.BraceEndJoints[0].Storey = 1, h.BraceEndJoints[0].Line = 3, h.BraceEndJoints[0].EndIndex = 1;
    h.BraceEndJoints[0].Side = 1, h.BraceEndJoints[0].TN2 = 6000,
    h.BraceEndJoints[0].Hardware = -999;
    // The table has room for three records, but just the first is in use.
    h.BraceEndJointCount = 1;
    Check();
    const auto& b = calc::currentBeamBlock();
    EXPECT_EQ(b.EndJoints[0].Tension, 7000.0f);
    EXPECT_EQ(h.BraceEndJoints[0].HardwareKind, 1);
    EXPECT_EQ(h.BraceEndJoints[0].Hardware, 1);
    EXPECT_EQ(h.BraceEndJoints[0].AllowableForce, 20000.0f);
    // The record's ratio uses the 7000 N that governs the beam end, not its own 6000 N, which
    // would give 0.3.
    EXPECT_FLOAT_EQ(h.BraceEndJoints[0].CheckRatio, 7000.0f / 20000);
    // A storey past the dimensioned tables gives no force.
    forces.Dimension(0, 1, 8);
    Check();
    EXPECT_EQ(b.EndJoints[0].Tension, 6000.0f);
    // These tables outlive the test and TearDown does not clear them, so they are emptied here.
    h.BraceEndJointCount = 0;
    calc::ResetDiaphragmTables();
}

}  // namespace
