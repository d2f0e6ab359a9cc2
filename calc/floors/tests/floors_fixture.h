#pragma once
// The fixture of the base-slab and overturning tests: the storey-level fixture (fresh plan,
// general items and calculation state on a 0.91 m grid) with named grid lines, the slab
// materials, and a report run into work files under the test's temporary folder or onto a
// recording printer surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calc/driver/tests/loads_fixture.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/printer_surface.h"
#include "report_engine/line_engine.h"
#include "report_engine/tests/work_files.h"

namespace floorstest {

class FloorsFixture : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        core::FillChoiceLists();
        auto& plan = core::plan();
        for (int k = 1; k <= plan.MaxGrid; ++k) {
            plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
            plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
        }
        core::GridNameText();
        core::ClearCalcMessages();
    }
    void TearDown() override {
        report::engine::CloseReportFiles(false);
        report::engine::ResetLineEngine();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Opens the work files of a report run in file mode.
    void StartFileRun() {
        dir_ =
            enginetest::OpenTestWorkFiles(std::filesystem::temp_directory_path() / "floors-report");
    }
    // Closes the work files and returns the report's lines, without the blank the work file
    // puts before each line.
    std::vector<std::string> EndFileRun() {
        report::engine::FlushReportBlock();
        report::engine::CloseReportFiles(false);
        std::vector<std::string> lines =
            enginetest::WorkFileLines(report::engine::lineEngine().ReportFilePath);
        for (std::string& l : lines)
            if (!l.empty() && l[0] == ' ') l.erase(0, 1);
        return lines;
    }
    // A printer run on a recording surface, its first page begun.
    void StartPrinterRun() {
        surface_ = std::make_unique<platform::RecordingSurface>(11906.0f, 16838.0f);
        report::engine::lineEngine().Printer = surface_.get();
        core::app().PrintMode = 1;
        core::app().PrintRunActive = -1;
        report::engine::BeginPrinterPages();
    }
    // The report lines without trailing blanks.
    std::vector<std::string> EndFileRunTrimmed() {
        std::vector<std::string> lines = EndFileRun();
        for (std::string& l : lines) l = core::TrimRight(l);
        return lines;
    }
    static int CountLines(const std::vector<std::string>& lines, const std::string& text) {
        int n = 0;
        for (const std::string& l : lines)
            if (l == text) ++n;
        return n;
    }

    std::filesystem::path dir_;
    std::unique_ptr<platform::RecordingSurface> surface_;
};

}  // namespace floorstest
