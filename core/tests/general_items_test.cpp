/*
 * Checks the switches derived from the general items and the table that describes those items. The
 * route tests write into the shared object from core::general(), call ApplyTorsionMethod and read
 * the result back from its Routes member. The table test looks at unique names, code ranges and
 * lookup by name.
 */
#include "core/general_items.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(TorsionMethod, RouteSwitchesFollowTheMethod) {
    struct Case {
        int16_t method;
        int16_t tributary;
        int16_t route, clause2, floor, columnTops, torsionCorrection, polygon;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 1, 1, -1, -1},
        {1, 0, 1, 1, 0, 1, -1, -1},
        {2, 0, 1, 1, 1, 1, -1, -1},
        {256, 0, 0, 0, 1, 0, 0, -1},
        {256, 1, 0, 0, 1, 0, 0, 0},
        {1, 1, 1, 1, 0, 1, -1, -1},  // column shares only matter off the allowable-stress route
    };
    for (const auto& c : cases) {
        core::GeneralItems& g = core::general();
        // The items are one shared object, so they are reset for each case; otherwise switches set
        // for the previous method could carry over.
        g = core::GeneralItems{};
        g.TorsionMethod = c.method;
        g.ColumnShareLoadPickup = c.tributary;
        core::ApplyTorsionMethod();
        const core::RouteSwitches& r = g.Routes;
        EXPECT_EQ(r.AllowableStressRoute, c.route) << c.method;
        EXPECT_EQ(r.Article46Clause2, c.clause2) << c.method;
        EXPECT_EQ(r.TorsionFactorFloor, c.floor) << c.method;
        EXPECT_EQ(r.ColumnTopHardware, c.columnTops) << c.method;
        EXPECT_EQ(r.BearingWallCapacityChecks, c.columnTops) << c.method;
        EXPECT_EQ(r.UpliftByWallShear, c.columnTops) << c.method;
        EXPECT_EQ(r.TorsionCorrectionSwitch, c.torsionCorrection) << c.method;
        EXPECT_EQ(r.PolygonFloorDivision, c.polygon) << c.method << "/" << c.tributary;
        EXPECT_EQ(r.PullOutLoadCase, 1);
        EXPECT_EQ(r.JointDetailedMethod, 0);
        EXPECT_EQ(r.EccentricityFactorSwitch, 0);
    }
}

TEST(TorsionMethod, AnUnknownMethodKeepsTheRouteAndRecomputesTheRest) {
    core::GeneralItems& g = core::general();
    g = core::GeneralItems{};
    // Method 256 first sets the route to 0; the unknown 7 then leaves that 0 alone but rewrites
    // ColumnTopHardware from the planted 5 to 0.
    g.TorsionMethod = 256;
    core::ApplyTorsionMethod();
    g.TorsionMethod = 7;
    g.Routes.ColumnTopHardware = 5;
    core::ApplyTorsionMethod();
    EXPECT_EQ(g.Routes.AllowableStressRoute, 0);
    EXPECT_EQ(g.Routes.ColumnTopHardware, 0);
    EXPECT_EQ(g.Routes.PolygonFloorDivision, -1);
}

TEST(GeneralItemTable, NamesAreUniqueAndCodesArePageTimesThousandPlusN) {
    std::set<std::string> names;
    for (const auto& row : core::GeneralItemTable()) {
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        // Rows with code 0 are exempt from the page range. For the others the division gives the
        // page: 8080 / 1000 = 8, the item of section :GENERAL8.
        if (row.Code != 0) {
            EXPECT_GE(row.Code / 1000, 1) << row.Name;
            EXPECT_LE(row.Code / 1000, 13) << row.Name;
        }
    }
    ASSERT_NE(core::FindGeneralItem("TorsionMethod"), nullptr);
    EXPECT_EQ(core::FindGeneralItem("TorsionMethod")->Code, 8080);
    EXPECT_STREQ(core::FindGeneralItem("TorsionMethod")->Section, ":GENERAL8");
    EXPECT_EQ(core::FindGeneralItem("NoSuchItem"), nullptr);
}

}  // namespace
