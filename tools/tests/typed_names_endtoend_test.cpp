// Whatever a designer types, every file the programs write and read back says the same. The
// two-storey sample with a section's name (or the "::" that ends a data part) typed as its
// project texts, timber kind names, hardware names, material cells and column load names is
// calculated in the batch beside the same house with a plain name in those places; the output
// file holds the same sections, both CSV lists read the same rows from it, the sub program's
// import takes the same values, the names alone differing, and the output is found to be of its
// data file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/batch_folder_qt.h"
#include "shell/tests/qt_test_app.h"
#include "calc/beams/beam_results_csv.h"
#include "calc/members/column_result_record.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/file_channel.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/text_block.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/ui.h"
#include "print/sub_files.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"
#include "sub/program/sub_import.h"
#include "tools/tests/program_folder.h"

namespace fs = std::filesystem;

namespace typednamestest {

// The texts typed, each in a house of its own, and the plain name of the house they are held
// against.
const char* const kTyped[] = {":WHASHIRA1", "::",      ":VIEW",      ":GENERAL1", ":GAIYOU01112",
                              ":EXT1",      ":WHARI1", ":KANAMONO1", ":TMLRUN"};
const char* const kPlain = "plainname";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The sample with `name` typed in the texts a calculation echoes into its output file.
void WriteHouse(const fs::path& target, const std::string& name) {
    datafile::ResetDataFileState();
    datafile::modelReset() = filetest::ResetModel;
    filetest::ResetModel();
    ASSERT_EQ(datafile::ReadDataFile(
                  (fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt").string()),
              0);
    auto& g = core::general();
    for (std::string& t : g.ProjectTexts) t = name;
    for (std::size_t k = 1; k < g.TimberStrengthTable.size(); ++k)
        g.TimberStrengthTable[k].Name = name;
    for (std::size_t k = 1; k < g.TieDownHardwareKinds.size(); ++k)
        g.TieDownHardwareKinds[k].Name = name;
    for (auto& row : g.MaterialTable)
        for (std::string& cell : row) cell = name;
    auto& plan = core::plan();
    for (int level = 0; level <= 8; ++level)
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
            plan.ColumnTable[level][k].LoadName = name;
    std::ofstream(target, std::ios::binary) << core::Utf8ToCp932(
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
}

// What a reader of the programs takes from a calculated house.
struct ReadBack {
    std::vector<std::string> headers;  // of the output file, as the header scan tells them
    std::string columnCsv, beamCsv;
    std::string projectName, timberName, loadName;  // the output file's data part, read back
    float buildingWeight = -1, firstFloorWeight = -1, snowLong = -1, snowShort = -1;
    std::string speciesName;
    bool resultsMatchData = false;  // the output is found to be of the data file as it stands
};

ReadBack ReadHouse(const fs::path& data, const fs::path& output) {
    ReadBack r;
    r.resultsMatchData = print::ResultsMatchData(output.string(), data.string());
    const std::string text = core::Cp932ToUtf8(ReadAll(output));
    auto in = datafile::FileChannel::ForReadingText(text);
    datafile::SectionLineScanner scanner;
    while (!in->AtEnd()) {
        const std::string line = in->ReadLine();
        if (scanner.IsHeader(line)) r.headers.push_back(line);
    }

    datafile::ResetDataFileState();
    filetest::ResetModel();
    EXPECT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(text), output.string()), 0);
    r.projectName = core::general().ProjectTexts[0];
    r.timberName = core::general().TimberStrengthTable[1].Name;
    r.loadName = core::plan().ColumnTable[1][0].LoadName;
    auto columns = datafile::FileChannel::ForWritingText();
    calc::WriteColumnCsvFromText(text, *columns);
    r.columnCsv = columns->Text();
    auto beams = datafile::FileChannel::ForWritingText();
    calc::ExportBeamResultsCsvFrom(output.string(), *beams);
    r.beamCsv = beams->Text();

    sub::ResetSubState();
    sub::InitSubTables();
    sub::ResetSubData();
    EXPECT_EQ(sub::ReadMainDataFile(data.string(), false), 0);
    r.speciesName = sub::importedMainValues().SpeciesNames[1];
    EXPECT_EQ(sub::ReadMainOutputFile(output.string()), 0);
    const sub::SubData& d = sub::subData();
    r.buildingWeight = d.BuildingWeight;
    r.firstFloorWeight = d.MatFirstFloorWeight;
    r.snowLong = d.SnowLoadLong;
    r.snowShort = d.SnowLoadShort;
    sub::ResetSubState();
    return r;
}

TEST(TypedNames, EveryFileSaysWhatWasTyped) {
    const fs::path folder =
        fs::temp_directory_path() / ("tml_typed_names_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "runtime");
    fs::create_directories(folder / "outside");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    auto houseName = [](std::size_t k) { return "typed" + std::to_string(k); };
    WriteHouse(folder / "plain.Jdt", kPlain);
    for (std::size_t k = 0; k < std::size(kTyped); ++k)
        WriteHouse(folder / (houseName(k) + ".Jdt"), kTyped[k]);

    ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    apptest::QtApp();
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    const fs::path program = endtoend::MakeProgramFolder(folder / "outside");
    app::CalculateFolder(folder.string(), program.string(), {});
    platform::SetUi(std::make_unique<platform::HeadlessUi>());

    const ReadBack plain = ReadHouse(folder / "plain.Jdt", folder / "outdata" / "plain.JDO");
    ASSERT_FALSE(plain.headers.empty());
    ASSERT_NE(plain.columnCsv.find("\"" + std::string(kPlain) + "\""), std::string::npos);
    ASSERT_GT(plain.beamCsv.size(), 100u);
    ASSERT_TRUE(plain.resultsMatchData);
    for (std::size_t k = 0; k < std::size(kTyped); ++k) {
        const std::string typed = kTyped[k];
        SCOPED_TRACE(typed);
        const ReadBack r = ReadHouse(folder / (houseName(k) + ".Jdt"),
                                     folder / "outdata" / (houseName(k) + ".JDO"));
        EXPECT_EQ(r.headers, plain.headers);
        EXPECT_EQ(r.projectName, typed);
        EXPECT_EQ(r.timberName, typed);
        EXPECT_EQ(r.loadName, typed);
        EXPECT_EQ(r.speciesName, typed);
        EXPECT_TRUE(r.resultsMatchData);
        auto asPlain = [&](const std::string& csv) {
            return Replaced(csv, "\"" + typed + "\"", "\"" + std::string(kPlain) + "\"");
        };
        EXPECT_EQ(asPlain(r.columnCsv), plain.columnCsv);
        EXPECT_EQ(asPlain(r.beamCsv), plain.beamCsv);
        EXPECT_EQ(r.buildingWeight, plain.buildingWeight);
        EXPECT_EQ(r.firstFloorWeight, plain.firstFloorWeight);
        EXPECT_EQ(r.snowLong, plain.snowLong);
        EXPECT_EQ(r.snowShort, plain.snowShort);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace typednamestest
