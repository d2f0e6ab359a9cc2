// A whole printed report with page numbers in the contents: every contents entry carries the
// page on which its heading was printed, and the pages never decrease down the contents.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calc/driver/run.h"
#include "calc/driver/driver_state.h"
#include "core/cp932.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report/chapters.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"
#include "report/tests/chapter1_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

struct Section {
    int16_t key;
    const char* heading;  // as the section prints it
    const char* entry;    // as the contents list it
};

// The later chapters stand in with their headings and a page or so of text each.
const Section kLaterSections[] = {
    {42, "2. 耐力壁の設計", "２．  耐力壁の設計 "},
    {43, "2.1. 耐力壁の配置", " ２．１  耐力壁の配置と有効壁長Ｌｄ（令４６条） "},
    {44, "2.2. 壁量の算定", " ２．２  令４６条に定める壁量の算定 "},
    {46, "2.4. 耐力壁の検定", " ２．４  水平力（地震・風圧）に対する耐力壁の検定 "},
    {47, "2.5. 鉛直構面の検定", " ２．５  鉛直構面の負担水平力に対する検定 "},
    {53, "2.6. 水平構面の検定", " ２．６  水平構面の負担水平力に対する検定 "},
    {56, "3. 各部の設計", "３．  各部の設計 "},
    {67, "3.2. 柱の設計", " ３．２  柱の設計 "},
    {74, "3.9. 土台アンカーボルトの設計", " ３．９  土台アンカーボルトの設計 "},
};

const std::map<std::string, std::string> kChapterOneHeadings = {
    {"１．  一般事項 ", "1. 一般事項"},
    {" １．１  建物概要等 ", "1.1. 建物概要"},
    {" １．２  設計方針 ", "1.2. 設計方針"},
    {" １．３  使用材料・仕様および許容応力度表 ", "1.3. 使用材料・仕様および許容応力度表"},
    {" １．４  仮定荷重 ", "1.4. 仮定荷重"},
    {" １．５  略伏図・軸組み図・断面図 ", "1.5. 略伏図"},
};

class PrintedContents : public ChapterOneFixture {};

std::function<void()> LaterChapter(std::vector<int16_t> keys, int fillerLines) {
    return [keys, fillerLines] {
        for (int16_t key : keys) {
            for (const Section& s : kLaterSections) {
                if (s.key != key) continue;
                eng::CheckReportPageBreak();
                eng::lineEngine().PageMarksEnabled = -1;
                eng::EndReportLine(s.heading);
                eng::RegisterSummaryItemFirst(key);
                for (int i = 0; i < fillerLines; ++i)
                    eng::EndReportLine("  本文 " + std::to_string(i));
                eng::FlushReportBlock();
            }
        }
    };
}

TEST_F(PrintedContents, EveryEntryShowsThePageItsHeadingWasPrintedOn) {
    auto& plan = core::plan();
    auto& d = calc::driver();
    (void)plan;
    d.PlaneCount = 3;
    d.PlaneLevels[0] = 6;
    d.PlaneLevels[1] = 2;
    d.PlaneLevels[2] = 1;
    core::general().StructuralFeaturesText = "架構は在来軸組工法とする。";
    core::general().CalculationPolicyText = "許容応力度計算による。";

    auto& surface = StartPrinter();
    core::app().PageNumbering = 2;
    core::app().FirstPageNumber[1] = 5;
    eng::lineEngine().PrintOptions[2] = 1;
    for (int i : {0, 1, 2}) {
        eng::printChoices().PrintItems[static_cast<size_t>(i)].Enabled = true;
        eng::printChoices().PrintItems[static_cast<size_t>(i)].Ticked = true;
    }
    report::timberKindHooks().MarkUsedTimberKinds = [](int16_t, core::Indexed<int16_t, 1, 12>&) {};
    report::pageReferenceHooks().RewritePageReferences = [] {};
    const calc::Run run;
    report::ReportChapters h = report::ProgramChapters(run);
    // A framing plan fills most of a page below its heading.
    eng::figureServices().DrawStoreyPlan = [&surface](int16_t, int16_t, int16_t, int16_t, int16_t) {
        surface.CurrentY += eng::lineEngine().PrintPageHeight * 0.6f;
    };
    h.WriteChapter2 = LaterChapter({42, 43, 44}, 40);
    h.WriteHorizontalForceSections = LaterChapter({46}, 90);
    h.WriteVerticalPlaneCheck = LaterChapter({47}, 10);
    h.WriteHorizontalPlaneCheck = LaterChapter({53}, 10);
    h.WriteChapter3 = LaterChapter({56, 67}, 120);
    h.PrintSecondaryDesign = [] {};
    h.WriteAnchorBolts = LaterChapter({74}, 5);
    h.PrintBeamStressTables = [](int16_t) {};
    report::RunReport({-1, -1, 1}, h);
    ASSERT_TRUE(platform::headless()->Shown().empty()) << platform::headless()->Shown()[0].text;

    // Page number of every printed page from its mark "Ｐn"; 0 for pages without one.
    const std::vector<Lines> pages = Pages();
    std::vector<int> numbers;
    for (const Lines& page : pages) {
        int n = 0;
        for (const std::string& t : page)
            if (t.compare(0, 3, "Ｐ") == 0 && t.size() > 3) n = std::stoi(t.substr(3));
        numbers.push_back(n);
    }
    auto pageOf = [&](const std::string& heading) {
        for (size_t i = 0; i < pages.size(); ++i)
            for (const std::string& t : pages[i])
                if (t == heading) return numbers[i];
        return -1;
    };
    std::map<std::string, std::string> headings = kChapterOneHeadings;
    for (const Section& s : kLaterSections) headings[s.entry] = s.heading;

    // The contents: the rows of dashes on the page that begins "目次".
    Lines rows;
    bool inContents = false;
    for (const Lines& page : pages) {
        for (const std::string& t : page) {
            if (t == "目次") inContents = true;
            if (inContents && t.find("-----") != std::string::npos) rows.push_back(t);
        }
    }
    ASSERT_FALSE(rows.empty());
    int previous = 0;
    int checked = 0;
    for (const std::string& row : rows) {
        const std::string bytes = core::Utf8ToCp932(row);
        const std::string entry = core::Cp932ToUtf8(bytes.substr(0, bytes.find("--")));
        if (bytes.size() <= 89) {
            // Only sections this run did not print go without a page.
            EXPECT_EQ(pageOf(headings.count(entry) ? headings[entry] : "?"), -1) << entry;
            continue;
        }
        const int shown = std::stoi(bytes.substr(89));
        ASSERT_TRUE(headings.count(entry)) << entry;
        EXPECT_EQ(shown, pageOf(headings[entry])) << entry;
        EXPECT_GE(shown, previous) << entry;
        previous = shown;
        ++checked;
    }
    EXPECT_EQ(checked, 6 + 9);
    EXPECT_GT(previous, 7);  // the report ran over several pages
    EXPECT_EQ(pageOf("1. 一般事項"), 5);
}

}  // namespace
