#include "calc/driver/batch_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/write_file.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class BatchRuns : public ::testing::Test {
  protected:
    fs::path folder;
    std::vector<std::string> calculated;  // first project text of each project calculated
    std::vector<std::string> reportPaths;
    int unloads = 0;

    void SetUp() override {
        core::ResetAppState();
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        core::AllocateDataModel();
        calc::driver() = calc::DriverState{};
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
        folder = fs::temp_directory_path() / ("tml_batch_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        core::app().WorkFolder = folder.string() + "/";
        calc::batchWorkFileHooks().useWorkFilePaths = [this](const std::string& report,
                                                             const std::string&) {
            reportPaths.push_back(report);
        };
        core::workWindowHooks().UnloadWindow = [this](core::WorkWindow window) {
            if (window == core::WorkWindow::MessageForm) ++unloads;
        };
    }
    void TearDown() override {
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
        core::ResetHooks();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void CopySample(const std::string& sample, const std::string& name) {
        fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / sample, folder / name);
    }
    std::set<std::string> Outputs() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder / "outdata"))
            names.insert(e.path().filename().string());
        return names;
    }
};

// A readable file is calculated and leaves its message file; a file that cannot be read is skipped
// without output.
TEST_F(BatchRuns, CalculatesTheGoodFileAndSkipsTheBadOne) {
    CopySample("two_storey_house.Jdt", "good.Jdt");
    std::ofstream(folder / "bad.Jdt") << "this is no project file\r\n";
    std::ofstream(folder / "notes.txt") << "not a data file\r\n";
    fs::create_directories(folder / "outdata");
    std::ofstream(folder / "outdata" / "stale.mes") << "from an earlier batch";
    std::ofstream(folder / "HR001.WMF") << "figure";
    // Each file is told before it is read, so that what its reading says belongs to it.
    std::vector<std::string> started;
    std::string startedWhenCalculated;
    calc::batchWorkFileHooks().batchFileStarts = [&](const std::string& path) {
        if (path.ends_with("good.Jdt")) {
            EXPECT_NE(core::general().ProjectTexts[0], "山田邸新築工事");  // not read yet
        }
        started.push_back(path);
    };
    calc::calcSteps().PrepareCalculation = [&, real = calc::calcSteps().PrepareCalculation] {
        calculated.push_back(core::general().ProjectTexts[0]);
        startedWhenCalculated = started.back();
        real();
    };
    calc::BatchCalculate();
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (std::vector<std::string>{folder.string() + "/bad.Jdt",
                                                 folder.string() + "/good.Jdt"}));
    EXPECT_EQ(startedWhenCalculated, folder.string() + "/good.Jdt");

    EXPECT_EQ(calculated, std::vector<std::string>{"山田邸新築工事"});
    EXPECT_EQ(Outputs(), std::set<std::string>{"good.mes"});
    const std::string messages = core::Cp932ToUtf8(ReadAll(folder / "outdata" / "good.mes"));
    EXPECT_NE(messages.find("一般事項入力のチェックを行います。"), std::string::npos);
    EXPECT_NE(messages.find("not implemented: "), std::string::npos) << messages;
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(fs::exists(folder / "HR001.WMF"));
    EXPECT_FALSE(datafile::checkMode());
    EXPECT_EQ(core::app().BusyCount, 0);
    // The result paths point at the outputs of the last file handled.
    const std::string out = folder.string() + "/outdata/";
    EXPECT_TRUE(calc::driver().ResultDataPath == out + "good.JDO" ||
                calc::driver().ResultDataPath == out + "bad.JDO");
    EXPECT_EQ(std::set<std::string>(reportPaths.begin(), reportPaths.end()),
              (std::set<std::string>{out + "good.out", out + "bad.out"}));
}

TEST_F(BatchRuns, AnEmptyFolderGetsAnEmptyOutputFolder) {
    calc::BatchCalculate();
    EXPECT_TRUE(fs::is_directory(folder / "outdata"));
    EXPECT_TRUE(Outputs().empty());
    EXPECT_FALSE(datafile::checkMode());
}

// The calculation output files of a batch say so in their third line.
TEST_F(BatchRuns, TheDataWriterIsInCheckModeDuringTheBatch) {
    CopySample("two_storey_house.Jdt", "a.Jdt");
    bool checkMode = false;
    calc::calcSteps().PrepareCalculation = [&] { checkMode = datafile::checkMode(); };
    calc::calcSteps().CheckGeneralItems = [] {};
    calc::BatchCalculate();
    EXPECT_TRUE(checkMode);
    EXPECT_FALSE(datafile::checkMode());
}

TEST_F(BatchRuns, ExportWritesOneDocumentPerReadableFile) {
    CopySample("two_storey_house.Jdt", "one.JDT");
    CopySample("three_storey_penthouse.Jdt", "two.Jdt");
    std::vector<std::string> targets;
    calc::cedxmExportHooks().exportCedxm = [&](const std::string& target) {
        targets.push_back(target);
    };
    calc::BatchExportCedxm();
    std::sort(targets.begin(), targets.end());
    const std::string out = folder.string() + "/outdata/";
    EXPECT_EQ(targets, (std::vector<std::string>{out + "one.XML", out + "two.XML"}));
}

// The list grows with the folder: more files than the old fixed list held are all listed.
TEST_F(BatchRuns, TheFileListHasNoFixedLength) {
    for (int i = 0; i < 1003; ++i) std::ofstream(folder / ("p" + std::to_string(i) + ".Jdt")) << "";
    const auto files = calc::ListDataFiles(folder.string() + "/");
    EXPECT_EQ(files.size(), 1003u);
}

TEST(BatchShuffle, SwapsKeepEveryFileOnceAndRoundHalvesToEven) {
    std::vector<std::string> one = {"only.Jdt"};
    calc::ShuffleFileList(one, [] { return 0.99; });
    EXPECT_EQ(one, std::vector<std::string>{"only.Jdt"});

    // 0.5 * 3 = 1.5 rounds to 2 and 0.99 * 3 to 3, which stands for the last entry: every swap
    // exchanges entries 2 and 2; 0.25 * 4 = 1 and 0.75 * 4 = 3 exchange 1 and 3, 101 times.
    std::vector<std::string> three = {"a", "b", "c"};
    bool first = true;
    calc::ShuffleFileList(three, [&] {
        first = !first;
        return first ? 0.99 : 0.5;
    });
    EXPECT_EQ(three, (std::vector<std::string>{"a", "b", "c"}));
    std::vector<std::string> four = {"a", "b", "c", "d"};
    first = true;
    calc::ShuffleFileList(four, [&] {
        first = !first;
        return first ? 0.75 : 0.25;
    });
    EXPECT_EQ(four, (std::vector<std::string>{"a", "d", "c", "b"}));

    std::vector<std::string> many = {"a", "b", "c", "d", "e", "f"};
    uint32_t state = 7;
    calc::ShuffleFileList(many, [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>(state % 1000) / 1000.0;
    });
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

}  // namespace
