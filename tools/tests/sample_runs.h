#pragma once
// The whole program on the shipped sample projects, run once per test program for the checks
// of samples_endtoend_test.cpp, samples_result_sections_test.cpp and
// samples_report_checks_test.cpp: the test menu's batch calculation runs, as the program
// starts it, over a private folder holding copies of the samples and three variants of the
// two-storey house (one on the ordinary route, with every column and two beams registered for
// their detailed checks; one on ground too weak for its footing; one with upward loads on two
// roof beams), and the built program runs each shipped sample from the command line
// ("tml /R-"). The checks read what the runs leave: the reports (.out), message logs (.mes)
// and calculation output files (.JDO), and, for the counts of failed checks, what the batch
// saw while it wrote. The runs themselves are built in sample_runs.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/batch_folder_qt.h"

namespace sampleruns {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

const char* const kShipped[] = {"two_storey_house", "three_storey_penthouse"};
// The two-storey house on the ordinary route with members registered for detailed checks.
const char* const kDetailed = "two_storey_detailed";
// The two-storey house on ground that bears nothing once the footing's embedment is taken off:
// its footing fails with Error lines that no count of failed checks holds.
const char* const kWeakGround = "two_storey_weak_ground";
// The two-storey house with two roof beams lifted by an added line load: their moments and
// shears turn upward (negative).
const char* const kUpwardLoads = "two_storey_upward_loads";

// What one write of the report saw of the failed-check count and the message log.
struct CountedSection {
    int ngBefore = 0, ngAfter = 0;
    std::string logged;  // the message-log text the section added
};

struct SampleRun {
    std::string report, messages, result;  // the files as written (CP932, CR LF)
    std::map<std::string, CountedSection> counted;
    int finalNgCount = -1;  // the failed checks the report counted in all
};

struct CommandLineRun {
    int status = -1;
    std::string autoCalEnd, stderrText;
};

struct Outputs {
    fs::path folder;
    app::FolderRun batch;
    std::map<std::string, SampleRun> runs;
    std::map<std::string, CommandLineRun> commandLine;
};

// The outputs of the runs, kept for every test of the program.
Outputs& outputs();

// The bytes of a file.
std::string ReadAll(const fs::path& path);
// The folder of the test program, where the built programs lie.
fs::path BuiltFolder();
fs::path SamplePath(const std::string& name);

// The lines of a CR LF text, decoded from CP932 (the line ends dropped).
Lines CrLfLines(const std::string& cp932);

// The message log's lines without their link column ("  |").
Lines MessageLines(const SampleRun& run);
Lines LoggedLines(const std::string& logText);

// "" when both are the same, else the first line where they differ.
std::string FirstDifferentLine(const Lines& a, const Lines& b);

// The report's lines without the leading blank every written line carries.
Lines ReportLines(const SampleRun& run);

// The cells of a box-table row, split at "│" (the text before the first one is cell 0).
Lines Cells(const std::string& row);
bool IsDataRow(const std::string& row);
double Number(const std::string& text);

// The lines from the first that starts with `from` up to (not including) the next line that
// starts with one of `to`.
Lines Section(const Lines& lines, const std::string& from, const Lines& to);

// The message log's Error lines, without their prefix.
std::vector<std::string> ErrorLines(const SampleRun& run);

// Makes the sample runs and fills outputs(); the first test of SampleRuns calls it.
void RunEverything();

class SampleRuns : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (outputs().folder.empty()) RunEverything();
    }
    // The outputs stay for reading when a check failed.
    static void TearDownTestSuite() {
        std::error_code ec;
        if (::testing::UnitTest::GetInstance()->failed_test_count() == 0)
            fs::remove_all(outputs().folder, ec);
    }
    static const SampleRun& RunOf(const std::string& name) { return outputs().runs[name]; }
    static std::vector<std::string> AllRuns() { return {kShipped[0], kShipped[1], kDetailed}; }
    // Every file of the batch: the runs above, the house on weak ground and the house with
    // upward loads.
    static std::vector<std::string> BatchRuns() {
        return {kShipped[0], kShipped[1], kDetailed, kWeakGround, kUpwardLoads};
    }
};

}  // namespace sampleruns
