/*
 * Checks the small text and grid helpers twice: first on plain functions and a fake grid, where
 * each input is in sight, then through the overloads that work on the shared plan and general
 * tables. The second group needs the model allocated and filled with a new project's defaults,
 * which its fixture does before each test.
 */
#include "app/shell_utils.h"
#include "app/program_state.h"

#include <gtest/gtest.h>

#include "shell/shell_hooks.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/new_project.h"

#include <map>
#include <vector>

namespace {

TEST(SectionNumber, DigitsWithPoints) {
    // The last two digits are split off and whatever stands before them stays whole, so 1234 gives
    // 12, 3 and 4. Zeros at the end are dropped (250 gives "2.5."), but one before a further digit
    // stays (205 gives "2.0.5.").
    const std::vector<std::pair<int16_t, std::string>> cases{
        {251, "2.5.1."}, {250, "2.5."}, {205, "2.0.5."},  {200, "2."},
        {0, "0."},       {1000, "10."}, {1234, "12.3.4."}};
    for (const auto& [code, text] : cases) EXPECT_EQ(app::SectionNumberText(code), text) << code;
}

TEST(StoreyLabel, RoofSpaceAboveLevelFour) {
    const auto names = [](int k) {
        return std::vector<std::string>{"Ｆ階", "１階", "２階", "３階",
                                        "４階"}[static_cast<size_t>(k)];
    };
    EXPECT_EQ(app::StoreyLabel(2, names), "２階");
    EXPECT_EQ(app::StoreyLabel(4, names), "４階");
    // Level 6 takes the name of level 6 - 4 = 2 and adds the suffix. The lookup has five names, so
    // it must be asked for 2 and not for 6.
    EXPECT_EQ(app::StoreyLabel(6, names), "２階小屋");
}

// Keeps what is written by direction and line number; a slot never written has no entry. The
// functions from Access() hold this object's address, so it must outlive them.
struct FakeGrid {
    std::map<std::pair<int, int>, std::string> names;
    std::map<std::pair<int, int>, int32_t> spacings;
    int32_t module = 0;

    app::GridAccess Access() {
        app::GridAccess g;
        g.maxGrid = 11;
        g.setName = [this](int d, int k, const std::string& n) { names[{d, k}] = n; };
        g.setSpacing = [this](int d, int k, int32_t v) { spacings[{d, k}] = v; };
        g.setGridModule = [this](int32_t v) { module = v; };
        return g;
    }
};

TEST(DefaultAxisNames, NamesAndClampedSpacing) {
    FakeGrid grid;
    int32_t value = 0;
    core::DefaultAxisNames(0, value, grid.Access());
    EXPECT_EQ((grid.names[{0, 1}]), "X1");
    EXPECT_EQ((grid.names[{1, 10}]), "Y10");
    EXPECT_EQ(grid.names.size(), 20u);

    // The spacing is held within 100 to 500000, and the caller's variable is changed along with
    // the grid.
    for (const auto& [asked, stored] :
         std::vector<std::pair<int32_t, int32_t>>{{50, 100}, {600000, 500000}, {91000, 91000}}) {
        value = asked;
        core::DefaultAxisNames(1, value, grid.Access());
        EXPECT_EQ(value, stored);
        EXPECT_EQ(grid.module, stored);
        EXPECT_EQ((grid.spacings[{1, 9}]), stored);
    }
    EXPECT_EQ(grid.spacings.count({0, 10}), 0u);  // the last slot keeps no spacing

    // A fresh grid, as the first already holds names. The 5 lies below the lower limit, so its
    // survival shows that kind 2 does not clamp either.
    FakeGrid untouched;
    value = 5;
    core::DefaultAxisNames(2, value, untouched.Access());
    EXPECT_TRUE(untouched.names.empty());
    EXPECT_EQ(value, 5);
}

TEST(HexLabels, NumberEqualsName) {
    const auto labels = core::BuildHexLabels(
        [](int i) { return i == 1 ? "米松(無等級)" : "k" + std::to_string(i); });
    // The list starts at index 0 but the numbers at 1: index 9 is number 10, written as the digit
    // A.
    EXPECT_EQ(labels[0], "1=米松(無等級)");
    EXPECT_EQ(labels[9], "A=k10");
    EXPECT_EQ(labels[11], "C=k12");
}

// The program's forms on the plan model of a new project.
class PlanUtils : public ::testing::Test {
  protected:
    void SetUp() override {
        app::ResetProgramState();
        core::AllocateDataModel();
        datafile::ResetToDefaults();
    }
    void TearDown() override { app::ResetProgramState(); }
};

TEST_F(PlanUtils, StoreyLabelsComeFromTheStoreyNames) {
    auto& plan = core::plan();
    EXPECT_EQ(app::StoreyLabel(2), plan.StoreyNames[2]);
    // 5 - 4 = 1, so the name comes from storey 1.
    EXPECT_EQ(app::StoreyLabel(5), plan.StoreyNames[1] + "小屋");
}

TEST_F(PlanUtils, DefaultNamesAndSpacingGoIntoTheGrid) {
    auto& plan = core::plan();
    int32_t value = 0;
    core::DefaultAxisNames(0, value);
    EXPECT_EQ(plan.GridNamesTyped(0, 1), "X1");
    // The ends are worked out from MaxGrid: the last name is at MaxGrid - 1, the last spacing one
    // lower.
    EXPECT_EQ(plan.GridNamesTyped(1, plan.MaxGrid - 1), "Y" + std::to_string(plan.MaxGrid - 1));
    EXPECT_EQ(plan.GridNames(0, 7), "X7");  // the shown names follow
    value = 50;
    core::DefaultAxisNames(1, value);
    EXPECT_EQ(value, 100);
    EXPECT_EQ(plan.GridModule, 100);
    EXPECT_EQ(plan.GridSpacingTable(1, plan.MaxGrid - 2), 100);
}

TEST_F(PlanUtils, TimberKindLabelsFollowTheTimberNames) {
    auto& g = core::general();
    g.TimberStrengthTable[10].Name = "杉";
    core::BuildHexLabels();
    // Unlike the returned list, this table is indexed by the number itself, so A stands at 10.
    EXPECT_EQ(g.TimberKindLabels[1], "1=" + g.TimberStrengthTable[1].Name);
    EXPECT_EQ(g.TimberKindLabels[10], "A=杉");
    EXPECT_EQ(g.TimberKindLabels[12].substr(0, 2), "C=");
}

}  // namespace
