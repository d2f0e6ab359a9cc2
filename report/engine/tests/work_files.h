#pragma once
// Report work files of a test's file-mode run: a fresh folder named after the running test,
// the three work files opened in it, and the lines of a closed work file as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "report/engine/line_engine.h"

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
