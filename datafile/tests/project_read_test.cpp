// The section readers fill the project they are handed and no other: a file's sections read
// into a project value of their own leave the open project as it was, and the value holds what
// the same read gives the open project, in every format the program writes (each with the
// version tests of its own version).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/data_read.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/project_read.h"
#include "datafile/read_file.h"
#include "datafile/section_order.h"
#include "datafile/section_state.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"

namespace {

using datafile::ProjectTarget;

// The open project as far as a read fills it: its data part as a save writes it, the section
// order with the store index of each entry, the read warnings and the version read.
std::string OpenProjectText() {
    std::string text = datafile::CurrentDataText();
    const auto& s = datafile::sections();
    for (const auto& e : s.SectionOrder) text += e.Text + " " + std::to_string(e.StoreIndex) + "\n";
    for (const auto& w : s.UnrecognisedSectionStore) text += w;
    for (const auto& w : s.ReadWarnings) text += w + "\n";
    return text + datafile::state().LoadedVersionText;
}

// The sections of `fileText` (UTF-8, its header lines first) read into `project`, which takes
// the header's version.
void ReadSectionsInto(const std::string& fileText, const ProjectTarget& project) {
    datafile::FileHeader header;
    std::string error;
    ASSERT_EQ(datafile::ParseFileHeader(fileText, "house.Jdt", header, error), 0) << error;
    project.state.LoadedVersionText = header.versionText;
    datafile::ReadWork work;
    work.HeaderGridCount = header.gridCount;
    datafile::DataRead read(datafile::FileChannel::ForReadingText(fileText), project,
                            std::move(work));
    datafile::ReadDataSections(read);
}

// The open project becomes `value`.
void TakeIntoOpenProject(datafile::ProjectRead&& value) {
    core::plan() = std::move(value.plan);
    core::general() = std::move(value.general);
    datafile::sections() = std::move(value.sections);
    datafile::state() = std::move(value.state);
}

std::vector<std::string> HouseFiles() {
    const std::string root = TML_SOURCE_DIR;
    std::vector<std::string> files = {root + "/samples/two_storey_house.Jdt",
                                      root + "/samples/three_storey_penthouse.Jdt"};
    for (const char* house : {"l_shaped.Jdt", "stepped.Jdt", "two_storey_penthouse.Jdt"})
        files.push_back(root + "/testdata/houses/" + house);
    return files;
}

TEST(ProjectRead, SectionsReadIntoAValueLeaveTheOpenProjectAlone) {
    filetest::ModelFixture fixture;
    for (const std::string& path : HouseFiles()) {
        filetest::ResetModel();
        const std::string bytes = filetest::ReadAll(path);
        ASSERT_FALSE(bytes.empty()) << path;
        ASSERT_EQ(datafile::ReadDataBytes(bytes, path), 0) << path;
        for (const auto& format : datafile::WriteFormats()) {
            SCOPED_TRACE(path + " as " + format.versionText + " / " +
                         std::to_string(format.gridLimit));
            filetest::ResetModel();
            ASSERT_EQ(datafile::ReadDataBytes(bytes, path), 0);
            const std::string text =
                datafile::DataFileText(datafile::kDataKind, format.versionText, format.gridLimit);

            // Both reads start from the same new project.
            filetest::ResetModel();
            datafile::ProjectRead value{core::plan(), core::general(), datafile::sections(),
                                        datafile::state()};
            const std::string before = OpenProjectText();
            ReadSectionsInto(text, ProjectTarget::Of(value));
            EXPECT_EQ(filetest::FirstDifference(before, OpenProjectText()), "");

            ReadSectionsInto(text, ProjectTarget::Open());
            const std::string direct = OpenProjectText();
            ASSERT_NE(direct, before);
            TakeIntoOpenProject(std::move(value));
            EXPECT_EQ(filetest::FirstDifference(direct, OpenProjectText()), "");
        }
    }
}

}  // namespace
