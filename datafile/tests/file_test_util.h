#pragma once
// A fresh project model and a headless box recorder for the whole-file tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/plan.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "datafile/section_order.h"
#include "datafile/section_state.h"
#include "platform/ui.h"

namespace filetest {

// The whole content of a file ("" when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The new-project state, with the display settings a project carries fixed (a new project
// takes them from the user's settings, which differ from machine to machine).
inline void ResetModel() {
    if (core::plan().MaxGrid == 0) core::AllocateDataModel();
    datafile::ResetToDefaults();
    auto& view = core::app();
    view.GridDisplayPitch.fill(500);
    view.GrayScale = 50;
    view.PrinterFigureFontAuto.fill(1);
    view.PrinterFigureFontSize.fill(3);
    view.PrinterFigureLine = {1, 2};
    view.PrinterDrawJoists = 0;
    core::plan().GridMode = 2;
}

inline platform::HeadlessUi& InstallHeadless() {
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    return *platform::headless();
}

inline std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& b : platform::headless()->Shown()) texts.push_back(b.text);
    return texts;
}

// The boxes of an open that refuses its file: exactly one, the bad-format box, saying each of
// `said` and no internal error. False, the failure recorded, when there is not exactly one.
inline bool ExpectOneRefusal(const std::vector<std::string>& boxes,
                             const std::vector<std::string>& said) {
    EXPECT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : boxes.back());
    if (boxes.size() != 1u) return false;
    EXPECT_NE(boxes[0].find("ファイルの書式が不正です。"), std::string::npos) << boxes[0];
    for (const std::string& part : said)
        EXPECT_NE(boxes[0].find(part), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("致命的エラー"), std::string::npos) << boxes[0];
    return true;
}

// A folder of its own under the temporary folder, removed at the end of the test.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name) {
        path_ = std::filesystem::temp_directory_path() /
                ("tml_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Installs the model reset of the tests for the duration of a test.
struct ModelFixture {
    ModelFixture() {
        datafile::ResetDataFileState();
        InstallHeadless();
        datafile::modelReset() = ResetModel;
        ResetModel();
    }
};

// A fresh model and a work folder of the test's own, where a text is opened as the user opens a
// file (the whole open, the boxes recorded).
class OpenedFiles {
  public:
    explicit OpenedFiles(const std::string& name) : folder_(name) {
        core::app().WorkFolder = folder_ / "";
    }
    // Opens `text` (UTF-8) as the file `name` of the folder; the boxes the open showed.
    std::vector<std::string> Open(const std::string& text, const std::string& name = "a.Jdt") {
        const std::string path = folder_ / name;
        std::ofstream(path, std::ios::binary) << core::Utf8ToCp932(text);
        platform::headless()->Clear();
        datafile::OpenDataFile(path, false);
        return BoxTexts();
    }

  private:
    ModelFixture fixture_;
    TempFolder folder_;
};

// How a refusal names the line (from 1) of the file it could not read.
inline std::string UnreadableLine(std::size_t line) {
    return std::to_string(line) + " 行目を読み込めません。";
}

}  // namespace filetest

namespace filetest {
// The first line where two texts differ, with its number, for a readable failure.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t pa = 0, pb = 0;
    int line = 1;
    while (pa < a.size() || pb < b.size()) {
        const std::size_t ea = std::min(a.find('\n', pa), a.size());
        const std::size_t eb = std::min(b.find('\n', pb), b.size());
        const std::string la = a.substr(pa, ea - pa), lb = b.substr(pb, eb - pb);
        if (la != lb) return "line " + std::to_string(line) + ": [" + la + "] vs [" + lb + "]";
        pa = ea + 1;
        pb = eb + 1;
        ++line;
    }
    return "";
}

// The lines of b (split at LF) that differ from the same lines of a; all of b's lines when
// the two have different line counts.
inline std::vector<std::string> DifferingLines(const std::string& a, const std::string& b) {
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            out.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return out;
    };
    const auto la = lines(a), lb = lines(b);
    if (la.size() != lb.size()) return lb;
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < la.size(); ++i)
        if (la[i] != lb[i]) differing.push_back(lb[i]);
    return differing;
}
}  // namespace filetest
