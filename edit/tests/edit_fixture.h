/*
 * Each test starts from a newly allocated data model that SetUp fills through TwoStoreyBuilding,
 * and TearDown resets the edit state again. Tests call the core functions, then read the plan
 * tables, the occupancy words, the boxes kept by the headless interface, or the hook calls that
 * OpenEditor gathers in a log. Until OpenEditor runs, the plan window counts as closed, which
 * silences placement refusals.
 */
#pragma once
// A two-storey timber building on an even grid of 1 m, with a fresh headless user interface
// and default edit hooks, for the tests of the editing operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "edit/edit_hooks.h"
#include "core/levels.h"
#include "core/plan.h"
#include "platform/ui.h"

namespace edit_test {

// 1 m between neighbouring grid lines, in 1/100000 m.
constexpr int32_t kSpacing = 100000;

inline void EvenGrid() {
    auto& plan = core::plan();
    for (int d = 0; d <= 1; ++d) {
        plan.GridPositions(d, 0) = -500000;
        for (int k = 1; k <= plan.GridCapacity; ++k) {
            plan.GridSpacingTable(d, k) = kSpacing;
            plan.GridPositions(d, k) = (k - 1) * kSpacing;
        }
        for (int k = 0; k <= plan.GridCapacity; ++k)
            plan.GridPositionsScaled(d, k) = plan.GridPositions(d, k) * 10;
    }
    // Needs the scaled positions of both directions, so it has to follow the loop above.
    for (int i = 0; i <= plan.GridCapacity; ++i)
        for (int j = 0; j <= plan.GridCapacity; ++j)
            plan.GridPointsScaled(i, j) = {plan.GridPositionsScaled(0, i),
                                           plan.GridPositionsScaled(1, j)};
}

class EditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetUi(nullptr);
        core::ResetEditState();
        core::AllocateDataModel();
        TwoStoreyBuilding();
    }
    // Two timber storeys on the even grid.
    static void TwoStoreyBuilding() {
        auto& plan = core::plan();
        plan.StoreyCount = 2;
        plan.StructureKind = 1;
        plan.PenthouseOn = 0;
        plan.GridModule = kSpacing;
        core::SetStoreyNames(false);
        EvenGrid();
    }
    void TearDown() override { core::ResetEditState(); }

    static std::vector<platform::ShownBox> Boxes() { return platform::headless()->Shown(); }
    static std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : Boxes()) texts.push_back(box.text);
        return texts;
    }
    static void ClearBoxes() { platform::headless()->Clear(); }
    // The map has four steps per grid line: the node X2,Y3 is read at qx 8, qy 12, and qx 10 is
    // halfway from X2 to X3.
    static int32_t Word(int level, int qx, int qy) {
        return core::plan().OccupancyMap(level, qx, qy);
    }
    // The framing-plan window open and showing `level`, recording the hook calls.
    struct EditorLog {
        std::vector<std::string> calls;
    };
    // The hooks keep a reference to `log`, so it must outlive every edit call made while they are
    // installed.
    static void OpenEditor(EditorLog& log, int16_t shownLevel) {
        auto& hooks = core::editorDisplayHooks();
        auto& undo = core::editorUndoHooks();
        core::app().PlanWindowOpen = -1;
        hooks.editorShowsLevel = [shownLevel](int16_t level) { return level == shownLevel; };
        hooks.editorShowsWalls = [] { return true; };
        undo.clearUndoBuffer = [&log] { log.calls.push_back("clear undo"); };
        undo.saveUndoColumn = [&log](const core::ColumnRecord&) {
            log.calls.push_back("save column");
        };
        undo.saveUndoBeam = [&log](const core::BeamRecord&) { log.calls.push_back("save beam"); };
        undo.saveUndoWall = [&log](const core::WallRecord&) { log.calls.push_back("save wall"); };
        undo.saveUndoBearingWall = [&log](const core::BearingWallRecord&) {
            log.calls.push_back("save bearing wall");
        };
        hooks.showEditorHint = [&log] { log.calls.push_back("hint"); };
        // Only the entry number is recorded; table and level are dropped. Command 1 counts as
        // drawing, any other value as erasing.
        hooks.drawMember = [&log](core::MemberTableKind, int16_t, int16_t entry, int16_t command) {
            log.calls.push_back((command == 1 ? "draw " : "erase ") + std::to_string(entry));
        };
        hooks.redrawWalls = [&log](int16_t storey) {
            log.calls.push_back("walls " + std::to_string(storey));
        };
        core::resultInvalidationHooks().invalidateResults = [&log](int16_t) {
            log.calls.push_back("invalidate");
        };
    }
};

}  // namespace edit_test
