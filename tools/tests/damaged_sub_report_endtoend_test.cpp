// The two-storey sample links the sub program's report (".J2O" beside it). A damaged report, whose
// use flags ":USEBUZAI" are no integers the program can hold, is passed over with a Warning line
// naming it, as a missing one is; the calculation goes on to its output file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/batch_folder_qt.h"
#include "shell/tests/qt_test_app.h"
#include "core/cp932.h"
#include "platform/ui.h"
#include "tools/tests/program_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(DamagedSubReport, TheCalculationNamesItAndWritesItsOutput) {
    const fs::path root =
        fs::temp_directory_path() / ("tml_damaged_j2o_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path in = root / "in";
    fs::create_directories(in);
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt",
                  in / "two_storey_house.Jdt");
    std::ofstream(in / "two_storey_house.J2O", std::ios::binary)
        << "Z02\r\n::\r\n:USEBUZAI\r\n1e20 1 0\r\n";
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);

    apptest::QtApp();
    auto previous = platform::SetUi(std::make_unique<platform::HeadlessUi>());
    const fs::path program = endtoend::MakeProgramFolder(root);
    const app::FolderRun run = app::CalculateFolder(in.string(), program.string(), [] {});
    platform::SetUi(std::move(previous));
    EXPECT_EQ(run.startStatus, 0);
    ASSERT_EQ(run.files.size(), 1u);
    EXPECT_EQ(run.files[0].outcome, app::BatchOutcome::Calculated);
    EXPECT_TRUE(fs::exists(in / "outdata" / "two_storey_house.JDO"));
    std::ifstream mes(in / "outdata" / "two_storey_house.mes", std::ios::binary);
    const std::string log =
        core::Cp932ToUtf8({std::istreambuf_iterator<char>(mes), std::istreambuf_iterator<char>()});
    EXPECT_NE(log.find("Warning!  副プログラムの結果 "), std::string::npos) << log;
    EXPECT_NE(log.find("two_storey_house.J2O は読み込めないので、使用材種に含めません。(:USEBUZAI "
                       "オーバーフローしました。)"),
              std::string::npos)
        << log;

    std::error_code ec;
    if (!HasFailure()) fs::remove_all(root, ec);
}

}  // namespace
