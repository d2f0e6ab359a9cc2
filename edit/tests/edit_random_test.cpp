// Random add and delete operations keep the occupancy map exactly as a rebuild from the
// tables makes it, and a rebuild then finds nothing to remove.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "edit/tests/edit_fixture.h"
#include "core/plan.h"

namespace {

using edit_test::EditTest;

class RandomEditing : public EditTest {
  protected:
    // The fixed seed repeats the same steps on each run with one compiler and library. Elsewhere
    // the order of evaluating arguments and the distribution's mapping may differ, so a failing
    // step number need not carry over.
    std::mt19937 rng{20261216};

    // Both bounds are included and lo must not exceed hi, so callers check that a table is not
    // empty before asking for count - 1.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    template <class T>
    T PickOf(const std::vector<T>& values) {
        return values[static_cast<std::size_t>(Pick(0, static_cast<int>(values.size()) - 1))];
    }

    // Two ends on the small grid 1..8: along X, along Y or (now and then) diagonal.
    void Ends(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, bool diagonalAllowed) {
        x1 = static_cast<int16_t>(Pick(1, 8));
        y1 = static_cast<int16_t>(Pick(1, 8));
        // Shapes 0 and 1 run along X, 2 and 3 along Y, and 4, one in five, is diagonal. The second
        // end may fall before the first or on it, so reversed and zero-length members occur too.
        const int shape = Pick(0, diagonalAllowed ? 4 : 3);
        x2 = x1;
        y2 = y1;
        if (shape <= 1)
            x2 = static_cast<int16_t>(Pick(1, 8));
        else if (shape <= 3)
            y2 = static_cast<int16_t>(Pick(1, 8));
        else {
            const int16_t d = static_cast<int16_t>(Pick(1, 3));
            x2 = static_cast<int16_t>(std::min(8, x1 + d));
            y2 = static_cast<int16_t>(Pick(0, 1) ? std::min(8, y1 + d) : std::max(1, y1 - d));
        }
    }

    void RandomOperation() {
        auto& plan = core::plan();
        // The levels of a two-storey timber building: foundation, storeys 1-2 and their roofs.
        const std::vector<int16_t> levels = {0, 1, 2, 5, 6};
        const std::vector<int16_t> kinds = {1, 2, 8, 4, 256, 16, 32};
        int16_t x1, y1, x2, y2;
        const int16_t level = PickOf(levels);
        const int16_t storey = static_cast<int16_t>(Pick(1, 2));
        // Six of the ten values add and four delete, so the tables tend to fill. No result is
        // read: a refused call is as useful as an accepted one, since both must leave map and
        // tables in step.
        switch (Pick(0, 9)) {
            case 0:
            case 1:
                core::AddColumnOrStrut(level, static_cast<int16_t>(Pick(1, 8)),
                                       static_cast<int16_t>(Pick(1, 8)), 10.5f, 0, -1, "");
                break;
            case 2:
            case 3:
                Ends(x1, y1, x2, y2, true);
                core::AddBeam(level, x1, y1, x2, y2, PickOf(kinds), 0, 105, 210, "");
                break;
            case 4:
                Ends(x1, y1, x2, y2, true);
                core::AddWall(storey, x1, y1, x2, y2, static_cast<int16_t>(Pick(0, 3) == 0), "");
                break;
            case 5:
                Ends(x1, y1, x2, y2, true);
                core::AddBearingWall(storey, x1, y1, x2, y2, 2.0f, 0, 0, 0, 0, 0, "");
                break;
            case 6:
                if (plan.ColumnCount[level] > 0)
                    core::DeleteColumn(
                        level, static_cast<int16_t>(Pick(0, plan.ColumnCount[level] - 1)), 0, -1);
                break;
            case 7:
                // Three times in four an existing beam is named, so that real deletions happen
                // often; otherwise, or on an empty level, a random segment is used.
                if (plan.BeamCount[level] > 0 && Pick(0, 3) != 0) {
                    const auto& b = plan.BeamTable[level][Pick(0, plan.BeamCount[level] - 1)];
                    // Named by its ends, sometimes given backwards.
                    if (Pick(0, 1))
                        core::DeleteBeamsAtSegment(level, b.StartX, b.StartY, b.EndX, b.EndY, 0,
                                                   -1);
                    else
                        core::DeleteBeamsAtSegment(level, b.EndX, b.EndY, b.StartX, b.StartY, 0,
                                                   -1);
                } else {
                    Ends(x1, y1, x2, y2, true);
                    core::DeleteBeamsAtSegment(level, x1, y1, x2, y2, -1, -1);
                }
                break;
            case 8:
                if (plan.WallCount[storey - 1] > 0) {
                    const auto& w = plan.WallTable[storey][Pick(0, plan.WallCount[storey - 1] - 1)];
                    // The ends are passed second to first, the reverse of how the wall is stored.
                    core::DeleteWallsAtSegment(storey, w.X2, w.Y2, w.X1, w.Y1, 0, -1);
                }
                break;
            default:
                if (plan.BearingWallCount[storey - 1] > 0) {
                    const auto& w = plan.BearingWallTable[storey][Pick(
                        0, plan.BearingWallCount[storey - 1] - 1)];
                    core::DeleteBearingWallsAtSegment(storey, w.X1, w.Y1, w.X2, w.Y2, 0, -1);
                }
                break;
        }
    }

    struct Counts {
        std::vector<int> values;
        bool operator==(const Counts&) const = default;
    };
    static Counts TableCounts() {
        const auto& plan = core::plan();
        Counts c;
        // Gives 9 * 2 + 4 * 2 = 26 values in a fixed order. Levels the operations do not use are
        // included, so a stray change there shows too.
        for (int level = 0; level <= 8; ++level) {
            c.values.push_back(plan.ColumnCount[level]);
            c.values.push_back(plan.BeamCount[level]);
        }
        for (int s = 0; s <= 3; ++s) {
            c.values.push_back(plan.WallCount[s]);
            c.values.push_back(plan.BearingWallCount[s]);
        }
        return c;
    }
};

// Levels 3, 4, 7 and 8 lie outside this building: a rebuild leaves them empty, so the
// operations never touch them here. Within the building no difference is allowed.
TEST_F(RandomEditing, OperationsKeepTheMapARebuildWouldMake) {
    constexpr int kSteps = 3000;
    constexpr int kCheckEvery = 500;
    int members = 0;
    for (int step = 1; step <= kSteps; ++step) {
        RandomOperation();
        if (step % kCheckEvery != 0) continue;

        const Counts before = TableCounts();
        std::vector<int32_t> kept;
        const auto& map = core::plan().OccupancyMap;
        for (int level = 0; level <= 8; ++level)
            for (int qx = 0; qx <= 40; ++qx)
                for (int qy = 0; qy <= 40; ++qy) kept.push_back(map(level, qx, qy));
        // Boxes left by the random operations would otherwise be taken for messages of the
        // rebuild.
        ClearBoxes();

        core::RebuildOccupancyMap();

        EXPECT_TRUE(BoxTexts().empty()) << "step " << step << ": " << BoxTexts().front();
        EXPECT_EQ(TableCounts(), before) << "step " << step;
        // k walks the kept words in the order they were pushed, so both loops must nest level, qx
        // and qy alike. Every difference is counted, but only the first five are printed.
        std::size_t k = 0;
        int differences = 0;
        for (int level = 0; level <= 8; ++level)
            for (int qx = 0; qx <= 40; ++qx)
                for (int qy = 0; qy <= 40; ++qy, ++k)
                    if (map(level, qx, qy) != kept[k] && ++differences <= 5)
                        ADD_FAILURE() << "step " << step << " level " << level << " (" << qx << ", "
                                      << qy << "): kept " << std::hex << kept[k] << ", rebuilt "
                                      << map(level, qx, qy);
        EXPECT_EQ(differences, 0) << "step " << step;
        int total = 0;
        for (int v : before.values) total += v;
        // Deletions can shrink the plan, so the largest total of the six checks is kept, not the
        // last.
        members = std::max(members, total);
    }
    // The plan must have grown beyond a handful of members for the check to mean something.
    EXPECT_GT(members, 40);
}

}  // namespace
