#include "calc/driver/batch_runs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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
    static std::set<std::string> FolderNames(const fs::path& path) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(path))
            names.insert(e.path().filename().string());
        return names;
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
    // The outputs of the files the batch takes up are replaced; what else the folder holds, and
    // the user's files beside the data named like the program's work files, stay.
    std::ofstream(folder / "outdata" / "good.out") << "from an earlier batch";
    std::ofstream(folder / "outdata" / "bad.JDO") << "from an earlier batch";
    std::ofstream(folder / "outdata" / "other.mes") << "of a file no longer there";
    std::ofstream(folder / "HR001.WMF") << "the user's";
    // Each file is told before it is read, so that what its reading says belongs to it.
    std::vector<std::string> started;
    std::string startedWhenCalculated;
    calc::batchWorkFileHooks().batchFileStarts = [&](const std::string& path) {
        if (path.ends_with("good.Jdt")) {
            EXPECT_NE(core::general().ProjectTexts[0], "山田邸新築工事");  // not read yet
        }
        started.push_back(path);
    };
    calc::calcSteps().PrepareCalculation =
        [&, real = calc::calcSteps().PrepareCalculation](calc::Run& run) {
            calculated.push_back(core::general().ProjectTexts[0]);
            startedWhenCalculated = started.back();
            real(run);
        };
    calc::BatchCalculate();
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (std::vector<std::string>{folder.string() + "/bad.Jdt",
                                                 folder.string() + "/good.Jdt"}));
    EXPECT_EQ(startedWhenCalculated, folder.string() + "/good.Jdt");

    EXPECT_EQ(calculated, std::vector<std::string>{"山田邸新築工事"});
    EXPECT_EQ(Outputs(), (std::set<std::string>{"good.mes", "other.mes"}));
    const std::string messages = core::Cp932ToUtf8(ReadAll(folder / "outdata" / "good.mes"));
    EXPECT_NE(messages.find("一般事項入力のチェックを行います。"), std::string::npos);
    EXPECT_NE(messages.find("not implemented: "), std::string::npos) << messages;
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(ReadAll(folder / "HR001.WMF"), "the user's");
    EXPECT_FALSE(datafile::checkMode());
    EXPECT_EQ(core::app().BusyCount, 0);
    // The result paths point at the outputs of the last file handled.
    const std::string out = folder.string() + "/outdata/";
    EXPECT_TRUE(calc::driver().ResultDataPath == out + "good.JDO" ||
                calc::driver().ResultDataPath == out + "bad.JDO");
    EXPECT_TRUE(reportPaths.back() == out + "good.out" || reportPaths.back() == out + "bad.out");
    // While a file is calculated its outputs are made elsewhere, never beside the data.
    for (size_t i = 0; i + 1 < reportPaths.size(); ++i)
        EXPECT_EQ(reportPaths[i].rfind(folder.string() + "/", 0), std::string::npos)
            << reportPaths[i];
}

// A data file put in the place of the runner's own between the listing and its read (another
// user's, in a folder both may write) is passed over with the reason: the runner's kept
// outputs of that name stay as they were, whether the planted file reads or not.
TEST_F(BatchRuns, AFileOfAnotherUsersPutInPlaceAsItIsReadLeavesTheKeptOutputs) {
    if (::geteuid() != 0) GTEST_SKIP() << "no file can be given to another user here (not root)";
    for (const bool readable : {false, true}) {
        SCOPED_TRACE(readable ? "a house that reads" : "no project file");
        fs::remove_all(folder / "outdata");
        fs::create_directories(folder / "outdata");
        ::chmod((folder / "outdata").c_str(), 0755);
        CopySample("two_storey_house.Jdt", "old.Jdt");
        for (const char* extension : {".out", ".mes", ".JDO"})
            std::ofstream(folder / "outdata" / (std::string("old") + extension)) << "kept";
        std::vector<std::string> passedOver;
        calc::batchWorkFileHooks().batchFileStarts = [&](const std::string& path) {
            // The moment: listed as the runner's, read as another user's.
            const fs::path planted = folder / "planted.tmp";
            if (readable)
                fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt",
                              planted, fs::copy_options::overwrite_existing);
            else
                std::ofstream(planted) << "this is no project file\r\n";
            ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
            fs::rename(planted, path);
        };
        calc::batchWorkFileHooks().batchFilePassedOver = [&](const std::string& why) {
            passedOver.push_back(why);
        };
        calculated.clear();
        calc::calcSteps().PrepareCalculation =
            [&, real = calc::calcSteps().PrepareCalculation](calc::Run& run) {
                calculated.push_back(core::general().ProjectTexts[0]);
                real(run);
            };
        calc::BatchCalculate();
        EXPECT_EQ(passedOver, std::vector<std::string>{
                                  "was another user's (uid 65534) as it was read: its outputs "
                                  "are left as they are"});
        EXPECT_TRUE(calculated.empty());
        EXPECT_EQ(Outputs(), (std::set<std::string>{"old.out", "old.mes", "old.JDO"}));
        for (const char* extension : {".out", ".mes", ".JDO"})
            EXPECT_EQ(ReadAll(folder / "outdata" / (std::string("old") + extension)), "kept");
        fs::remove(folder / "old.Jdt");
    }
}

// An output folder that is a link, or that others may write, is refused: nothing is read,
// calculated, removed or written, and the refusal is told with its reason.
TEST_F(BatchRuns, AnOutputFolderThatIsALinkOrOpenToOthersIsRefused) {
    CopySample("two_storey_house.Jdt", "a.Jdt");
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "a.out") << "kept";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a link", [&] { fs::create_directory_symlink(elsewhere, folder / "outdata"); },
         "is a symbolic link"},
        {"a folder others may write",
         [&] {
             fs::create_directories(folder / "outdata");
             fs::permissions(folder / "outdata", fs::perms::all);
         },
         "may be written by others (mode 0777)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder / "outdata");
        c.make();
        std::vector<std::string> refusals, started;
        calc::batchWorkFileHooks().outputFolderRefused = [&](const std::string& path,
                                                             const std::string& why) {
            refusals.push_back(path + ": " + why);
        };
        calc::batchWorkFileHooks().batchFileStarts = [&](const std::string& path) {
            started.push_back(path);
        };
        calc::BatchCalculate();
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].rfind(folder.string() + "/outdata: " + c.reason, 0), 0u)
            << refusals[0];
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(ReadAll(elsewhere / "a.out"), "kept");
        EXPECT_EQ(FolderNames(elsewhere), std::set<std::string>{"a.out"});
        EXPECT_EQ(core::app().BusyCount, 0);
        EXPECT_FALSE(datafile::checkMode());
    }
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
    calc::calcSteps().PrepareCalculation = [&](calc::Run&) { checkMode = datafile::checkMode(); };
    calc::calcSteps().CheckGeneralItems = [](calc::Run&) {};
    calc::BatchCalculate();
    EXPECT_TRUE(checkMode);
    EXPECT_FALSE(datafile::checkMode());
}

// One document per readable file, each placed whole in the output folder under the data
// file's name (a "\\" in it is a character of the name); nothing else is left beside the data.
TEST_F(BatchRuns, ExportPlacesOneDocumentPerReadableFile) {
    CopySample("two_storey_house.Jdt", "one.JDT");
    CopySample("three_storey_penthouse.Jdt", "t\\wo.Jdt");
    std::ofstream(folder / "bad.Jdt") << "this is no project file\r\n";
    std::vector<std::string> projects;
    calc::cedxmExportHooks().exportCedxm = [&](const std::string& target) {
        projects.push_back(core::general().ProjectTexts[0]);
        std::ofstream(target) << "<document of " << core::general().ProjectTexts[0] << ">";
    };
    calc::BatchExportCedxm();
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(Outputs(), (std::set<std::string>{"one.XML", "t\\wo.XML"}));
    EXPECT_EQ(ReadAll(folder / "outdata" / "one.XML"), "<document of 山田邸新築工事>");
    EXPECT_NE(ReadAll(folder / "outdata" / "t\\wo.XML"), ReadAll(folder / "outdata" / "one.XML"));
    EXPECT_EQ(FolderNames(folder),
              (std::set<std::string>{"one.JDT", "t\\wo.Jdt", "bad.Jdt", "outdata"}));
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
