#pragma once
// Fixture of the figures drawn from the calculation's results: the storey-level fixture of the
// calculation (a two-storey plan on a 0.91 m grid, lines named "X1".., "Y1"..) with a printer
// run on a recording surface. At the report size of 9.6 points a report line is 192 twips high
// and a byte column 96 twips wide; a figure font of 8 points makes a digit 80 twips wide and a
// text 160 twips high.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/driver/wall_force_tracing.h"
#include "core/app_state.h"
#include "core/levels.h"
#include "core/plan.h"
#include "platform/printer_surface.h"
#include "report_engine/line_engine.h"

namespace figuretest {

// One recorded text: its top-left corner and the text.
struct PrintedText {
    float x = 0;
    float y = 0;
    std::string text;
};

// A printer run on `surface`, its first page begun, with the line engine reaching it.
inline void StartFigurePrinter(platform::PrinterSurface& surface) {
    report::engine::InstallLineEngineHooks();
    auto& e = report::engine::lineEngine();
    e.SpoolFreeSpace = [] { return std::optional<uint64_t>(uint64_t{1} << 40); };
    e.PageFootDateTime = [] { return std::string("2026/01/02  03:04:05"); };
    e.Printer = &surface;
    core::app().PrintMode = 1;
    core::app().PrintRunActive = -1;
    report::engine::BeginPrinterPages();
}

// Grid lines named "X1".., "Y1"...
inline void NameFigureGridLines() {
    auto& plan = core::plan();
    for (int k = 1; k < plan.MaxGrid; ++k) {
        plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
        plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
    }
    core::GridNameText();
}

// The wall of storey 1 on Y grid line 1 from X line 1 to X line 3, multiplier 2.5 in both
// senses, with the given shares and end forces of sense 0 (wind, earthquake, capacity) and the
// column-end factors 0.5 and 0.8 at its ends.
inline calc::WallLineRecord& SetFigureWallRow(const std::array<float, 3>& share,
                                              const std::array<float, 3>& endForce) {
    auto& t = calc::traceTables();
    calc::WallLineRecord& r = t.WallLineTable(1, 1, 1, 1);
    r.Present = -1;
    r.EndPosition = 3;
    r.Multiplier = {2.5f, 2.5f};
    r.Share[0] = share;
    r.EndForce[0] = endForce;
    t.ColumnEndFactors(1, 1, 1, 1) = 0.5f;
    t.ColumnEndFactors(1, 1, 1, 3) = 0.8f;
    return r;
}

class PrintedFigureFixture : public loadstest::LoadsFixture {
  protected:
    static constexpr float kReportLine = 192;

    void SetUp() override {
        LoadsFixture::SetUp();
        NameFigureGridLines();
        surface_ = std::make_unique<platform::RecordingSurface>(11906.0f, 16838.0f);
        StartFigurePrinter(*surface_);
    }
    void TearDown() override {
        report::engine::ResetLineEngine();
        core::app().PrintMode = 0;
    }

    platform::RecordingSurface& Surface() { return *surface_; }

    // The texts recorded from command `from` on.
    std::vector<PrintedText> Texts(size_t from = 0) const {
        std::vector<PrintedText> out;
        const auto& commands = surface_->Commands();
        for (size_t i = from; i < commands.size(); ++i) {
            const std::string& c = commands[i];
            if (c.compare(0, 5, "text ") != 0) continue;
            const size_t a = c.find(' ', 5);
            const size_t b = c.find(' ', a + 1);
            out.push_back({std::strtof(c.substr(5, a - 5).c_str(), nullptr),
                           std::strtof(c.substr(a + 1, b - a - 1).c_str(), nullptr),
                           c.substr(b + 1)});
        }
        return out;
    }
    // The recorded commands of one kind from command `from` on.
    std::vector<std::string> CommandsFrom(size_t from, const std::string& kind) const {
        std::vector<std::string> out;
        const auto& commands = surface_->Commands();
        for (size_t i = from; i < commands.size(); ++i)
            if (commands[i] == kind || commands[i].compare(0, kind.size() + 1, kind + " ") == 0)
                out.push_back(commands[i]);
        return out;
    }
    static std::vector<float> Numbers(const std::string& command) {
        std::vector<float> v;
        const char* s = command.c_str();
        while (*s && *s != ' ') ++s;
        char* end = nullptr;
        for (float f = std::strtof(s, &end); end != s; f = std::strtof(s, &end)) {
            v.push_back(f);
            s = end;
        }
        return v;
    }

    std::unique_ptr<platform::RecordingSurface> surface_;
};

}  // namespace figuretest
