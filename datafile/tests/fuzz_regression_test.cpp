// Inputs that once troubled the reader (found by the fuzz target of fuzz/ or written by hand to
// the same end): each must be read or refused with a message, never end the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"

namespace {

TEST(FuzzRegression, EveryKeptInputIsReadOrRefused) {
    filetest::ModelFixture fixture;
    const std::filesystem::path folder =
        std::filesystem::path(TML_SOURCE_DIR) / "testdata" / "fuzz" / "datafile";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        filetest::ResetModel();
        platform::headless()->Clear();
        const int16_t result = datafile::ReadDataBytes(bytes, file.filename().string());
        EXPECT_TRUE(result == 0 || result == -1);
        if (result == -1) {
            EXPECT_FALSE(filetest::BoxTexts().empty());
        }
    }
}

}  // namespace
