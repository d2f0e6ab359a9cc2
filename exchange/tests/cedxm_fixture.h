#pragma once
// The exchange layer's tests: every layer below reset, a headless box back end, a fresh plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

#include "core/cp932.h"
#include "core/plan.h"
#include "exchange/exchange_state.h"
#include "platform/tests/file_size_limit.h"
#include "platform/ui.h"
#include "report/report_run.h"

namespace cedxmtest {

class ExchangeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto ui = std::make_unique<platform::HeadlessUi>();
        ui_ = ui.get();
        platform::SetUi(std::move(ui));
        report::ResetReportState();
        exchange::ResetExchangeState();
        core::AllocateDataModel();
        dir_ = std::filesystem::temp_directory_path() /
               ("tml_cedxm_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        exchange::ResetExchangeState();
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    platform::HeadlessUi* ui_ = nullptr;
    std::filesystem::path dir_;
};

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file's bytes; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The document's bytes as UTF-8 text.
template <class Doc>
std::string TextOf(const Doc& doc) {
    return core::Cp932ToUtf8(doc.SavedBytes());
}

}  // namespace cedxmtest
