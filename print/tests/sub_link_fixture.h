#pragma once
// Fixture of the sub-program link tests: fresh core and data-file state, and a folder of this
// test in which result files are written (CP932, CR LF) from UTF-8 lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "datafile/datafile_state.h"

class SubLinkFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetCoreState();
        datafile::ResetDataFileState();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("sub_link_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        datafile::ResetDataFileState();
        core::ResetCoreState();
    }

    std::string Write(const std::string& name, const std::vector<std::string>& lines) const {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        const std::filesystem::path path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << core::Utf8ToCp932(text);
        return path.string();
    }
    std::string In(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};
