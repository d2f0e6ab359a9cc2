// The two-storey sample project links the sub program's sample (":SUBFILE" entries 0 and 1).
// With the sub program's report (.J2O) beside it, the main report's timber table in 1.3 marks
// the species the sub program's members use (杉, which no member of the main program uses);
// without the report it does not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/batch_folder_qt.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/numbers.h"
#include "platform/ui.h"
#include "sub/design/calc_run.h"
#include "sub/design/design_services.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"
#include "tools/tests/program_folder.h"

namespace fs = std::filesystem;

namespace {

std::string WholeText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return core::Cp932ToUtf8(
        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// The line of the 1.3 timber table that names `species`.
std::string TimberTableRow(const std::string& report, const std::string& species) {
    const std::string key = "│" + species;
    const size_t at = report.find(key);
    if (at == std::string::npos) return {};
    const size_t start = report.rfind('\n', at) + 1;
    return report.substr(start, report.find('\r', at) - start);
}

// The sub program's calculate command on the data file at `path` (its report beside it).
void CalculateSubData(const fs::path& path) {
    sub::ResetSubState();
    sub::InitSubTables();
    sub::InitMemberArray();
    core::app().WorkFolder = path.parent_path().string() + "/";
    core::app().AppFolder = core::app().WorkFolder;
    sub::ResetSubData();
    ASSERT_EQ(sub::ReadSubDataFile(path.string()), 0);
    core::app().CurrentDataPath = path.string();
    core::ClearFloatState();
    const sub::SubServices services;
    sub::CalculateCurrentData(services);
    sub::ResetSubState();
}

// The main program's batch over `folder`: the report of the two-storey sample.
std::string MainReport(const fs::path& folder) {
    apptest::QtApp();
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    const fs::path built = endtoend::MakeProgramFolder(folder);
    const app::FolderRun run = app::CalculateFolder(folder.string(), built.string(), [] {});
    EXPECT_EQ(run.startStatus, 0);
    return WholeText(folder / "outdata" / "two_storey_house.out");
}

TEST(SubProgramLink, TwoStoreyReportMarksTheSubProgramsSpeciesOnlyWithItsReport) {
    const fs::path samples = fs::path(TML_SOURCE_DIR) / "samples";
    const fs::path root = fs::temp_directory_path() / ("tml_sublink_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* name : {"with", "without"}) {
        fs::create_directories(root / name);
        for (const char* file : {"two_storey_house.Jdt", "two_storey_house.J2d"})
            fs::copy_file(samples / file, root / name / file);
    }
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);

    CalculateSubData(root / "with" / "two_storey_house.J2d");
    ASSERT_TRUE(fs::exists(root / "with" / "two_storey_house.J2O"));

    const std::string withReport = MainReport(root / "with");
    const std::string withoutReport = MainReport(root / "without");
    const std::string with = TimberTableRow(withReport, "杉(無等級)");
    const std::string without = TimberTableRow(withoutReport, "杉(無等級)");
    ASSERT_FALSE(with.empty());
    ASSERT_FALSE(without.empty());
    EXPECT_NE(with.find("│ 〇 │"), std::string::npos) << with;
    EXPECT_EQ(without.find("│ 〇 │"), std::string::npos) << without;
    // The species the main program's own members use are marked either way.
    EXPECT_NE(TimberTableRow(withoutReport, "米松(無等級)").find("│ 〇 │"), std::string::npos);

    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
