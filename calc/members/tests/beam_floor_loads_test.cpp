#include "calc/members/beam_floor_loads.h"

#include <gtest/gtest.h>

#include <functional>

#include "calc/driver/loads_state.h"
#include "calc/members/beam_loads.h"
#include "calc/members/tests/beam_block_fixture.h"
#include "calc/polyloads/load_areas.h"
#include "core/general_prep.h"
#include "geometry/polygon.h"
#include "geometry/region.h"

namespace {

using calc::PlaneCase;
using calc::PlaneSide;
using calc::PlaneSideCase;

constexpr int32_t kFloorJoistsY = 0x401;  // floor, joists along Y
constexpr int32_t kFloorJoistsX = 0x400;
constexpr int32_t kBeamX = 4;

class BeamFloorLoads : public beamtest::BeamFixture {
  protected:
    void SetUp() override {
        BeamFixture::SetUp();
        auto& l = calc::loads();
        const auto set = [&l](int column, float row20, float row17, float row22) {
            l.DesignUnitLoads[calc::DesignLoadIndex(column, 4, 2)] = row20;
            l.DesignUnitLoads[calc::DesignLoadIndex(column, 1, 2)] = row17;
            l.DesignUnitLoads[calc::DesignLoadIndex(column, 6, 2)] = row22;
        };
        set(2, 2500, 2500, 2000);  // the floor of storey 2 (level 1)
        set(3, 1500, 1700, 1500);  // the roof
        l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(2, 4, 2)] = 3000;  // other floor kind 3
        l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(2, 1, 2)] = 3000;
        l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(2, 6, 2)] = 2800;
        l.SnowLoad = 600;
        l.SnowFlatFull = 450;
        core::generalPrep().CeilingDeadLoad.Total = 100;
        auto& g = core::general();
        g.JoistSpacing = 0.455f;
        g.RafterSpacing = 0.91f;
    }

    // Every quarter point of rows qy0..qy1 and columns qx0..qx1 of the level.
    static void Fill(int level, int qx0, int qx1, int qy0, int qy1, int32_t word) {
        for (int x = qx0; x <= qx1; ++x)
            for (int y = qy0; y <= qy1; ++y) core::plan().GridCellMap(level, x, y) = word;
    }
    // A beam along X on grid line 5 of level 1 from x 2 to 4 (quarter row 20, columns 8..16),
    // with its axis set; gathers one plane.
    static int16_t Gather(int16_t flag, int16_t plane = 0, int16_t kind = 1, int16_t level = 1) {
        LoadBeam(level, 2, 5, 4, 5, kind);
        calc::SetBeamAxis();
        return calc::GatherFloorLoads(flag, level, LastEntry(level), plane, 2, 5, 4, 5, kind);
    }
    static float Width(int side, int plane = 0) {
        return calc::currentBeamBlock().TributaryWidths[PlaneSide(plane, side)];
    }
    // The rectangle of grid lines x0..x1, y0..y1 as a polygon set with its bounds.
    static geometry::Region Rect(int x0, int y0, int x1, int y1) {
        const auto& plan = core::plan();
        return geometry::MakeRegion({geometry::Rectangle(
            plan.GridPositionsScaled(0, x0), plan.GridPositionsScaled(1, y0),
            plan.GridPositionsScaled(0, x1), plan.GridPositionsScaled(1, y1))});
    }
    // Appends a record of the load-area list (dimensioned for 10) with the areas of the two
    // sides of a beam along X.
    static void AddAreas(int16_t level, int member, int16_t floorKind, geometry::Region below,
                         geometry::Region above) {
        auto& t = calc::polyLoads();
        if (t.LoadAreaList.UpperBound() < 10) t.LoadAreaList.Dimension(10);
        auto& r = t.LoadAreaList[t.LoadAreaCount++];
        r = calc::LoadAreaRecord{};
        r.Level = level;
        r.MemberRef = static_cast<int16_t>(member);
        r.FloorKind = floorKind;
        r.SideAreas[0] = std::move(below);
        r.SideAreas[2] = std::move(above);
    }
};

TEST_F(BeamFloorLoads, TributaryWidthsOfTheTwoSides) {
    struct Case {
        const char* name;
        std::function<void()> plan;
        int16_t flag;
        float side0, side1;
        int16_t flags;
    };
    const auto joistsBothSides = [] {
        Fill(1, 8, 16, 4, 4, kBeamX);  // the next beam 3.64 m away on side 0
        Fill(1, 8, 16, 5, 19, kFloorJoistsY);
        Fill(1, 8, 16, 21, 31, kFloorJoistsY);
        Fill(1, 8, 16, 32, 32, kBeamX);  // 2.73 m away on side 1
    };
    const Case cases[] = {
        {"half the distance to the next beams", joistsBothSides, -1, 182, 136.5f, 1},
        {"a floor ending without a beam at one sample point",
         [&] {
             joistsBothSides();
             core::plan().GridCellMap(1, 11, 32) = kFloorJoistsY;
         },
         -1, 182, 273, 1},
        {"parallel joists in the beam check", [] { Fill(1, 8, 16, 19, 19, kFloorJoistsX); }, -1,
         22.75f, 0, 1},
        {"parallel joists in the load tracing", [] { Fill(1, 8, 16, 19, 19, kFloorJoistsX); }, 0, 0,
         0, 1},
        {"parallel rafters", [] { Fill(1, 8, 16, 21, 21, 0x200); }, -1, 0, 45.5f, 2},
        {"eaves give at least the overhang",
         [] {
             Fill(1, 8, 16, 21, 23, 0x201);
             Fill(1, 8, 16, 24, 24, kBeamX);
             core::plan().GridCellMap(1, 13, 21) = 0x200 | 0x800 | 1;
         },
         -1, 0, 60, 2},
    };
    core::general().EaveOverhangs = {0.3f, 0.6f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::plan().GridCellMap.Fill(0);
        c.plan();
        EXPECT_EQ(Gather(c.flag), c.flags);
        EXPECT_FLOAT_EQ(Width(0), c.side0);
        EXPECT_FLOAT_EQ(Width(1), c.side1);
    }
}

TEST_F(BeamFloorLoads, UnitLoadsOfTheFloorKinds) {
    struct Case {
        const char* name;
        int32_t word;
        bool outdoor;
        float case0, case1, snow;
        int16_t flags;
    };
    const int32_t other3 = 0x1000 | (2 << 3) | 1;
    const Case cases[] = {
        {"floor", kFloorJoistsY, false, 2500, 2000, 0, 1},
        {"roof with ceiling", 0x301, false, 1500, 1300, 600, 2},
        {"roof without ceiling", 0x201, false, 1400, 1200, 600, 2},
        {"other floor indoors", other3, false, 3000, 2800, 0, 1},
        {"other floor outdoors", other3, true, 3000, 2800, 450, 1},
        {"ceiling only", 0x101, false, 100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::general().OtherFloorOutdoor[3] = c.outdoor ? -1 : 0;
        core::plan().GridCellMap.Fill(0);
        Fill(1, 8, 16, 16, 16, kBeamX);  // one grid to the next beam on side 0: 45.5 cm
        Fill(1, 8, 16, 17, 19, c.word);
        EXPECT_EQ(Gather(-1), c.flags);
        const auto& b = calc::currentBeamBlock();
        EXPECT_FLOAT_EQ(b.FloorUnitLoads[PlaneSideCase(0, 0, 0)], c.case0 / 10000);
        EXPECT_FLOAT_EQ(b.FloorUnitLoads[PlaneSideCase(0, 0, 1)], c.case1 / 10000);
        EXPECT_FLOAT_EQ(b.SnowUnitLoads[PlaneSide(0, 0)], c.snow / 10000);
        EXPECT_FLOAT_EQ(b.FloorLoads[PlaneCase(0, 0)], c.case0 / 10000 * 45.5f);
        EXPECT_FLOAT_EQ(b.FloorLoads[PlaneCase(0, 1)], c.case1 / 10000 * 45.5f);
        EXPECT_FLOAT_EQ(b.FloorSnowLoads[0], c.snow / 10000 * 45.5f);
        // Nothing on side 1: no width, so no unit load either.
        EXPECT_EQ(b.FloorUnitLoads[PlaneSideCase(0, 1, 0)], 0);
    }
}

TEST_F(BeamFloorLoads, PlanesInteriorNodesAndSpan) {
    // Interior nodes by kind.
    struct Case {
        int16_t kind, from, to;
    };
    for (const Case& c : {Case{1, 3, 3}, Case{272, 3, 4}, Case{288, 2, 3}}) {
        Gather(-1, 0, c.kind);
        EXPECT_EQ(calc::currentBeamBlock().InteriorFrom, c.from) << c.kind;
        EXPECT_EQ(calc::currentBeamBlock().InteriorTo, c.to) << c.kind;
    }
    EXPECT_FLOAT_EQ(calc::currentBeamBlock().Span, 182);

    // A roof-framing beam takes nothing from plane 0, also not what the last beam left there.
    Fill(5, 8, 16, 17, 19, 0x301);
    Fill(5, 8, 16, 16, 16, kBeamX);
    Gather(-1, 0, 1, 1);
    Fill(1, 8, 16, 17, 19, 0x301);
    Fill(1, 8, 16, 16, 16, kBeamX);
    Gather(-1, 0, 1, 1);
    ASSERT_GT(Width(0), 0);
    EXPECT_EQ(Gather(-1, 0, 1, 5), 0);
    const auto& b = calc::currentBeamBlock();
    EXPECT_EQ(b.FloorLoads[PlaneCase(0, 0)], 0);
    EXPECT_EQ(Width(0), 0);
    EXPECT_EQ(Gather(-1, 1, 1, 5), 2);
    EXPECT_FLOAT_EQ(Width(0, 1), 45.5f);

    // The roof plane above a floor beam counts only where it rests on the beam all along.
    EXPECT_EQ(Gather(-1, 1), 0);
    Fill(5, 8, 16, 20, 20, 0x800000);
    EXPECT_EQ(Gather(-1, 1), 2);
    EXPECT_FLOAT_EQ(b.FloorLoads[PlaneCase(1, 0)], 0.15f * 45.5f);
    core::plan().GridCellMap(5, 16, 20) = 0;
    EXPECT_EQ(Gather(-1, 1), 0);
    EXPECT_EQ(b.FloorLoads[PlaneCase(1, 0)], 0);

    // An oblique beam reads no cells and is measured straight between its end nodes.
    LoadBeam(1, 1, 1, 4, 5);
    calc::SetBeamAxis();
    EXPECT_EQ(calc::GatherFloorLoads(-1, 1, LastEntry(1), 0, 1, 1, 4, 5, 1), 0);
    EXPECT_NEAR(b.Span, 455, 1e-3);
}

TEST_F(BeamFloorLoads, PolygonFormReadsTheBeamsLoadAreas) {
    auto& t = calc::polyLoads();
    const auto rect = Rect;
    LoadBeam(1, 2, 5, 4, 5);
    const int16_t entry = LastEntry(1);
    LoadBeam(1, 2, 6, 4, 6);  // another beam
    const auto add = AddAreas;
    add(1, entry, 1024, rect(2, 3, 4, 5), rect(2, 5, 4, 6));  // 1.82 m below, 0.91 m above
    add(1, static_cast<int16_t>(entry + 1), 1024, rect(2, 1, 4, 5), {});  // another beam's
    add(5, static_cast<int16_t>(20000 + entry), 768, rect(2, 4, 4, 5),
        {});  // roof areas on this beam
    auto& b = LoadBeam(1, 2, 5, 4, 5);
    calc::SetBeamAxis();
    EXPECT_EQ(calc::GatherFloorLoadsPolygon(-1, 1, entry, 0, 2, 5, 4, 5, 1), 0);
    EXPECT_NEAR(Width(0), 182, 1e-3);
    EXPECT_NEAR(Width(1), 91, 1e-3);
    EXPECT_FLOAT_EQ(b.FloorUnitLoads[PlaneSideCase(0, 1, 0)], 0.25f);
    EXPECT_NEAR(b.FloorLoads[PlaneCase(0, 0)], 0.25f * 273, 1e-3);
    EXPECT_FLOAT_EQ(b.Span, 182);
    // The roof plane must rest on the beam.
    EXPECT_EQ(calc::GatherFloorLoadsPolygon(-1, 1, entry, 1, 2, 5, 4, 5, 1), 0);
    EXPECT_EQ(b.FloorLoads[PlaneCase(1, 0)], 0);
    for (int q = 9; q <= 15; q += 2) core::plan().GridCellMap(5, q, 20) = 0x800000;
    calc::GatherFloorLoadsPolygon(-1, 1, entry, 1, 2, 5, 4, 5, 1);
    EXPECT_NEAR(Width(0, 1), 91, 1e-3);
    EXPECT_NEAR(b.FloorLoads[PlaneCase(1, 0)], 0.15f * 91, 1e-3);

    // An oblique beam from (2, 2) to (5, 6) measures its areas across its own axis: the corner
    // (3, 2) of the square lies 0.8 grid to its right.
    t.LoadAreaCount = 0;
    add(1, entry, 1024, rect(2, 2, 3, 3), {});
    LoadBeam(1, 2, 2, 5, 6);
    calc::SetBeamAxis();
    calc::GatherFloorLoadsPolygon(-1, 1, entry, 0, 2, 2, 5, 6, 1);
    EXPECT_NEAR(Width(0), 0.8f * 91, 1e-2);
    EXPECT_EQ(Width(1), 0);
    EXPECT_NEAR(b.Span, 455, 1e-3);
}

// Among areas of other members, and of the same entry number under other kinds of reference
// or on other levels, the beam takes only its own, wherever they stand in the list.
TEST_F(BeamFloorLoads, PolygonFormTakesOnlyTheBeamsOwnAreas) {
    LoadBeam(1, 2, 5, 4, 5);
    const int16_t entry = LastEntry(1);
    const auto add = [](int16_t level, int member, geometry::Region below, geometry::Region above) {
        AddAreas(level, member, 1024, std::move(below), std::move(above));
    };
    const auto rect = Rect;
    add(1, entry, rect(2, 3, 4, 5), {});                // its own, 1.82 m below
    add(1, 20000 + entry, rect(2, 0, 4, 5), {});        // a roof beam's reference on its own level
    add(1, 5000 + entry, {}, rect(2, 5, 4, 9));         // a column's
    add(5, entry, rect(2, 1, 4, 5), {});                // the roof plane above under the bare entry
    add(2, entry, rect(2, 1, 4, 5), rect(2, 5, 4, 9));  // the same entry on the level above
    add(1, entry, {}, rect(2, 5, 4, 6));                // its own, 0.91 m above, later in the list
    auto& b = LoadBeam(1, 2, 5, 4, 5);
    calc::SetBeamAxis();
    calc::GatherFloorLoadsPolygon(-1, 1, entry, 0, 2, 5, 4, 5, 1);
    EXPECT_NEAR(Width(0), 182, 1e-3);
    EXPECT_NEAR(Width(1), 91, 1e-3);
    EXPECT_NEAR(b.FloorLoads[PlaneCase(0, 0)], 0.25f * 273, 1e-3);
    // The roof plane rests on the beam but holds no area under the beam's roof reference.
    for (int q = 9; q <= 15; q += 2) core::plan().GridCellMap(5, q, 20) = 0x800000;
    calc::GatherFloorLoadsPolygon(-1, 1, entry, 1, 2, 5, 4, 5, 1);
    EXPECT_EQ(Width(0, 1), 0);
    EXPECT_EQ(Width(1, 1), 0);
    EXPECT_EQ(b.FloorLoads[PlaneCase(1, 0)], 0);
}

}  // namespace
