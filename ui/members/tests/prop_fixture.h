/*
 * Resets the shared plan, the dialogs' clipboard and the changed flag before each test, and offers
 * helpers that append records to the plan or build a selection over them. Records are selected by
 * table index, so the order of the Add calls decides which number names which record. Both Add
 * helpers return a reference into the table, through which a test sets further fields.
 */
#pragma once
// A new two-storey project with named grid lines and a headless box recorder, for the tests
// of the property dialogs' models.
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/tests/file_test_util.h"
#include "ui/members/prop_dialog_model.h"

namespace proptest {

class PropModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        auto& p = core::plan();
        p.StoreyCount = 2;
        p.PenthouseOn = 0;
        p.StructureKind = 1;
        core::SetStoreyNames(false);
        core::GridNameText();
        ui::members::propClipboard() = {};
        // Cleared after the rest of the set-up, so that a later -1 comes from the dialog's OK.
        core::app().DataModified = 0;
    }
    static ui::members::PropSelection Select(int16_t level, std::initializer_list<int> entries) {
        ui::members::PropSelection s;
        s.Level = level;
        for (int e : entries) s.Select(e);
        return s;
    }
    static core::ColumnRecord& AddColumn(int16_t level, int16_t x, int16_t y, int16_t size) {
        auto& p = core::plan();
        core::ColumnRecord& c = p.ColumnTable[level][p.ColumnCount[level]++];
        c = core::ColumnRecord{};
        c.X = x, c.Y = y, c.Size = size, c.Grade = 3, c.TenonWidth = -10, c.TenonDepth = -10;
        c.HeadHardware = c.BaseHardware = -1;
        return c;
    }
    static core::BearingWallRecord& AddWall(int16_t storey, int16_t x1, int16_t y1, int16_t x2,
                                            int16_t y2) {
        auto& p = core::plan();
        // The table is indexed by storey but the count by storey - 1: storey 1 fills
        // BearingWallTable[1] and raises BearingWallCount[0].
        core::BearingWallRecord& w = p.BearingWallTable[storey][p.BearingWallCount[storey - 1]++];
        w = core::BearingWallRecord{};
        w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2, w.SheathingMultiplier = 1;
        return w;
    }
    static std::vector<std::string> Boxes() { return filetest::BoxTexts(); }
};

}  // namespace proptest
