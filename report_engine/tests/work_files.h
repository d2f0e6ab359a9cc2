#pragma once
// Report work files of a test's file-mode run: a fresh folder named after the running test,
// the three work files opened in it, the lines of a closed work file as text, and a whole test
// report run into work files or onto a recording printer surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/text.h"
#include "platform/printer_surface.h"
#include "report_engine/line_engine.h"

namespace enginetest {

// Opens the work files in <parent>/<suite>_<test> (emptied first), file mode; returns the
// folder.
inline std::filesystem::path OpenTestWorkFiles(const std::filesystem::path& parent) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir =
        parent / (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto& e = report::engine::lineEngine();
    e.ReportFilePath = (dir / "PRINT.TMP").string();
    e.LargeRatioFilePath = (dir / "PRINTK.TMP").string();
    e.ReportFilePathT = (dir / "PRINTT.TMP").string();
    core::app().PrintMode = 0;
    report::engine::OpenReportFiles();
    return dir;
}

// The lines of a closed work file, as text.
inline std::vector<std::string> WorkFileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text = core::Cp932ToUtf8(raw);
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

}  // namespace enginetest

namespace enginetest {

// A report run of a test, either into work files under <parent>/<suite>_<test> (file mode) or
// onto a recording printer surface (printer mode). Finish closes what is open and puts the
// engine back.
class TestReportRun {
  public:
    explicit TestReportRun(std::filesystem::path parent) : parent_(std::move(parent)) {}

    void StartFileRun() { dir_ = OpenTestWorkFiles(parent_); }
    // The report's lines, without the blank the work file puts before each line and without
    // trailing blanks.
    std::vector<std::string> EndFileRun() {
        report::engine::FlushReportBlock();
        report::engine::CloseReportFiles(false);
        std::vector<std::string> lines = WorkFileLines(report::engine::lineEngine().ReportFilePath);
        for (std::string& l : lines) {
            if (!l.empty() && l[0] == ' ') l.erase(0, 1);
            l = core::TrimRight(l);
        }
        return lines;
    }
    // A printer run on a recording surface (A4 unless told), its first page begun.
    void StartPrinterRun(float pageHeightTwips = 16838.0f) {
        surface_ = std::make_unique<platform::RecordingSurface>(11906.0f, pageHeightTwips);
        report::engine::lineEngine().Printer = surface_.get();
        core::app().PrintMode = 1;
        core::app().PrintRunActive = -1;
        report::engine::BeginPrinterPages();
    }
    // The texts printed so far, one entry per text call.
    std::vector<std::string> PrintedTexts() const {
        std::vector<std::string> texts;
        if (!surface_) return texts;
        for (const std::string& c : surface_->Commands("text")) {
            std::size_t at = c.find(' ');  // "text x y the text"
            at = c.find(' ', at + 1);
            at = c.find(' ', at + 1);
            texts.push_back(at == std::string::npos ? std::string() : c.substr(at + 1));
        }
        return texts;
    }
    void Finish() {
        report::engine::CloseReportFiles(false);
        report::engine::ResetLineEngine();
        core::app().PrintMode = 0;
        core::app().PrintRunActive = 0;
        surface_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        dir_.clear();
    }
    const std::filesystem::path& Folder() const { return dir_; }
    // The recording surface of a printer run; null before one.
    platform::RecordingSurface* Surface() const { return surface_.get(); }

  private:
    std::filesystem::path parent_;
    std::filesystem::path dir_;
    std::unique_ptr<platform::RecordingSurface> surface_;
};

}  // namespace enginetest
