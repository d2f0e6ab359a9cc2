#pragma once
// A new project on a grid of 1 m bays, two timber storeys, the plan window reset and three
// recording pictures of 600 x 400 pixels attached: the plan at 100 pixels per bay (grid mode
// 2, 1500 twips per metre at 15 twips per pixel), line 1 at pixel x 100 and pixel y 360, so
// that X line i lies at pixel 100 i and Y line j at pixel 460 - 100 j.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "plan_geometry/grid_positions.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_window.h"

namespace planview_test {

class PlanViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetUi(nullptr);
        datafile::ResetToDefaults();
        auto& plan = core::plan();
        for (int d = 0; d <= 1; ++d)
            for (int k = 1; k < plan.MaxGrid; ++k) plan.GridSpacingTable(d, k) = 100000;
        plan.StoreyCount = 2;
        plan.StructureKind = 1;
        plan.PenthouseOn = 0;
        plan.GridMode = 2;
        core::SetStoreyNames(false);
        plan.LowestStorey = 1;
        geometry::BuildGridPositions();
        UseTwipsPerPixel(15);
    }
    void TearDown() override {
        ui::ResetPlanViewState();
        core::screenHooks() = savedScreen_;
    }

    // Pictures and scale for `tpp` twips per pixel: the same pixel positions at any tpp as
    // long as 1500 and 5400 twips divide by it (15, 12).
    void UseTwipsPerPixel(float tpp) {
        core::screenHooks().ScreenTwipsPerPixelX = [tpp] { return tpp; };
        core::screenHooks().ScreenTwipsPerPixelY = [tpp] { return tpp; };
        ui::ResetPlanViewState();
        plan_ = std::make_unique<platform::RecordingSurface>(600 * tpp, 400 * tpp, tpp, tpp);
        xRuler_ = std::make_unique<platform::RecordingSurface>(600 * tpp, 20 * tpp, tpp, tpp);
        yRuler_ = std::make_unique<platform::RecordingSurface>(40 * tpp, 400 * tpp, tpp, tpp);
        ui::AttachPlanPictures(plan_.get(), xRuler_.get(), yRuler_.get());
        ui::ResetPlanWindow();
        auto& w = ui::planWindow();
        w.PlanScale = static_cast<int32_t>(100 * tpp);
        w.PlanOffsetX = static_cast<int32_t>(100 * tpp);
        w.PlanOffsetY = static_cast<int32_t>(360 * tpp);
        w.CurrentLevel = 1;
        ui::Grid2ScaleSet();
        plan_->ClearCommands();
    }

    platform::RecordingSurface& Plan() { return *plan_; }
    platform::RecordingSurface& XRuler() { return *xRuler_; }
    platform::RecordingSurface& YRuler() { return *yRuler_; }

    // Appends a beam to `level` and gives its entry.
    static int AddBeam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                       int16_t kind) {
        auto& plan = core::plan();
        const int i = plan.BeamCount[level]++;
        core::BeamRecord& b = plan.BeamTable[level][i];
        b = core::BeamRecord{};
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2, b.Kind = kind;
        return i;
    }

    // The commands whose first word is `kind`, with the kind word dropped.
    static std::vector<std::string> Args(const platform::RecordingSurface& s,
                                         const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& c : s.Commands(kind)) out.push_back(c.substr(kind.size() + 1));
        return out;
    }
    // Index of the first command equal to `command` (or starting with it when prefix), -1 none.
    static int IndexOf(const platform::RecordingSurface& s, const std::string& command,
                       bool prefix = false) {
        const auto& all = s.Commands();
        for (size_t i = 0; i < all.size(); ++i)
            if (prefix ? all[i].rfind(command, 0) == 0 : all[i] == command)
                return static_cast<int>(i);
        return -1;
    }

  private:
    core::ScreenHooks savedScreen_ = core::screenHooks();
    std::unique_ptr<platform::RecordingSurface> plan_, xRuler_, yRuler_;
};

}  // namespace planview_test
