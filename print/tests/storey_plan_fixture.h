/*
 * Lets a test draw a storey plan and compare the result as numbers. SetUp clears the engine and
 * calculation state and opens a printer run on a RecordingSurface; Draw empties the recording and
 * calls DrawStoreyPlan; Lines, Circles and Texts parse the recorded commands anew on each call. A
 * test therefore fills core::plan() first, then calls Draw, then reads, and a second Draw discards
 * what the first one left.
 */
#pragma once
// A storey plan drawn during a printer run on a recording surface, over a hand-built plan with
// grid lines 0.91 m apart, and the recorded lines, circles and texts read back as numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/tests/plan_fixture.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/torsion.h"
#include "core/app_state.h"
#include "platform/printer_surface.h"
#include "print/figure_frame.h"
#include "print/storey_plan.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace plantest {

struct RecordedLine {
    float x1, y1, x2, y2;
};
struct RecordedCircle {
    float cx, cy, r;
    bool filled;
};
struct RecordedText {
    float x, y;
    std::string text;
};

// Skips the command word and reads the numbers after it. The result has `count` entries even when
// the command holds fewer; those not read stay 0.
inline std::vector<float> RecordedNumbers(const std::string& command, size_t count) {
    std::istringstream in(command);
    std::string word;
    in >> word;
    std::vector<float> v(count);
    for (auto& x : v) in >> x;
    return v;
}

class StoreyPlanFixture : public PlanFixture {
  protected:
    void SetUp() override {
        // The engine's reset forgets the data file's state; the plan is built afterwards.
        report::engine::ResetEngineState();
        report::engine::ResetLineEngine();
        PlanFixture::SetUp();
        report::engine::InstallLineEngineHooks();
        auto& e = report::engine::lineEngine();
        // A fixed 1 TiB of free space (2 to the power 40) and a fixed page-foot time make the
        // output independent of the machine and the clock. They are set after the reset and the
        // hooks so that neither replaces them.
        e.SpoolFreeSpace = [] { return std::optional<uint64_t>(uint64_t{1} << 40); };
        e.PageFootDateTime = [] { return std::string("2026/01/02  03:04:05"); };
        calc::horizontal() = calc::HorizontalState{};
        calc::ResetDiaphragmTables();
        core::general().Routes.AllowableStressRoute = 0;
        StartPrinter();
    }
    void TearDown() override {
        report::engine::ResetLineEngine();
        report::engine::ResetEngineState();
        core::app().PrintMode = 0;
    }

    // The default is A4 portrait in twips. A second call destroys the former surface, so the
    // engine's raw pointer has to be set again before anything prints.
    void StartPrinter(float width = 11906, float height = 16838) {
        surface = std::make_unique<platform::RecordingSurface>(width, height);
        auto& e = report::engine::lineEngine();
        e.Printer = surface.get();
        core::app().PrintMode = 1;
        core::app().PrintRunActive = -1;
        report::engine::BeginPrinterPages();
    }

    // Draws the plan from the print position startY after forgetting what was recorded.
    void Draw(int16_t level, int16_t kind, int16_t wallLabels = 0, int16_t marks = 0) {
        surface->ClearCommands();
        surface->CurrentX = 0;
        surface->CurrentY = startY;
        print::DrawStoreyPlan(level, kind, wallLabels, marks, -1);
    }

    std::vector<RecordedLine> Lines() const {
        std::vector<RecordedLine> out;
        for (const auto& c : surface->Commands("line")) {
            const auto v = RecordedNumbers(c, 4);
            out.push_back({v[0], v[1], v[2], v[3]});
        }
        return out;
    }
    std::vector<RecordedCircle> Circles() const {
        std::vector<RecordedCircle> out;
        for (const auto& c : surface->Commands("ellipse")) {
            const auto v = RecordedNumbers(c, 4);
            // An ellipse is recorded by its bounding box: x from 160 to 240 gives centre 200 and
            // radius 40. The radius comes from the width alone.
            out.push_back({(v[0] + v[2]) / 2, (v[1] + v[3]) / 2, (v[2] - v[0]) / 2,
                           c.find(" fill ") != std::string::npos});
        }
        return out;
    }
    std::vector<RecordedText> Texts() const {
        std::vector<RecordedText> out;
        for (const auto& c : surface->Commands("text")) {
            // "text <x> <y> <text>": the text keeps its leading blanks.
            const size_t a = c.find(' '), b = c.find(' ', a + 1), d = c.find(' ', b + 1);
            // In "text 100 200   910" the third blank ends y, and the rest, "  910", is the text.
            out.push_back({std::stof(c.substr(a + 1, b - a - 1)),
                           std::stof(c.substr(b + 1, d - b - 1)),
                           d == std::string::npos ? std::string() : c.substr(d + 1)});
        }
        return out;
    }
    bool HasText(const std::string& text) const {
        for (const auto& t : Texts())
            if (t.text == text) return true;
        return false;
    }
    std::vector<RecordedText> TextsNamed(const std::string& text) const {
        std::vector<RecordedText> out;
        for (const auto& t : Texts())
            if (t.text == text) out.push_back(t);
        return out;
    }

    std::unique_ptr<platform::RecordingSurface> surface;
    // Tests that need a position low on the page change this before Draw.
    float startY = 600;
};

}  // namespace plantest
