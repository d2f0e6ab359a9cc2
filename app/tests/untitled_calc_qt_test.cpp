// An untitled project calculated from the main window: the calculation output goes into the
// working folder, whatever folder the program was started from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "app/program_state.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "core/app_state.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

TEST(UntitledCalculation, WritesItsResultsIntoTheWorkingFolder) {
    apptest::QtApp();
    app::ResetProgramState();
    std::unique_ptr<platform::Ui> previous =
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
    fs::path dir;
    auto started = apptest::StartOnSample("tml_untitled_calc", dir, [](const fs::path& d) {
        fs::create_directories(d / "elsewhere");
    });
    ASSERT_NE(started, nullptr);
    const fs::path before = fs::current_path();
    fs::current_path(dir / "elsewhere");
    // The sample's building, not yet saved under a name of its own.
    core::app().CurrentDataPath = "無題";
    ASSERT_EQ(core::app().WorkFolder, dir.string() + "/");

    started->program.form->RunCommand({"CalcItem", 0});
    const fs::path jdo = dir / "無題.JDO";
    EXPECT_TRUE(apptest::WaitFor(
        [&] { return core::app().MessageText.find("終了しました") != std::string::npos; }, 120000))
        << core::app().MessageText;
    EXPECT_TRUE(fs::exists(jdo));
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "無題.JDO"));
    std::ifstream in(jdo, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("\r\n::\r\n"), std::string::npos);

    fs::current_path(before);
    apptest::EndOnSample(started, previous, dir);
}

}  // namespace
