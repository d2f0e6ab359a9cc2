#include "print/sub_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/driver/run_sequence.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/output_file.h"
#include "datafile/read_file.h"
#include "datafile/section_state.h"
#include "datafile/write_file.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/tests/heap_peak.h"
#include "print/tests/sub_link_fixture.h"

namespace {

TEST(SubFilePath, StoredAndWorkingForms) {
    struct Case {
        int16_t mode;
        const char* path;
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {2, "/A/B/x.J2O", "/a/b", "x.J2O"},
        {2, "/A/B/x.J2O", "/a/b/", "x.J2O"},
        {2, "/A/B/x.J2O", "/A/C", "/A/B/x.J2O"},
        {2, "/A/BC/x.J2O", "/A/B", "/A/BC/x.J2O"},  // a folder only at a separator
        {2, "/A/B/sub/x.J2O", "/A/B", "sub/x.J2O"},
        {2, "C:\\A\\B\\x.J2O", "c:\\a\\b", "x.J2O"},
        {2, "C:\\A\\B\\x.J2O", "C:/A/B", "x.J2O"},  // "\" and "/" alike
        {1, "x.J2O", "/A/B", "/A/B/x.J2O"},
        {1, "x.J2O", "/A/B/", "/A/B/x.J2O"},
        {1, "x.J2O", "C:\\A\\B", "C:\\A\\B\\x.J2O"},
        // below the folder: completed too, not left to the working folder
        {1, "sub/x.J2O", "/A/B", "/A/B/sub/x.J2O"},
        {1, "sub\\x.J2O", "/A/B", "/A/B/sub/x.J2O"},  // written on Windows, made native
        {1, "sub\\x.J2O", "C:\\A\\B", "C:\\A\\B\\sub\\x.J2O"},
        {1, "/D/x.J2O", "/A/B", "/D/x.J2O"},
        {1, "\\D\\x.J2O", "/A/B", "\\D\\x.J2O"},
        {1, "D:\\x.J2O", "/A/B", "D:\\x.J2O"},
        {1, "x.J2O", "", "x.J2O"},
        {1, "", "/A/B", ""},
        {2, "", "/A/B", ""},
        {3, "x.J2O", "/A/B", ""},
        {0, "x.J2O", "/A/B", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print::SubFilePath(c.mode, c.path, c.folder), c.expected)
            << c.mode << " " << c.path << " " << c.folder;
}

// A result file: data part, body with the given lines, and the sections after it.
std::vector<std::string> ResultFile(const std::vector<std::string>& body) {
    std::vector<std::string> lines = {"Z02",  "Version 3.10", ":ORYOKUDO",
                                      "スギ", "1 2 3 4 5 6",  "::"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back(":USEBUZAI");
    lines.push_back(" 1 0 0 0 0 0 0 0 0 0 0 0");
    return lines;
}

class SubFileStatus : public SubLinkFixture {};

// A reference written on Windows ("sub\\PLAN.j2o", relative to the project's folder) is found
// below the folder of the project, in the letter case on disk; a project whose own name holds
// "\\" beside a folder of its first part has the folder it lies in as its folder.
TEST_F(SubFileStatus, AReferenceWrittenOnWindowsIsFoundBelowTheProjectsFolder) {
    Write("Sub/Plan.J2O", {"data"});
    std::filesystem::create_directories(dir_ / "a");
    for (const std::string& project : {In("house.Jdt"), In("a\\house.Jdt")}) {
        SCOPED_TRACE(project);
        core::app().CurrentDataPath = project;
        EXPECT_EQ(datafile::ProjectFolder(), dir_.string() + "/");
        EXPECT_EQ(platform::ResolvePath(print::LinkedFilePath("sub\\PLAN.j2o")),
                  dir_ / "Sub" / "Plan.J2O");
        EXPECT_EQ(print::NameAsOnDisk("sub\\PLAN.j2o", datafile::ProjectFolder()), "sub\\Plan.J2O");
    }
}

std::string SampleProjectBytes(const std::string& name) {
    std::ifstream in(std::string(TML_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SubFileStatus, CodesOfTheSubProgramsFiles) {
    core::plan().StructureKind = 1;
    core::general().FoundationKind = 1;  // strip footing
    const std::string members = Write("m.J2D", {"data"});
    Write("m.j2o", ResultFile({" text", ";Tstart-部材", " 柱", ";Tend"}));  // found in any case
    const std::string none = Write("n.J2D", {"data"});
    Write("n.J2O", ResultFile({";Tstart-部材 ", " 柱", ";Tend", " ;Tstart-基礎"}));
    const std::string mat = Write("b.J2D", {"data"});
    Write("b.J2O", ResultFile({" 地業  べた基礎", ";Tstart-基礎", " 基礎", ";Tend"}));
    const std::string strip = Write("s.J2D", {"data"});
    Write("s.J2O", ResultFile({";Tstart-土台", " 地業  布基礎", ";Tend"}));
    const std::string uncalculated = Write("u.J2D", {"data"});
    // A run that designed no table of a part: the table of the members it left out stands
    // alone and serves either part.
    const std::string notice = Write("l.J2D", {"data"});
    Write("l.J2O", ResultFile({";Tstart-除外", " ~R次の部材はこの計算書に含まれていません。~S",
                               "       布基礎-1", ";Tend-除外"}));
    const std::string noticeAfter = Write("k.J2D", {"data"});
    Write("k.J2O",
          ResultFile({";Tstart-部材", " 柱", ";Tend", ";Tstart-除外", " ~R通知~S", ";Tend-除外"}));
    // Something in the place of the data file or of its result file.
    const std::string folderData = In("d.J2D");
    std::filesystem::create_directory(folderData);
    const std::string fifoResult = Write("f.J2D", {"data"});
    ASSERT_EQ(::mkfifo(In("f.J2O").c_str(), 0644), 0);
    struct Case {
        int16_t kind;
        std::string path;
        int16_t expected;
        const char* what;
    };
    const Case cases[] = {
        {1, In("gone.J2D"), 1, "no data file"},
        {2, In("gone/x.J2D"), 1, "no folder"},
        {1, uncalculated, 2, "not calculated"},
        {1, members, 0, "secondary members"},
        {2, members, 3, "no foundation table"},
        {1, none, 3, "a table mark followed by a blank starts no table"},
        {2, none, 3, "a table mark inside a text line is text"},
        {1, notice, 0, "a notice alone serves the member part"},
        {2, notice, 0, "a notice alone serves the foundation part"},
        {2, noticeAfter, 0, "a notice after the member table serves the foundation part"},
        {1, folderData, 6, "a folder in place of the data file"},
        {1, fifoResult, 7, "a FIFO in place of the result file"},
        {2, strip, 0, "the project's foundation"},
        {2, mat, 16, "a mat foundation for a project on strip footings"},
        {1, mat, 3, "no member table"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print::SubFileStatus(c.kind, c.path), c.expected) << c.what;
    EXPECT_EQ(print::subProgramLink().SubResultFoundationKind, 2);
    core::plan().StructureKind = 2;  // a concrete ground storey: the kinds are not compared
    EXPECT_EQ(print::SubFileStatus(2, mat), 0);
    core::plan().StructureKind = 1;
    core::general().FoundationKind = 2;
    EXPECT_EQ(print::SubFileStatus(2, mat), 0);
    EXPECT_EQ(print::SubFileStatus(2, strip), 16);
}

TEST_F(SubFileStatus, NValueResultsOfAnotherProject) {
    const std::string project = Write("p.Jdt", {"Version 8.12"});
    struct Case {
        const char* format;  // nullptr: a file without the format code
        int16_t expected;
    };
    const Case cases[] = {{"150", 0}, {"99", 4}, {"200", 5}, {"100", 0}, {"199", 0}, {nullptr, 3}};
    for (const Case& c : cases) {
        if (c.format != nullptr)
            Write("p.jdn",
                  {"Z02", "::", ":nSection10", " 1 ", std::string(" 3  1.5  ") + c.format + " "});
        else
            Write("p.jdn", {"Z02", "::", ":GENERAL", " 1 "});
        EXPECT_EQ(print::SubFileStatus(3, project), c.expected) << (c.format ? c.format : "none");
    }
    std::filesystem::remove(In("p.jdn"));
    EXPECT_EQ(print::SubFileStatus(3, project), 2);
}

TEST_F(SubFileStatus, CalculationOutputOfAnotherProject) {
    const std::string project = Write("z.Jdt", {"Version 8.12"});
    const struct {
        const char* version;
        int16_t expected;
    } cases[] = {{"Version 8.12", 0}, {"Version 8.9", 4}, {"Version 8.13", 5}, {"no version", 3}};
    for (const auto& c : cases) {
        Write("z.JDO", {c.version, "::"});
        EXPECT_EQ(print::SubFileStatus(4, project), c.expected) << c.version;
    }
}

// Results count as the data file's only when the data part at their head is the file as it is
// saved now: line by line whatever ends the lines, the program's release line passed over, a
// main project's outside-program lines found at the result file's end.
TEST_F(SubFileStatus, ResultsMatchTheDataFileOnlyWhenTheirHeadIsTheFileAsSaved) {
    const std::vector<std::string> data = {"ZS00000", "Version 6.10", "ProgVer 6.10 r03", ":BUZAIX",
                                           " 1 ",     "垂木",         " 101  3  91 "};
    auto with = [&](size_t at, const std::string& line) {
        std::vector<std::string> changed = data;
        changed[at] = line;
        return changed;
    };
    auto result = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.push_back("::");
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<std::string> body = {";Tstart-部材", " スパン L = 91.0", ";Tend"};
    std::string lf;
    for (const std::string& line : data) lf += core::Utf8ToCp932(line) + "\n";
    struct Case {
        const char* what;
        std::vector<std::string> result;  // empty: no result file
        std::vector<std::string> data;
        bool matches;
    };
    const Case cases[] = {
        {"the same data", result(data, body), data, true},
        {"another release wrote it", result(with(2, "Check Mode"), body), data, true},
        {"a value changed after the calculation", result(data, body), with(6, " 101  3  400 "),
         false},
        {"the version line differs", result(with(1, "Version 6.00"), body), data, false},
        {"a line more in the data file", result(data, body),
         [&] {
             auto more = data;
             more.push_back(" 0 ");
             return more;
         }(),
         false},
        {"a line less in the data file", result(data, body),
         std::vector<std::string>(data.begin(), data.end() - 1), false},
        {"no data part", data, data, false},
        {"no result file", {}, data, false},
        {"the outside program's lines, the same",
         result(data, {";Tend", ":ZONE", ":TMLRUN", "a", "b"}),
         [&] {
             auto more = data;
             more.insert(more.end(), {":TMLRUN", "a", "b"});
             return more;
         }(),
         true},
        {"a line of numbers written another way", result(data, body), with(6, "101 3.0 9.1e1"),
         true},
        {"a text written another way", result(data, body), with(5, " 垂木"), false},
        {"the outside program's lines, changed", result(data, {":ZONE", ":TMLRUN", "a", "b"}),
         [&] {
             auto more = data;
             more.insert(more.end(), {":TMLRUN", "a", "c"});
             return more;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(In("x.J2O"));
        if (!c.result.empty()) Write("x.J2O", c.result);
        Write("x.J2d", c.data);
        EXPECT_EQ(print::ResultsMatchData(In("x.J2O"), In("x.J2d")), c.matches);
    }
    // Line ends do not count: the data file with LF, the result file with CR LF.
    Write("x.J2O", result(data, body));
    std::ofstream(In("x.J2d"), std::ios::binary) << lf;
    EXPECT_TRUE(print::ResultsMatchData(In("x.J2O"), In("x.J2d")));
    std::ofstream(In("x.J2d"), std::ios::binary) << lf << "\n";
    EXPECT_FALSE(print::ResultsMatchData(In("x.J2O"), In("x.J2d")));  // an empty line more
    std::filesystem::remove(In("x.J2d"));
    EXPECT_FALSE(print::ResultsMatchData(In("x.J2O"), In("x.J2d")));
}

// The main program's output against its project file: what the two hold is compared, each read
// as a project is read, so a file the writer does not give back byte for byte (an older
// format, other number forms and spacing) holds the data its output was calculated from; a
// changed value does not. The open project stays as it was, and nothing is shown.
TEST_F(SubFileStatus, AProjectOutputMatchesTheDataItsFileHoldsHoweverItIsWritten) {
    const std::string sample = core::Cp932ToUtf8(SampleProjectBytes("two_storey_house.Jdt"));
    ASSERT_NE(sample.find("\r\n 50  .3 \r\n"), std::string::npos);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = sample;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    auto put = [&](const std::string& name, const std::string& utf8) {
        std::ofstream(In(name), std::ios::binary) << core::Utf8ToCp932(utf8);
        return In(name);
    };
    // The output a calculation of the file at `path` writes: the data as read, then results.
    auto calculated = [&](const std::string& path) {
        EXPECT_EQ(datafile::ResetAndReadDataFile(path), 0);
        EXPECT_TRUE(datafile::WriteResultData(In("house.JDO")));
        return In("house.JDO");
    };
    // The project in an older format, as a save in that format writes it.
    ASSERT_EQ(datafile::ResetAndReadDataFile(put("house.Jdt", sample)), 0);
    const std::string older = datafile::DataFileText(datafile::kDataKind, "Version 6.00", 91);
    ASSERT_EQ(older.substr(older.find("\r\n") + 2, 14), "Version 6.00\r\n");
    struct Case {
        const char* what;
        std::string calculatedFrom, saved;
        bool matches;
    };
    const Case cases[] = {
        {"the file as saved", sample, sample, true},
        {"an older format calculated unsaved", older, older, true},
        {"a number written another way", sample, replaced("\r\n 50  .3 \r\n", "\r\n50 0.30\r\n"),
         true},
        {"a value changed after the calculation", sample,
         replaced("\r\n 50  .3 \r\n", "\r\n 50  .4 \r\n"), false},
        {"a text changed after the calculation", sample, replaced("山田　一郎", "山田　二郎"),
         false},
        // A name typed as the line that ends the data part is a name like any other.
        {"a hardware name \"::\"", replaced("\r\nCP・L\r\n", "\r\n::\r\n"),
         replaced("\r\nCP・L\r\n", "\r\n::\r\n"), true},
        {"a hardware name changed to \"::\" after the calculation", sample,
         replaced("\r\nCP・L\r\n", "\r\n::\r\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string output = calculated(put("house.Jdt", c.calculatedFrom));
        put("house.Jdt", c.saved);
        // Another project is open meanwhile (the sub program has none of the main program's).
        ASSERT_EQ(datafile::ResetAndReadDataFile(put("open.Jdt", replaced("山田邸", "川田邸"))), 0);
        core::app().DataModified = -1;
        const std::string open = datafile::DataFileText(datafile::kDataKind, "Version 8.12", 0);
        platform::headless()->Clear();
        EXPECT_EQ(print::ResultsMatchData(output, In("house.Jdt")), c.matches);
        EXPECT_TRUE(platform::headless()->Shown().empty());
        EXPECT_EQ(datafile::DataFileText(datafile::kDataKind, "Version 8.12", 0), open);
        EXPECT_EQ(core::app().CurrentDataPath, In("open.Jdt"));
        EXPECT_EQ(core::app().DataModified, -1);
    }
}

TEST_F(SubFileStatus, ScanFlagsTheTablesOfTheBody) {
    const std::string path =
        Write("x.J2O", {"Z02", ";Tstart-基礎", "::", ";Tstart-部材", ";Tend", " 地業 布基礎",
                        ";Tstart-地中梁", ";Tend", ":USEBUZAI"});
    EXPECT_EQ(print::ScanSubProgramResult(path), 3);
    EXPECT_EQ(print::subProgramLink().SubResultFoundationKind, 1);
    Write("x.J2O", {"Z02", ";Tstart-基礎", "::", ";Tstart-部材"});
    EXPECT_EQ(print::ScanSubProgramResult(path), 1) << "the data part is not scanned";
    EXPECT_EQ(print::subProgramLink().SubResultFoundationKind, 0);
    EXPECT_EQ(print::ScanSubProgramResult(In("none.J2O")), 0);
}

class ReadSubProgramMembers : public SubLinkFixture {
  protected:
    void SetUp() override {
        SubLinkFixture::SetUp();
        auto& table = core::general().TimberStrengthTable;
        for (auto& kind : table) kind.Name = "-";
        table[1].Name = "スギ";
        table[2].Name = " ヒノキ ";
        table[3].Name = "ベイマツ";
        table[4].Name = "";
        table[5].Name = "カラマツ";
        core::app().CurrentDataPath = In("house.Jdt");
    }
    core::Indexed<int16_t, 1, 12> Marked(int16_t kind) {
        core::Indexed<int16_t, 1, 12> flags{};
        print::ReadSubProgramMembers(kind, flags);
        return flags;
    }
    static std::vector<int> On(const core::Indexed<int16_t, 1, 12>& flags) {
        std::vector<int> on;
        for (int i = 1; i <= 12; ++i)
            if (flags[i] == -1) on.push_back(i);
        return on;
    }
};

TEST_F(ReadSubProgramMembers, UsedSpeciesMarkTheKindsOfTheirName) {
    Write("sub/x.J2O", {"Z02", ":ORYOKUDO", "ヒノキ", "30 26 33 2.7 6 9000", "スギ  ",
                        "22 18 28 1.8 6 7000", "カラマツ", "1 1 1 1 1 1", "", "0 0 0 0 0 0",
                        ":OTHER", "::", " text", ":USEBUZAI", "1 1 0 0 0 0 0 0 0 0 0 0"});
    // A relative entry lies below the project's folder, whatever the working folder.
    datafile::sections().SubProgramFiles[0] = "sub\\x.J2D";
    EXPECT_EQ(On(Marked(1)), (std::vector<int>{1, 2}));
    datafile::sections().SubProgramFiles[1] = In("sub/x.j2d");
    EXPECT_EQ(On(Marked(2)), (std::vector<int>{1, 2}));
    // Kinds already marked stay as they are; nothing is cleared.
    core::Indexed<int16_t, 1, 12> flags{};
    flags[5] = -1;
    print::ReadSubProgramMembers(1, flags);
    EXPECT_EQ(On(flags), (std::vector<int>{1, 2, 5}));
}

TEST_F(ReadSubProgramMembers, NothingWithoutAFileOrItsUseFlags) {
    EXPECT_TRUE(On(Marked(1)).empty()) << "no entry";
    datafile::sections().SubProgramFiles[0] = "missing.J2D";
    EXPECT_TRUE(On(Marked(1)).empty());
    Write("y.J2O", {":ORYOKUDO", "スギ", "1 1 1 1 1 1", "::"});
    datafile::sections().SubProgramFiles[0] = "y.J2O";
    EXPECT_TRUE(On(Marked(1)).empty()) << "no use flags";
    Write("y.J2O", {":ORYOKUDO", "スギ", "1 1 1 1 1 1", "ヒノキ", ":USEBUZAI", "1 1"});
    EXPECT_EQ(On(Marked(1)), (std::vector<int>{1})) << "a species cut short is not read";
    EXPECT_TRUE(On(Marked(3)).empty()) << "kind 3 is no result file";
}

// A damaged result file (use flags that are no 32-bit integers or far too many, a line beyond
// any real length) is passed over as a missing one is, with a Warning line naming it; the
// calculation that asked goes on.
TEST_F(ReadSubProgramMembers, ADamagedFileIsPassedOverWithAWarningNamingIt) {
    std::string many;
    for (int i = 0; i < 40000; ++i) many += "1 ";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* why;
    };
    const Case cases[] = {
        {"a use flag of 1e20",
         {":ORYOKUDO", "スギ", "1 1 1 1 1 1", "::", ":USEBUZAI", "1e20 1 0"},
         "オーバーフロー"},
        {"40,000 use flags",
         {":ORYOKUDO", "スギ", "1 1 1 1 1 1", "::", ":USEBUZAI", many},
         "オーバーフロー"},
        {"a line of 2 MB",
         {":ORYOKUDO", "スギ", "1 1 1 1 1 1", std::string(2 << 20, 'x'), "::", ":USEBUZAI", "1 1"},
         "4 行目が長すぎます"},
    };
    print::InstallSubProgramLink();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::ClearCalcMessages();
        Write("bad.J2O", c.lines);
        datafile::sections().SubProgramFiles = {"bad.J2D", "", "", ""};
        core::Indexed<int16_t, 1, 12> flags{};
        EXPECT_NO_THROW(calc::subProgramTimberHooks().markSubProgramTimberKinds(flags));
        EXPECT_TRUE(On(flags).empty());
        const std::string& messages = core::app().MessageText;
        EXPECT_NE(messages.find("  |    Warning!  副プログラムの結果 " + In("bad.J2O") +
                                " は読み込めないので、使用材種に含めません。("),
                  std::string::npos)
            << messages;
        EXPECT_NE(messages.find(c.why), std::string::npos) << messages;
    }
    // A missing one is passed over without a word.
    core::ClearCalcMessages();
    datafile::sections().SubProgramFiles = {"gone.J2D", "gone.J2D", "", ""};
    core::Indexed<int16_t, 1, 12> flags{};
    calc::subProgramTimberHooks().markSubProgramTimberKinds(flags);
    EXPECT_TRUE(On(flags).empty());
    EXPECT_EQ(core::app().MessageText, "");
}

// A result file is read line by line: a large one never sits in memory whole, and a line beyond
// any real length ends the scan with what was found before it.
TEST_F(ReadSubProgramMembers, LargeFilesAreReadLineByLine) {
    std::string filler;
    for (int i = 0; i < 150000; ++i) filler += " 部材 " + std::to_string(i) + "\r\n";
    std::string text = "Z02\r\n:ORYOKUDO\r\nスギ\r\n1 1 1 1 1 1\r\n::\r\n;Tstart-部材\r\n" +
                       filler + ";Tend\r\n:USEBUZAI\r\n1 0 0 0 0 0 0 0 0 0 0 0\r\n";
    const std::string bytes = core::Utf8ToCp932(text);
    const std::string path = In("big.J2O");
    std::ofstream(path, std::ios::binary) << bytes;
    text.clear();
    filler.clear();
    Write("big.J2D", {"data"});
    datafile::sections().SubProgramFiles = {"big.J2D", "", "", ""};
    core::Indexed<int16_t, 1, 12> flags{};
    print::SubFileStatus(1, In("gone.J2D"));  // what a first call sets up once is no part of it
    Write("small.J2O", {"Z02", "::", " 部材"});
    print::ScanSubProgramResult(In("small.J2O"));
    int16_t status = -1;
    const auto rise = heaptest::PeakRise([&] {
        status = print::SubFileStatus(1, In("big.J2D"));
        print::ReadSubProgramMembers(1, flags);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(On(flags), (std::vector<int>{1}));
    if (rise) {
        EXPECT_LT(*rise, bytes.size() / 4) << "of a file of " << bytes.size() << " bytes";
    }

    Write("long.J2O", {"Z02", "::", ";Tstart-部材", std::string(3 << 20, 'x'), ";Tstart-基礎"});
    EXPECT_EQ(print::ScanSubProgramResult(In("long.J2O")), 1);
}

// A linked file that is a folder, a FIFO or a device is read as none, at once, and says why; a
// missing one says it is missing.
TEST_F(ReadSubProgramMembers, ALinkedFileThatIsNoRegularFileSaysWhy) {
    namespace fs = std::filesystem;
    fs::create_directory(In("folder.J2O"));
    ASSERT_EQ(::mkfifo(In("fifo.J2O").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", In("zero.J2O"));
    for (const char* name : {"folder.J2O", "fifo.J2O", "zero.J2O"}) {
        print::LinkedFileReader reader(In(name));
        EXPECT_TRUE(reader.Missing()) << name;
        EXPECT_FALSE(reader.Opened()) << name;
        EXPECT_EQ(reader.Error(), "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。")
            << name;
    }
    print::LinkedFileReader none(In("none.J2O"));
    EXPECT_EQ(none.Error(), "ファイルが見つかりません。");
}

}  // namespace
