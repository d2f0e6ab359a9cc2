#pragma once
// Fixture of the report engine tests: fresh application state and engine, the core services
// reaching the engine, a headless UI, and (for printer runs) a recording surface with fixed
// metrics: at the report size of 9.6 points a line is 192 twips high and a byte column 96
// twips wide.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/text.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"
#include "report_engine/tests/work_files.h"

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kLine = 192;   // LH at 9.6 points
    static constexpr float kColumn = 96;  // CW at 9.6 points

    void SetUp() override {
        report::engine::ResetEngineState();
        platform::SetUi(nullptr);
        report::engine::ResetLineEngine();
        report::engine::InstallLineEngineHooks();
        auto& e = report::engine::lineEngine();
        e.SpoolFreeSpace = [] { return std::optional<uint64_t>(uint64_t{1} << 40); };
        e.PageFootDateTime = [] { return std::string("2026/01/02  03:04:05"); };
    }
    void TearDown() override {
        report::engine::CloseReportFiles(false);
        report::engine::ResetLineEngine();
        report::engine::ResetEngineState();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // A printer run on a page of the given size in twips, its first page begun.
    platform::RecordingSurface& StartPrinter(float width = 11906, float height = 16838) {
        surface_ = std::make_unique<platform::RecordingSurface>(width, height);
        auto& e = report::engine::lineEngine();
        e.Printer = surface_.get();
        core::app().PrintMode = 1;
        core::app().PrintRunActive = -1;
        report::engine::BeginPrinterPages();
        return *surface_;
    }

    // A file run whose work files lie in a folder of this test under the working folder.
    void StartFileRun() {
        dir_ = enginetest::OpenTestWorkFiles(std::filesystem::current_path() / "report-work");
    }

    // The lines of a closed work file, as text.
    static std::vector<std::string> FileLines(const std::string& path) {
        return enginetest::WorkFileLines(path);
    }

    // The texts printed on each page, in order ("newpage" and "enddoc" end a page).
    std::vector<std::vector<std::string>> Pages() const {
        std::vector<std::vector<std::string>> pages(1);
        for (const std::string& c : surface_->Commands()) {
            if (c == "newpage" || c == "enddoc") {
                pages.emplace_back();
            } else if (c.compare(0, 5, "text ") == 0) {
                size_t a = c.find(' ', 5);
                size_t b = c.find(' ', a + 1);
                pages.back().push_back(c.substr(b + 1));
            }
        }
        return pages;
    }

    // The held lines of the block without their trailing blanks.
    static std::vector<std::string> Held() {
        std::vector<std::string> out;
        for (const std::string& l : report::engine::lineEngine().ReportBlockLines)
            out.push_back(core::TrimRight(l));
        return out;
    }

    std::unique_ptr<platform::RecordingSurface> surface_;
    std::filesystem::path dir_;
};
