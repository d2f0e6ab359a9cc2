// The cover page and the table of contents of a printed report.
#include <string>
#include <vector>

#include "calc/driver/loads_state.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/write_file.h"
#include "platform/printer_surface.h"
#include "report/chapter1.h"
#include "report/chapter_text.h"
#include "report/chapters.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// A row is 89 bytes of dashes with the entry's text laid over its start; a page number adds 5
// bytes behind it, 94 in all.
constexpr int32_t kContentsRowBytes = 89;
constexpr size_t kMaxDiagramTitles = 31;

// "Ver 8.14 ": the first nine characters of the program's version text.
std::string ShortVersionText() {
    // The text after the first blank, "8.14 r01", follows "Ver " and is cut to nine characters,
    // which drops the release part. Without any blank, find gives npos, npos + 1 wraps to 0 and
    // the line is used from its start.
    const std::string line = datafile::kProgramLine;  // "ProgVer 8.14 r01"
    return core::LeftChars("Ver " + line.substr(line.find(' ') + 1), 9);
}

struct CoverItem {
    const char* label;
    int text;  // entry of ProjectTexts
};

// Printed in this order, which is not the order of ProjectTexts. Each label is 17 bytes wide, the
// same as the blanks put before continuation lines in PrintCoverPage.
constexpr CoverItem kCoverItems[] = {
    {"物件名         : ", 0}, {"建設場所       : ", 1}, {"建築主         : ", 2},
    {"建築士資格     : ", 5}, {"構造設計者氏名 : ", 4}, {"建築士事務所   : ", 6},
    {"郵便番号       : ", 8}, {"所在地         : ", 9}, {"電話番号       : ", 10},
};

// Sets only the horizontal position; the vertical one is wherever the previous print left it.
void PrintAt(platform::PrinterSurface& p, float x, const std::string& text) {
    p.CurrentX = x;
    p.PrintLine(text);
}

}  // namespace

std::string VersionTextForReport() {
    return ShortVersionText();
}

// Print item 0 governs the cover and also the contents behind it. Contents come here only when
// print option 2 is 0, that is without page numbers, since the pages are not known before the
// chapters are printed.
void PrintCoverAndContents() {
    if (!text::PrintItemOn(0)) return;
    eng::lineEngine().PageMarksEnabled = 0;
    PrintCoverPage();
    if (eng::lineEngine().PrintOptions[2] == 0) {
        eng::CheckReportPageBreak();
        WriteContents();
    }
}

void PrintCoverPage() {
    if (!text::IsPrinterRun()) return;
    eng::LineEngine& e = eng::lineEngine();
    platform::PrinterSurface* surface = e.Printer;
    // The cover draws directly on the printer surface, not through the line engine, so a missing
    // surface must stop the run before anything is positioned.
    if (surface == nullptr) throw core::RunError(482, "プリンタに問題があります。");
    platform::PrinterSurface& p = *surface;
    const core::Plan& plan = core::plan();
    const core::GeneralItems& g = core::general();

    eng::SetPrinterFont(24);
    const std::string title =
        text::EntryOf(core::choiceLists().StoreyCountNames, plan.StoreyCount - 1) +
        "木造建築　構造計算書";
    p.CurrentY = e.PrintPageHeight / 4;
    // The width has to be measured after the font is set to 24, or the title would be off centre.
    PrintAt(p, (e.PrintPageWidth - p.TextWidth(title)) / 2, title);
    eng::SetPrinterFont(e.CurrentFontSize);
    for (int i = 0; i < 3; ++i) p.PrintLine("");

    const auto [year, month] = clockHooks().CurrentYearMonth();
    const std::string date = core::FormatInteger(core::ToShort(year)) + "年" +
                             core::FormatInteger(core::ToShort(month)) + "月";
    PrintAt(p, (e.PrintPageWidth - p.TextWidth(date)) / 2, date);

    p.CurrentY = e.PrintPageHeight * 0.6f;
    // All items share one left edge, placed so that a text of 40 bytes would be centred.
    const float x0 = (e.PrintPageWidth - p.TextWidth(core::Blanks(40))) / 2;
    for (const CoverItem& item : kCoverItems) {
        std::vector<std::string> pieces;
        // A double slash in a project text marks a line break: the first piece follows the label,
        // later ones are indented by 17 blanks to stand under it.
        const int16_t count = core::SplitByDoubleSlash(
            core::TrimRight(g.ProjectTexts[static_cast<size_t>(item.text)]), pieces);
        for (int16_t k = 0; k < count; ++k)
            PrintAt(p, x0,
                    (k == 0 ? std::string(item.label) : core::Blanks(17)) +
                        pieces[static_cast<size_t>(k)]);
        if (item.text == 2) p.PrintLine("");
    }

    const std::string version = core::app().ProductName + "  " + ShortVersionText();
    // Starting 1.5 text widths from the right edge leaves half a text width free: a text 40 wide
    // starts 60 from the edge and ends 20 before it.
    p.CurrentX = e.PrintPageWidth - 1.5f * p.TextWidth(version);
    p.CurrentY = e.PrintPageHeight - 5 * p.TextHeight(version);
    p.PrintLine(version);
}

std::string ContentsRow(const std::string& text, int16_t page) {
    std::string row(kContentsRowBytes, '-');
    core::ReplaceBytesAt(row, 1, text);
    // An entry without a registered page (0 or -1) keeps its dashes and gets no number.
    if (eng::lineEngine().PrintOptions[2] != 0 && page > 0)
        row += core::RightAlignBytes(core::FormatInteger(page), 5);
    return row;
}

void WriteContentsEntry(const std::string& text, int16_t key) {
    const auto& refs = eng::pageReferences().SummaryPageRefs;
    const int16_t page =
        key >= 0 && key < eng::kPageRefEntries ? refs[static_cast<size_t>(key)] : -1;
    eng::EndReportLine(ContentsRow(text, page));
    eng::EndReportLine();
}

// Decides for chapter and contents alike what sub-section 3.1.2 holds: -1 in parts means print, 0
// leave out, first the takedown tables, then the axial force list. Outside a printer run nothing
// is filtered. chosen may be null when the single load cases are of no interest.
std::array<int16_t, 2> VerticalLoadPartsChosen(std::array<int16_t, 6>* chosen) {
    const core::GeneralItems& g = core::general();
    const auto& sections = reportRun().AxialForceSections;
    std::array<int16_t, 6> picked = sections;
    std::array<int16_t, 2> parts{-1, -1};
    if (text::IsPrinterRun()) {
        const bool heavySnow = g.HeavySnowArea != 0;
        // With the polygon division, item 13 alone decides on the tables. Otherwise they start as
        // left out, and one load case that is both selected and ticked brings them back.
        if (g.Routes.PolygonFloorDivision != 0) {
            if (!text::PrintItemOn(13)) parts[0] = 0;
        } else {
            parts[0] = 0;
            for (int k = 0; k < 6; ++k) {
                if (sections[static_cast<size_t>(k)] == 0) continue;
                // The item numbers depend on the snow area: load case 4 is item 17 with heavy snow
                // but 15 without. The list's own item moves in the same way, 19 or 16.
                const int item = heavySnow || k < 3 ? 13 + k : 11 + k;
                if (!text::PrintItemOn(item)) picked[static_cast<size_t>(k)] = 0;
                if (picked[static_cast<size_t>(k)] != 0) parts[0] = -1;
            }
        }
        if (!text::PrintItemOn(heavySnow ? 19 : 16)) parts[1] = 0;
    }
    if (chosen != nullptr) *chosen = picked;
    return parts;
}

// Writes the contents for a printer run. The second argument of each entry is its key in
// SummaryPageRefs, which must be the number the chapter registers for that heading; titles appear
// or vanish with the same settings the chapters use.
void WriteContents() {
    if (!text::IsPrinterRun()) return;
    const core::GeneralItems& g = core::general();
    const bool route = g.Routes.AllowableStressRoute != 0;
    const bool grid = g.Routes.PolygonFloorDivision == 0;
    diagramProgramHooks().CloseDiagramPage();
    eng::FlushReportBlock();
    eng::EndReportLine("目次");
    eng::EndReportLine();

    auto entry = [](const std::string& t, int16_t key) { WriteContentsEntry(t, key); };
    entry("１．  一般事項 ", 36);
    entry(" １．１  建物概要等 ", 37);
    entry(" １．２  設計方針 ", 38);
    entry(" １．３  使用材料・仕様および許容応力度表 ", 39);
    entry(" １．４  仮定荷重 ", 40);
    entry(" １．５  略伏図・軸組み図・断面図 ", 41);
    entry("２．  耐力壁の設計 ", 42);
    if (g.Routes.Article46Clause2 == 0)
        entry(" ２．１  耐力壁の配置と有効壁長Ｌｄ（令４６条） ", 43);
    entry(" ２．２  令４６条に定める壁量の算定 ", 44);
    entry(" ２．４  水平力（地震・風圧）に対する耐力壁の検定 ", 46);
    if (route) {
        entry(" ２．５  鉛直構面の負担水平力に対する検定 ", 47);
        const auto& numerals = core::choiceLists().GradeNames;
        int number = 1;
        // Numbers the parts of 2.5 as they are listed, so the optional first one shifts the rest:
        // the second call below is number 2 when the brace reduction is listed and 1 when it is
        // not.
        auto sub = [&](const std::string& t, int16_t key) {
            entry(" ２．５．" + text::EntryOf(numerals, number++) + t, key);
        };
        if (calc::loads().AnyTallStoreyBraceReduction != 0)
            sub("  階高が高い建築物における筋かい耐力壁の低減", 47);
        sub("  梁上低減計算 ", 48);
        sub("  許容耐力と剛性 ", 49);
        sub("  重心の計算 ", 50);
        sub("  剛心の計算 ", 51);
        sub("  許容耐力の検定 ", 52);
        entry(" ２．６  水平構面の負担水平力に対する検定 ", 53);
        entry(" ２．６．１  構面の単位せん断耐力・許容せん断力表 ", 54);
        entry(" ２．６．２  水平構面の負担水平力に対する検定 ", 55);
    }
    entry("３．  各部の設計 ", 56);
    entry(" ３．１  軸力の算出 ", 57);
    entry(route ? " ３．１．１  耐力壁の応力 " : " ３．１．１  水平力による耐力壁の応力 ", 58);
    entry(" ３．１．２  鉛直荷重 ", 59);
    if (grid) {
        // Which takedown tables and whether the axial-force list are printed follow this run's
        // print settings, so the contents agree with the chapters whether they come first or last.
        std::array<int16_t, 6> chosen{};
        const std::array<int16_t, 2> parts = VerticalLoadPartsChosen(&chosen);
        const auto& titles = reportRun().AxialForceSectionTitles;
        if (parts[0] != 0)
            for (int i = 0; i < 6; ++i)
                if (chosen[static_cast<size_t>(i)] != 0)
                    entry(core::Blanks(6) + titles[static_cast<size_t>(i)] + " ",
                          static_cast<int16_t>(60 + i));
        std::string listTitle = titles[6];
        if (parts[0] == 0 && parts[1] == -1) {
            // Printed alone, the list is number 1.
            const std::vector<core::TextChar> chars = core::SplitChars(listTitle);
            // Replaces the fifth character by its byte start and size, as characters may take
            // several bytes; a shorter title stays unchanged.
            if (chars.size() >= 5) listTitle.replace(chars[4].start, chars[4].size, "1");
        }
        entry(core::Blanks(6) + listTitle + " ", 66);
    }
    entry(" ３．２  柱の設計 ", 67);
    entry(" ３．３  梁・桁・胴差の設計 ", 68);
    // The parts whose body comes from the sub program's results are listed only when they are
    // printed: a file passed over at the print dialog's check prints nothing.
    const eng::PrintChoices& pc = eng::printChoices();
    if (text::PrintItemOn(34) && pc.SubReportParts[0] != 0)
        entry(" ３．４  たる木・母屋・根太・他の設計 ", 69);
    entry(" ３．５  接合部の設計 ", 70);
    if (core::plan().StructureKind == 1 &&
        (text::PrintItemOn(38) || (text::PrintItemOn(40) && pc.SubReportParts[1] != 0)))
        entry(" ３．６  地盤と基礎の設計 ", 71);
    entry(" ３．７  その他 ", 72);
    if (g.SecondaryDesign != 0) entry(" ３．８  二次設計", 73);
    entry(" ３．９  土台アンカーボルトの設計 ", 74);

    if (eng::printChoices().DiagramSections[0] != 0) {
        // Diagram titles come with their own page value, so they bypass the key look-up; at most
        // 31 are listed.
        const auto titles = diagramProgramHooks().DiagramTitleList();
        for (size_t i = 0; i < titles.size() && i < kMaxDiagramTitles; ++i)
            eng::WriteContentsLine(titles[i].first, titles[i].second);
    }
    eng::FlushReportBlock();
}

}  // namespace report
