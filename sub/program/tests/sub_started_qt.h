#pragma once
// The sub program started in the test's process: a work folder of the test's own with a copy
// of the shipped two-storey sample, a private single-instance socket, boxes recorded headless;
// at the end the window closed and the state reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "platform/single_instance_qt.h"
#include "platform/ui.h"
#include "sub/design/sub_print_form.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_main_window_qt.h"
#include "sub/program/sub_program_qt.h"

namespace subtest {

class SubStartedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        apptest::QtApp();
        sub::ResetSubState();
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        work_ = std::filesystem::temp_directory_path() /
                ("tml_subwin_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(work_);
        std::filesystem::create_directories(work_);
        // The single-instance socket of these tests lives in a folder of their own, with a short
        // path (a local socket's path is limited to about 100 bytes).
        runtime_.emplace();
        sample_ = work_ / "two_storey_house.J2d";
        std::filesystem::copy_file(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d",
                                   sample_);
    }
    void TearDown() override {
        if (started_.window) {
            core::app().DataModified = 0;
            started_.window->close();
        }
        started_ = sub::SubStartOutcome{};
        sub::ResetSubPrintForm();
        sub::ResetSubState();
        std::error_code ec;
        std::filesystem::remove_all(work_, ec);
        runtime_.reset();
    }
    sub::SubMainWindow& Start(std::vector<std::string> arguments = {}) {
        sub::SubStartOptions options;
        options.arguments = std::move(arguments);
        options.appFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
        options.workFolder = work_.string();
        options.serverName = sub::SubInstanceServerName();
        started_ = sub::StartSubProgram(options);
        EXPECT_TRUE(started_.goOn);
        EXPECT_TRUE(started_.server && started_.server->Listening());
        started_.window->activateWindow();
        apptest::WaitFor([&] { return started_.window->isVisible(); });
        return *started_.window;
    }
    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : platform::headless()->Shown()) texts.push_back(b.text);
        return texts;
    }

    std::filesystem::path work_, sample_;
    std::optional<apptest::RuntimeFolder> runtime_;
    sub::SubStartOutcome started_;
};

}  // namespace subtest
