#pragma once
// What the column tests share: one column on a hand-made plan, and the steps that stand in for
// the floor division when a shipped sample is calculated.
#include <gtest/gtest.h>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/driver/wall_weights.h"
#include "calc/loads/load_takedown.h"
#include "calc/loads/tests/takedown_fixture.h"
#include "core/general_items.h"
#include "core/plan.h"

namespace columntest {

// Timber kind 5: Fc 2200, Fb 2800, Fcv 600 N/cm2. A 105 mm column of storey 1 at (2, 2) with a
// 30 x 90 mm tenon, node loads 10, 12, 9 and 11 kN in cases 0..3, on the allowable-stress route
// outside a heavy-snow area with the strict bearing rule.
class OneColumnFixture : public takedowntest::TakedownFixture {
  protected:
    void SetUp() override {
        TakedownFixture::SetUp();
        calc::DimensionTraceTables();
        auto& g = core::general();
        g.TimberStrengthTable[5].Strengths = {2200, 1700, 2800, 240, 600, 1000000, 0, 0, 0};
        g.TimberMaterialClass[5] = 0;
        g.TenonSize = {30, 90};
        g.Routes.AllowableStressRoute = 1;
        g.ShortTermEmbedmentCheck = 1;
        g.StrictLowestStoreyEmbedment = 1;
        g.StoreyHeightDifference = 0.3f;
        auto& d = calc::driver();
        d.CaseStressFactors = {1.0f, 1.1f, 1.0f, 2.0f, 1.0f, 1.1f, 0.8f, 2.0f};
        d.EmbedmentCaseFactors = {1.5f, 2.0f, 1.5f, 2.0f};
        d.StoreySillGrades[1] = d.StoreySillGrades[2] = 5;
        calc::loads().VelocityPressure = 1000;
        k_ = Column(1, 2, 2);
        auto& c = Col();
        c.Size = 105, c.Grade = 5, c.TenonWidth = 30, c.TenonDepth = 90;
        SetLoads(10000, 12000, 9000, 11000);
    }
    core::ColumnRecord& Col() { return core::plan().ColumnTable[1][k_]; }
    // Node loads of cases 0..3 at the column.
    static void SetLoads(float n0, float n1, float n2, float n3) {
        const float loads[4] = {n0, n1, n2, n3};
        for (int n = 0; n < 4; ++n) calc::takedown().NodeLoadTable(n, 1, 2, 2) = loads[n];
    }
    int16_t k_ = 0;
};

// The calculation of a sample in grid mode with stand-in floors (dead 600, live 1300 N/m2).
inline void UseStandInFloorSteps() {
    auto& st = calc::calcSteps();
    st.PrepareCalculation = [](calc::Run&) {
        calc::PrepareCalculation();
        core::general().Routes.PolygonFloorDivision = 0;
    };
    st.DivideFloorLoads = [](calc::Run&) { loadstest::RegisterGridStandInFloors(600, 1300); };
    st.BuildStoreyLoadItems = [](calc::Run&) { calc::SpreadWallWeights(); };
}

}  // namespace columntest
