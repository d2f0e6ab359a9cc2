#pragma once
// Test fixture: a private settings folder ($XDG_CONFIG_HOME), a fresh application state
// with default hooks, and a fresh headless UI.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/app_state.h"
#include "platform/ui.h"

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tml_appsvc_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        core::ResetAppState();
        platform::SetUi(nullptr);
    }
    void TearDown() override {
        core::ResetAppState();
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir_);
    }
    platform::HeadlessUi& Ui() { return *platform::headless(); }
    std::filesystem::path dir_;
};
