#pragma once
// Test fixture: a private settings folder ($XDG_CONFIG_HOME), a fresh application state
// with default hooks, the plan's grid mode and count as new, and a fresh headless UI.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/plan.h"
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
        const char* config = std::getenv("XDG_CONFIG_HOME");
        savedConfig_ = config ? std::optional<std::string>(config) : std::nullopt;
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        core::ResetCoreState();
        core::AllocateDataModel();
        ResetPlanView();
        platform::SetUi(nullptr);
    }
    void TearDown() override {
        core::ResetCoreState();
        // Back to the settings folder the test program was given, never the user's own.
        if (savedConfig_) {
            setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::filesystem::remove_all(dir_);
    }
    // The plan's grid mode and grid count as a new model has them.
    static void ResetPlanView() {
        core::plan().GridMode = 2;
        core::plan().MaxGrid = 181;
    }
    platform::HeadlessUi& Ui() { return *platform::headless(); }
    std::filesystem::path dir_;
    std::optional<std::string> savedConfig_;
};
