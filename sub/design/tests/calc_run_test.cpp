#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>

#include "core/checked_table.h"
#include "core/general_items.h"
#include "datafile/section_state.h"
#include "platform/tests/file_size_limit.h"
#include "print/sub_files.h"
#include "sub/design/design_steps.h"
#include "sub/design/member_state.h"
#include "sub/design/report_driver.h"
#include "sub/design/tests/design_test_util.h"
#include "sub/program/tests/sub_test_util.h"

namespace {

using designtest::DesignFixture;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool HasKind(int16_t from, int16_t to) {
    const sub::SubData& d = sub::subData();
    for (int32_t i = 0; i < d.MemberCount[0]; ++i)
        if (d.Members[i].Kind >= from && d.Members[i].Kind <= to) return true;
    return false;
}

class SubCalculationRun : public DesignFixture {
  protected:
    void SetUp() override {
        DesignFixture::SetUp();
        ValidGeneralItems();
        // Stand-ins for the families: they set their flags and write one block with its figure.
        sub::SubDesignSteps& s = services_.steps;
        s.DesignMembersByKind = [](sub::DesignRun& run, int16_t mode) {
            if (!HasKind(1, 13)) return;
            sub::SubRunState& r = run.state;
            r.SecondaryMembersPresent = -1;
            r.SecondaryMembersDesigned = -1;
            r.MemberGroupPresent[0] = -1;
            r.MemberGroupDesigned[0] = -1;
            if (mode != 1) return;
            sub::ReportLine(run, "    rafter block");
            sub::OutputReportPage(run);
            sub::WriteReportFileLine(run, ";F-Taruki 0 360 0 4 23 ");
            sub::RecordFigureLine(run, "OKA0", 1);
        };
        s.StripFootingStep = [](sub::DesignRun&, int16_t) {};
        s.MatSlabStep = [](sub::DesignRun& run, int16_t) { run.state.FoundationDesigned = -1; };
        s.GroundBeamStep = [](sub::DesignRun&, int16_t) {};
        s.SillStep = [](sub::DesignRun& run, int16_t) {
            if (HasKind(24, 25)) run.state.SillsDesigned = -1;
        };
        s.WriteSillSection = [](sub::DesignRun& run) {
            sub::CheckSubReportPageBreak(run);
            sub::WriteReportFileLine(run, ";Tstart-土台");
            sub::ReportHeadingLine(run, "3.6.4. 土台の設計");
            sub::ReportLine(run);
            sub::ReportLine(run, "    sill block");
            sub::OutputReportPage(run);
            sub::WriteReportFileLine(run, ";F-Dodai 0 14 ");
            sub::WriteReportFileLine(run, ";Tend-土台");
        };
        s.WriteFoundationSection = [](sub::DesignRun& run) {
            sub::WriteReportFileLine(run, ";Tstart-基礎");
            sub::ReportHeadingLine(run, "3.6. 基礎の設計");
            sub::OutputReportPage(run);
            sub::WriteReportFileLine(run, ";Tend-基礎");
        };
        sub::SubRunHooks& h = services_.hooks;
        h.setResultCommandEnabled = [this](bool on) { resultCommand_.push_back(on); };
        h.enableMessageCommand = [this] { ++messageCommand_; };
        core::app().CurrentDataPath = Work() + "house.J2d";
    }

    void AddRafterAndSill() {
        AddMember(1, "R1", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4});
        AddMember(24, "S1", 3, {10, 12, 0, 90, 0});
    }

    std::string ReportPath() const { return Work() + "house.J2O"; }

    static Lines After(const Lines& lines, const std::string& first) {
        auto at = std::find(lines.begin(), lines.end(), first);
        return at == lines.end() ? Lines{} : Lines(at + 1, lines.end());
    }

    std::vector<bool> resultCommand_;
    int messageCommand_ = 0;
};

TEST_F(SubCalculationRun, TheReportFileHoldsDataSectionsInOrderAndTheSpeciesTrailer) {
    AddRafterAndSill();
    run_ = sub::CalculateCurrentData(services_);
    const Lines lines = FileLines(ReportPath());
    const Lines body = After(lines, "::");
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(lines.at(1), sub::kCurrentVersion);
    EXPECT_EQ(body[0], ";Tstart-部材");
    EXPECT_EQ(body[1], sub::kPageMarker);
    EXPECT_EQ(body[2], " 3.4. たる木・母屋・根太・他の設計");
    EXPECT_EQ(body[3], " ");
    EXPECT_EQ(body[4], " 3.4.1. 速度圧の計算");
    auto at = [&body](const std::string& line) {
        return std::find(body.begin(), body.end(), line) - body.begin();
    };
    EXPECT_LT(at(" 3.4.1. 速度圧の計算"), at(" 3.4.2. 部材の設計"));
    EXPECT_LT(at(" 3.4.2. 部材の設計"), at(" " + std::string("    rafter block")));
    EXPECT_EQ(at(";F-Taruki 0 360 0 4 23 "), at("     rafter block") + 1);
    EXPECT_LT(at(";F-Taruki 0 360 0 4 23 "), at(";Tend-部材"));
    EXPECT_LT(at(";Tend-部材"), at(";Tstart-土台"));
    EXPECT_EQ(at(";F-Dodai 0 14 "), at("     sill block") + 1);
    EXPECT_EQ(at(";Tend-土台") + 1, at(":USEBUZAI"));
    const Lines trailer = After(lines, ":USEBUZAI");
    std::string flags = "-1  0 -1 ";
    for (int k = 0; k < 9; ++k) flags += " 0 ";
    EXPECT_EQ(trailer, (Lines{flags, "", "", ""}));
    EXPECT_EQ(std::count(body.begin(), body.end(), ";Tstart-基礎"), 0);

    // The viewer file starts with the first report line after "::" and holds no ";" line.
    const Lines viewer = FileLines(Work() + "prints.tmp");
    ASSERT_FALSE(viewer.empty());
    EXPECT_EQ(viewer.front(), " 3.4. たる木・母屋・根太・他の設計");
    EXPECT_TRUE(std::none_of(viewer.begin(), viewer.end(),
                             [](const std::string& l) { return !l.empty() && l[0] == ';'; }));
    EXPECT_EQ(After(viewer, ":USEBUZAI").front(), flags);

    EXPECT_EQ(MessageLines().back(), "終了しました。");
    EXPECT_EQ(resultCommand_, std::vector<bool>{true});
    EXPECT_EQ(messageCommand_, 2);
    EXPECT_EQ(sub::subPrintItems().CheckEnabled, (std::array<int16_t, 4>{-1, 0, 0, -1}));
    EXPECT_EQ(sub::subPrintItems().MemberEnabled[1], -1);
    ASSERT_EQ(run_->state.FigureNames, Lines{"OKA0"});
    const auto& headings = run_->report.HeadingTexts;
    EXPECT_NE(std::find(headings.begin(), headings.end(), "3.6.4. 土台の設計"), headings.end());
}

// A run, then a change that stops the next at the general items: the first run's report is no
// longer this data's. It goes from beside the data file, the results command goes off and
// nothing is left to print.
TEST_F(SubCalculationRun, ARunStoppedByTheGeneralItemsLeavesNoEarlierReport) {
    AddRafterAndSill();
    run_ = sub::CalculateCurrentData(services_);
    ASSERT_TRUE(fs::exists(ReportPath()));
    EXPECT_EQ(resultCommand_, std::vector<bool>{true});
    EXPECT_NE(sub::subPrintItems().CheckEnabled, (std::array<int16_t, 4>{}));

    sub::subData().BaseWindSpeed = 24;
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_FALSE(fs::exists(ReportPath()));
    const Lines messages = MessageLines();
    EXPECT_EQ(messages, (Lines{"一般事項入力のチェックを行います。",
                               "    Error!    基準風速の値が不正です。", "計算を中断しました。"}));
    EXPECT_EQ(messageCommand_, 3);
    EXPECT_EQ(resultCommand_, (std::vector<bool>{true, false}));
    EXPECT_EQ(sub::subPrintItems().CheckEnabled, (std::array<int16_t, 4>{}));
}

TEST_F(SubCalculationRun, NothingToDesignWritesDataAndTrailerOnly) {
    run_ = sub::CalculateCurrentData(services_);
    const Lines lines = FileLines(ReportPath());
    EXPECT_EQ(After(lines, "::").front(), ":USEBUZAI");
    const Lines messages = MessageLines();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "計算するデータは在りません。");
    EXPECT_EQ(messages.back(), "終了しました。");
    EXPECT_TRUE(resultCommand_.empty());
}

TEST_F(SubCalculationRun, AFailedWriteIsAnErrorLineAndNoResults) {
    AddRafterAndSill();
    core::app().CurrentDataPath = Work() + "missing/house.J2d";
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_EQ(MessageLines().back().rfind("    Error!    ", 0), 0u);
    EXPECT_FALSE(fs::exists(Work() + "prints.tmp"));
    EXPECT_EQ(resultCommand_, std::vector<bool>{false});
    EXPECT_EQ(sub::subPrintItems().CheckEnabled, (std::array<int16_t, 4>{}));
    EXPECT_EQ(messageCommand_, 1);
}

// A report that cannot be written (a full disk, a folder in its place): the run ends with an
// Error line naming the file and the reason, and what stood there stays as it was: the earlier
// report byte for byte, the folder with what it holds. No results of this run to look at.
TEST_F(SubCalculationRun, AReportThatCannotBeWrittenKeepsWhatStoodThereAndIsNamed) {
    struct Case {
        const char* what;
        bool folder;  // a folder in the place of the report, else a full disk
    };
    for (const Case c : {Case{"a full disk", false}, Case{"a folder in its place", true}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ReportPath());
        AddRafterAndSill();
        std::string before;
        if (c.folder) {
            fs::create_directories(fs::path(ReportPath()) / "kept");
        } else {
            run_ = sub::CalculateCurrentData(services_);
            ASSERT_EQ(MessageLines().back(), "終了しました。");
            before = filetest::ReadAll(ReportPath());
        }
        const std::set<std::string> names = NamesIn(Work());
        resultCommand_.clear();
        {
            // Room for the report's first bytes only.
            const platformtest::FileSizeLimit limit(c.folder ? RLIM_INFINITY : 64);
            ASSERT_TRUE(limit.Set());
            run_ = sub::CalculateCurrentData(services_);
        }
        const std::string reason = std::strerror(c.folder ? EISDIR : EFBIG);
        EXPECT_EQ(MessageLines().back(), "    Error!    計算書ファイルに書き込めません（" + reason +
                                             "）: " + ReportPath());
        if (c.folder)
            EXPECT_TRUE(fs::is_directory(fs::path(ReportPath()) / "kept"));
        else
            EXPECT_EQ(filetest::ReadAll(ReportPath()), before);
        EXPECT_EQ(resultCommand_, std::vector<bool>{false});
        EXPECT_EQ(sub::subPrintItems().CheckEnabled, (std::array<int16_t, 4>{}));
        // Nothing beside it: no temporary file of the failed write.
        EXPECT_EQ(NamesIn(Work()), names);
        sub::subData().MemberCount[0] = 0;
    }
    fs::remove_all(ReportPath());
}

// Whatever a step of the run throws (memory running out, a failure of the standard library)
// ends that run as a run-time error does: an Error line, no results, the earlier report file
// gone; the program goes on.
TEST_F(SubCalculationRun, AnyExceptionOfAStepEndsTheRunWithAnErrorLine) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        const char* line;
    };
    const Case cases[] = {
        {"memory", [] { throw std::bad_alloc(); }, "    Error!    メモリが足りません。"},
        {"a length", [] { throw std::length_error("basic_string::_M_create"); },
         "    Error!    basic_string::_M_create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddRafterAndSill();
        run_ = sub::CalculateCurrentData(services_);
        ASSERT_TRUE(fs::exists(ReportPath()));
        resultCommand_.clear();
        services_.steps.SillStep = [&c](sub::DesignRun&, int16_t) { c.fail(); };
        run_ = sub::CalculateCurrentData(services_);
        EXPECT_EQ(MessageLines().back(), c.line);
        EXPECT_FALSE(fs::exists(ReportPath()));
        EXPECT_EQ(resultCommand_, std::vector<bool>{false});
        sub::subData().MemberCount[0] = 0;
        services_.steps.SillStep = [](sub::DesignRun&, int16_t) {};
    }
}

TEST_F(SubCalculationRun, TheProgramsOwnStepsFinishTheRun) {
    services_.steps = sub::ProgramDesignSteps();
    AddRafterAndSill();
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_EQ(MessageLines().back(), "終了しました。");
    EXPECT_TRUE(fs::exists(ReportPath()));
}

TEST_F(SubCalculationRun, AnUntitledRunWritesIntoTheWorkFolder) {
    core::app().CurrentDataPath = sub::kUntitled;
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_EQ(sub::subShell().ResultFilePath, Work() + "無題.J2O");
    EXPECT_TRUE(fs::exists(Work() + "無題.J2O"));
}

TEST_F(SubCalculationRun, PrintingWritesNothingToDiskAndACancelIsSilent) {
    AddRafterAndSill();
    run_ = sub::CalculateCurrentData(services_);
    const Lines before = FileLines(ReportPath());
    sub::SubPrintItems& items = sub::subPrintItems();
    items.CheckValue.fill(-1);
    items.MemberValue.fill(-1);
    auto printer = std::make_unique<platform::RecordingSurface>();
    run_->report.Printer = printer.get();
    core::app().PrintMode = 1;
    sub::WriteReport(*run_);
    bool heading = false, block = false;
    for (const auto& t : designtest::Texts(*printer)) {
        heading = heading || t.second == "3.4. たる木・母屋・根太・他の設計";
        block = block || t.second == "    rafter block";
    }
    EXPECT_TRUE(heading);
    EXPECT_TRUE(block);
    EXPECT_EQ(printer->Commands("enddoc").size(), 1u);
    EXPECT_EQ(FileLines(ReportPath()), before);

    // The stop button: the next line raises the cancel, the document is thrown away, no box.
    services_.steps.DesignMembersByKind = [](sub::DesignRun& run, int16_t) {
        core::app().PrintRunActive = 0;
        sub::ReportLine(run, "after the stop");
    };
    printer->ClearCommands();
    sub::WriteReport(*run_);
    EXPECT_EQ(printer->Commands("killdoc").size(), 1u);
    EXPECT_TRUE(printer->Commands("enddoc").empty());
    EXPECT_TRUE(Boxes().empty());
    core::app().PrintMode = 0;
}

// The batch's own member figures go at its end, by the numbers it drew; files of the user's in
// the working folder named like figures (the main program's too) stay.
TEST_F(SubCalculationRun, TheBatchRunsEveryDataFileAndLeavesTheMainProgramsFigures) {
    AddRafterAndSill();
    for (std::string name : {Work() + "a.j2d", Work() + "B.J2D"})
        ASSERT_TRUE(sub::SaveSubDataFile(name));
    for (const char* figure : {"hr0.WMF", "hs-photo.wmf", "HS99.wmf"})
        std::ofstream(Work() + figure) << "x";
    // Case twins: the first in name order is calculated, the later one (a member more) passed
    // over, so the outputs they would share are the first one's.
    // (A save finds a file of its name in any letter case: the later twin is put in by hand.)
    std::string first = Work() + "c.J2D", later = Work() + "later.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(first));
    AddMember(1, "R9", 1, {10.5f, 4.5f, 360, 45, 600, 0, -1, 1, 0, 4});
    ASSERT_TRUE(sub::SaveSubDataFile(later));
    fs::rename(later, Work() + "c.j2d");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sub::BatchCalculateJ2d(services_));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tmlsub: c.j2d: differs from c.J2D only in letter case: its outputs would take "
              "that file's names, so it is not calculated\n");
    for (const char* out : {"outdata/a.j2o", "outdata/B.j2o", "outdata/a.mes", "outdata/B.mes"})
        EXPECT_TRUE(fs::exists(Work() + out)) << out;
    std::string twinReport;
    for (const std::string& line : FileLines(Work() + "outdata/c.j2o")) twinReport += line + "\n";
    EXPECT_NE(twinReport.find("R1"), std::string::npos) << twinReport;
    EXPECT_EQ(twinReport.find("R9"), std::string::npos) << twinReport;
    const Lines report = FileLines(Work() + "outdata/a.j2o");
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[2], "Check Mode");
    EXPECT_NE(FileLines(Work() + "outdata/B.mes").back().find("終了しました。"), std::string::npos);
    for (const char* figure : {"hr0.WMF", "hs-photo.wmf", "HS99.wmf"})
        EXPECT_TRUE(fs::exists(Work() + figure)) << figure;
    for (const auto& entry : fs::directory_iterator(Work())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.rfind("hs", 0) == 0 && name != "hs-photo.wmf") << name;
        EXPECT_NE(name.rfind("$hs", 0), 0u) << name;
    }
    EXPECT_EQ(sub::subShell().CheckMode, 0);
}

// An "outdata" that is a link (here to a folder of the user's own) or that others may write is
// refused with the reason: nothing is calculated, removed or written, there or where it leads.
TEST_F(SubCalculationRun, TheBatchRefusesAnOutdataThatIsALinkOrOpenToOthers) {
    AddRafterAndSill();
    std::string data = Work() + "a.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(data));
    const fs::path mine = fs::path(Work()) / "mine";
    fs::create_directories(mine);
    std::ofstream(mine / "a.j2o") << "the user's";
    const fs::path outdata = fs::path(Work()) / "outdata";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string said;
    };
    const Case cases[] = {
        {"a link", [&] { fs::create_directory_symlink(mine, outdata); }, "is a symbolic link"},
        {"open to others",
         [&] {
             fs::create_directory(outdata);
             fs::permissions(outdata, fs::perms::all);
         },
         "may be written by others (mode 0777)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(outdata);
        c.make();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(sub::BatchCalculateJ2d(services_));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("tmlsub: " + outdata.string() + ": refused: " + c.said, 0), 0u)
            << said;
        EXPECT_EQ(FileLines((mine / "a.j2o").string()), Lines{"the user's"});
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(mine)) names.insert(e.path().filename());
        EXPECT_EQ(names, std::set<std::string>{"a.j2o"});
        if (!fs::is_symlink(outdata)) {
            EXPECT_TRUE(fs::is_empty(outdata));
        }
    }
}

// What the batch does not calculate is named on standard error with its reason, as the folder
// runners name it, and the batch answers that the folder was not calculated whole; a refused
// data file's message log holds the refusal. A folder of data files alone is calculated whole
// without a word there.
TEST_F(SubCalculationRun, TheBatchNamesWhatItDoesNotCalculate) {
    AddRafterAndSill();
    std::string good = Work() + "good.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(good));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(sub::BatchCalculateJ2d(services_));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fs::exists(Work() + "outdata/good.j2o"));

    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string said;  // after "tmlsub: <name>: "
        // The last line of the message log named after it ("" none): a twin's is the first's.
        std::string logEnd;
    } cases[] = {
        {"good.j2d", [&good](const std::string& p) { fs::copy_file(good, p); },
         "differs from good.J2d only in letter case", "終了しました。"},
        {".J2d", [](const std::string& p) { std::ofstream(p) << "x"; },
         "named by the extension alone", ""},
        {"folder.J2d", [](const std::string& p) { fs::create_directory(p); },
         "not a regular file (a folder), never opened", ""},
        {"broken.J2d", [](const std::string& p) { std::ofstream(p) << "no data file\r\n"; },
         "cannot be read as a data file, not calculated", "Error!    broken.J2d を読めません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(Work() + c.name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(sub::BatchCalculateJ2d(services_));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string("tmlsub: ") + c.name + ": " + c.said), std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // The data file beside it is calculated all the same.
        EXPECT_TRUE(fs::exists(Work() + "outdata/good.j2o"));
        const std::string name = c.name;
        const std::string log = Work() + "outdata/" + name.substr(0, name.size() - 3) + "mes";
        ASSERT_EQ(fs::is_regular_file(log), !c.logEnd.empty());
        if (!c.logEnd.empty()) {
            const Lines lines = FileLines(log);
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines.back().find(c.logEnd), std::string::npos) << lines.back();
        }
        std::error_code ec;
        fs::remove_all(Work() + c.name, ec);
    }
}

// The batch judges each file's run as sub_calculate does: a run that left a member out (here
// a sill of the species without strengths) or was stopped by the general items does not count
// as calculated; each is named on standard error, and the batch's result is false.
TEST_F(SubCalculationRun, TheBatchNamesRunsThatLeftMembersOutOrStopped) {
    services_.steps = sub::ProgramDesignSteps();
    AddMember(24, "S8", 8, {10, 12, 0, 90, 0});
    std::string sill = Work() + "sill.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(sill));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sub::BatchCalculateJ2d(services_));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tmlsub: sill.J2d: member left out: " + sub::MemberHeading(24, 1, "S8", 13) + "\n");
    EXPECT_EQ(FileLines(Work() + "outdata/sill.mes").back(),
              "計算から除いた部材があります： " + sub::MemberHeading(24, 1, "S8", 13));

    fs::remove(sill);
    sub::subData().MemberCount[0] = 0;
    AddRafterAndSill();
    sub::subData().BaseWindSpeed = 24;
    std::string stopped = Work() + "stopped.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(stopped));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sub::BatchCalculateJ2d(services_));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tmlsub: stopped.J2d: not calculated to its end (its messages say why)\n");
    EXPECT_EQ(FileLines(Work() + "outdata/stopped.mes").back(), "計算を中断しました。");
}

TEST_F(SubCalculationRun, TheMainProgramReadsTheWrittenReport) {
    AddRafterAndSill();
    std::string data = Work() + "house.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(data));
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_EQ(print::ScanSubProgramResult(ReportPath()), 3);
    EXPECT_EQ(print::SubFileStatus(1, data), 0);
    EXPECT_EQ(print::SubFileStatus(2, data), 0);
    // The report holds the data as the save wrote it; a change saved afterwards tells.
    EXPECT_TRUE(print::ResultsMatchData(ReportPath(), data));
    {
        const sub::SubData calculated = sub::subData();
        sub::subData().Members[0].Values[0] += 1;
        std::string changed = data;
        ASSERT_TRUE(sub::SaveSubDataFile(changed));
        EXPECT_FALSE(print::ResultsMatchData(ReportPath(), data));
        sub::subData() = calculated;
        ASSERT_TRUE(sub::SaveSubDataFile(changed));
        EXPECT_TRUE(print::ResultsMatchData(ReportPath(), data));
    }

    datafile::sections().SubProgramFiles[0] = data;
    auto& table = core::general().TimberStrengthTable;
    const auto& names = sub::subData().SpeciesNames;
    table[1].Name = names[1];
    table[2].Name = names[3];
    table[3].Name = names[2];
    core::Indexed<int16_t, 1, 12> flags;
    print::ReadSubProgramMembers(1, flags);
    EXPECT_EQ(flags[1], -1);
    EXPECT_EQ(flags[2], -1);
    EXPECT_EQ(flags[3], names[2] == names[1] || names[2] == names[3] ? -1 : 0);
}

TEST_F(SubCalculationRun, TheDataPartReadsBackAsTheDataThatMadeTheReport) {
    AddRafterAndSill();
    AddMember(10, "B1", 2, {12, 24, 360, 0, 600, 1800, 1000, 2000, 180, 0});
    AddMember(23, "G1", 1, {1.5f, 30, 80, 3.6f, 2.7f, 20, 7, 316, 316, 13200});
    sub::subData().Members[3].GroundBeamType = 1;
    sub::subData().SpeciesValues[2][3] = 8.1f;
    sub::subData().ImportedMainFile = "/projects/house.Jdt";
    run_ = sub::CalculateCurrentData(services_);
    const std::string before = subtest::Dump(sub::subData());
    std::ifstream in(ReportPath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = bytes.find("\r\n::\r\n");
    ASSERT_NE(end, std::string::npos);
    sub::ResetSubData();
    sub::subData().ImportedMainFile.clear();  // kept by the reset; the read must bring it back
    ASSERT_EQ(sub::ReadSubDataBytes(bytes.substr(0, end + 2), ReportPath()), 0);
    EXPECT_EQ(subtest::Dump(sub::subData()), before);
}

}  // namespace

namespace {

TEST_F(SubCalculationRun, LinesOfASectionWithoutBlocksStayInsideItsMarkers) {
    AddRafterAndSill();
    // Every member passes the check pass and then writes nothing in the report pass.
    services_.steps.DesignMembersByKind = [](sub::DesignRun& run, int16_t) {
        run.state.SecondaryMembersDesigned = -1;
        run.state.SecondaryMembersPresent = 0;
    };
    run_ = sub::CalculateCurrentData(services_);
    const Lines body = After(FileLines(ReportPath()), "::");
    auto at = [&body](const std::string& line) {
        return std::find(body.begin(), body.end(), line) - body.begin();
    };
    ASSERT_LT(at(" 3.4.2. 部材の設計"), static_cast<long>(body.size()));
    EXPECT_LT(at(" 3.4.2. 部材の設計"), at(";Tend-部材"));
    EXPECT_EQ(at(";Tend-部材"), at(" 3.4.2. 部材の設計") + 2);  // the heading and its blank line
}

}  // namespace
