#include "app/shell_utils.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(SectionNumber, DigitsWithPoints) {
    const std::vector<std::pair<int16_t, std::string>> cases{
        {251, "2.5.1."}, {250, "2.5."}, {205, "2.0.5."}, {200, "2."},
        {0, "0."},       {1000, "10."}, {1234, "12.3.4."}};
    for (const auto& [code, text] : cases) EXPECT_EQ(app::SectionNumberText(code), text) << code;
}

TEST(StoreyLabel, RoofSpaceAboveLevelFour) {
    const auto names = [](int k) { return std::vector<std::string>{"Ｆ階", "１階", "２階", "３階", "４階"}[static_cast<size_t>(k)]; };
    EXPECT_EQ(app::StoreyLabel(2, names), "２階");
    EXPECT_EQ(app::StoreyLabel(4, names), "４階");
    EXPECT_EQ(app::StoreyLabel(6, names), "２階小屋");
}

struct FakeGrid {
    std::map<std::pair<int, int>, std::string> names;
    std::map<std::pair<int, int>, int32_t> spacings;
    int32_t module = 0;
    std::vector<int> usedX;  // X lines in use, 1-based
    std::vector<int> deleted;

    app::GridAccess Access() {
        app::GridAccess g;
        g.maxGrid = 11;
        g.setName = [this](int d, int k, const std::string& n) { names[{d, k}] = n; };
        g.setSpacing = [this](int d, int k, int32_t v) { spacings[{d, k}] = v; };
        g.setGridModule = [this](int32_t v) { module = v; };
        g.updateExtents = [] {};
        g.usedExtent = [this](int d) { return d == 0 ? usedX.back() + 1 : 1; };
        g.lineInUse = [this](int k, int d) {
            return d == 0 && std::find(usedX.begin(), usedX.end(), k) != usedX.end();
        };
        g.deleteLine = [this](int d, int k) {
            ASSERT_EQ(d, 0);
            deleted.push_back(k);
            for (auto& u : usedX) {
                if (u > k) --u;
            }
        };
        return g;
    }
};

TEST(DefaultAxisNames, NamesAndClampedSpacing) {
    FakeGrid grid;
    int32_t value = 0;
    app::DefaultAxisNames(0, value, grid.Access());
    EXPECT_EQ((grid.names[{0, 1}]), "X1");
    EXPECT_EQ((grid.names[{1, 10}]), "Y10");
    EXPECT_EQ(grid.names.size(), 20u);

    for (const auto& [asked, stored] :
         std::vector<std::pair<int32_t, int32_t>>{{50, 100}, {600000, 500000}, {91000, 91000}}) {
        value = asked;
        app::DefaultAxisNames(1, value, grid.Access());
        EXPECT_EQ(value, stored);
        EXPECT_EQ(grid.module, stored);
        EXPECT_EQ((grid.spacings[{1, 9}]), stored);
    }
    EXPECT_EQ(grid.spacings.count({0, 10}), 0u);  // the last slot keeps no spacing

    FakeGrid untouched;
    value = 5;
    app::DefaultAxisNames(2, value, untouched.Access());
    EXPECT_TRUE(untouched.names.empty());
    EXPECT_EQ(value, 5);
}

TEST(PurgeUnusedGridLines, DeletesFromTheTopDown) {
    FakeGrid grid;
    grid.usedX = {1, 3, 6};
    app::PurgeUnusedGridLines(grid.Access());
    EXPECT_EQ(grid.deleted, (std::vector<int>{5, 4, 2}));
    EXPECT_EQ(grid.usedX, (std::vector<int>{1, 2, 3}));
}

TEST(HexLabels, NumberEqualsName) {
    const auto labels = app::BuildHexLabels([](int i) { return i == 1 ? "米松(無等級)" : "k" + std::to_string(i); });
    EXPECT_EQ(labels[0], "1=米松(無等級)");
    EXPECT_EQ(labels[9], "A=k10");
    EXPECT_EQ(labels[11], "C=k12");
}

TEST(NoteText, AfterTheFirstDoubleBackslash) {
    EXPECT_EQ(app::TextAfterDoubleBackslash("ab\\\\cd"), "cd");
    EXPECT_EQ(app::TextAfterDoubleBackslash("ab\\cd"), "");
    EXPECT_EQ(app::TextAfterDoubleBackslash("\\\\a\\\\b"), "a\\\\b");
    EXPECT_EQ(app::TextAfterDoubleBackslash("ab\\\\"), "");
}

}  // namespace
