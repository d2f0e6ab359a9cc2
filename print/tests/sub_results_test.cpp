/*
 * Prints result files of a sub program into a recorded report and checks what arrives. A test
 * writes a small CP932 file, names it in SubProgramFiles (entry 0 for the secondary-member part,
 * entry 1 for the foundation part), starts the recording printer and calls the part. Text is then
 * read back from the recorded pages, figures from hooks that log their arguments in place of
 * drawing, and failures from headless message boxes or, outside a printer run, from the message
 * log. Hooks, core state and data-file state are global, so the fixture renews them around each
 * test.
 */
#include "print/sub_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/loads/footing_width.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/message_log.h"
#include "datafile/datafile_state.h"
#include "datafile/section_state.h"
#include "platform/ui.h"
#include "platform/tests/heap_peak.h"
#include "report_engine/page_refs.h"
#include "report_engine/tests/engine_fixture.h"

namespace {

namespace eng = report::engine;

// The body of a result file with text in the four table states and outside them, the seven
// figure lines, and two figure lines each in a table of the other part.
const std::vector<std::string> kResultBody = {
    " 表の前",
    ";Tstart-部材",
    " 部材 1",
    " 部材 2",
    ";P",
    ";F-Hashira 51 270 120 1 12",
    " 部材 3",
    ";F-Moya 5 364 91 1 12 ",
    ";F-Taruki 2 300.5 100 4.5 12",
    ";F-Nuno 1 13",
    ";Tend",
    " 表の間",
    ";Tstart-基礎",
    " 基礎 1",
    ";F-Beta 13 250",
    ";F-Moya 5 364 91 1 12",
    ";Tend",
    ";Tstart-地中梁",
    " 地中梁 1",
    "",
    ";F-ChiCyuu 1 16",
    ";X not a line of the report",
    ";Tend",
    ";Tstart-土台",
    " 土台 1",
    ";F-Dodai 1 14",
    "　土台 2",
    ";F-Nuno 1 13 ",
    ";Tend",
    " 表の後",
};

// Gives a test fresh global state, its own folder for result files, and figure hooks that record a
// call as text such as "post 51 270 120 1 12". A test that needs real drawing or a failing figure
// replaces the hooks after SetUp has run.
class SubResults : public EngineFixture {
  protected:
    void SetUp() override {
        core::ResetCoreState();
        datafile::ResetDataFileState();
        EngineFixture::SetUp();
        print::ResetSubResultFigures();
        core::app().PageNumbering = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        files_ = std::filesystem::path(::testing::TempDir()) /
                 (std::string("sub_results_") + info->name());
        // Anything an aborted run left behind has to go, since some tests rely on a result file
        // not being there.
        std::filesystem::remove_all(files_);
        std::filesystem::create_directories(files_);
        // Relative entries such as "sub.J2D" are looked up in the folder of the open project, so
        // this path has to point into files_; the project file itself is not written.
        core::app().CurrentDataPath = (files_ / "house.Jdt").string();
        auto& f = print::subResultFigures();
        // The recorders capture this fixture, so they must not outlive it. Each argument is
        // printed in the type the hook receives, which lets the expected strings show both the
        // rounding to int16_t and the fractions kept in the float arguments.
        f.Rafter = [this](int16_t k, float s, float p, float sl, int16_t b) {
            Drawn("rafter " + std::to_string(k) + " " + Num(s) + " " + Num(p) + " " + Num(sl) +
                  " " + std::to_string(b));
        };
        f.Purlin = [this](int16_t k, float s, float p, int16_t v, int16_t b) {
            Drawn("purlin " + std::to_string(k) + " " + Num(s) + " " + Num(p) + " " +
                  std::to_string(v) + " " + std::to_string(b));
        };
        f.Post = [this](int16_t k, float s, float p, int16_t v, int16_t b) {
            Drawn("post " + std::to_string(k) + " " + Num(s) + " " + Num(p) + " " +
                  std::to_string(v) + " " + std::to_string(b));
        };
        // The four foundation figures share one signature. The inner lambda keeps only the
        // pointer, so name must outlive the hook, as the string literals below do.
        auto two = [this](const char* name) {
            return [this, name](int16_t a, int16_t b) {
                Drawn(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
            };
        };
        f.StripFooting = two("strip footing");
        f.Sill = two("sill");
        f.GroundBeam = two("ground beam");
        f.MatSlab = two("mat slab");
    }
    // The hooks go first because they point at this fixture. The foundation choice is cleared
    // because the footing-width test sets it and it would otherwise reach later tests.
    void TearDown() override {
        print::ResetSubResultFigures();
        calc::foundationReportChoice() = {};
        std::filesystem::remove_all(files_);
        EngineFixture::TearDown();
        datafile::ResetDataFileState();
        core::ResetCoreState();
    }

    // Shortens the six decimals of std::to_string: 300.5 gives "300.500000" and then "300.5"; 270
    // gives "270.000000", then "270." and "270". The decimal point stops the trimming, so zeros of
    // the integer part survive.
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    // A figure call, with the lines still waiting in the block at that moment.
    void Drawn(const std::string& what) {
        // Recorded before the check, so that drawn_ still holds the call when text was left
        // waiting.
        drawn_.push_back(what);
        EXPECT_TRUE(eng::lineEngine().ReportBlockLines.empty())
            << what << ": the text is written out first";
    }

    std::string WriteResult(const std::string& name, const std::vector<std::string>& body) const {
        std::string text = "Z02\r\nVersion 3.10\r\n:ORYOKUDO\r\nスギ\r\n1 2 3 4 5 6\r\n::\r\n";
        for (const std::string& line : body) text += line + "\r\n";
        text += ":USEBUZAI\r\n1 0 0 0 0 0 0 0 0 0 0 0\r\n 後の行\r\n";
        const std::filesystem::path path = files_ / name;
        std::ofstream(path, std::ios::binary) << core::Utf8ToCp932(text);
        return path.string();
    }

    // The texts printed so far, without page marks.
    std::vector<std::string> Printed() const {
        // Pages are joined in order, so page breaks are lost here; tests about breaks use Pages()
        // directly.
        std::vector<std::string> texts;
        for (const auto& page : Pages())
            for (const std::string& t : page) texts.push_back(core::TrimRight(t));
        return texts;
    }

    // Boxes pile up until Clear() is called, so a test that prints again after a Warning clears
    // them first to judge the second print alone.
    static std::vector<std::string> Warnings() {
        std::vector<std::string> texts;
        for (const platform::ShownBox& box : platform::headless()->Shown())
            if (box.icon == platform::BoxIcon::Warning) texts.push_back(box.text);
        return texts;
    }

    std::vector<std::string> drawn_;
    std::filesystem::path files_;
};

// Both entries lead to the same file, one through its data file name. The purlin and strip footing
// lines each stand in a member table and in a foundation table, yet each is drawn once, by the
// part it belongs to. Text outside the tables and the ";X" line must not appear, and the figures
// come in file order.
TEST_F(SubResults, EachPartPrintsTheTextOfItsTablesAndDrawsItsFiguresOnce) {
    WriteResult("sub.J2O", kResultBody);
    datafile::sections().SubProgramFiles = {"sub.J2D", "sub.J2O", "", ""};
    StartPrinter();
    eng::printChoices().PrintItems[34] = {true, true};
    eng::printChoices().SubReportParts = {-1, -1, 0};  // as the print dialog's check left them
    print::PrintSecondaryMemberResults();
    EXPECT_EQ(Printed(), (std::vector<std::string>{"部材 1", "部材 2", "部材 3"}));
    print::PrintFoundationResults();
    EXPECT_EQ(Printed(), (std::vector<std::string>{"部材 1", "部材 2", "部材 3", "基礎 1",
                                                   "地中梁 1", "土台 1", "土台 2"}));
    EXPECT_EQ(drawn_,
              (std::vector<std::string>{"post 51 270 120 1 12", "purlin 5 364 91 1 12",
                                        "rafter 2 300.5 100 4.5 12", "mat slab 13 250",
                                        "ground beam 1 16", "sill 1 14", "strip footing 1 13"}));
    EXPECT_TRUE(Warnings().empty());
    // Both parts register the first page of their summary-sheet entry.
    EXPECT_EQ(eng::pageReferences().SummaryPageRefs[69], 1);
    EXPECT_EQ(eng::pageReferences().SummaryPageRefs[71], 1);
}

// Drops the recorders to run the real drawing code. Strokes of both parts gather on one surface,
// so the foundation part has drawn something only if the count rises above that of the member
// part.
TEST_F(SubResults, TheFiguresThemselvesDrawBesideTheText) {
    print::ResetSubResultFigures();
    WriteResult("sub.J2O", kResultBody);
    datafile::sections().SubProgramFiles = {"sub.J2O", "sub.J2O", "", ""};
    platform::RecordingSurface& s = StartPrinter();
    print::PrintSubProgramResults(1);
    const size_t memberStrokes = s.Commands("line").size();
    print::PrintSubProgramResults(2);
    EXPECT_GT(memberStrokes, 0u);
    EXPECT_GT(s.Commands("line").size(), memberStrokes);
    EXPECT_TRUE(Warnings().empty());
}

// Integer arguments past 16 bits are held to that range, not an overflow that ends the part.
TEST_F(SubResults, NumbersFarOutsideTheUsualOnesStillDraw) {
    print::ResetSubResultFigures();
    WriteResult("x.J2O",
                {";Tstart-部材", ";F-Taruki 2 -1e300 1e30 -1e300 12", ";F-Moya 5 0 -1e300 1 99999",
                 ";F-Hashira 51 1e30 1e30 1 -99999", ";Tend"});
    datafile::sections().SubProgramFiles = {"x.J2O", "", "", ""};
    StartPrinter();
    print::PrintSubProgramResults(1);
    // An error raised while drawing would end the part with a Warning box, so an empty list means
    // that every line got through.
    EXPECT_TRUE(Warnings().empty());
    EXPECT_FALSE(surface_->Commands("line").empty());
    // Infinite positions leave the floating-point flags raised; no later test inherits them.
    std::feclearexcept(FE_ALL_EXCEPT);
}

// Also not when its file failed the print dialog's check: a file passed over there (one that is
// not there at all, here) is not read again and told about halfway through the print.
TEST_F(SubResults, TheSecondaryMemberPartOnlyOnPaperAndWhenItsItemIsChosenAndItsFilePassed) {
    // Withdraws one condition at a time while the others hold: the file check, either half of the
    // print item, then the printer run. Reading the missing file would show a box, so the first
    // call also proves that the check comes before the file is opened.
    datafile::sections().SubProgramFiles = {"missing.J2O", "", "", ""};
    StartPrinter();
    eng::printChoices().PrintItems[34] = {true, true};
    eng::printChoices().SubReportParts = {0, 0, 0};
    print::PrintSecondaryMemberResults();
    EXPECT_TRUE(platform::headless()->Shown().empty());
    // -1 is the value of an entry for which no page was registered.
    EXPECT_EQ(eng::pageReferences().SummaryPageRefs[69], -1);
    WriteResult("sub.J2O", kResultBody);
    datafile::sections().SubProgramFiles = {"sub.J2O", "", "", ""};
    print::PrintSecondaryMemberResults();
    eng::printChoices().SubReportParts = {-1, 0, 0};
    eng::printChoices().PrintItems[34] = {true, false};
    print::PrintSecondaryMemberResults();
    eng::printChoices().PrintItems[34] = {false, true};
    print::PrintSecondaryMemberResults();
    eng::printChoices().PrintItems[34] = {true, true};
    core::app().PrintMode = 0;
    print::PrintSecondaryMemberResults();
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(drawn_.empty());
    // An empty entry prints nothing.
    core::app().PrintMode = 1;
    datafile::sections().SubProgramFiles = {};
    print::PrintSecondaryMemberResults();
    print::PrintFoundationResults();
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(eng::pageReferences().SummaryPageRefs[69], -1);
}

// Entries worth knowing: two blanks after the name make an empty first argument, read as 0; halves
// round to the even number, so 12.5 and 13.5 give 12 and 14; 70000 is held to 32767. A blank after
// ";Tstart-部材" keeps the table from opening, ";Tend-x" still closes one, ";Tstart-x" leaves the
// open one open, and a line such as ":END" ends the report even if another table follows.
TEST_F(SubResults, FigureAndTableLinesAsWritten) {
    struct Case {
        std::vector<std::string> body;
        int16_t kind;
        std::vector<std::string> printed, drawn;
    };
    const Case cases[] = {
        {{";Tstart-基礎", ";F-Beta 13 250"}, 2, {}, {"mat slab 13 250"}},
        {{";Tstart-基礎", ";F-Beta 13 250 "}, 2, {}, {"mat slab 13 250"}},
        {{";Tstart-土台", ";F-Beta  250"}, 2, {}, {"mat slab 0 250"}},
        {{";Tstart-土台", ";F-Beta 12.5 13.5 7"}, 2, {}, {"mat slab 12 14"}},
        {{";Tstart-土台", ";F-Beta 70000 -1e40"}, 2, {}, {"mat slab 32767 -32768"}},
        {{";Tstart-土台", ";F-Hashira 1 2 3 4 5"}, 2, {}, {}},
        {{";Tstart-部材", ";F-Dodai 1 14"}, 1, {}, {}},
        {{";Tstart-部材 ", " 部材", ";F-Moya 1 2 3 4 5"}, 1, {}, {}},
        {{";Tstart-部材", " 部材", ";Tend-x", " 外"}, 1, {"部材"}, {}},
        {{";Tstart-部材", ";Tstart-x", " 部材"}, 1, {"部材"}, {}},
        {{";Tstart-部材", " 部材", ":END", ";Tstart-部材", " 後"}, 1, {"部材"}, {}},
        {{";F-Beta 1 2", ";Tstart-基礎", ";Tend", ";F-Beta 1 2"}, 2, {}, {}},
    };
    for (const Case& c : cases) {
        // The recorded calls belong to the fixture and would run on from case to case; the pages
        // start anew with StartPrinter.
        drawn_.clear();
        WriteResult("c.J2O", c.body);
        datafile::sections().SubProgramFiles = {"c.J2O", "c.J2O", "", ""};
        StartPrinter();
        print::PrintSubProgramResults(c.kind);
        // The second body line names a failing case, so each body needs at least two lines.
        EXPECT_EQ(Printed(), c.printed) << c.body[1];
        EXPECT_EQ(drawn_, c.drawn) << c.body[1];
    }
}

// Argument n lands in slot n and slot 0 stays 0. Each single blank separates, so a double blank
// yields an empty argument that counts as 0 and shifts the rest; arguments after the fifth are
// dropped.
TEST_F(SubResults, SplittingAFigureLine) {
    struct Case {
        const char* line;
        const char* name;
        std::array<double, 6> numbers;
    };
    const Case cases[] = {
        {";F-Taruki 2 300.5 100 4.5 12 ", ";F-Taruki", {0, 2, 300.5, 100, 4.5, 12}},
        {";F-Taruki 2 300.5 100 4.5 12", ";F-Taruki", {0, 2, 300.5, 100, 4.5, 12}},
        {";F-Beta  13 250", ";F-Beta", {0, 0, 13, 250, 0, 0}},
        {";F-Nuno 1 2 3 4 5 6 7", ";F-Nuno", {0, 1, 2, 3, 4, 5}},
        {";F-Nuno", ";F-Nuno", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::array<double, 6> n;
        // Filled with a value none of the cases expects in an unused slot, so a slot that the
        // split fails to set to zero shows up.
        n.fill(9);
        EXPECT_EQ(print::SplitFigureCommand(c.line, n), c.name) << c.line;
        EXPECT_EQ(n, c.numbers) << c.line;
    }
    const struct {
        double in;
        int16_t out;
    } integers[] = {{2.5, 2},           {3.5, 4},         {-2.5, -2},
                    {32766.6, 32767},   {32767.5, 32767}, {1e30, 32767},
                    {-32768.4, -32768}, {-40000, -32768}, {-1e300, -32768}};
    // Rounding goes to the nearest integer, halves to the even one, and the result is held to the
    // int16_t range: 2.5 gives 2, 3.5 gives 4, and 32767.5 gives 32767 rather than wrapping round.
    for (const auto& c : integers) EXPECT_EQ(print::SubFigureInteger(c.in), c.out) << c.in;
}

// The text before a figure line is written out even where the figure is not drawn: on a page
// with room for that text but not for the block after it, the text stays on the page.
TEST_F(SubResults, AFigureOfTheOtherPartOnlyWritesOutTheText) {
    for (const char* middle : {";F-Moya 5 364 91 1 12", ";X"}) {
        std::vector<std::string> body = {";Tstart-基礎"};
        for (int k = 0; k < 6; ++k) body.push_back(" 前 " + std::to_string(k));
        // The purlin line belongs to the member part, so it draws nothing here but still writes
        // out "A" on the first page. With ";X" nothing is written out, and "A" moves to the next
        // page together with the "B" lines.
        body.insert(body.end(), {";P", " A", middle, " B 1", " B 2", " B 3", " B 4", ";Tend"});
        WriteResult("f.J2O", body);
        datafile::sections().SubProgramFiles = {"", "f.J2O", "", ""};
        StartPrinter(11906, 192 * 14);
        print::PrintFoundationResults();
        const auto pages = Pages();
        ASSERT_GE(pages.size(), 2u);
        const bool onFirst = std::find(pages[0].begin(), pages[0].end(), "A") != pages[0].end();
        EXPECT_EQ(onFirst, middle[1] == 'F') << middle;
        EXPECT_TRUE(drawn_.empty());
    }
}

// Goes through four endings of the foundation part: a failing figure, a cancelled print, a file
// that is not there, and the same outside a printer run. Replacing the mat slab hook makes the
// first two happen at a known line.
TEST_F(SubResults, AnErrorIsNamedWithItsLineAndAStopIsSilent) {
    WriteResult("sub.J2O", kResultBody);  // the mat slab is on line 21 of the file
    datafile::sections().SubProgramFiles = {"sub.J2O", "sub.J2O", "", ""};
    print::subResultFigures().MatSlab = [](int16_t, int16_t) {
        throw core::RunError(core::errors::kOverflow, "オーバーフローしました。");
    };
    StartPrinter();
    print::PrintFoundationResults();
    // The text before the figure is already on the page when the hook throws; the tables after it
    // are given up.
    EXPECT_EQ(Printed(), (std::vector<std::string>{"基礎 1"})) << "the rest is left out";
    // On paper the log takes nothing: the Warning is a box.
    ASSERT_EQ(Warnings().size(), 1u);
    const std::string warning = Warnings()[0];
    EXPECT_EQ(warning.rfind("Warning!", 0), 0u) << warning;
    EXPECT_NE(warning.find((files_ / "sub.J2O").string() + " の 21 行目"), std::string::npos)
        << warning;
    EXPECT_NE(warning.find("オーバーフローしました。"), std::string::npos) << warning;

    platform::headless()->Clear();
    print::subResultFigures().MatSlab = [](int16_t, int16_t) {
        throw core::RunError(core::errors::kPrintCancelled, "stopped");
    };
    print::PrintFoundationResults();
    EXPECT_TRUE(Warnings().empty()) << "a stop ends the part silently";

    datafile::sections().SubProgramFiles[1] = "gone.J2O";
    print::PrintFoundationResults();
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find((files_ / "gone.J2O").string()), std::string::npos);

    // Outside a printer run it is a Warning line of the message log.
    platform::headless()->Clear();
    core::app().PrintMode = 0;
    print::PrintFoundationResults();
    EXPECT_TRUE(Warnings().empty());
    EXPECT_NE(core::app().MessageText.find("Warning!  副プログラムの結果 " +
                                           (files_ / "gone.J2O").string()),
              std::string::npos)
        << core::app().MessageText;
}

// A result file without the "::" line that begins its report has nothing to print: the part
// says so, on paper in a box and otherwise in the message log, naming the file.
TEST_F(SubResults, AFileWithoutItsReportPartSaysSo) {
    // Written by hand because WriteResult puts in the "::" line. The table marks here stand in the
    // data part, so they must not be taken for a report.
    const std::filesystem::path path = files_ / "sub.J2O";
    std::ofstream(path, std::ios::binary) << core::Utf8ToCp932(
        "Z02\r\nVersion 3.10\r\n:ORYOKUDO\r\nスギ\r\n1 2 3 4 5 6\r\n"
        ";Tstart-基礎\r\n 基礎 1\r\n;Tend\r\n");
    datafile::sections().SubProgramFiles = {"", "sub.J2O", "", ""};
    // The wording is the same in both modes; only its destination changes with PrintMode.
    const std::string said = "副プログラムの結果 " + path.string() +
                             " を読み込めません。 (結果の部の始まる \"::\" の行がありません)";
    StartPrinter();
    print::PrintFoundationResults();
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Warning!  " + said});

    platform::headless()->Clear();
    core::app().PrintMode = 0;
    print::PrintFoundationResults();
    EXPECT_TRUE(Warnings().empty());
    EXPECT_NE(core::app().MessageText.find("Warning!  " + said), std::string::npos)
        << core::app().MessageText;
}

// The file is read as it is printed: a large one never sits in memory whole, and a line beyond
// any real length stops the part there with a Warning naming the file and the line.
TEST_F(SubResults, AFileIsReadAsItIsPrinted) {
    std::vector<std::string> body = {";Tstart-基礎", " 基礎 1", ";Tend"};
    std::string data;
    for (int i = 0; i < 150000; ++i) data += "data line " + std::to_string(i) + "\r\n";
    WriteResult("sub.J2O", body);
    {
        // The data part before "::" grows the file without adding to what is printed.
        const std::string path = (files_ / "sub.J2O").string();
        std::ifstream in(path, std::ios::binary);
        // Read in full before the output stream opens the same path, which empties the file. The
        // extra parentheses keep the line from being parsed as a function declaration.
        const std::string was((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        std::ofstream(path, std::ios::binary) << data << was;
    }
    datafile::sections().SubProgramFiles = {"", "sub.J2O", "", ""};
    StartPrinter();
    const auto rise = heaptest::PeakRise([] { print::PrintFoundationResults(); });
    EXPECT_EQ(Printed(), (std::vector<std::string>{"基礎 1"}));
    if (rise) {
        // The data part is 2,588,890 bytes, so the peak must stay below 647,222. Where the heap
        // cannot be measured, rise is empty and the bound is skipped.
        EXPECT_LT(*rise, data.size() / 4) << "of a file of " << data.size() << " bytes";
    }
    EXPECT_TRUE(Warnings().empty());

    // Becomes the third body line, 3,145,728 characters long, between the table's text and its
    // ";Tend".
    body.insert(body.begin() + 2, std::string(3 << 20, 'x'));
    body.push_back(";Tstart-土台");
    body.push_back(" 土台 1");
    WriteResult("sub.J2O", body);  // the long line is line 9 of the file
    print::PrintFoundationResults();
    // The printer was not restarted, so the first "基礎 1" is from the earlier print and the second
    // from this one. "土台 1" comes after the long line and is missing.
    EXPECT_EQ(Printed(), (std::vector<std::string>{"基礎 1", "基礎 1"})) << "the rest is left out";
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find((files_ / "sub.J2O").string() +
                                 " の 9 行目で印刷を中止しました。 (9 行目が長すぎます"),
              std::string::npos)
        << Warnings()[0];
}

// The widths are observed only through their effect on the page: with the own chapter chosen (-1)
// the line after the heading no longer lands on the first page, and without it (0) that line
// follows there directly.
TEST_F(SubResults, TheFootingWidthsFollowTheirLineOnlyWhenTheOwnChapterIsPrinted) {
    WriteResult("w.J2O", {";Tstart-基礎", " 個別基礎幅の検討", " 次"});
    datafile::sections().SubProgramFiles = {"", "w.J2O", "", ""};
    for (int16_t own : {0, -1}) {
        calc::foundationReportChoice()[0] = own;
        StartPrinter();
        print::PrintFoundationResults();
        const auto pages = Pages();
        ASSERT_FALSE(pages[0].empty());
        EXPECT_EQ(pages[0].front(), "個別基礎幅の検討");
        const bool nextOnFirst =
            std::find(pages[0].begin(), pages[0].end(), "次") != pages[0].end();
        EXPECT_EQ(nextOnFirst, own == 0) << own;
        EXPECT_TRUE(Warnings().empty());
    }
}

}  // namespace
