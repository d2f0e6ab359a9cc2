/*
 * Writes the N-value tables to a result file and reads them back, and checks what the readers and
 * writer do with older, damaged or unwritable files. The longer tests run a sample house in
 * building mode, let the output step write a result file into the test's own folder, and print or
 * read that file again by its numbered sections. Tables, driver settings, print choices and the
 * report run service are global, so a test sets what it relies on and the fixture puts the service
 * back. The order is calculate, write, reset the tables, then read settings before records;
 * without the reset, values left from the run could pass for values read.
 */
#include "calc/nvalue/nvalue_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/driver/loads_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/nvalue/nvalue_output.h"
#include "calc/nvalue/tests/nvalue_report_fixture.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "datafile/grid_lines.h"
#include "datafile/section_state.h"
#include "datafile/write_file.h"
#include "platform/ui.h"
#include "report_engine/run_services.h"

namespace {

namespace fs = std::filesystem;
using nvaluetest::NValueReportFixture;

// Text after the last CR LF is dropped and a lone LF stays inside its line: "a\r\nb" gives just
// "a". A last line without its CR LF therefore goes missing from the result.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty lines are kept, because start moves exactly past the pair found: "a\r\n\r\nb\r\n"
    // gives "a", "" and "b". The record sections need this, as an empty hardware name still takes
    // a line.
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

// Binary mode keeps CR LF as two bytes on platforms that would translate it. A file that cannot be
// opened gives an empty string, not an error.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream closes on return, so the bytes are on disk before a
// reader opens the path.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The lines after "::" of a result file, and the index of each key line by its section number.
struct ResultFileParts {
    std::vector<std::string> lines;
    std::vector<std::pair<int32_t, int32_t>> keys;  // (section number, line index)
    // Gives the first match, or -1 when the section is absent; a caller must test for that before
    // using the result as an index.
    int32_t Key(int32_t number) const {
        for (const auto& k : keys)
            if (k.first == number) return k.second;
        return -1;
    }
    int32_t Last(int32_t number) const {
        for (std::size_t n = 0; n < keys.size(); ++n)
            if (keys[n].first == number)
                return n + 1 < keys.size() ? keys[n + 1].second - 1
                                           : static_cast<int32_t>(lines.size()) - 1;
        return -1;
    }
};

// Decoding comes before splitting, so the lines can be compared with the UTF-8 literals of the
// tests.
ResultFileParts SplitResultFile(const fs::path& path) {
    const std::vector<std::string> all = SplitCrLf(core::Cp932ToUtf8(FileBytes(path)));
    ResultFileParts parts;
    std::size_t i = 0;
    while (i < all.size() && all[i] != "::") ++i;
    // Without a "::" line, i equals the size and i + 1 would point past the end; the minimum then
    // leaves the part empty.
    parts.lines.assign(all.begin() + static_cast<long>(std::min(i + 1, all.size())), all.end());
    // The key word ":nSection" has 9 characters, so the number starts at offset 9: ":nSection10"
    // gives 10. The match is case-sensitive, and a key without digits makes stoi throw.
    for (std::size_t k = 0; k < parts.lines.size(); ++k)
        if (parts.lines[k].rfind(":nSection", 0) == 0)
            parts.keys.emplace_back(std::stoi(parts.lines[k].substr(9)), static_cast<int32_t>(k));
    return parts;
}

// Singles go into the file with 7 significant digits: they come back within a few units in the
// last place.
void ExpectSeven(const std::array<float, 2>& read, const std::array<float, 2>& written) {
    // EXPECT_FLOAT_EQ allows 4 units in the last place; an exact comparison could fail on the
    // rounding to decimal text.
    EXPECT_FLOAT_EQ(read[0], written[0]);
    EXPECT_FLOAT_EQ(read[1], written[1]);
}

// Markup codes ("~" and one letter) removed, as the printer shows a line.
std::string WithoutMarkup(const std::string& line) {
    std::string shown;
    for (std::size_t k = 0; k < line.size(); ++k) {
        // A "~" at the very end has no letter after it and is kept: "~Bab~" gives "ab~". Going
        // byte by byte is sound in UTF-8, where no part of a multi-byte character equals "~".
        if (line[k] == '~' && k + 1 < line.size()) {
            ++k;
            continue;
        }
        shown += line[k];
    }
    return shown;
}

// Gives a test its own folder and routes the report run to work files. Tests that loop over cases
// may call SetUp and TearDown themselves, so both have to bear repeated calls.
class NValueFile : public NValueReportFixture {
  protected:
    void SetUp() override {
        NValueReportFixture::SetUp();
        folder_ = fs::temp_directory_path() /
                  ("nvalue-file-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An interrupted run may have left this folder behind, and an old result file in it would
        // satisfy the existence checks.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        NValueReportFixture::TearDown();
        // The installed functions capture this fixture; they must be gone before it is destroyed,
        // or a later report run would call into a dead object.
        report::engine::reportRunService() = {};
        fs::remove_all(folder_);
    }

    // The report run of the output step: the work files of this test.
    void InstallReportRun() {
        report::engine::reportRunService().BeginReportRun = [this] { StartFileRun(); };
        // Closing must leave the report file on disk, because the round trip reads it through
        // ReportFilePath after the output step.
        report::engine::reportRunService().EndReportRun =
            [](const report::engine::ReportRunFlags&) { report::engine::CloseReportFiles(true); };
        // Counts the request instead of reloading anything; the round trip expects exactly one per
        // output step.
        report::engine::reportRunService().ReloadResultText = [this] { ++reloads_; };
    }
    // An N-value run of a shipped house in building mode.
    static void RunSample(const char* file) {
        loadstest::LoadSampleHouse(file);
        // Cleared after loading, so that later checks of the log see the lines of the run and not
        // those of the loading.
        core::ClearCalcMessages();
        auto& d = calc::driver();
        // Set after the house is loaded and before the preparation, so that preparation and
        // calculation both work in building mode.
        d.CalcMode = calc::calc_mode::kNValueBuilding;
        calc::PrepareCalculation();
        calc::RunNValueCalculation();
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the
        // state reached so far.
        ASSERT_EQ(d.CalcAbort, 0);
        ASSERT_EQ(d.NValueErrorCount, 0);
    }
    // Captures sections 10 and 11 as text, without the header, the data part or the tables that a
    // complete result file has around them.
    static std::string WrittenRecordSections() {
        std::string text = datafile::WrittenText(
            [&](datafile::FileChannel& ch) { calc::WriteNValueRecordSections(ch); });
        return text;
    }
    // Compares the whole line, leading blanks included: the closing "ＯＫ！" is found only with its
    // four blanks in front.
    bool Logged(const std::string& line) const {
        const auto lines = MessageLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    fs::path folder_;
    int reloads_ = 0;
};

// The run settings and a record of the two-storey example, to the byte.
TEST_F(NValueFile, TheWorkedExampleIsWrittenToTheByte) {
    auto& plan = core::plan();
    auto& d = calc::driver();
    // The values from here to TopStorey come out in this order on the first line of section 10:
    // 180 180, 9 7, 9, 0, 1, 0, 2, 2.
    plan.GridCount = {180, 180};
    plan.UsedGridExtent = {9, 7};
    d.UsedGridExtentMax = 9;
    calc::loads().DirectionalMultipliersUsed = 0;
    plan.LowestStorey = 1;
    d.LowestPlaneStorey = 0;
    plan.StoreyCount = 2;
    plan.TopStorey = 2;
    d.StoreyHeights[0] = 0.5f;
    d.StoreyHeights[1] = 2.9f;
    d.StoreyHeights[2] = 2.8f;
    core::general().ShowHardwareOnPlan = 1;
    core::general().ShowHardwareInUpliftTable = 1;
    d.CalcMode = 4096;
    Prepare();
    // Inside this loop d is the direction and hides the driver reference of the same name.
    // Gathering comes before the record below is filled, so the values written are the ones set by
    // hand.
    for (int16_t d = 0; d <= 1; ++d)
        for (int16_t line = 1; line <= 9; ++line) calc::GatherFrameLine(d, line);
    auto& t = T();
    // Directions and frame extent open the second line of section 10; the format number 100, the
    // two hardware options and the mode 4096 follow them.
    t.NValueDirections = 3;
    t.NValueFrameExtent = 10.92f;
    // The four indexes open the record line as 0 3 2 2. The column index 17 makes this a record
    // with a column, the kind the file's record count covers, hence the count of 1.
    auto& r = R(0, 3, 2, 2);
    r.ListFlag = -1;
    r.ColumnIndex = 17;
    r.EndingWall = -1;
    r.StartingWall = 5;
    r.CornerFlag = -1;
    r.MultiplierDifference = {1.5f, 0};
    r.CoefficientB = 80;
    r.CoefficientL = 0.4f;
    r.NValue = {0.8f, -0.4f};
    r.MaxNValue = 0.8f;
    r.MaxTotalTension = 4390.4f;
    r.StoreysCarried = 1;
    r.WallOtherEnd = 4;
    r.WallMultiplier = {1.5f, 1.5f};
    r.WallBracingCode = 1;
    r.HardwareCode = {2, 3};
    r.NValueFlag = -1;
    r.HardwareName = {"HD-15", "ホールダウン１５ｋＮ"};
    // A number has a place for its sign in front and a blank behind, so 17, -1 and 5 become " 17
    // -1  5 ". Fractions drop the zero before the point: 0.8 is .8 and -0.4 is -.4. The unused
    // storey heights are written as 0, and the two hardware names follow the record on lines of
    // their own.
    const std::vector<std::string> expected = {
        ":nSection10",
        " 180  180  9  7  9  0  1  0  2  2 ",
        " 3  10.92  100  1  1  4096  0  0  0  0 ",
        " .5  2.9  2.8  0  0  0  0  0  0  0 ",
        "",
        "",
        ":nSection11",
        " 1 ",
        " 0  3  2  2 -1  17 -1  5 -1  1.5  0  80  .4  .8 -.4  .8  4390.4  1  4  1.5  1.5  0  0  0  "
        "0  0  1  2  3  0  0 -1 ",
        "HD-15",
        "ホールダウン１５ｋＮ",
    };
    EXPECT_EQ(SplitCrLf(WrittenRecordSections()), expected);
}

TEST_F(NValueFile, CheckTellsTheFormatNumber) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: the file does not exist
        int16_t format;
    };
    // The format is the third number on the second line after the key: 3, 10.92, 100 gives 100.
    // With two numbers there it is 0; -1 means that no N-value part could be read, whether "::" is
    // missing, the section is cut off or the file does not exist.
    const Case cases[] = {
        {"written now", "Z02\r\n::\r\n:nSection10\r\n 1  2 \r\n 3  10.92  100  1  1  4096 \r\n",
         100},
        {"key in lower and upper case", "Z02\r\n::\r\n:NSECTION10\r\n 1 \r\n 3  1.5  150 \r\n",
         150},
        {"older format", "Z02\r\n::\r\n:nSection10\r\n 1 \r\n 3  10.92 \r\n", 0},
        {"no N-value part", "Z02\r\n:nSection10\r\n 1 \r\n 3  10.92  100 \r\n", -1},
        {"cut after the key", "Z02\r\n::\r\n:nSection10\r\n 1 \r\n", -1},
        {"missing", nullptr, -1},
    };
    for (const Case& c : cases) {
        const fs::path path = folder_ / "case.JDN";
        // Removed first, or the "missing" case would find the file of the case before it.
        fs::remove(path);
        if (c.text != nullptr) WriteBytes(path, c.text);
        EXPECT_EQ(calc::CheckNValueFile(path.string()), c.format) << c.what;
    }
    EXPECT_EQ(calc::CheckNValueFile(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt"),
              -1);
}

// A file without a format number takes the hardware options of the current project and tells
// the mode by the wall directions.
TEST_F(NValueFile, AnOlderFileReadsBackWithTheStatedDefaults) {
    auto& g = core::general();
    // The two options differ, so a reader that mixed them up would fail below.
    g.ShowHardwareOnPlan = 0;
    g.ShowHardwareInUpliftTable = 1;
    for (const int16_t directions : {int16_t{3}, int16_t{1}}) {
        // The second settings line stops after two numbers, which makes the format number 0. The
        // -5 in sixth place on the first line is there to show that a nonzero flag comes back as
        // -1.
        const std::vector<std::string> lines = {
            ":nSection10",
            " 180  180  9  7  9 -5  1  0  2  2 ",
            " " + std::to_string(directions) + "  10.92 ",
            " .5  2.9  2.8 ",
        };
        calc::ReadNValueSettingsSection(lines, 0, 3);
        const auto& t = T();
        const auto& s = t.Settings;
        EXPECT_EQ(t.NValueFormatNumber, 0);
        EXPECT_EQ(t.NValueDirections, directions);
        EXPECT_FLOAT_EQ(t.NValueFrameExtent, 10.92f);
        EXPECT_EQ(s.ShowHardwareOnPlan, 0);
        EXPECT_EQ(s.ShowHardwareInPullOutTable, 1);
        // With no mode in the file, directions 3 give 4096 and directions 1 give 12288.
        EXPECT_EQ(s.CalcMode, directions == 3 ? 4096 : 12288);
        EXPECT_EQ(s.ProprietaryBraceUsed, -1);
        EXPECT_EQ(s.UsedGridExtentMax, 9);
        EXPECT_EQ(s.TopStorey, 2);
        EXPECT_FLOAT_EQ(s.StoreyHeights[2], 2.8f);
        EXPECT_FLOAT_EQ(s.StoreyHeights[3], 0);
        // The flag is set although height 3 is 0: the top storey is 2, and storeys 1 and 2 have
        // the heights 2.9 and 2.8.
        EXPECT_EQ(t.AllHeightsGiven, -1);
    }
}

// Indexes taken from the file are checked before they address anything.
TEST_F(NValueFile, TheReaderRefusesIndexesOutsideItsTables) {
    const std::string settings = " 9  9  9  9  9  0  1  0  2  2 ";
    struct Case {
        const char* what;
        int section;  // 10, 11 or 20
        std::vector<std::string> lines;
    };
    // The last number of a frame line is its last line index, counted from 0: 21 means 22 lines,
    // and 6 asks for 7 lines where two follow. With a last index of 2, a header end of 5 lies
    // outside the frame. A record takes three lines, so a count of 2 runs past the single record
    // given.
    const Case cases[] = {
        {"grid beyond the tables",
         10,
         {":nSection10", " 9  9  9  9  9999  0  1  0  2  2 ", " 3 ", " .5 "}},
        {"top storey above 4",
         10,
         {":nSection10", " 9  9  9  9  9  0  1  0  2  5 ", " 3 ", " .5 "}},
        {"settings cut short", 10, {":nSection10", settings, " 3 "}},
        {"record address", 11, {":nSection11", " 1 ", " 0  3  2  500 ", "", ""}},
        {"record storey", 11, {":nSection11", " 1 ", " 0  3  7  2 ", "", ""}},
        {"more records than lines", 11, {":nSection11", " 2 ", " 0  3  2  2 ", "", ""}},
        {"negative count", 11, {":nSection11", "-1 "}},
        {"frame of 22 lines", 20, {":nSection20", " 0  3  3  21 "}},
        {"frame cut short", 20, {":nSection20", " 0  3  3  6 ", "a", "b"}},
        {"header end past the last line", 20, {":nSection20", " 0  5  3  2 ", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Valid settings are read first, so a record or frame is refused for its own content and
        // not for lack of settings.
        calc::ReadNValueSettingsSection({":nSection10", settings, " 3  1  100 ", " .5 "}, 0, 3);
        // The readers take the index of the last line, not a line count, hence the minus one.
        const auto last = static_cast<int32_t>(c.lines.size()) - 1;
        if (c.section == 10) {
            EXPECT_THROW(calc::ReadNValueSettingsSection(c.lines, 0, last), core::RunError)
                << c.what;
        } else if (c.section == 11) {
            EXPECT_THROW(calc::ReadColumnEndSection(c.lines, 0, last), core::RunError) << c.what;
        } else {
            EXPECT_THROW(calc::ReadNValueTableSection(c.lines, 0, last, 0), core::RunError)
                << c.what;
        }
        TearDown();
    }
}

// Reading stops with a message that names the file and the line, not silently.
TEST_F(NValueFile, AStoppedReadingNamesTheFileAndLine) {
    // The project file itself is not created; the reader takes the file of the same name ending in
    // .JDN beside it.
    const fs::path project = folder_ / "link.Jdt";
    const std::string text = datafile::BuildHeaderLine(20, datafile::kDataKind) + "\r\n" +
                             "::\r\n"
                             ":nSection10\r\n"
                             " 9  9  9  9  9  0  1  0  2  2 \r\n"
                             " 3  1  100  1  1  4096 \r\n"
                             " .5  2.9  2.8 \r\n"
                             ":nSection11\r\n"
                             " 1 \r\n"
                             " 0  3  2  900 \r\n"
                             "\r\n"
                             "\r\n";
    WriteBytes(folder_ / "link.JDN", text);
    datafile::sections().SubProgramFiles[2] = project.string();
    auto& item = report::engine::printChoices().PrintItems[37];
    item.Enabled = item.Ticked = true;
    core::app().PrintMode = 1;
    // Passed over at the print dialog's check of its file (Ignore): the part is not read at all.
    report::engine::printChoices().SubReportParts[2] = 0;
    calc::PrintNValueReportFromFile(0x3520);
    EXPECT_TRUE(platform::headless()->Shown().empty());
    // Passed by the check, the file is read and stops at its damaged line.
    report::engine::printChoices().SubReportParts[2] = -1;
    calc::PrintNValueReportFromFile(0x3520);
    const auto& shown = platform::headless()->Shown();
    // Stops here when there is no message, since the next check reads the first one.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find((folder_ / "link.JDN").string() +
                                 " の 9 行目で読み込みを中止しました。"),
              std::string::npos)
        << shown[0].text;
    EXPECT_EQ(T().NValueFromFile, 0);
    // Nothing happens unless the print item is ticked.
    item.Ticked = false;
    calc::PrintNValueReportFromFile(0x3520);
    // Still the one message from before: the list keeps growing until it is cleared, so a second
    // reading would have made it 2.
    EXPECT_EQ(platform::headless()->Shown().size(), 1u);
}

// A run of the two-storey house written and read back: every field the file carries returns,
// and the stored report text prints as the run's own report lines.
TEST_F(NValueFile, ARunReadsBackAsItWasWritten) {
    RunSample("two_storey_house.Jdt");
    // A name of full-width characters on one column's two records.
    auto& t = T();
    const auto& plan = core::plan();
    // A column has two records, one on its X grid line and one on its Y grid line, with X and Y
    // changing places as line and position. The name goes into both.
    const auto& column = plan.ColumnTable[1][0];
    for (auto* r : {&R(0, column.X, 1, column.Y), &R(1, column.Y, 1, column.X)})
        r->HardwareName = {"ホールダウン金物１０ｋＮ", "ＨＤ－Ｂ"};
    // This must be a copy: t refers to the live tables, which are reset and read anew below.
    const calc::NValueTables before = t;
    InstallReportRun();
    calc::driver().NValueResultPath = (folder_ / "house.JDN").string();
    calc::RunNValueOutput();
    EXPECT_TRUE(Logged("    ＯＫ！"));
    EXPECT_TRUE(Logged("終了しました。"));
    EXPECT_EQ(reloads_, 1);
    ASSERT_TRUE(fs::exists(folder_ / "house.JDN"));
    EXPECT_EQ(calc::CheckNValueFile((folder_ / "house.JDN").string()), 100);
    const std::string bytes = FileBytes(folder_ / "house.JDN");
    // The first LF has to be the second byte of the first CR LF. A file with neither fails too,
    // because npos differs from npos + 1.
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);  // CR LF

    const ResultFileParts parts = SplitResultFile(folder_ / "house.JDN");
    for (int n : {10, 11, 20, 21, 22, 30}) ASSERT_GE(parts.Key(n), 0) << n;
    // Empties the tables, so that a field the reader missed shows up as a difference.
    calc::ResetNValueTables();
    calc::ReadNValueSettingsSection(parts.lines, parts.Key(10), parts.Last(10));
    calc::ReadColumnEndSection(parts.lines, parts.Key(11), parts.Last(11));
    const auto& s = before.Settings;
    int records = 0;
    for (int d = 0; d <= 1; ++d)
        for (int line = 1; line <= s.UsedGridExtentMax; ++line)
            for (int storey = s.LowestStorey; storey <= s.TopStorey; ++storey)
                for (int k = 1; k <= s.UsedGridExtentMax; ++k) {
                    const calc::ColumnEndRecord& a = before.ColumnEndTable(d, line, storey, k);
                    const calc::ColumnEndRecord& b = R(d, line, storey, k);
                    SCOPED_TRACE(std::to_string(d) + " " + std::to_string(line) + " " +
                                 std::to_string(storey) + " " + std::to_string(k));
                    ASSERT_EQ(b.ColumnIndex, a.ColumnIndex);
                    // A position without a column is compared by its index alone and stays out of
                    // the count checked against the file.
                    if (a.ColumnIndex < 0) continue;
                    ++records;
                    // Flags are compared as set or not set, since the reader gives -1 for a set
                    // flag.
                    EXPECT_EQ(b.NValueFlag, a.NValueFlag != 0 ? -1 : 0);
                    EXPECT_EQ(b.ListFlag, a.ListFlag != 0 ? -1 : 0);
                    EXPECT_EQ(b.CornerFlag, a.CornerFlag != 0 ? -1 : 0);
                    EXPECT_EQ(b.EndingWall, a.EndingWall);
                    EXPECT_EQ(b.StartingWall, a.StartingWall);
                    ExpectSeven(b.MultiplierDifference, a.MultiplierDifference);
                    EXPECT_EQ(b.CoefficientB, a.CoefficientB);
                    EXPECT_FLOAT_EQ(b.CoefficientL, a.CoefficientL);
                    ExpectSeven(b.NValue, a.NValue);
                    EXPECT_FLOAT_EQ(b.MaxNValue, a.MaxNValue);
                    EXPECT_FLOAT_EQ(b.MaxTotalTension, a.MaxTotalTension);
                    EXPECT_EQ(b.StoreysCarried, a.StoreysCarried);
                    EXPECT_EQ(b.WallOtherEnd, a.WallOtherEnd);
                    ExpectSeven(b.WallMultiplier, a.WallMultiplier);
                    EXPECT_FLOAT_EQ(b.WallSheathing, a.WallSheathing);
                    EXPECT_EQ(b.WallBracingSystem, a.WallBracingSystem);
                    EXPECT_EQ(b.WallHighMultiplier, a.WallHighMultiplier);
                    EXPECT_EQ(b.WallLowMultiplier, a.WallLowMultiplier);
                    EXPECT_EQ(b.WallOrientation, a.WallOrientation);
                    EXPECT_EQ(b.WallBracingCode, a.WallBracingCode);
                    EXPECT_EQ(b.HardwareCode, a.HardwareCode);
                    EXPECT_EQ(b.HardwareStatus, a.HardwareStatus);
                    EXPECT_EQ(b.HardwareName, a.HardwareName);
                    // Not carried by the file.
                    EXPECT_EQ(b.Tension, (std::array<float, 2>{0, 0}));
                }
    // The count line starts with the blank of the sign place, which substr(1) removes: " 12 "
    // becomes "12 ".
    EXPECT_EQ(std::to_string(records) + " ",
              parts.lines[static_cast<std::size_t>(parts.Key(11) + 1)].substr(1));
    EXPECT_EQ(T().Settings.TopStorey, s.TopStorey);
    EXPECT_EQ(T().NValueDirections, before.NValueDirections);
    EXPECT_EQ(T().NValueFormatNumber, 100);

    // The report text: the run's own non-empty lines after the title, trimmed.
    std::vector<std::string> report =
        enginetest::WorkFileLines(report::engine::lineEngine().ReportFilePath);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(core::Trim(report[0]), "接合部の設計（Ｎ値計算）");
    std::vector<std::string> expected;
    for (std::size_t i = 1; i < report.size(); ++i)
        if (!core::Trim(report[i]).empty()) expected.push_back(core::Trim(report[i]));
    const int32_t text = parts.Key(30);
    // Section 30 is the last one, so its text runs to the end of the lines.
    const std::vector<std::string> stored(parts.lines.begin() + text + 1, parts.lines.end());
    ASSERT_EQ(stored.size(), expected.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        ASSERT_EQ(stored[i], expected[i]) << "line " << i;

    for (int16_t table = 0; table < 3; ++table)
        calc::ReadNValueTableSection(parts.lines, parts.Key(20 + table), parts.Last(20 + table),
                                     table);
    // One page long enough for the whole text: no table is closed and resumed on a new page.
    StartPrinterRun(16838.0f * 20);
    report::engine::lineEngine().PageMarksEnabled = 0;  // no page number among the lines
    calc::PrintNValueTextSection(parts.lines, text, parts.Last(30));
    // Lines still held in the block would be missing from the printed texts.
    report::engine::FlushReportBlock();
    std::vector<std::string> printed;
    for (const std::string& p : PrintedTexts())
        if (!core::Trim(p).empty()) printed.push_back(core::Trim(p));
    std::vector<std::string> shown;
    // Trimmed a second time, because taking out a markup code can leave blanks at an end of the
    // line.
    for (const std::string& l : expected) shown.push_back(core::Trim(WithoutMarkup(l)));
    EXPECT_EQ(printed.size(), shown.size());
    // Goes only as far as the shorter list, so that when the counts differ the first differing
    // line is still named.
    for (std::size_t i = 0; i < std::min(printed.size(), shown.size()); ++i)
        ASSERT_EQ(printed[i], shown[i]) << "line " << i;
}

// The chapter printed right after a run and again from the run's result file, after a bearing
// wall was deleted from the plan, draws the same figures: they read the run's records only.
TEST_F(NValueFile, TheChapterFromItsResultFileDrawsTheFiguresOfTheRun) {
    RunSample("two_storey_house.Jdt");
    calc::driver().RunMode = 2;
    InstallReportRun();
    calc::driver().NValueResultPath = (folder_ / "house.JDN").string();
    calc::RunNValueOutput();
    ASSERT_TRUE(fs::exists(folder_ / "house.JDN"));
    run_.Finish();

    // The figures' line work. The rules a table's text line draws with it (its pens set right
    // after the text, until the pen of before comes back) belong to the text, not to a figure.
    auto figureCommands = [this] {
        std::vector<std::string> out;
        std::string previous, figurePen;
        bool textRules = false;
        // Example: "pen A", line, "text", "pen B", line, "pen A", line. The first line is kept;
        // pen B directly after the text marks its rules, so the second is dropped; the return to
        // pen A ends them and the third is kept.
        for (const std::string& c : Surface().Commands()) {
            if (c.rfind("pen ", 0) == 0) {
                if (textRules)
                    textRules = c != figurePen;
                else if (previous.rfind("text ", 0) == 0)
                    textRules = true;
                else
                    figurePen = c;
            } else if (c.rfind("line ", 0) != 0) {
                // Any command other than a pen or a line also ends the text's rules. Of these
                // commands the ellipses, the dots of the plans, are kept.
                textRules = false;
                if (c.rfind("ellipse ", 0) == 0) out.push_back(c);
            } else if (!textRules) {
                out.push_back(c);
            }
            previous = c;
        }
        return out;
    };
    auto& run = report::engine::reportRunService();
    // Begin and end do nothing from here on, so the second output step stays on the recording
    // printer started below instead of opening work files.
    run.BeginReportRun = [] {};
    run.EndReportRun = [](const report::engine::ReportRunFlags&) {};
    StartPrinterRun();
    calc::RunNValueOutput();
    const std::vector<std::string> afterRun = figureCommands();
    // Two empty lists would compare equal at the end, so the run must have drawn a fair number of
    // lines.
    ASSERT_GT(afterRun.size(), 50u);
    EXPECT_TRUE(platform::headless()->Shown().empty());
    run_.Finish();

    auto& plan = core::plan();
    // Lowering the count drops the last wall of the list; with no wall there it would become -1.
    ASSERT_GT(plan.BearingWallCount[0], 0);
    plan.BearingWallCount[0] = static_cast<int16_t>(plan.BearingWallCount[0] - 1);
    calc::ResetNValueTables();
    auto& item = report::engine::printChoices().PrintItems[37];
    item.Enabled = true;
    item.Ticked = true;
    datafile::sections().SubProgramFiles[2] = (folder_ / "house.Jdt").string();
    report::engine::printChoices().SubReportParts[2] = -1;
    StartPrinterRun();
    calc::PrintNValueReportFromFile(0);
    EXPECT_TRUE(platform::headless()->Shown().empty());
    EXPECT_EQ(figureCommands(), afterRun);
}

// The result file's data part holds the project's texts as typed: a grid name "::" is a name
// (its line holds the name and its spacing), and a hardware name "::" does not end the data
// part: the chapter is drawn from the file without a word, with the grid names of the file.
TEST_F(NValueFile, TextsOfTheDataPartAreReadAsTexts) {
    for (const bool gridName : {true, false}) {
        SCOPED_TRACE(gridName ? "a grid name" : "a hardware name");
        // Loading the house again also restores the grid name X2 that the first pass overwrote,
        // which the second pass expects.
        RunSample("two_storey_house.Jdt");
        calc::driver().RunMode = 2;
        InstallReportRun();
        if (gridName)
            datafile::SetGridNameTyped(0, 2, "::");
        else
            core::general().TieDownHardwareKinds[1].Name = "::";
        calc::driver().NValueResultPath = (folder_ / "house.JDN").string();
        calc::RunNValueOutput();
        ASSERT_TRUE(fs::exists(folder_ / "house.JDN"));
        run_.Finish();
        calc::ResetNValueTables();
        auto& item = report::engine::printChoices().PrintItems[37];
        item.Enabled = true;
        item.Ticked = true;
        datafile::sections().SubProgramFiles[2] = (folder_ / "house.Jdt").string();
        report::engine::printChoices().SubReportParts[2] = -1;
        // Drops earlier messages, so that an empty list speaks for this reading alone.
        platform::headless()->Clear();
        StartPrinterRun();
        calc::PrintNValueReportFromFile(0);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(platform::headless()->Shown().empty())
            << platform::headless()->Shown().front().text;
        EXPECT_EQ(T().Settings.NValueGridNames(0, 2), gridName ? "::" : "X2");
        run_.Finish();
    }
}

// An error line of the run (the report's uplift beyond the hardware, here logged as the report
// begins) keeps the run from ending "ＯＫ！"; the result file is written all the same.
TEST_F(NValueFile, AnErrorOfTheRunLeavesOutTheClosingOk) {
    RunSample("two_storey_house.Jdt");
    InstallReportRun();
    // Replaces the function just installed, so it has to start the file run itself before it logs
    // the error line.
    report::engine::reportRunService().BeginReportRun = [this] {
        StartFileRun();
        core::AddMessageLine("    Error!    １階   X1,   Y1 の柱の引抜き力が大きすぎます。");
    };
    calc::driver().NValueResultPath = (folder_ / "house.JDN").string();
    calc::RunNValueOutput();
    const auto lines = MessageLines();
    // Guards the size() - 2 below, which would wrap round with fewer than two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "    Error!    １階   X1,   Y1 の柱の引抜き力が大きすぎます。");
    EXPECT_EQ(lines.back(), "終了しました。");
    EXPECT_TRUE(fs::exists(folder_ / "house.JDN"));
}

// A result file that cannot be written in full leaves the previous one as it was and logs an
// error instead of "ＯＫ！".
TEST_F(NValueFile, AFailedWriteKeepsTheOldFileAndSaysSo) {
    RunSample("two_storey_house.Jdt");
    InstallReportRun();
    const fs::path path = folder_ / "house.JDN";
    // A short content that no output step would write, so that any change to the file shows.
    WriteBytes(path, "old");
    calc::driver().NValueResultPath = path.string();
    struct Case {
        const char* what;
        bool lostWorkFile;
        std::string target;
    };
    const Case cases[] = {
        {"the report work file is gone", true, path.string()},
        {"the folder does not exist", false, (folder_ / "none" / "house.JDN").string()},
    };
    for (const Case& c : cases) {
        core::ClearCalcMessages();
        calc::driver().NValueResultPath = c.target;
        if (c.lostWorkFile) {
            // Deletes the report file right after it is closed, so the output step finds no report
            // text to put into the result file.
            report::engine::reportRunService().EndReportRun =
                [](const report::engine::ReportRunFlags&) {
                    report::engine::CloseReportFiles(true);
                    fs::remove(report::engine::lineEngine().ReportFilePath);
                };
        } else {
            // Puts the normal end of the run back; otherwise the deleting one of the first case
            // would still be in place and the missing folder would not be the cause tested.
            InstallReportRun();
        }
        calc::RunNValueOutput();
        EXPECT_FALSE(Logged("    ＯＫ！")) << c.what;
        EXPECT_TRUE(Logged("終了しました。")) << c.what;
        const auto lines = MessageLines();
        EXPECT_NE(
            std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                             // Compares the start of the line only, leaving open what the message
                             // adds after this sentence.
                             return l.rfind("    Error!    Ｎ値計算結果ファイルを書き込めません。",
                                            0) == 0;
                         }),
            lines.end())
            << c.what;
        EXPECT_EQ(FileBytes(path), "old") << c.what;
    }
    // The missing folder must not be created as a side effect of the failed write.
    EXPECT_FALSE(fs::exists(folder_ / "none"));
}

}  // namespace
