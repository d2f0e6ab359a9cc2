#pragma once
// The wall-stiffness fixture with the report's text lists, named grid lines, and a report run
// into work files (file mode) or onto a recording printer surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calc/horizontal/tests/horizontal_fixture.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/message_log.h"
#include "core/text.h"
#include "platform/printer_surface.h"
#include "report_engine/line_engine.h"
#include "report_engine/tests/work_files.h"

namespace horizontaltest {

class ReportTablesFixture : public HorizontalFixture {
  protected:
    void SetUp() override {
        HorizontalFixture::SetUp();
        core::FillChoiceLists();
        auto& plan = core::plan();
        for (int k = 1; k < plan.MaxGrid; ++k) {
            plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
            plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
        }
        core::GridNameText();
        core::ClearCalcMessages();
        report::engine::lineEngine().NgCount = 0;
    }
    void TearDown() override {
        report::engine::CloseReportFiles(false);
        report::engine::ResetLineEngine();
        core::app().PrintMode = 0;
        core::app().PrintRunActive = 0;
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    void StartFileRun() {
        dir_ = enginetest::OpenTestWorkFiles(std::filesystem::temp_directory_path() /
                                             "horizontal-report");
    }
    // The report's lines, without the blank the work file puts before each line and without
    // trailing blanks.
    std::vector<std::string> EndFileRun() {
        report::engine::FlushReportBlock();
        report::engine::CloseReportFiles(false);
        std::vector<std::string> lines =
            enginetest::WorkFileLines(report::engine::lineEngine().ReportFilePath);
        for (std::string& l : lines) {
            if (!l.empty() && l[0] == ' ') l.erase(0, 1);
            l = core::TrimRight(l);
        }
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

    // The lines a report writer prints into the work files.
    template <class Print>
    std::vector<std::string> Report(Print print) {
        report::engine::InstallLineEngineHooks();
        StartFileRun();
        print();
        return EndFileRun();
    }

    static bool Contains(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l == text) return true;
        return false;
    }
    static int CountStarting(const std::vector<std::string>& lines, const std::string& start) {
        int n = 0;
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) ++n;
        return n;
    }
    // The bytes [from, from + width) (1-based, CP932 bytes) of a report row.
    static std::string Cell(const std::string& row, int32_t from, int32_t width) {
        return core::MidBytes(row, from, width);
    }

    std::filesystem::path dir_;
    std::unique_ptr<platform::RecordingSurface> surface_;
};

}  // namespace horizontaltest
