// The varied houses of testdata/houses/ are built here. With TML_REGENERATE_SAMPLES set the
// test writes them into testdata/houses/; otherwise it checks that the kept files are what the
// program writes today, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/cp932.h"
#include "datafile/open_save.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/varied_houses.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"

namespace {

std::string HousePath(const std::string& name) {
    return std::string(TML_SOURCE_DIR) + "/testdata/houses/" + name + ".Jdt";
}

class VariedHouseFiles : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;
};

TEST_F(VariedHouseFiles, KeptFilesAreWhatTheProgramWrites) {
    const bool regenerate = std::getenv("TML_REGENERATE_SAMPLES") != nullptr;
    filetest::TempFolder folder("houses");
    // The work folder is set once, before the first house is built, and serves the whole loop.
    core::app().WorkFolder = folder / "";
    for (const auto& house : samples::VariedHouses()) {
        SCOPED_TRACE(house.name);
        // The builders add to one global model, so it is reset before each house; without that the
        // second house would be laid over the members of the first.
        filetest::ResetModel();
        platform::headless()->Clear();
        house.build();
        EXPECT_TRUE(filetest::BoxTexts().empty()) << ::testing::PrintToString(filetest::BoxTexts());
        std::string path = folder / (std::string(house.name) + ".Jdt");
        datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        // -1 stands for a successful save. The assertion ends the whole test, so with regeneration
        // on a failed save never replaces a kept file.
        ASSERT_EQ(datafile::projectFile().SaveSucceeded, -1);
        const std::string written = filetest::ReadAll(path);
        if (regenerate) {
            // Binary mode keeps the bytes as saved; a text-mode stream on Windows would turn each
            // LF into CR LF once more.
            std::ofstream(HousePath(house.name), std::ios::binary) << written;
            continue;
        }
        const std::string kept = filetest::ReadAll(HousePath(house.name));
        ASSERT_FALSE(kept.empty()) << "missing " << HousePath(house.name);
        // The bytes are compared as they stand and converted to UTF-8 for the message alone.
        // Comparing inside EXPECT_TRUE keeps GoogleTest from printing both files in full.
        EXPECT_TRUE(kept == written)
            << filetest::FirstDifference(core::Cp932ToUtf8(kept), core::Cp932ToUtf8(written));
    }
}

}  // namespace
