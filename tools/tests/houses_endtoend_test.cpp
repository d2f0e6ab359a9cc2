// Every output of the batch calculation on a set of houses, byte for byte: the shipped samples
// and the varied houses of testdata/houses/ (one storey, L-shaped, penthouse, lofts, heavy
// snow, a wide plan, a stepped storey). The expected reports (.out), message logs (.mes) and
// output files (.JDO) are kept in testdata/houses/expected/. The batch runs in this process, as
// the program starts it; it is the second batch of the process when the sample checks ran
// first, so the tables the program keeps from one file and one batch to the next are checked
// to start each calculation clean.
//
// With TML_REGENERATE_SAMPLES set the test writes the outputs it gets as the expected ones
// (after a change that is meant to change results).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/batch_folder_qt.h"
#include "core/cp932.h"
#include "tools/tests/program_folder.h"

namespace fs = std::filesystem;

namespace {

using endtoend::WholeFile;

const fs::path kHouses = fs::path(TML_SOURCE_DIR) / "testdata" / "houses";
const char* const kOutputKinds[] = {".out", ".mes", ".JDO"};

// The first line where two CP932 texts differ, decoded, or "" when they are the same.
std::string FirstDifferingLine(const std::string& expected, const std::string& got) {
    const std::string a = core::Cp932ToUtf8(expected), b = core::Cp932ToUtf8(got);
    size_t line = 1, start = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            auto lineAt = [start](const std::string& s) {
                return s.substr(start, s.find('\n', start) - start);
            };
            return "line " + std::to_string(line) + ": expected \"" + lineAt(a) + "\", got \"" +
                   lineAt(b) + "\"";
        }
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    return a.size() == b.size()
               ? ""
               : "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

std::vector<fs::path> HouseFiles() {
    std::vector<fs::path> files = {
        fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt",
        fs::path(TML_SOURCE_DIR) / "samples" / "three_storey_penthouse.Jdt"};
    for (const auto& entry : fs::directory_iterator(kHouses))
        if (entry.path().extension() == ".Jdt") files.push_back(entry.path());
    return files;
}

TEST(HouseOutputs, EveryOutputIsTheExpectedOneByteForByte) {
    const bool regenerate = std::getenv("TML_REGENERATE_SAMPLES") != nullptr;
    const fs::path folder =
        fs::temp_directory_path() / ("tml_houses_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::vector<fs::path> files = HouseFiles();
    ASSERT_GE(files.size(), 9u);
    for (const fs::path& file : files) fs::copy_file(file, folder / file.filename());

    const app::FolderRun run = endtoend::CalculateFolderInProcess(folder);
    ASSERT_EQ(run.startStatus, 0);
    ASSERT_EQ(run.files.size(), files.size());
    for (const app::BatchFile& file : run.files) {
        EXPECT_EQ(file.outcome, app::BatchOutcome::Calculated) << file.path;
    }

    bool allSame = true;
    for (const fs::path& file : files) {
        for (const char* kind : kOutputKinds) {
            const std::string name = file.stem().string() + kind;
            SCOPED_TRACE(name);
            const std::string got = WholeFile(folder / "outdata" / name);
            ASSERT_FALSE(got.empty());
            const fs::path expectedPath = kHouses / "expected" / name;
            if (regenerate) {
                fs::create_directories(expectedPath.parent_path());
                std::ofstream(expectedPath, std::ios::binary) << got;
                continue;
            }
            const std::string expected = WholeFile(expectedPath);
            ASSERT_FALSE(expected.empty()) << "missing " << expectedPath;
            const bool same = expected == got;
            EXPECT_TRUE(same) << FirstDifferingLine(expected, got);
            allSame = allSame && same;
        }
    }
    // The outputs stay for reading when one differs.
    std::error_code ec;
    if (allSame) fs::remove_all(folder, ec);
}

}  // namespace
