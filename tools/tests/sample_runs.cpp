// The runs of the shipped samples and their variants that the SampleRuns tests read: the
// batch calculation in this process, with the counted report sections watched, and the built
// program from the command line.
#include "tools/tests/sample_runs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/sorting.h"
#include "core/text.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/write_file.h"
#include "platform/ui.h"
#include "report/chapter3_services.h"
#include "report/report_run.h"
#include "report_engine/line_engine.h"

namespace sampleruns {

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

namespace {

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
                           1);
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
    report::engine::reportRunService().RunReport = [note](const calc::Run& run,
                                                          const report::ReportRunFlags& flags) {
        report::ReportChapters chapters = report::ProgramChapters(run);
        chapters.WriteHorizontalForceSections = [write = chapters.WriteHorizontalForceSections,
                                                 note] {
            note("2.4", true);
            write();
            note("2.4", false);
        };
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

}  // namespace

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

}  // namespace sampleruns
