// The whole program on the shipped sample projects. Once per test program: the test menu's
// batch calculation runs, as the program starts it, over a private folder holding copies of the
// samples and two variants of the two-storey house (one on the ordinary route, with every column
// and two beams registered for their detailed checks; one on ground too weak for its footing),
// and
// the built program runs each shipped sample from the command line ("tml /R-"). The checks
// read what the runs leave: the reports (.out), message logs (.mes) and calculation output
// files (.JDO), and, for the counts of failed checks, what the batch saw while it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/batch_folder_qt.h"
#include "app/tests/qt_test_app.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/sorting.h"
#include "core/text.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/ui.h"
#include "report/chapter3.h"
#include "report/chapter3_services.h"
#include "report_engine/line_engine.h"
#include "report/report_run.h"
#include "tools/tests/program_folder.h"

namespace fs = std::filesystem;

namespace {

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

Outputs& outputs() {
    static Outputs o;
    return o;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path BuiltFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path SamplePath(const std::string& name) {
    return fs::path(TML_SOURCE_DIR) / "samples" / (name + ".Jdt");
}

// The lines of a CR LF text, decoded from CP932 (the line ends dropped).
Lines CrLfLines(const std::string& cp932) {
    const std::string text = core::Cp932ToUtf8(cp932);
    Lines lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The message log's lines without their link column ("  |").
Lines MessageLines(const SampleRun& run) {
    Lines lines;
    for (const std::string& l : CrLfLines(run.messages))
        lines.push_back(l.size() >= 3 ? l.substr(3) : l);
    return lines;
}
Lines LoggedLines(const std::string& logText) {
    Lines lines;
    size_t start = 0;
    for (size_t at; (at = logText.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(logText.substr(start + std::min<size_t>(3, at - start),
                                       at - start - std::min<size_t>(3, at - start)));
    return lines;
}

// "" when both are the same, else the first line where they differ.
std::string FirstDifferentLine(const Lines& a, const Lines& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
        if (x != y)
            return "line " + std::to_string(i + 1) + ": \"" + x + "\" against \"" + y + "\"";
    }
    return "";
}

// The report's lines without the leading blank every written line carries.
Lines ReportLines(const SampleRun& run) {
    Lines lines;
    for (const std::string& l : CrLfLines(run.report)) lines.push_back(l.empty() ? l : l.substr(1));
    return lines;
}

// The cells of a box-table row, split at "│" (the text before the first one is cell 0).
Lines Cells(const std::string& row) {
    Lines cells;
    size_t start = 0;
    for (size_t at; (at = row.find("│", start)) != std::string::npos; start = at + 3)
        cells.push_back(core::Trim(row.substr(start, at - start)));
    cells.push_back(core::Trim(row.substr(start)));
    return cells;
}
bool IsDataRow(const std::string& row) {
    return row.rfind("│", 0) == 0 && row.find("─") == std::string::npos;
}
double Number(const std::string& text) {
    std::string t = core::Trim(text);
    if (!t.empty() && t.front() == '(') t = t.substr(1);
    if (!t.empty() && t.back() == ')') t.pop_back();
    return std::stod(t);
}

// The lines from the first that starts with `from` up to (not including) the next line that
// starts with one of `to`.
Lines Section(const Lines& lines, const std::string& from, const Lines& to) {
    Lines part;
    bool in = false;
    for (const std::string& l : lines) {
        if (!in) {
            in = l.rfind(from, 0) == 0;
            if (in) part.push_back(l);
            continue;
        }
        for (const std::string& end : to)
            if (l.rfind(end, 0) == 0) return part;
        part.push_back(l);
    }
    return part;
}

// The message log's Error lines, without their prefix.
std::vector<std::string> ErrorLines(const SampleRun& run) {
    std::vector<std::string> errors;
    const std::string prefix = "    Error!    ";
    for (const std::string& l : MessageLines(run))
        if (l.rfind(prefix, 0) == 0) errors.push_back(core::Trim(l.substr(prefix.size())));
    return errors;
}

// ---- the runs

// Writes to `target` the two-storey house as `change` leaves it.
void WriteVariant(const fs::path& target, const std::function<void()>& change) {
    datafile::ResetDataFileState();
    datafile::modelReset() = filetest::ResetModel;
    filetest::ResetModel();
    ASSERT_EQ(datafile::ReadDataFile(SamplePath("two_storey_house").string()), 0);
    change();
    std::ofstream(target, std::ios::binary) << core::Utf8ToCp932(
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
}

// Registers `beams` for their output in 3.3.2 (no notch), in the order a calculation leaves
// them, so that the output file's data part is the file.
void RegisterCheckBeams(const std::vector<core::CheckBeamRecord>& beams, int16_t detailed) {
    auto& plan = core::plan();
    for (core::CheckBeamRecord beam : beams) {
        ASSERT_LT(plan.CheckBeamCount, plan.CheckBeamCapacity);
        beam.SpanNotchKind = 3;
        beam.DetailedCheck = detailed;
        beam.OutputResults = -1;
        plan.CheckBeamList[plan.CheckBeamCount++] = beam;
    }
    core::SortCheckBeamList(0, static_cast<int16_t>(plan.CheckBeamCount - 1));
}

// The two-storey house on the ordinary route, every column and two floor beams registered
// for the detailed checks of the report.
void WriteDetailedVariant(const fs::path& target) {
    WriteVariant(target, [] {
        core::general().TorsionMethod = 256;
        auto& plan = core::plan();
        for (int16_t level = plan.LowestStorey; level <= plan.TopStorey; ++level)
            for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
                plan.ColumnTable[level][k].OutputResult = -1;
        RegisterCheckBeams({{.Level = 2, .StartX = 1, .EndX = 1, .StartY = 1, .EndY = 3},
                            {.Level = 2, .StartX = 3, .EndX = 5, .StartY = 2, .EndY = 2}},
                           -1);
    });
}

// The two-storey house with a soil bearing capacity of 1 kN/m2: no bearing is left after the
// embedment, so the footing width cannot be had.
void WriteWeakGroundVariant(const fs::path& target) {
    WriteVariant(target, [] {
        core::general().SoilBearingCapacity = 1;
        ASSERT_LT(core::general().SoilBearingCapacity - 20 * core::general().FootingEmbedment, 0);
    });
}

// The two-storey house with an added line load of -10 kN/m on the roof beam X3 Y1-Y3 (its own
// load less than a tenth of that) and of -1 kN/m on Y2 X1-X3 (which carries a fifth of that
// of its own), both printed in 3.3.2.
void WriteUpwardLoadsVariant(const fs::path& target) {
    WriteVariant(target, [] {
        RegisterCheckBeams(
            {{.Level = 2, .StartX = 3, .EndX = 3, .StartY = 1, .EndY = 3, .AddedLineLoad = -10000},
             {.Level = 2, .StartX = 1, .EndX = 3, .StartY = 2, .EndY = 2, .AddedLineLoad = -1000}},
            0);
    });
}

// The file being calculated: the project the batch read.
std::string CurrentRunName() {
    return fs::path(core::app().CurrentDataPath).stem().string();
}

// Wraps the report writers whose failed checks are counted, to note the count and the log
// before and after each: 2.3-2.4 (horizontal forces) and 3.2.2 (the detailed column checks,
// written between the column check table and the beam summary).
void WatchCountedSections() {
    auto note = [](const std::string& section, bool before) {
        CountedSection& c = outputs().runs[CurrentRunName()].counted[section];
        static std::map<std::string, size_t> logAt;
        const int ng = report::engine::lineEngine().NgCount;
        const std::string& log = core::app().MessageText;
        if (before) {
            c.ngBefore = ng;
            logAt[section] = log.size();
        } else {
            c.ngAfter = ng;
            c.logged = log.substr(std::min(logAt[section], log.size()));
        }
    };
    // The run with the program's chapters, 2.3-2.4 watched.
    report::ReportChapters chapters = report::ProgramChapters();
    chapters.WriteHorizontalForceSections = [write = chapters.WriteHorizontalForceSections, note] {
        note("2.4", true);
        write();
        note("2.4", false);
    };
    report::engine::reportRunService().RunReport = [chapters](const report::ReportRunFlags& flags) {
        report::RunReport(flags, chapters);
    };
    // The count the run ends with: the output file is written just before the closing lines.
    auto& h = report::resultDataHooks();
    h.WriteResultData = [write = h.WriteResultData] {
        outputs().runs[CurrentRunName()].finalNgCount = report::engine::lineEngine().NgCount;
        write();
    };
    auto& s = report::calcReportPageHooks();
    s.ColumnCheckTable = [table = s.ColumnCheckTable, note] {
        table();
        note("3.2.2", true);
    };
    s.PrintBeamDesignSummary = [summary = s.PrintBeamDesignSummary, note] {
        note("3.2.2", false);
        summary();
    };
}

// Runs a program in `folder` with the environment of a private start; the error output goes
// to `stderrPath`. Gives the exit status (-1 when it did not end normally).
int RunProgram(const fs::path& program, const std::vector<std::string>& args,
               const fs::path& folder, const fs::path& stderrPath) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        if (!std::freopen(stderrPath.c_str(), "w", stderr) ||
            !std::freopen("/dev/null", "w", stdout))
            ::_exit(127);
        std::vector<char*> argv;
        std::string name = program.string();
        argv.push_back(name.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(name.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RunEverything() {
    Outputs& o = outputs();
    o.folder = fs::temp_directory_path() / ("tml_endtoend_" + std::to_string(::getpid()));
    fs::remove_all(o.folder);
    const fs::path batch = o.folder / "batch", cmdline = o.folder / "cmdline";
    fs::create_directories(batch);
    fs::create_directories(cmdline / "runtime");
    fs::create_directories(cmdline / "config");
    fs::permissions(cmdline / "runtime", fs::perms::owner_all);
    for (const char* name : kShipped) {
        fs::copy_file(SamplePath(name), batch / (std::string(name) + ".Jdt"));
        fs::copy_file(SamplePath(name), cmdline / (std::string(name) + ".Jdt"));
    }
    WriteDetailedVariant(batch / (std::string(kDetailed) + ".Jdt"));
    WriteWeakGroundVariant(batch / (std::string(kWeakGround) + ".Jdt"));
    WriteUpwardLoadsVariant(batch / (std::string(kUpwardLoads) + ".Jdt"));

    // The batch, in this process as the program starts it.
    fs::create_directories(batch / "runtime");
    fs::permissions(batch / "runtime", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (batch / "runtime").c_str(), 1);
    apptest::QtApp();
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    o.batch = app::CalculateFolder(batch.string(), BuiltFolder().string(), WatchCountedSections);
    for (const std::string& name :
         {std::string(kShipped[0]), std::string(kShipped[1]), std::string(kDetailed),
          std::string(kWeakGround), std::string(kUpwardLoads)}) {
        SampleRun& run = o.runs[name];
        const fs::path base = batch / "outdata" / name;
        run.report = ReadAll(base.string() + ".out");
        run.messages = ReadAll(base.string() + ".mes");
        run.result = ReadAll(base.string() + ".JDO");
    }

    // The built program from the command line, on a copy of itself.
    for (const char* name : {"tml", "hashiraA.WMF", "hashiraB.WMF"})
        fs::copy_file(BuiltFolder() / name, cmdline / name);
    for (const char* name : kShipped) {
        CommandLineRun& r = o.commandLine[name];
        fs::remove(cmdline / "AutoCal.end");
        r.status =
            RunProgram(cmdline / "tml", {"/R-", (cmdline / (std::string(name) + ".Jdt")).string()},
                       cmdline, cmdline / "stderr.txt");
        r.autoCalEnd = ReadAll(cmdline / "AutoCal.end");
        r.stderrText = ReadAll(cmdline / "stderr.txt");
    }
}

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

// ---- the runs end

TEST_F(SampleRuns, CommandLineRunsEndWithExitStatusAndCodeZero) {
    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        const CommandLineRun& r = outputs().commandLine[name];
        EXPECT_EQ(r.status, 0) << r.stderrText;
        EXPECT_EQ(r.autoCalEnd, " 0 \r\n");
        EXPECT_EQ(r.stderrText.find("not implemented"), std::string::npos) << r.stderrText;
    }
}

TEST_F(SampleRuns, TheBatchCalculatesEveryFileToItsEnd) {
    EXPECT_EQ(outputs().batch.startStatus, 0);
    EXPECT_EQ(outputs().batch.files.size(), BatchRuns().size());
    for (const app::BatchFile& file : outputs().batch.files)
        EXPECT_EQ(file.outcome, app::BatchOutcome::Calculated) << file.path;
    for (const std::string& name : BatchRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        ASSERT_FALSE(run.messages.empty());
        const Lines log = MessageLines(run);
        EXPECT_EQ(log.back(), "終了しました。");
        for (const std::string& l : log)
            EXPECT_EQ(l.find("not implemented"), std::string::npos) << l;
        EXPECT_FALSE(run.report.empty());
        EXPECT_FALSE(run.result.empty());
    }
    // Every registration of the variant met its beam.
    for (const std::string& l : MessageLines(RunOf(kDetailed)))
        EXPECT_EQ(l.find("の算定梁の登録に該当する梁が無いため"), std::string::npos) << l;
}

// ---- the report file

TEST_F(SampleRuns, ReportsAreCp932LinesWithTheirLeadingBlankAndThreeEmptyLinesAtTheEnd) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const std::string& bytes = RunOf(name).report;
        ASSERT_GT(bytes.size(), 2u);
        // CP932 through and through: decoding and encoding again gives the same bytes.
        EXPECT_TRUE(core::Utf8ToCp932(core::Cp932ToUtf8(bytes)) == bytes);
        // Every line ends in CR LF, and no CR or LF stands alone.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        size_t crlf = 0, cr = 0, lf = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') ++cr;
            if (bytes[i] == '\n') ++lf;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++crlf;
        }
        EXPECT_EQ(cr, crlf);
        EXPECT_EQ(lf, crlf);
        const Lines lines = CrLfLines(bytes);
        ASSERT_GT(lines.size(), 3u);
        for (size_t i = lines.size() - 3; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
        for (size_t i = 0; i + 3 < lines.size(); ++i) {
            ASSERT_FALSE(lines[i].empty()) << "line " << i + 1;
            EXPECT_EQ(lines[i][0], ' ') << "line " << i + 1 << ": " << lines[i];
        }
    }
}

TEST_F(SampleRuns, TheMessageLogEndsWithTheVerdictOfEveryErrorLine) {
    for (const std::string& name : BatchRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines log = MessageLines(run);
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.back(), "終了しました。");
        int counted = 0;
        for (const auto& [section, c] : run.counted) counted += c.ngAfter - c.ngBefore;
        EXPECT_GE(run.finalNgCount, counted);
        // "ＯＫ！" closes a calculation only when it logged no error line, counted or not, and
        // the report counted no failed check (some are logged as warnings); no "ＯＫ！" of a
        // check follows an error line either.
        const bool errors = !ErrorLines(run).empty();
        EXPECT_EQ(log[log.size() - 2] == "    ＯＫ！", !errors && run.finalNgCount == 0);
        bool errorSeen = false;
        for (const std::string& l : log) {
            errorSeen = errorSeen || l.rfind("    Error!", 0) == 0;
            EXPECT_FALSE(errorSeen && l == "    ＯＫ！");
        }
    }
    // The three-storey house fails the wall checks of 2.4.1 and 2.4.2.
    const Lines log = MessageLines(RunOf("three_storey_penthouse"));
    EXPECT_NE(log[log.size() - 2], "    ＯＫ！");
}

// A footing on ground that bears nothing fails with Error lines that the count of failed checks
// leaves out (it counts walls and columns): the calculation does not end "ＯＫ！", where it did.
TEST_F(SampleRuns, AFailedFootingKeepsTheCalculationFromEndingOk) {
    const SampleRun& run = RunOf(kWeakGround);
    EXPECT_EQ(run.finalNgCount, 0);
    const std::vector<std::string> errors = ErrorLines(run);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "地耐力が不足しています。"), errors.end());
    const Lines log = MessageLines(run);
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[log.size() - 2], "    ＯＫ！");
    EXPECT_EQ(log.back(), "終了しました。");
    // The same house on its own ground passes and ends "ＯＫ！".
    const Lines sound = MessageLines(RunOf("two_storey_house"));
    ASSERT_GE(sound.size(), 2u);
    EXPECT_EQ(sound[sound.size() - 2], "    ＯＫ！");
}

// Every ratio checked against 1.0 is judged by its size: a line reads OK only when the ratio
// before its check text is at most 1.0 in size, and NG only when it is above.
TEST_F(SampleRuns, EveryRatioIsJudgedByItsSize) {
    const std::string ok = " ≦ 1.0 OK", ng = " ＞ 1.0 ";
    for (const std::string& name : BatchRuns()) {
        SCOPED_TRACE(name);
        for (const std::string& line : ReportLines(RunOf(name))) {
            size_t at = line.rfind(ok);
            const bool passes = at != std::string::npos && at + ok.size() == line.size();
            if (!passes) at = line.rfind(ng);
            if (at == std::string::npos) continue;
            const std::string before = core::Trim(line.substr(0, at));
            const size_t cut = before.find_last_of(" =");
            const std::string value = before.substr(cut == std::string::npos ? 0 : cut + 1);
            char* end = nullptr;
            const double ratio = std::strtod(value.c_str(), &end);
            if (value.empty() || end != value.c_str() + value.size()) continue;
            EXPECT_EQ(std::fabs(ratio) <= 1.0, passes) << line;
        }
    }
}

// A beam lifted by its loads is a loaded beam: both are checked, and sized, by the size of
// their moments, shears and deflections, which the blocks print with their sign. Neither is
// passed over as unloaded; the beam under -10 kN/m (sized to carry it) bends upward more than
// its long-term creep limit allows and says so, and the calculation does not end "ＯＫ！".
TEST_F(SampleRuns, BeamsUnderUpwardLoadsAreCheckedByTheSizeOfTheirRatios) {
    const SampleRun& run = RunOf(kUpwardLoads);
    const Lines log = MessageLines(run);
    for (const std::string& l : log)
        EXPECT_EQ(l.find("の横架材の荷重は０です。"), std::string::npos) << l;
    const std::vector<std::string> errors = ErrorLines(run);
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "小屋梁    X3通り    Y1 -    Y3 "
                        "の横架材のたわみが大きすぎます。(個別)（長期）"),
              errors.end());
    for (const std::string& e : errors) EXPECT_EQ(e.find("Y2通り"), std::string::npos) << e;
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[log.size() - 2], "    ＯＫ！");

    const Lines lines = ReportLines(run);
    for (const char* heading :
         {"階、位置： 小屋梁   X3通りY1 - Y3", "階、位置： 小屋梁   Y2通りX1 - X3"}) {
        SCOPED_TRACE(heading);
        const Lines block = Section(lines, heading, {"階、位置：", "3.5."});
        ASSERT_FALSE(block.empty());
        bool bending = false, shear = false;
        for (const std::string& l : block) {
            if (l.find("Mmax/(Z×fb×Cf)    = -") != std::string::npos) {
                bending = true;
                EXPECT_TRUE(l.ends_with(" ≦ 1.0 OK")) << l;
            }
            if (l.find("(α×Qmax)/(Ae×fs) = (") != std::string::npos &&
                l.find("×-") != std::string::npos) {
                shear = true;
                EXPECT_TRUE(l.ends_with(" ≦ 1.0 OK")) << l;
            }
        }
        EXPECT_TRUE(bending);
        EXPECT_TRUE(shear);
    }
}

TEST_F(SampleRuns, HeadingsAppearOnceEachAndInTheirOrder) {
    const Lines headings = {"1. 一般事項",
                            "1.1. 建物概要",
                            "1.2. 設計方針",
                            "1.3. 使用材料・仕様および許容応力度表",
                            "1.4. 仮定荷重",
                            "1.4.5. 地震力",
                            "2. 耐力壁の設計",
                            "2.4.1. 地震力の算定",
                            "2.4.2. 風圧力の算定",
                            "3. 各部の設計",
                            "3.1. 軸力の算出",
                            "3.1.2. 鉛直荷重",
                            "3.2.2. 柱の設計（個別）",
                            "3.3.2. 梁・桁・胴差の設計（個別）",
                            "3.9. 土台アンカーボルトの設計"};
    // Only members registered for their detailed checks have 3.2.2 and 3.3.2.
    const std::set<std::string> registered = {"3.2.2. 柱の設計（個別）",
                                              "3.3.2. 梁・桁・胴差の設計（個別）"};
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        std::optional<size_t> last;
        for (const std::string& h : headings) {
            std::vector<size_t> at;
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].rfind(h, 0) == 0) at.push_back(i);
            if (name != kDetailed && registered.count(h) != 0) {
                EXPECT_TRUE(at.empty()) << h;
                continue;
            }
            ASSERT_EQ(at.size(), 1u) << h;
            if (last) {
                EXPECT_GT(at[0], *last) << h;
            }
            last = at[0];
        }
    }
}

// ---- the verdict of each shipped sample

// The failed checks of a report: per numbered section, the lines marked NG ("~R" ... "NG"),
// as ./run.sh counts them.
std::map<std::string, int> FailedChecksBySection(const Lines& lines) {
    std::map<std::string, int> failed;
    std::string section;
    for (const std::string& l : lines) {
        size_t digits = 0;
        while (digits < l.size() &&
               (std::isdigit(static_cast<unsigned char>(l[digits])) || l[digits] == '.'))
            ++digits;
        if (digits > 1 && l[digits - 1] == '.' && digits < l.size() && l[digits] == ' ')
            section = l.substr(0, digits - 1);
        const size_t red = l.find("~R");
        if (red != std::string::npos && l.find("NG", red) != std::string::npos) ++failed[section];
    }
    return failed;
}

// The two-storey house is a sound design: every check of the allowable-stress route passes.
TEST_F(SampleRuns, TheTwoStoreyHousePassesEveryCheck) {
    const SampleRun& run = RunOf("two_storey_house");
    const Lines log = MessageLines(run);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "    ＯＫ！");
    EXPECT_EQ(log.back(), "終了しました。");
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});
    EXPECT_EQ(run.finalNgCount, 0);
    for (const std::string& l : ReportLines(run)) EXPECT_EQ(l.find("~R"), std::string::npos) << l;
}

// The three-storey house fails where its design is weak, and nowhere else: the open ground
// storey has too little bearing wall along X (wall quantities, the walls' lines, the storey
// drift) and nine of its 105 mm columns are overstressed.
TEST_F(SampleRuns, TheThreeStoreyHouseFailsWhereItsDesignIsWeak) {
    const SampleRun& run = RunOf("three_storey_penthouse");
    const std::map<std::string, int> expected = {{"2.2.3", 1}, {"2.4.1", 2}, {"2.4.2", 2},
                                                 {"2.5.5", 8}, {"3.2.1", 9}, {"3.7.1", 4}};
    EXPECT_EQ(FailedChecksBySection(ReportLines(run)), expected);
    std::vector<std::string> errors;
    for (const std::string& e : ErrorLines(run)) {
        std::string joined;  // the log pads its grid labels with blanks
        for (char c : e)
            if (c != ' ') joined += c;
        errors.push_back(joined);
    }
    std::sort(errors.begin(), errors.end());
    std::vector<std::string> want = {
        "１階Ｘ方向の風圧力に対する壁量が不足しています。（４６条）",
        "１階Ｘ方向の地震力に対する壁量が不足しています。（４６条）",
        "１階Ｘ方向の地震力に対する壁量が不足しています。",
        "１階Ｘ方向の地震力に対する壁量が不足しています。",
        "１階Ｘ方向の風圧力に対する壁量が不足しています。",
        "１階Ｘ方向の風圧力に対する壁量が不足しています。",
        "１階Ｘ方向(→)の層間変形角が大きすぎます。",
        "１階Ｘ方向(←)の層間変形角が大きすぎます。",
    };
    for (const char* column :
         {"X1,Y5", "X1,Y7", "X3,Y1", "X5,Y1", "X5,Y11", "X7,Y1", "X7,Y11", "X9,Y1", "X11,Y5"})
        want.push_back(std::string("１階") + column + "の柱の耐力が不足しています。(一覧)");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(errors, want);
    const Lines log = MessageLines(run);
    EXPECT_EQ(log.back(), "終了しました。");
}

// Chapter 1 shows the house as the designer entered it: areas, the species of every member
// class of 1.3, the hardware list and the summary texts.
TEST_F(SampleRuns, ChapterOneIsFilledIn) {
    for (const std::string name : kShipped) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        const Lines outline = Section(lines, "1.1. 建物概要", {"1.2. "});
        int areas = 0;
        for (const std::string& l : outline) {
            // A storey without a loft shows a loft area of 0 after its own floor area.
            const std::string area = l.substr(0, l.find(" , ロフト"));
            if (area.find("(m~A2~B)") == std::string::npos) continue;
            ++areas;
            EXPECT_EQ(area.find(" 0.00 (m~A2~B)"), std::string::npos) << l;
        }
        EXPECT_GE(areas, 4);  // the storeys, 延べ床面積 and 建築面積
        for (const std::string label : {"延べ床面積", "建築面積", "支持力", "根入れ"}) {
            const auto at = std::find_if(outline.begin(), outline.end(), [&](const std::string& l) {
                return l.find(label) != std::string::npos;
            });
            ASSERT_NE(at, outline.end()) << label;
        }
        // Every member class of 1.3 names its species and size.
        const Lines materials = Section(lines, "1.3. 使用材料", {"許容応力度表（木材）"});
        int members = 0;
        for (const std::string label :
             {"土台", "大引", "火打土台", "柱  通し柱", "管  柱", "梁", "小屋梁", "タルキ", "母屋",
              "棟木", "根太", "床合板", "野地板"}) {
            const auto at =
                std::find_if(materials.begin(), materials.end(), [&](const std::string& l) {
                    const std::string t = core::Trim(l);
                    return t.rfind(label, 0) == 0;
                });
            ASSERT_NE(at, materials.end()) << label;
            EXPECT_GT(core::Trim(*at).size(), std::string(label).size() + 6) << *at;
            ++members;
        }
        EXPECT_EQ(members, 13);
        EXPECT_EQ(Section(lines, "使用する引き寄せ金物一覧表", {"1.4."}).size() > 10, true);
        EXPECT_GT(Section(lines, "1.2.1. 構造上の特徴", {"1.2.2."}).size(), 3u);
        EXPECT_GT(Section(lines, "1.2.2. 構造設計方針", {"1.2.3."}).size(), 3u);
    }
}

// Every line of 3.6 shows its numbers: no field overflows into stars.
TEST_F(SampleRuns, TheGroundAndFoundationSectionPrintsNumbers) {
    for (const std::string name : kShipped) {
        SCOPED_TRACE(name);
        const Lines ground =
            Section(ReportLines(RunOf(name)), "3.6. 地盤と基礎の設計", {"3.7.", "3.8.", "3.9."});
        ASSERT_GT(ground.size(), 20u);
        for (const std::string& l : ground) EXPECT_EQ(l.find('*'), std::string::npos) << l;
    }
}

// ---- golden lines of the chapters on the two-storey house (H = 7.0 m, C0 = 0.20)

TEST_F(SampleRuns, GoldenLinesOfTheSeismicSection) {
    const Lines lines = ReportLines(RunOf("two_storey_house"));
    for (const std::string golden : {"  振動特性係数 :  Ｒt =    1.00",
                                     "  一次固有周期 :  Ｔ  =    0.03Ｈ = 0.03 × 7.000 =    0.210",
                                     "  せん断力係数 :  Ｃ0 =    0.20"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), golden), 1) << golden;
}

// The zone factor Z and the period T of 2.4.1 are those of 1.4.5.
TEST_F(SampleRuns, TheSeismicForcesUseTheSeismicDataOfChapterOne) {
    // The value after the last "=" of the first line of `lines` that holds `label`.
    auto value = [](const Lines& lines, const std::string& label) -> std::optional<double> {
        for (const std::string& l : lines)
            if (l.find(label) != std::string::npos) return Number(l.substr(l.rfind('=') + 1));
        return std::nullopt;
    };
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        const Lines data = Section(lines, "1.4.5. 地震力", {"2. "});
        const Lines forces = Section(lines, "2.4.1. 地震力の算定", {"2.4.2."});
        for (const std::string label : {"地震地域係数", "一次固有周期"}) {
            const auto a = value(data, label), b = value(forces, label);
            ASSERT_TRUE(a && b) << label;
            EXPECT_DOUBLE_EQ(*a, *b) << label;
        }
    }
}

// The `count` lines after the output file's section line `name`; fewer when the file ends.
Lines ResultSection(const SampleRun& run, const std::string& name, size_t count) {
    const Lines result = CrLfLines(run.result);
    const auto at = std::find(result.begin(), result.end(), name);
    if (at == result.end()) return {};
    return Lines(
        at + 1,
        at + 1 + static_cast<std::ptrdiff_t>(std::min<size_t>(count, result.end() - at - 1)));
}

// The zoning section of the output file holds the ratios eQi / sum Pi of the run's own 2.4.1
// table: storeys 1 and 2 of both samples have them in both senses of both directions, and every
// ratio of the section is one the table prints.
TEST_F(SampleRuns, TheZoneSectionHoldsTheRatiosOfTheSeismicTable) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines zone = ResultSection(run, ":ZONE", 4);
        ASSERT_EQ(zone.size(), 4u);
        const Lines table = Section(ReportLines(run), "2.4.1. 地震力の算定", {"2.4.2."});
        std::string printed;
        for (const std::string& l : table) printed += l + "\n";
        for (int s = 1; s <= 4; ++s) {
            std::istringstream in(zone[static_cast<size_t>(s - 1)]);
            for (int k = 0; k < 4; ++k) {
                float v = -1;
                ASSERT_TRUE(in >> v) << zone[static_cast<size_t>(s - 1)];
                if (s <= 2) {
                    EXPECT_GT(v, 0.0f) << "storey " << s << " ratio " << k;
                }
                if (v == 0.0f) continue;
                EXPECT_NE(printed.find(core::Trim(core::FormatRight3(v, 8))), std::string::npos)
                    << "storey " << s << " ratio " << k << ": " << v;
            }
        }
    }
}

// ":EXT1" holds the roof snow loads 1.4.3 prints (the sub program's import takes them from
// there), then four zeros: outside heavy-snow areas the short-term line's load is the snow
// load, the first of the four; in a heavy-snow area each case line gives its own.
TEST_F(SampleRuns, TheExt1SectionHoldsTheSnowLoadsTheReportPrints) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines ext = ResultSection(run, ":EXT1", 10);
        ASSERT_EQ(ext.size(), 10u);
        std::vector<double> values;
        for (const std::string& line : ext) values.push_back(Number(line));
        for (int k = 6; k < 10; ++k) EXPECT_EQ(values[static_cast<size_t>(k)], 0.0) << k;
        // Printed: "label : ... → <load> (N/m2)".
        std::map<std::string, double> printed;
        for (const std::string& l : Section(ReportLines(run), "1.4.3. 積雪荷重", {"1.4.4."})) {
            const size_t arrow = l.find("→");
            if (arrow == std::string::npos) continue;
            const std::string label = core::Trim(l.substr(0, l.find(':')));
            printed[label] = Number(l.substr(arrow + 3, l.find('(', arrow) - arrow - 3));
        }
        ASSERT_FALSE(printed.empty());
        const std::map<std::string, size_t> field =
            printed.count("積雪時") != 0 ? std::map<std::string, size_t>{{"積雪時", 2},
                                                                         {"地震時", 3},
                                                                         {"長期", 4},
                                                                         {"短期", 5}}
                                         : std::map<std::string, size_t>{{"短期", 2}};
        for (const auto& [label, at] : field) {
            ASSERT_EQ(printed.count(label), 1u) << label;
            EXPECT_GT(printed[label], 0.0) << label;
            EXPECT_NEAR(values[at], printed[label], 0.5) << label;  // printed as a whole number
        }
    }
}

// The grid-line index of each grid name of the file a run calculated, per direction, with the
// file read into the model (its storey marks, beam-level names and hardware tables prepared as
// a calculation prepares them).
std::array<std::map<std::string, int>, 2> ReadRunFile(const std::string& name) {
    filetest::ResetModel();
    EXPECT_EQ(datafile::ReadDataFile((outputs().folder / "batch" / (name + ".Jdt")).string()), 0);
    core::SetStoreyNames(false);
    calc::SetBeamLevelNames();
    core::SortHardwareTables();
    std::array<std::map<std::string, int>, 2> lineIndex;
    for (int dir = 0; dir < 2; ++dir)
        for (long k = 0; k < static_cast<long>(core::plan().GridNames.Extent(1)); ++k)
            lineIndex[static_cast<size_t>(dir)].emplace(core::Trim(core::plan().GridNames(dir, k)),
                                                        static_cast<int>(k));
    return lineIndex;
}

// A cell without its colour marks, trimmed.
std::string PlainCell(std::string cell) {
    for (const char* mark : {"~Z", "~R", "~S"})
        for (size_t at; (at = cell.find(mark)) != std::string::npos;) cell.erase(at, 2);
    return core::Trim(cell);
}

// One column of one storey in the uplift table of 3.5.1: its node, the largest uplift its rows
// print (TN on the allowable-stress route, the larger VT of wind and earthquake off it; 0 when
// none is printed) and the hardware of its first and last row (head and base on the route;
// "NG" for a failed end).
struct UpliftBlock {
    std::string x, y, storey;
    double uplift = 0;
    std::string head, base;
};
std::vector<UpliftBlock> UpliftTable(const Lines& report, bool route) {
    std::vector<UpliftBlock> blocks;
    std::string x, y;
    bool body = false;  // past the table's header
    for (const std::string& l : Section(report, "3.5.1. 浮上がりの検討", {"3.5.2.", "3.6."})) {
        if (l.rfind("├", 0) == 0) body = true;
        if (!body || !IsDataRow(l)) continue;
        Lines c = Cells(l);
        for (std::string& cell : c) cell = PlainCell(cell);
        if (c.size() < (route ? 12u : 14u)) continue;
        if (!c[1].empty()) {
            const size_t gap = c[1].find(' ');
            x = c[1].substr(0, gap);
            y = core::Trim(c[1].substr(gap));
        }
        if (!c[2].empty()) blocks.push_back({x, y, c[2], 0, c[c.size() - 2], ""});
        if (blocks.empty()) continue;
        UpliftBlock& b = blocks.back();
        b.base = c[c.size() - 2];
        for (size_t k : route ? std::vector<size_t>{7} : std::vector<size_t>{7, 9})
            if (!c[k].empty() && c[k].find('*') == std::string::npos)
                b.uplift = std::max(b.uplift, Number(c[k]));
    }
    return blocks;
}

// ":KANAMONO" holds, per column and end, the tie-down hardware and the uplift that 3.5.1 prints
// for it: the written code names the hardware of the table's last row (the base) and, on the
// allowable-stress route, of its first row (the head), -2 where the table marks the end NG; the
// uplift written for the base (and on the route for the head) is the largest the table prints
// for that column, as a pulling force (negative, in N). Every printed column is compared, so a
// swap of head and base, a flipped sign or another column's values would show.
TEST_F(SampleRuns, TheHardwareSectionsHoldTheHardwareTheReportPrints) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const auto lineIndex = ReadRunFile(name);
        const auto& plan = core::plan();
        const auto& kinds = core::general().TieDownHardwareKinds;
        const bool route = core::general().Routes.AllowableStressRoute != 0;
        const Lines result = CrLfLines(run.result);
        // (storey, x, y) -> base code, base force, head code, head force, as written.
        std::map<std::tuple<int, int, int>, std::array<double, 4>> written;
        for (int s = 1; s <= 4; ++s) {
            auto at = std::find(result.begin(), result.end(), ":KANAMONO" + std::to_string(s));
            ASSERT_NE(at, result.end());
            const int count = static_cast<int>(Number(*(at + 1)));
            for (int k = 0; k < count; ++k) {
                std::istringstream in(*(at + 2 + k));
                double x = 0, y = 0, zero = 0;
                std::array<double, 4> v{};
                ASSERT_TRUE(in >> x >> y >> v[0] >> v[1] >> zero >> v[2] >> v[3] >> zero)
                    << *(at + 2 + k);
                written[{s, static_cast<int>(x), static_cast<int>(y)}] = v;
            }
        }
        // The name a written code stands for in the table: "NG" for -2, nothing beyond the kinds.
        auto shown = [&kinds](double code) -> std::string {
            if (code == -2) return "NG !!!!!";
            if (code < -1 || code > 9) return "";
            return kinds[static_cast<size_t>(code + 1)].Name;
        };
        const std::vector<UpliftBlock> table = UpliftTable(ReportLines(run), route);
        ASSERT_FALSE(table.empty());
        int compared = 0, withUplift = 0, headDiffersFromBase = 0;
        for (const UpliftBlock& b : table) {
            SCOPED_TRACE(b.x + " " + b.y + " " + b.storey);
            int storey = -1;
            for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
                if (plan.StoreyMarks[s] == b.storey) storey = s;
            ASSERT_TRUE(storey > 0 && lineIndex[0].count(b.x) != 0 && lineIndex[1].count(b.y) != 0);
            const auto it = written.find({storey, lineIndex[0].at(b.x), lineIndex[1].at(b.y)});
            ASSERT_NE(it, written.end());
            const std::array<double, 4>& v = it->second;
            ++compared;
            EXPECT_EQ(shown(v[0]), b.base);
            EXPECT_NEAR(v[1] / 1000, -b.uplift, 0.006);
            if (route) {
                EXPECT_EQ(shown(v[2]), b.head);
                EXPECT_NEAR(v[3] / 1000, -b.uplift, 0.006);
                if (b.head != b.base) ++headDiffersFromBase;
            }
            if (b.uplift > 0) ++withUplift;
        }
        EXPECT_GT(compared, 3);
        EXPECT_GT(withUplift, 3);
        if (route) {
            EXPECT_GT(headDiffersFromBase, 0);
        }
    }
}

// ":OHARI" and ":VHARI" hold the beams the summary of 3.3.1 prints, level by level: every printed
// beam along a grid line is a design beam of its level's ":VHARI" with the printed ends, whose
// ratios are the ones printed (bending, shear and deflection: the largest of the cases the row
// stands for, the shear of either end), and lies on a span of ":OHARI" with the printed timber
// kind, width and depth (a log's depth written as 0).
TEST_F(SampleRuns, TheBeamSectionsHoldTheBeamsTheReportPrints) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        // The grid-line names, timber kinds and beam-level names of the file.
        const auto lineIndex = ReadRunFile(name);
        // With different long-term and short-term limits the first row of a beam holds its
        // long-term ratios (cases 0 and 4, and the creep case 6 for deflection), else all cases'.
        const auto& limits = core::general().BeamRatioLimits;
        bool twoLine = false;
        for (size_t i = 0; i < 3; ++i)
            twoLine = twoLine || std::fabs(limits[i] - limits[i + 3]) > 0.0001f;
        const std::vector<int> ratioCases =
            twoLine ? std::vector<int>{0, 4} : std::vector<int>{0, 1, 2, 4, 5};
        int ratiosCompared = 0;
        std::map<std::string, int> levelOf;
        for (int level = 8; level >= 0; --level)
            if (!calc::driver().BeamLevelNames[level].empty())
                levelOf[calc::driver().BeamLevelNames[level]] = level;

        const Lines result = CrLfLines(run.result);
        auto rowsOf = [&](const std::string& section, size_t linesPerRow) {
            std::vector<std::vector<double>> rows;
            auto at = std::find(result.begin(), result.end(), section);
            if (at == result.end() || at + 1 == result.end()) return rows;
            const int count = static_cast<int>(Number(*(at + 1)));
            for (int k = 0; k < count; ++k) {
                std::vector<double> row;
                for (size_t l = 0; l < linesPerRow; ++l) {
                    std::istringstream in(
                        *(at + 2 + static_cast<std::ptrdiff_t>(k * linesPerRow + l)));
                    for (double v; in >> v;) row.push_back(v);
                }
                rows.push_back(row);
            }
            return rows;
        };
        int level = -1, printed = 0;
        for (const std::string& l : Section(ReportLines(run), "3.3.1. 梁・桁・胴差の設計（一覧）",
                                            {"3.3.2", "3.4", "3.5."})) {
            if (levelOf.count(core::Trim(l)) != 0) level = levelOf[core::Trim(l)];
            if (level < 0 || level > 7 || !IsDataRow(l)) continue;
            std::vector<std::string> c = Cells(l);
            if (c.size() < 8 || c[1].empty() || c[1] == "通り") continue;
            for (std::string& cell : c) {
                for (const char* mark : {"~Z", "~R", "~S"})
                    for (size_t at; (at = cell.find(mark)) != std::string::npos;) cell.erase(at, 2);
                cell = core::Trim(cell);
            }
            const size_t dash = c[2].find('-');
            ASSERT_NE(dash, std::string::npos) << l;
            const std::string from = core::Trim(c[2].substr(0, dash)),
                              to = core::Trim(c[2].substr(dash + 1));
            // Along X the row's line is a Y line and its ends X lines; along Y the reverse.
            const bool alongX = lineIndex[1].count(c[1]) != 0;
            const auto& line = lineIndex[alongX ? 1 : 0];
            const auto& span = lineIndex[alongX ? 0 : 1];
            ASSERT_TRUE(line.count(c[1]) != 0 && span.count(from) != 0 && span.count(to) != 0) << l;
            const int x1 = alongX ? span.at(from) : line.at(c[1]),
                      x2 = alongX ? span.at(to) : line.at(c[1]);
            const int y1 = alongX ? line.at(c[1]) : span.at(from),
                      y2 = alongX ? line.at(c[1]) : span.at(to);
            const std::string suffix = std::to_string(level <= 4 ? level : level + 6);
            SCOPED_TRACE(":VHARI" + suffix + " " + l);
            ++printed;

            bool designed = false;
            for (const std::vector<double>& b : rowsOf(":VHARI" + suffix, 7)) {
                ASSERT_EQ(b.size(), 4u + 6 * 8);
                if (b[0] != x1 || b[1] != y1 || b[2] != x2 || b[3] != y2) continue;
                designed = true;
                // Per written case (0, 1, 2, 4, 5, 6): moment, two shears, deflection, then the
                // bending, start shear, end shear and deflection ratios.
                auto at = [&b](int designCase, size_t value) {
                    const size_t k =
                        static_cast<size_t>(designCase < 3 ? designCase : designCase - 1);
                    return b[4 + 8 * k + value];
                };
                double bending = 0, shear = 0, deflection = 0;
                for (int i : ratioCases) {
                    bending = std::max(bending, at(i, 4));
                    shear = std::max({shear, at(i, 5), at(i, 6)});
                }
                std::vector<int> deflectionCases = ratioCases;
                deflectionCases.push_back(6);
                for (int i : deflectionCases) deflection = std::max(deflection, at(i, 7));
                bool allNumbers = c.size() > 8;
                for (size_t k : {6u, 7u, 8u})
                    allNumbers = allNumbers && !c[k].empty() && c[k].find('*') == std::string::npos;
                if (allNumbers) {
                    EXPECT_NEAR(bending, Number(c[6]), 0.0051);
                    EXPECT_NEAR(shear, Number(c[7]), 0.0051);
                    EXPECT_NEAR(deflection, Number(c[8]), 0.0051);
                    ++ratiosCompared;
                }
            }
            EXPECT_TRUE(designed);

            bool spanned = false;
            for (const std::vector<double>& s : rowsOf(":OHARI" + suffix, 1)) {
                ASSERT_EQ(s.size(), 12u);
                const bool onLine =
                    alongX ? (s[1] == y1 && s[3] == y1) : (s[0] == x1 && s[2] == x1);
                const double lo = std::min(alongX ? s[0] : s[1], alongX ? s[2] : s[3]);
                const double hi = std::max(alongX ? s[0] : s[1], alongX ? s[2] : s[3]);
                const double a = alongX ? x1 : y1, b = alongX ? x2 : y2;
                if (!onLine || std::min(a, b) < lo || std::max(a, b) > hi) continue;
                spanned = true;
                const int kind = static_cast<int>(s[5]);
                ASSERT_TRUE(kind >= 1 && kind <= 12) << kind;
                EXPECT_EQ(core::general().TimberStrengthTable[static_cast<size_t>(kind)].Name.rfind(
                              c[3], 0),
                          0u)
                    << c[3];
                EXPECT_NEAR(s[6], Number(c[4]), 0.05);
                if (c[5] == "丸太") {
                    EXPECT_EQ(s[7], 0.0);
                } else {
                    EXPECT_NEAR(s[7], Number(c[5]), 0.05);
                }
            }
            EXPECT_TRUE(spanned);
        }
        EXPECT_GT(printed, 0);
        EXPECT_GT(ratiosCompared, 3);
    }
}

// ---- independent checks read back from the report

// The weight table of 2.4 (storey label, Wi, ΣWi) and the rows of 2.4.1 (label, Wi, ΣWi, Ci, Qi).
struct WeightRow {
    std::string storey;
    double w = 0, sum = 0;
};
std::vector<WeightRow> WeightTable(const Lines& lines) {
    std::vector<WeightRow> rows;
    std::string storey;
    for (const std::string& l : Section(lines, "建物荷重の算定", {"2.4.1."})) {
        if (!IsDataRow(l)) continue;
        const Lines c = Cells(l);
        if (c.size() < 8 || c[1] == "階") continue;
        if (!c[1].empty()) storey = c[1];
        if (!c[6].empty() && c[6][0] != '(') rows.push_back({storey, Number(c[6]), Number(c[7])});
    }
    return rows;
}

TEST_F(SampleRuns, WeightsAndSeismicForcesAgreeWithTheWeightTable) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        std::map<std::string, WeightRow> weights;
        for (const WeightRow& r : WeightTable(lines)) weights[r.storey] = r;
        int compared = 0;
        for (const std::string& l : Section(lines, "2.4.1. 地震力の算定", {"2.4.2."})) {
            if (!IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() < 8 || c[1].empty() || c[1] == "階") continue;
            SCOPED_TRACE(l);
            ASSERT_EQ(weights.count(c[1]), 1u);
            const double w = Number(c[2]), sum = Number(c[3]), ci = Number(c[6]), qi = Number(c[7]);
            EXPECT_NEAR(w, weights[c[1]].w, 0.01);
            EXPECT_NEAR(sum, weights[c[1]].sum, 0.01);
            // Qi = Ci × ΣWi, within the rounding of the printed Ci (4 decimals), ΣWi and Qi (3).
            EXPECT_NEAR(qi, ci * sum, 0.00005 * sum + 0.0005 * ci + 0.0005);
            ++compared;
        }
        EXPECT_GE(compared, 2);
    }
}

// Storey and direction ("２階Ｘ") of every failed row of 2.4.1 or 2.4.2.
std::set<std::string> FailedStoreyDirections(const Lines& section, bool directionFirst) {
    std::set<std::string> failed;
    std::string storey, direction;
    for (const std::string& l : section) {
        if (!IsDataRow(l)) continue;
        const Lines c = Cells(l);
        if (c.size() < 4 || c[1] == "階" || c[1] == "方向") continue;
        const std::string& storeyCell = directionFirst ? c[2] : c[1];
        if (!storeyCell.empty()) storey = storeyCell;
        if (directionFirst && !c[1].empty()) direction = c[1].substr(0, 3);
        if (!directionFirst)
            for (const std::string& cell : c)
                if (cell == "Ｘ→" || cell == "Ｘ←" || cell == "Ｙ↑" || cell == "Ｙ↓")
                    direction = cell.substr(0, 3);
        if (l.find("NG") != std::string::npos) failed.insert(storey + "階" + direction);
    }
    return failed;
}

// The failed walls of 2.4.1 and 2.4.2 each log one Error line per storey and direction, and
// the count of failed checks grows by the number of those lines.
TEST_F(SampleRuns, FailedWallChecksAreLoggedAndCountedOncePerStoreyAndDirection) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines lines = ReportLines(run);
        const std::set<std::string> seismic =
            FailedStoreyDirections(Section(lines, "2.4.1. 地震力の算定", {"2.4.2."}), false);
        const std::set<std::string> wind = FailedStoreyDirections(
            Section(lines, "2.4.2. 風圧力の算定", {"2.4.3.", "2.5.", "3. "}), true);
        std::set<std::string> seismicLogged, windLogged;
        int logged = 0;
        ASSERT_EQ(run.counted.count("2.4"), 1u);
        const CountedSection& c = run.counted.at("2.4");
        const std::string prefix = "    Error!    ";
        for (const std::string& l : LoggedLines(c.logged)) {
            for (const auto& [force, into] :
                 {std::pair{std::string("方向の地震力に対する壁量が不足しています。"),
                            &seismicLogged},
                  std::pair{std::string("方向の風圧力に対する壁量が不足しています。"),
                            &windLogged}}) {
                if (l.rfind(prefix, 0) != 0 || l.size() < prefix.size() + force.size() ||
                    l.compare(l.size() - force.size(), force.size(), force) != 0)
                    continue;
                ++logged;
                into->insert(l.substr(prefix.size(), l.size() - prefix.size() - force.size()));
            }
        }
        EXPECT_EQ(seismicLogged, seismic);
        EXPECT_EQ(windLogged, wind);
        // Both senses failing make one line.
        EXPECT_EQ(logged, static_cast<int>(seismic.size() + wind.size()));
        EXPECT_EQ(c.ngAfter - c.ngBefore, logged);
    }
    EXPECT_FALSE(FailedStoreyDirections(Section(ReportLines(RunOf("three_storey_penthouse")),
                                                "2.4.1. 地震力の算定", {"2.4.2."}),
                                        false)
                     .empty());
}

// 3.2.2 counts each failed column once and logs it once.
TEST_F(SampleRuns, FailedColumnsOfTheDetailedChecksAreLoggedAndCounted) {
    const SampleRun& run = RunOf(kDetailed);
    ASSERT_EQ(run.counted.count("3.2.2"), 1u);
    const CountedSection& c = run.counted.at("3.2.2");
    int errors = 0;
    for (const std::string& l : LoggedLines(c.logged))
        if (l.rfind("    Error!    ", 0) == 0) ++errors;
    EXPECT_EQ(c.ngAfter - c.ngBefore, errors);
    // The section itself is there, one block per registered column.
    const Lines section = Section(ReportLines(run), "3.2.2. 柱の設計（個別）",
                                  {"3.3.", "3.5.", "3.6.", "3.7.", "3.9."});
    EXPECT_GT(section.size(), 10u);
}

// The vertical-load tables of 3.1.2 (the floors divided as polygons) end each column's block
// with its totals G, P, Pe and S; the axial-force list shows for every column and storey the
// long-term force G + P, the snow case G + P + S and the deflection case G + Pe.
TEST_F(SampleRuns, TheAxialForceListSumsTheColumnsOfTheVerticalLoadTables) {
    auto node = [](const std::string& cell) {
        std::string joined;
        for (char ch : cell)
            if (ch != ' ') joined += ch;
        return joined;
    };
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        // (node, storey) -> G, P, Pe, S of the column's "計" row.
        std::map<std::pair<std::string, std::string>, std::array<double, 4>> totals;
        std::string storey, current;
        for (const std::string& l :
             Section(lines, "   (1) 鉛直荷重算定", {"   (2) 柱の鉛直軸力一覧"})) {
            if (l.rfind("│", 0) != 0 && l.rfind("┌", 0) != 0 && l.rfind("├", 0) != 0 &&
                l.rfind("└", 0) != 0) {
                // A table title: "２階柱" is a storey's columns; other members are left out.
                const std::string suffix = "階柱";
                storey = l.size() > suffix.size() &&
                                 l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0
                             ? l.substr(0, l.size() - suffix.size())
                             : "";
                continue;
            }
            if (storey.empty() || !IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() < 9 || c[1] == "番号" || (c[1].empty() && c[2].empty() && c[3].empty()))
                continue;
            if (!c[2].empty()) current = node(c[2]);
            if (c[3] != "計") continue;
            std::array<double, 4> v{};
            for (int k = 0; k < 4; ++k)
                v[static_cast<size_t>(k)] = c[static_cast<size_t>(5 + k)].empty()
                                                ? 0
                                                : Number(c[static_cast<size_t>(5 + k)]);
            totals[{current, storey}] = v;
        }
        ASSERT_FALSE(totals.empty());

        const Lines list = Section(lines, "   (2) 柱の鉛直軸力一覧", {"3.2."});
        int longTerm = -1, snow = -1, deflection = -1;
        int compared = 0;
        std::string listNode;
        for (const std::string& l : list) {
            if (!IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() < 7) continue;
            if (c[1] == "符号") {
                for (size_t k = 0; k < c.size(); ++k) {
                    if (c[k] == "長  期") longTerm = static_cast<int>(k);
                    if (c[k] == "積 雪 時") snow = static_cast<int>(k);
                    if (c[k] == "たわみ用") deflection = static_cast<int>(k);
                }
                continue;
            }
            if (c[3] == "(kN)") continue;
            ASSERT_GT(longTerm, 0);
            ASSERT_GT(snow, 0);
            ASSERT_GT(deflection, 0);
            if (!c[1].empty()) listNode = node(c[1]);
            const auto it = totals.find({listNode, c[2]});
            if (it == totals.end()) continue;  // struts and levels without a column table
            SCOPED_TRACE(l);
            const auto& [g, p, pe, sn] = it->second;
            // Three printed values of three decimals make each sum.
            EXPECT_NEAR(Number(c[static_cast<size_t>(longTerm)]), g + p, 0.002);
            EXPECT_NEAR(Number(c[static_cast<size_t>(snow)]), g + p + sn, 0.002);
            EXPECT_NEAR(Number(c[static_cast<size_t>(deflection)]), g + pe, 0.002);
            ++compared;
        }
        // Every column of the tables is in the list.
        EXPECT_EQ(compared, static_cast<int>(totals.size()));
    }
}

// On a strip footing the building weight ΣW of 3.6 is the long-term load on the sills: the
// "合計" G + P of the sill table of 3.1.2.
TEST_F(SampleRuns, TheStripFootingCarriesTheSillTotal) {
    int strips = 0;
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines lines = ReportLines(RunOf(name));
        const Lines ground = Section(lines, "3.6. 地盤と基礎の設計", {"3.7.", "3.8.", "3.9."});
        ASSERT_FALSE(ground.empty());
        if (std::none_of(ground.begin(), ground.end(), [](const std::string& l) {
                return l.find("布基礎の全長") != std::string::npos;
            }))
            continue;
        ++strips;
        std::optional<double> weight;
        for (const std::string& l : ground)
            if (l.find("建物総重量") != std::string::npos) {
                const size_t from = l.find("ΣW =") + std::string("ΣW =").size();
                weight = Number(l.substr(from, l.find("(kN)") - from));
                break;
            }
        ASSERT_TRUE(weight);
        std::optional<double> sills;
        bool inSills = false;
        for (const std::string& l :
             Section(lines, "   (1) 鉛直荷重算定", {"   (2) 柱の鉛直軸力一覧"})) {
            if (l == "土台") inSills = true;
            if (!inSills || !IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() > 6 && c[1] == "合計") sills = Number(c[5]) + Number(c[6]);
        }
        ASSERT_TRUE(sills);
        EXPECT_NEAR(*weight, *sills, 0.0015);
    }
    EXPECT_GT(strips, 0);
}

// A number printed with three decimals in thousandths ("645.453" gives 645453).
long long Thousandths(const std::string& text) {
    std::string digits;
    for (char ch : core::Trim(text))
        if (ch != '.') digits += ch;
    return std::stoll(digits);
}

// The lines of the part whose heading ends with title, up to the next numbered heading.
Lines PartTitled(const Lines& lines, const std::string& title) {
    Lines part;
    bool in = false;
    for (const std::string& l : lines) {
        const bool heading = !l.empty() && std::isdigit(static_cast<unsigned char>(l[0])) &&
                             l.find(". ") != std::string::npos;
        if (in && heading) break;
        if (in) part.push_back(l);
        if (heading && l.size() >= title.size() &&
            l.compare(l.size() - title.size(), title.size(), title) == 0)
            in = true;
    }
    return part;
}

// The weights of a part printed "label  X = value (kN)", by their symbol X.
std::map<std::string, std::string> WeightsOf(const Lines& part) {
    std::map<std::string, std::string> weights;
    for (const std::string& l : part) {
        const size_t unit = l.rfind(" (kN)");
        const size_t equals = l.rfind(" = ", unit);
        if (unit == std::string::npos || equals == std::string::npos) continue;
        const std::string left = core::TrimRight(l.substr(0, equals));
        const size_t blank = left.rfind("  ");
        if (blank == std::string::npos) continue;
        weights.emplace(core::Trim(left.substr(blank)),
                        core::Trim(l.substr(equals + 3, unit - equals - 3)));
    }
    return weights;
}

// A quantity printed in two places of a report prints the same digits there, and a sum printed
// under or beside its terms is the sum of the terms as printed (added up here by hand, in
// thousandths). wallTables: the report is of the route whose wall and rigidity tables it has.
void ExpectPrintedTwiceAlike(const Lines& lines, bool wallTables) {
    {
        // The storey stiffness of the wall tables and of the line check tables.
        std::map<std::string, std::string> wallTotals, checkTotals;
        std::string key;
        for (const std::string& l : PartTitled(lines, " 許容耐力と剛性")) {
            if (!IsDataRow(l)) {
                if (l.find("方向 ") != std::string::npos) key = core::Trim(l);
                continue;
            }
            const Lines c = Cells(l);
            if (c.size() > 8 && c[1] == "計") wallTotals[key] = c[8];
        }
        for (const std::string& l : PartTitled(lines, " 許容耐力の検定")) {
            if (!IsDataRow(l)) {
                const size_t at = l.find("地震");
                if (at != std::string::npos && l.find("(") != std::string::npos) {
                    std::string k = core::Trim(l);
                    k.erase(k.find("地震"), std::string("地震").size());
                    k.replace(k.find("("), 1, " ");
                    k.erase(k.find(")"));
                    key = k;
                }
                continue;
            }
            const Lines c = Cells(l);
            if (c.size() > 3 && c[1] == "計") checkTotals[key] = c[3];
        }
        int stiffnesses = 0;
        for (const auto& [table, total] : wallTotals) {
            if (!checkTotals.count(table)) continue;
            SCOPED_TRACE(table);
            EXPECT_EQ(total, checkTotals[table]);
            ++stiffnesses;
        }

        // The rigidity centre's result line quotes the total row's sums in N.
        int centres = 0;
        std::string sumD, sumDx;
        for (const std::string& l : PartTitled(lines, " 剛心の計算")) {
            const Lines c = Cells(l);
            if (IsDataRow(l) && c.size() > 4 && c[1] == "計") {
                sumD = c[2];
                sumDx = c[4];
            }
            const size_t eq = l.find("j = ");
            if (l.rfind("Ｇ", 0) != 0 || eq == std::string::npos || sumD.empty()) continue;
            SCOPED_TRACE(l);
            const std::string quoted = l.substr(eq + 4);
            EXPECT_EQ(quoted.rfind(std::to_string(Thousandths(sumDx)) + " ／ " +
                                       std::to_string(Thousandths(sumD)) + " = ",
                                   0),
                      0u);
            ++centres;
            sumD.clear();
        }
        if (wallTables) {  // the ordinary route has no such tables
            EXPECT_GT(stiffnesses, 0);
            EXPECT_GT(centres, 0);
        }

        // The ground-pressure text: ΣＷ, the sum of the weights above it, quoted as printed.
        const Lines pressure = PartTitled(lines, "転倒モーメントによる短期接地圧の検定");
        std::map<std::string, std::string> weights = WeightsOf(pressure);
        ASSERT_EQ(weights.count("ΣＷ"), 1u);
        long long sum = 0;
        for (const char* term : {"W", "W1", "Wt", "WL", "WS"})
            if (weights.count(term)) sum += Thousandths(weights[term]);
        EXPECT_EQ(Thousandths(weights["ΣＷ"]), sum);
        int quotes = 0;
        for (const std::string& l : pressure)
            if (l.find("／" + weights["ΣＷ"] + " + ") != std::string::npos ||
                l.find("×(" + weights["ΣＷ"] + "／") != std::string::npos)
                ++quotes;
        EXPECT_GE(quotes, 2);

        // The foundation reactions: ΣW the sum of the weights above it, then ΣW + Wb.
        weights = WeightsOf(PartTitled(lines, " 基礎反力"));
        ASSERT_EQ(weights.count("ΣW"), 1u);
        sum = 0;
        for (const char* term : {"Wt", "W1", "Ws", "WL", "Wk", "We"})
            if (weights.count(term)) sum += Thousandths(weights[term]);
        EXPECT_EQ(Thousandths(weights["ΣW"]), sum);
        EXPECT_EQ(Thousandths(weights["ΣW + Wb"]), sum + Thousandths(weights["Wb"]));

        // The overturning tables: the weight line adds up; the wind shears are those of the
        // wind table.
        const Lines overturning = PartTitled(lines, "転倒の検討");
        for (const std::string& l : overturning) {
            const size_t from = l.find("転倒基礎重量 = ");
            if (from == std::string::npos) continue;
            double a = 0, b = 0, c = 0;
            ASSERT_EQ(std::sscanf(l.substr(from + std::string("転倒基礎重量 = ").size()).c_str(),
                                  "%lf + %lf = %lf", &a, &b, &c),
                      3);
            EXPECT_EQ(std::llround(a * 1000) + std::llround(b * 1000), std::llround(c * 1000));
        }
        Lines windShears, tableShears;
        std::string block;
        for (const std::string& l : PartTitled(lines, "風圧力の算定")) {
            const Lines c = Cells(l);
            if (!IsDataRow(l) || c.size() < 9) continue;
            if (!c[1].empty()) block = c[1];
            if ((block == "Ｘ→" || block == "Ｙ↑") && !c[7].empty() && c[7] != "ΣwQi" &&
                c[7] != "(kN)")
                windShears.push_back(c[7]);
        }
        bool wind = false;
        for (const std::string& l : overturning) {
            if (l.find("風圧時モーメント") != std::string::npos) wind = true;
            const Lines c = Cells(l);
            if (!wind || !IsDataRow(l) || c.size() < 5) continue;
            const size_t times = c[4].find("×");
            if (times != std::string::npos) tableShears.push_back(c[4].substr(0, times));
        }
        EXPECT_FALSE(tableShears.empty());
        EXPECT_EQ(tableShears, windShears);
    }
}

TEST_F(SampleRuns, AQuantityPrintedTwiceHasTheSameDigits) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        ExpectPrintedTwiceAlike(ReportLines(RunOf(name)), name != kDetailed);
    }
}

// The same on generated houses ("make_random_house <seed>", kept in testdata/printed_sums/)
// where the digits once differed: seed 48 quoted ΣＷ 1139.403 kN as 1139.402, seed 116 printed
// a wind shear 225.31 kN as 225.32 in the overturning table, seed 28 added 3.6.5's weights and
// 3.6.3's Σw to a sum one thousandth off; each also had wall-table and rigidity-centre sums
// that disagreed with the line check tables and result lines.
TEST(GeneratedHouses, AQuantityPrintedTwiceHasTheSameDigits) {
    const char* const houses[] = {"seed28", "seed48", "seed116"};
    const fs::path folder =
        fs::temp_directory_path() / ("tml_printed_sums_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : houses)
        fs::copy_file(
            fs::path(TML_SOURCE_DIR) / "testdata" / "printed_sums" / (std::string(name) + ".Jdt"),
            folder / (std::string(name) + ".Jdt"));
    const app::FolderRun run = endtoend::CalculateFolderInProcess(folder);
    ASSERT_EQ(run.startStatus, 0);
    ASSERT_EQ(run.files.size(), std::size(houses));
    for (const app::BatchFile& file : run.files)
        EXPECT_EQ(file.outcome, app::BatchOutcome::Calculated) << file.path;
    for (const char* name : houses) {
        SCOPED_TRACE(name);
        Lines lines;
        for (const std::string& l :
             CrLfLines(endtoend::WholeFile(folder / "outdata" / (std::string(name) + ".out"))))
            lines.push_back(l.empty() ? l : l.substr(1));
        ASSERT_FALSE(lines.empty());
        ExpectPrintedTwiceAlike(lines, true);
    }
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(folder, ec);
}

// Storey drift of 3.7.1: δi = Qi / Di (cm) and γsi = hi / δi from the printed cells, within
// their rounding.
TEST_F(SampleRuns, StoreyDriftFollowsFromTheForcesAndStiffnesses) {
    // The variant's ordinary route checks no drift.
    for (const std::string name : kShipped) {
        SCOPED_TRACE(name);
        int rows = 0;
        double height = 0;
        for (const std::string& l : Section(ReportLines(RunOf(name)), "3.7.1.", {"3.8.", "3.9."})) {
            if (!IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() < 9 || c[1] == "階" || c[2] == "(m)") continue;
            if (!c[2].empty()) height = Number(c[2]);
            const double d = Number(c[5]), q = Number(c[6]), drift = Number(c[7]),
                         gamma = Number(c[8]);
            SCOPED_TRACE(l);
            EXPECT_NEAR(drift, 100 * q / d, 0.005 + 100 * (0.0005 / d + 0.0005 * q / (d * d)));
            EXPECT_NEAR(gamma, height * d / q, 0.05 + height * d / q * (0.0005 / q + 0.0005 / d));
            ++rows;
        }
        EXPECT_GT(rows, 4);
    }
}

// Sill anchor bolts of 3.9: each line's count n holds its force, (n − 1) × Pa < F ≤ n × Pa,
// and the required count of a grid line is the largest count of its senses.
TEST_F(SampleRuns, AnchorBoltCountsHoldTheirForces) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const Lines section = Section(ReportLines(RunOf(name)), "3.9. 土台アンカーボルトの設計",
                                      {"梁の応力表", "      梁の応力表"});
        std::optional<double> pa;
        int rows = 0, largest = 0;
        for (const std::string& l : section) {
            // The bolt table follows the line of the chosen Pa.
            if (!pa && l.find("Pa = ") != std::string::npos && l.find("(kN)") != std::string::npos)
                pa = Number(l.substr(l.find("Pa = ") + 5, l.find("(kN)") - l.find("Pa = ") - 5));
            if (!pa || !IsDataRow(l)) continue;
            const Lines c = Cells(l);
            if (c.size() != 7 || c[1] == "方向") continue;
            SCOPED_TRACE(l);
            const double force = Number(c[3]);
            const int count = std::stoi(c[4]);
            EXPECT_LT((count - 1) * *pa, force);
            EXPECT_LE(force, count * *pa);
            largest = std::max(largest, count);
            if (!c[5].empty()) {
                EXPECT_EQ(std::stoi(c[5]), largest);
                largest = 0;
            }
            ++rows;
        }
        // The ordinary route writes the heading alone.
        if (name == kDetailed) {
            EXPECT_EQ(rows, 0);
            continue;
        }
        ASSERT_TRUE(pa);
        EXPECT_GT(rows, 4);
    }
}

// ---- the calculation output file

TEST_F(SampleRuns, TheOutputFileHoldsTheDataPartAndTheResultSectionsAndOpensAgain) {
    for (const std::string& name : AllRuns()) {
        SCOPED_TRACE(name);
        const SampleRun& run = RunOf(name);
        const Lines lines = CrLfLines(run.result);
        const auto colons = std::find(lines.begin(), lines.end(), "::");
        ASSERT_NE(colons, lines.end());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "::"), 1);
        // The data part is the project as the program writes it, its third line telling a
        // check run.
        Lines data(lines.begin(), colons);
        Lines project = CrLfLines(ReadAll(outputs().folder / "batch" / (name + ".Jdt")));
        ASSERT_GT(data.size(), 3u);
        EXPECT_EQ(data[2], "Check Mode");
        project[2] = data[2];
        EXPECT_EQ(FirstDifferentLine(data, project), "");

        // The result sections the run fills, in their order.
        std::vector<std::string> sections;
        for (auto it = colons + 1; it != lines.end(); ++it)
            if (it->rfind(":", 0) == 0) sections.push_back(core::Trim(*it));
        Lines expected;
        for (int s = 1; s <= 4; ++s) expected.push_back(":KANAMONO" + std::to_string(s));
        for (int n : {0, 1, 2, 3, 4, 11, 12, 13}) expected.push_back(":OHARI" + std::to_string(n));
        expected.push_back(":EXT1");
        Lines found;
        size_t at = 0;
        for (const std::string& want : expected) {
            while (at < sections.size() && sections[at] != want) ++at;
            EXPECT_LT(at, sections.size()) << want;
        }
        auto has = [&](const std::string& prefix) {
            return std::any_of(sections.begin(), sections.end(),
                               [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        };
        for (const std::string prefix :
             {":GAIYOU", ":PAGEREF", ":VHARI", ":VHASHIRA", ":TSUGITE", ":ZONE"})
            EXPECT_TRUE(has(prefix)) << prefix;
        // The column-check records and the beam-design results the report wrote.
        EXPECT_TRUE(has(":WHASHIRA"));
        EXPECT_TRUE(has(":WHARI"));
        EXPECT_EQ(sections.back(), ":ZONE");

        // Opened again it is the same project.
        filetest::ResetModel();
        const fs::path copy = outputs().folder / (name + "_again.JDO");
        std::ofstream(copy, std::ios::binary) << run.result;
        ASSERT_EQ(datafile::ReadDataFile(copy.string()), 0);
        const std::string again =
            datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
        filetest::ResetModel();
        ASSERT_EQ(datafile::ReadDataFile((outputs().folder / "batch" / (name + ".Jdt")).string()),
                  0);
        EXPECT_EQ(FirstDifferentLine(CrLfLines(core::Utf8ToCp932(again)),
                                     CrLfLines(core::Utf8ToCp932(datafile::DataFileText(
                                         datafile::kDataKind, datafile::kCurrentVersion, 0)))),
                  "");
    }
}

}  // namespace
