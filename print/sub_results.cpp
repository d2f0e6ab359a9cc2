#include "print/sub_results.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "calc/driver/general_check.h"
#include "calc/loads/footing_width.h"
#include "core/app_state.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "core/text.h"
#include "datafile/section_state.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "print/foundation_figure.h"
#include "print/member_figure.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report_engine/run_services.h"

namespace print {

namespace {

namespace eng = report::engine;

constexpr int16_t kBadSubResultKind = 532;
constexpr int kSecondaryMemberPrintItem = 34;
constexpr int16_t kSecondaryMemberSummaryItem = 69;
constexpr int16_t kFoundationSummaryItem = 71;

SubResultFigures DefaultSubResultFigures() {
    SubResultFigures f;
    f.Rafter = [](int16_t kind, float span, float position, float slope, int16_t linesBack) {
        DrawRafterFigure(kind, span, position, slope, linesBack);
    };
    f.Purlin = [](int16_t kind, float span, float position, int16_t showValues, int16_t linesBack) {
        DrawPurlinFigure(kind, span, position, showValues, linesBack);
    };
    f.Post = [](int16_t kind, float span, float position, int16_t showValues, int16_t linesBack) {
        DrawPostFigure(kind, span, position, showValues, linesBack);
    };
    f.StripFooting = [](int16_t kind, int16_t linesBack) {
        DrawStripFootingFigure(kind, linesBack);
    };
    f.Sill = [](int16_t kind, int16_t linesBack) { DrawSillFigure(kind, linesBack); };
    f.GroundBeam = [](int16_t kind, int16_t linesBack) { DrawGroundBeamFigure(kind, linesBack); };
    f.MatSlab = [](int16_t linesBack, int16_t edge) { DrawMatSlabFigure(linesBack, edge); };
    return f;
}

// Whether a part of the given kind prints in a table state.
bool SubStatePrints(int16_t kind, int16_t state) {
    return kind == 1 ? state == kSubStateMembers : state >= kSubStateFoundation;
}

// The line without its first character (a character of any byte width).
std::string SubLineText(const std::string& line) {
    if (line.empty()) return line;
    const unsigned char lead = static_cast<unsigned char>(line[0]);
    const size_t width = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    return line.substr(std::min(width, line.size()));
}

// Draws the figure of a figure line when the part's kind honours it; others draw nothing.
void DrawSubResultFigure(int16_t kind, const std::string& line) {
    std::array<double, 6> n{};
    const std::string name = SplitFigureCommand(line, n);
    const SubResultFigures& f = subResultFigures();
    auto i = [&n](int j) { return SubFigureInteger(n[static_cast<size_t>(j)]); };
    auto r = [&n](int j) { return static_cast<float>(n[static_cast<size_t>(j)]); };
    if (kind == 1) {
        if (name == ";F-Taruki") f.Rafter(i(1), r(2), r(3), r(4), i(5));
        if (name == ";F-Moya") f.Purlin(i(1), r(2), r(3), i(4), i(5));
        if (name == ";F-Hashira") f.Post(i(1), r(2), r(3), i(4), i(5));
        return;
    }
    if (name == ";F-Nuno") f.StripFooting(i(1), i(2));
    if (name == ";F-Dodai") f.Sill(i(1), i(2));
    if (name == ";F-ChiCyuu") f.GroundBeam(i(1), i(2));
    if (name == ";F-Beta") f.MatSlab(i(1), i(2));
}

// The footing widths of the main program's own foundation after the sub program's line that
// names them, and a new page.
void InsertSubFootingWidths() {
    eng::EndReportLine();
    calc::FootingWidthText();
    eng::EndReportLine();
    eng::FlushReportBlock();
    eng::NewPrinterPage(false);
}

// The Warning of a part that could not be printed to its end. The message log takes nothing
// during a printer run, so there it is shown in a warning box, as the report's other readers
// of outside files do; otherwise it is a Warning line of the log.
void WarnSubResultStopped(const std::string& path, size_t fileLine, const std::string& why) {
    std::string text = "副プログラムの結果 " + path;
    text += fileLine > 0 ? " の " + std::to_string(fileLine) + " 行目で印刷を中止しました。"
                         : " を読み込めません。";
    if (!why.empty()) text += " (" + why + ")";
    if (core::app().PrintMode == 1)
        platform::ui().MessageBox("Warning!  " + text, core::app().ProductName,
                                  platform::BoxButtons::Ok, platform::BoxIcon::Warning);
    else
        core::AddCalcMessage(calc::kWarningPrefix + text, -1, -1, -1, -1, -1, -1);
}

// Prints the body of a result file read line by line from `file`. The table of members left out
// (the notice of members the sub program did not design, standing after the other tables)
// prints with a part that has no table of its own before it, which would have said it. False
// when the file has no "::" line, so no body: nothing is printed.
bool PrintSubResultBody(int16_t kind, LinkedFileReader& file) {
    std::string line;
    bool body = false;
    while (!body && file.Next(line)) body = line.rfind("::", 0) == 0;
    if (!body) return false;
    int16_t state = kSubStateNone;
    bool ownTable = false;
    while (file.Next(line)) {
        if (line.rfind(':', 0) == 0) break;
        if (line.rfind(';', 0) != 0) {
            const bool leftOut = state == kSubStateLeftOut && !ownTable;
            if (!SubStatePrints(kind, state) && !leftOut) continue;
            eng::EndReportLine(SubLineText(line));
            if (kind == 2 && line.find("個別基礎幅") != std::string::npos &&
                calc::foundationReportChoice()[0] != 0)
                InsertSubFootingWidths();
        } else if (line.rfind(";P", 0) == 0) {
            eng::FlushReportBlock();
        } else if (line.rfind(";T", 0) == 0) {
            const int16_t next = SubTableState(line);
            if (next > kSubStateNone) eng::CheckReportPageBreak();
            if (next >= kSubStateNone) state = next;
            ownTable = ownTable || SubStatePrints(kind, state);
        } else if (line.rfind(";F", 0) == 0) {
            eng::FlushReportBlock();
            if (SubStatePrints(kind, state)) DrawSubResultFigure(kind, line);
        }
    }
    eng::FlushReportBlock();
    return true;
}

}  // namespace

SubResultFigures& subResultFigures() {
    static SubResultFigures figures = DefaultSubResultFigures();
    return figures;
}

void ResetSubResultFigures() {
    subResultFigures() = DefaultSubResultFigures();
}

std::string SplitFigureCommand(const std::string& line, std::array<double, 6>& numbers) {
    numbers.fill(0);
    std::string name;
    size_t start = 0;
    for (int piece = 0; piece <= 5; ++piece) {
        const size_t end = line.find(' ', start);
        const std::string text =
            line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (piece == 0)
            name = core::Trim(text);
        else
            numbers[static_cast<size_t>(piece)] = core::ParseNumberOf(text);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return name;
}

int16_t SubFigureInteger(double number) {
    if (!(number > -32768.0)) return number < 0 ? int16_t{-32768} : int16_t{0};
    if (number >= 32767.0) return 32767;
    return core::ToShort(number);
}

void PrintSubProgramResults(int16_t kind) {
    if (kind != 1 && kind != 2) {
        eng::ReportInternalError(kBadSubResultKind);
        return;
    }
    const std::string path =
        SubResultPath(datafile::sections().SubProgramFiles[static_cast<size_t>(kind - 1)]);
    if (path.empty()) return;
    // The file is read as it is printed: a file of any size holds one line at a time.
    LinkedFileReader file(path);
    if (!file.Opened()) {
        WarnSubResultStopped(path, 0, file.Error());
        return;
    }
    try {
        eng::CheckReportPageBreak();
        eng::lineEngine().PageMarksEnabled = -1;
        eng::FlushReportBlock();
        if (kind == 1)
            eng::RegisterSummaryItemFirst(kSecondaryMemberSummaryItem);
        else if (eng::pageReferences().SummaryPageRefs[kFoundationSummaryItem] < 0)
            eng::RegisterSummaryItemFirst(kFoundationSummaryItem);
        if (!PrintSubResultBody(kind, file) && file.Error().empty()) {
            WarnSubResultStopped(path, 0, "結果の部の始まる \"::\" の行がありません");
            return;
        }
    } catch (const core::RunError& e) {
        if (core::IsPrintCancel(e)) return;  // the report run ends at its next output line
        WarnSubResultStopped(path, file.LineNumber(), e.text);
        return;
    } catch (const std::exception& e) {
        WarnSubResultStopped(path, file.LineNumber(), e.what());
        return;
    }
    if (!file.Error().empty()) WarnSubResultStopped(path, file.LineNumber() + 1, file.Error());
}

void PrintSecondaryMemberResults() {
    if (core::app().PrintMode != 1) return;
    const eng::PrintItem& item = eng::printChoices().PrintItems[kSecondaryMemberPrintItem];
    if (!item.Enabled || !item.Ticked) return;
    // A file that failed its check before the print (and was passed over there) is not read
    // again halfway through it.
    if (eng::printChoices().SubReportParts[0] == 0) return;
    eng::CloseDiagramPage();
    PrintSubProgramResults(1);
}

void PrintFoundationResults() {
    PrintSubProgramResults(2);
}

}  // namespace print
