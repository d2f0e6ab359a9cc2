// Floor lines of the members from the load-area records: loads by load kind, the storey areas,
// the resultant's position along a beam and the cantilever shares.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/loads_state.h"
#include "calc/loads/floor_totals.h"
#include "calc/polyloads/area_load_lines.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "core/levels.h"
#include "geometry/polygon.h"
#include "geometry/region.h"

namespace {

namespace member = calc::load_member;
// Coordinate units per metre: Rect takes metres, regions hold whole units, and areas come out in
// square metres.
constexpr int32_t kMicro = 1000000;
// The ceiling's own load. It is the whole load of a ceiling area and is taken off the roof load
// where there is no ceiling.
constexpr float kCeiling = 150;
constexpr float kSnow = 600;
constexpr float kFlatSnow = 450;

// Unit load of row r (0 dead, 1 frame live, 2 seismic live) at column c.
float UnitAt(int row, int column) {
    // Row and column each change the value, so a lookup in the wrong cell fails the test: row 1,
    // column 3 gives 2030, row 2, column 3 gives 3030.
    return static_cast<float>(1000 * (row + 1) + 10 * column);
}

// Each test adds members, writes load-area records for them with Record, runs BuildMemberLoadLines
// and then reads the member chains and the storey totals. The build takes its unit loads from the
// global state that SetUp fills.
class AreaLoadLinesTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        PolyFixture::SetUp();
        calc::ResetFloorTotals();
        auto& l = calc::loads();
        // The table is flat with six places per row, and column 0 stays unset here. Row 2, column
        // 3 is element 2 * 6 + 3 = 15.
        for (int row = 0; row < 3; ++row)
            for (int column = 1; column <= 5; ++column)
                l.LevelUnitLoads[row * 6 + column] = UnitAt(row, column);
        // User kinds count from 1 but are stored from 0, in three blocks of 14 for dead, live and
        // seismic load. Kind 3 is therefore at 2, 16 and 30.
        l.OtherLevelUnitLoads[2] = 700;  // user kind 3
        l.OtherLevelUnitLoads[2 + 14] = 800;
        l.OtherLevelUnitLoads[2 + 28] = 900;
        l.SnowLoad = kSnow;
        l.SnowFlatFull = kFlatSnow;
        core::generalPrep().CeilingDeadLoad.Total = kCeiling;
        // Record writes straight into the list by index and does not grow it, so the room has to
        // be made before the first record.
        calc::polyLoads().LoadAreaList.Dimension(calc::kLoadAreaStep);
    }

    // The rectangle in metres as a region of one ring.
    static geometry::Region Rect(double x0, double y0, double x1, double y1) {
        return geometry::MakeRegion(
            {geometry::Rectangle(static_cast<int32_t>(std::lround(x0 * kMicro)),
                                 static_cast<int32_t>(std::lround(y0 * kMicro)),
                                 static_cast<int32_t>(std::lround(x1 * kMicro)),
                                 static_cast<int32_t>(std::lround(y1 * kMicro)))});
    }

    // A record with the sets of sides -1, 0 and +1.
    static void Record(int16_t level, int16_t ref, int16_t kind, geometry::Region right,
                       geometry::Region middle, geometry::Region left) {
        auto& t = calc::polyLoads();
        calc::LoadAreaRecord& r = t.LoadAreaList[t.LoadAreaCount++];
        // Clears whatever the slot held before, so that fields not set below have their default
        // values.
        r = calc::LoadAreaRecord{};
        // The index is the side plus one: right of the axis at 0, on the axis at 1, left at 2. The
        // cantilever shares depend on the middle one.
        r.SideAreas = {std::move(right), std::move(middle), std::move(left)};
        r.Level = level;
        r.FloorKind = kind;
        r.MemberRef = ref;
    }

    // Every storey area of every kind, summed.
    static double AllStoreyAreas() {
        // Used beside a check of one particular total. If that total holds 3 m2 and this sum is 3
        // as well, the area was not booked a second time under another kind or storey.
        const auto& a = calc::floorTotals();
        double sum = 0;
        for (int s = 0; s <= 4; ++s) {
            sum += a.StoreyFloorAreas[s] + a.StoreyRoofAreas[s] + a.StoreyCeilingAreas[s] +
                   a.StoreyDivisionTotal[s];
            for (int k = 1; k <= 14; ++k)
                sum += a.OtherFloorAreas.at(k)[s] + a.OutdoorFloorAreas.at(k)[s];
        }
        return sum;
    }

    // Returns a reference into the line table, so it must be read before the tables are reset or
    // built again. The size check is an EXPECT because googletest's ASSERT macros need a function
    // returning void.
    static const calc::MemberLoadLine& OnlyLine(int16_t level, int16_t kind, int16_t entry) {
        const auto lines = Chain(level, kind, entry);
        EXPECT_EQ(lines.size(), 1u);
        return calc::polyLoads().MemberLoadLines[calc::MemberLoadHeadOf(level, kind, entry)];
    }
};

TEST_F(AreaLoadLinesTest, LoadsAndStoreyAreaFollowTheLoadKind) {
    // Two storeys: the roof column of the unit loads is 3. A 2 m x 1.5 m area (3 m2).
    ASSERT_EQ(core::plan().TopStorey, 2);
    const auto& totals = calc::floorTotals();
    struct Case {
        std::string what;
        int16_t level;
        int16_t kind;
        bool outdoor;
        float unit, live, seismic, snow;
        // These addresses are taken once, before the loop, while SetUp resets the totals for each
        // case. They stay right only as long as the reset empties the totals in place.
        const float* area;  // the storey area that receives the 3 m2, null for none
    };
    // Loads are given per square metre and multiplied by the 3 m2 in the checks. The roof without
    // ceiling has 1030 - 150 = 880, so its LoadG is 2640. The last case still gets a line with its
    // area, but no loads and no storey total.
    const std::vector<Case> cases = {
        {"roof with ceiling on level 6", 6, 768, false, UnitAt(0, 3), UnitAt(1, 3), UnitAt(2, 3),
         kSnow, &totals.StoreyRoofAreas[2]},
        {"roof without ceiling on level 6", 6, 512, false, UnitAt(0, 3) - kCeiling, UnitAt(1, 3),
         UnitAt(2, 3), kSnow, &totals.StoreyDivisionTotal[2]},
        {"floor on level 1 takes the unit loads of column 2", 1, 1024, false, UnitAt(0, 2),
         UnitAt(1, 2), UnitAt(2, 2), 0, &totals.StoreyFloorAreas[1]},
        {"floor on roof level 5 takes the unit loads of storey 2's floor", 5, 1024, false,
         UnitAt(0, 2), UnitAt(1, 2), UnitAt(2, 2), 0, &totals.StoreyFloorAreas[1]},
        {"ceiling on level 2", 2, 256, false, kCeiling, 0, 0, 0, &totals.StoreyCeilingAreas[2]},
        {"user kind 3 outdoor", 1, 4112, true, 700, 800, 900, kFlatSnow,
         &totals.OutdoorFloorAreas.at(3)[1]},
        {"user kind 3 indoor", 1, 4112, false, 700, 800, 900, 0, &totals.OtherFloorAreas.at(3)[1]},
        {"a code of no load kind carries nothing", 1, 2048, false, 0, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        // Set for every case, after SetUp, so that the outdoor case does not leave its snow load
        // to the indoor one that follows.
        core::general().OtherFloorOutdoor[3] = c.outdoor ? 1 : 0;
        const int16_t beam = AddDesignBeam(c.level, 1, 2, 5, 2);
        Record(c.level, beam, c.kind, {}, {}, Rect(1, 2, 3, 3.5));
        calc::BuildMemberLoadLines();

        const calc::MemberLoadLine& line = OnlyLine(c.level, member::kDesignBeam, beam);
        EXPECT_EQ(line.LineKind, calc::load_line::kFloor) << c.what;
        EXPECT_EQ(line.SurfaceCode, c.kind) << c.what;
        EXPECT_NEAR(line.Area, 3.0, 1e-6) << c.what;
        EXPECT_FLOAT_EQ(line.UnitLoad, c.unit) << c.what;
        EXPECT_NEAR(line.LoadG, 3.0 * c.unit, 1e-6) << c.what;
        EXPECT_NEAR(line.LoadP, 3.0 * c.live, 1e-6) << c.what;
        EXPECT_NEAR(line.LoadPe, 3.0 * c.seismic, 1e-6) << c.what;
        EXPECT_NEAR(line.LoadS, 3.0 * c.snow, 1e-6) << c.what;
        if (c.area != nullptr) {
            EXPECT_NEAR(*c.area, 3.0, 1e-6) << c.what;
        }
        // For the code of no load kind this is the only check on the totals: nothing may be booked
        // anywhere.
        EXPECT_NEAR(AllStoreyAreas(), c.area != nullptr ? 3.0 : 0.0, 1e-6) << c.what;
    }
}

TEST_F(AreaLoadLinesTest, PositionIsTheResultantsDistanceFromTheBeamStart) {
    // Grid lines 0.91 m apart. Areas on both sides and on the axis, whose resultant lies 2
    // spacings from the start along the beam.
    const float g = core::GridPointX(1, 0);
    // The spacing is taken from the grid itself, so the areas and expected distances follow the
    // grid lines the beams are placed on.
    const double sp = core::GridPointX(2, 0) - g;
    const double x0 = g;
    const double y0 = core::GridPointY(0, 1);
    const int16_t alongX = AddDesignBeam(1, 1, 2, 5, 2);
    const int16_t alongY = AddDesignBeam(1, 3, 1, 3, 5);
    // Runs from grid point (1, 1) to (4, 4), so a distance along it differs from both the x and
    // the y offset of the area.
    const int16_t oblique = AddDesignBeam(1, 1, 1, 4, 4);
    // Along X: 1 m2 centred 1 spacing from the start, 3 m2 centred 8/3 spacings: (1 + 8) / 4
    // = 2.25.
    Record(
        1, alongX, 1024, Rect(x0 + 0.5 * sp, y0, x0 + 1.5 * sp, y0 + 1 / sp), {},
        Rect(x0 + 2 * sp, y0 + 2 * sp, x0 + (2 + 4.0 / 3) * sp, y0 + 2 * sp + 3 / (4.0 / 3 * sp)));
    // Along Y: one area on the axis, centred 2 spacings up.
    Record(1, alongY, 1024, {}, Rect(x0 + 1.5 * sp, y0 + 1.5 * sp, x0 + 2.5 * sp, y0 + 2.5 * sp),
           {});
    // Oblique at 45 degrees: an area centred on grid point (3, 3), 2 diagonal spacings along.
    Record(1, oblique, 1024, {}, {},
           Rect(x0 + 1.5 * sp, y0 + 1.5 * sp, x0 + 2.5 * sp, y0 + 2.5 * sp));
    calc::BuildMemberLoadLines();

    // The area-weighted mean of both sides, 2.25 * 0.91 = 2.0475 m. How far the areas lie to the
    // side of the beam must not matter.
    EXPECT_NEAR(OnlyLine(1, member::kDesignBeam, alongX).Position, 2.25 * sp, 1e-5);
    EXPECT_NEAR(OnlyLine(1, member::kDesignBeam, alongY).Position, 2 * sp, 1e-5);
    // The centre is 2 spacings off in x and in y, which is 2 * 0.91 * 1.4142 = 2.574 m along the
    // diagonal.
    EXPECT_NEAR(OnlyLine(1, member::kDesignBeam, oblique).Position, 2 * sp * std::sqrt(2.0), 1e-5);
}

TEST_F(AreaLoadLinesTest, CarriersDecodeToTheirTablesAndLevels) {
    // A column at the level, a sill, and on roof level 6 a dummy beam and column that stand for
    // the members of level 2.
    AddColumn(6, 2, 2);
    AddColumn(2, 3, 3);
    AddBeam(1, 1, 1, 1, 4, 32);
    const int16_t lower = AddDesignBeam(2, 1, 1, 4, 1);
    polytest::ClearChainHeads();
    // The reference codes the carrier. 5000 plus the entry is a column on the record's own level,
    // and 15000 plus the entry a beam there.
    Record(6, 5000, 768, {}, Rect(0, 0, 1, 1), {});
    Record(1, 15000, 1024, Rect(0, 0, 1, 2), {}, {});
    // References from 20000 name a design beam and those from 25000 a column, both on level 2
    // although the record is on level 6. The load lines must hang on the level 2 members.
    Record(6, static_cast<int16_t>(20000 + lower), 512, {}, {}, Rect(0, 0, 2, 2));
    Record(6, 25000, 768, {}, Rect(0, 0, 1, 3), {});
    calc::BuildMemberLoadLines();

    const auto& column = OnlyLine(6, member::kColumn, 0);
    // A column has no length to measure along, so its position stays 0 wherever the area lies.
    EXPECT_EQ(column.Position, 0);
    EXPECT_NEAR(column.Area, 1, 1e-6);
    EXPECT_NEAR(OnlyLine(1, member::kBeam, 0).Area, 2, 1e-6);
    EXPECT_NEAR(OnlyLine(2, member::kDesignBeam, lower).Area, 4, 1e-6);
    const auto& lowerColumn = OnlyLine(2, member::kColumn, 0);
    EXPECT_NEAR(lowerColumn.Area, 3, 1e-6);
    EXPECT_EQ(lowerColumn.Position, 0);
    const auto& totals = calc::floorTotals();
    // Both roof records count here, 1 m2 on the level 6 column and 3 m2 on the level 2 column. The
    // storey total follows the record's level and kind, not the level of the carrier.
    EXPECT_NEAR(totals.StoreyRoofAreas[2], 4, 1e-6);
    EXPECT_NEAR(totals.StoreyDivisionTotal[2], 4, 1e-6);
    EXPECT_NEAR(totals.StoreyFloorAreas[1], 2, 1e-6);
}

TEST_F(AreaLoadLinesTest, RecordWithoutAreaGivesNothingAndOldAreasAreCleared) {
    auto& totals = calc::floorTotals();
    // Leftovers of an earlier run, planted in two different tables. The build must zero them even
    // though no record adds any area.
    totals.StoreyFloorAreas[1] = 99;
    totals.OtherFloorAreas.at(5)[0] = 7;
    const int16_t beam = AddDesignBeam(1, 1, 2, 5, 2);
    Record(1, beam, 1024, {}, {}, {});
    calc::BuildMemberLoadLines();
    EXPECT_TRUE(Chain(1, member::kDesignBeam, beam).empty());
    EXPECT_EQ(calc::polyLoads().MemberLoadLineCount, 0);
    // An exact comparison is right here, since nothing is added after the totals are cleared.
    EXPECT_EQ(AllStoreyAreas(), 0);
}

TEST_F(AreaLoadLinesTest, CantileverBeamListsTheShareOnItsAxis) {
    // Side-0 area 2 m2 of 5 m2: 0.4 of each sum. A plain beam and a cantilever without area on
    // its axis list nothing.
    const int16_t cantilever = AddDesignBeam(6, 1, 2, 5, 2, core::beam_kind::kCantileverFreeEnd);
    const int16_t plain = AddDesignBeam(6, 1, 3, 5, 3);
    const int16_t offAxis = AddDesignBeam(6, 1, 4, 5, 4, core::beam_kind::kCantileverFreeStart);
    // 2 m2 on the axis and 3 m2 to the left. LoadG + LoadP is 5 * (1030 + 2030) = 15300, so
    // GpShare is 0.4 of it, 6120. Snow gives 0.4 * 3000 = 1200.
    Record(6, cantilever, 768, {}, Rect(0, 0, 2, 1), Rect(0, 1, 1, 4));
    // Has area on its axis but is no cantilever. The next record is the reverse, a cantilever
    // whose area lies wholly to one side. Each lacks one of the two conditions for being listed.
    Record(6, plain, 768, {}, Rect(0, 0, 2, 1), {});
    Record(6, offAxis, 768, Rect(0, 0, 2, 1), {}, {});
    calc::BuildMemberLoadLines();

    const auto& t = calc::polyLoads();
    // Element 0 counts the records in use and element 1 the room in the list. This is an ASSERT
    // because the first record is read next.
    ASSERT_EQ(t.LoadAreaNodeCount[0], 1);
    EXPECT_EQ(t.LoadAreaNodeCount[1], calc::kCantileverLoadStep);
    const calc::CantileverLoad& c = t.CantileverLoadList[0];
    const calc::MemberLoadLine& line = OnlyLine(6, member::kDesignBeam, cantilever);
    EXPECT_NEAR(c.GpShare, 0.4 * (line.LoadG + line.LoadP), 1e-2);
    EXPECT_NEAR(c.SnowShare, 0.4 * line.LoadS, 1e-2);
    EXPECT_NEAR(c.GpeShare, 0.4 * (line.LoadG + line.LoadPe), 1e-2);
    EXPECT_NEAR(line.LoadS, 5 * kSnow, 1e-6);
    EXPECT_EQ(c.Level, 6);
    EXPECT_EQ(c.Entry, cantilever);
}

TEST_F(AreaLoadLinesTest, CantileverListGrowsByTwentyKeepingItsRecords) {
    const int16_t beam = AddDesignBeam(1, 1, 2, 5, 2, core::beam_kind::kCantileverFreeEnd);
    // One record more than the first step holds. Every area lies wholly on the axis, so the share
    // is the full load, and the widths differ so that a lost or shifted record shows: k = 0 gives
    // 3040, k = 20 gives 63840.
    for (int k = 0; k < 21; ++k) Record(1, beam, 1024, {}, Rect(0, 0, 1 + k, 1), {});
    calc::BuildMemberLoadLines();

    const auto& t = calc::polyLoads();
    // Records of the same beam are not merged: each of the 21 keeps its own entry, in record
    // order.
    EXPECT_EQ(t.LoadAreaNodeCount[0], 21);
    EXPECT_EQ(t.LoadAreaNodeCount[1], 2 * calc::kCantileverLoadStep);
    for (int k = 0; k < 21; ++k)
        EXPECT_NEAR(t.CantileverLoadList[k].GpShare, (1 + k) * (UnitAt(0, 2) + UnitAt(1, 2)), 1e-2)
            << k;
}

}  // namespace
