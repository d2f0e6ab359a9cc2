#include "sub/design/report_driver.h"

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "datafile/file_channel.h"
#include "datafile/open_save.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "sub/design/design_steps.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/design/wind_pressure.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"

namespace sub {

namespace {

constexpr int kReportWriteError = 75;

bool ReportToPrinter() {
    return core::app().PrintMode != 0;
}

void CloseReportChannel() {
    subReport().File = nullptr;
    subReport().ReportText.reset();
}

std::string ViewerFilePath() {
    const std::string& path = subShell().PrintTempFile;
    return path.empty() ? core::WorkFilesFolder() + "prints.tmp" : path;
}

// The viewer's copy of the report: the lines after the first one beginning "::", less every
// line beginning ";".
std::string ViewerText(const std::string& report) {
    std::string out;
    bool inReport = false;
    size_t at = 0;
    while (at < report.size()) {
        size_t end = report.find("\r\n", at);
        const size_t next = end == std::string::npos ? report.size() : end + 2;
        if (end == std::string::npos) end = report.size();
        const std::string line = report.substr(at, end - at);
        if (inReport) {
            if (line.empty() || line[0] != ';') out += line + "\r\n";
        } else if (line.rfind("::", 0) == 0) {
            inReport = true;
        }
        at = next;
    }
    return out;
}

bool AnySectionDesigned() {
    const SubRunState& r = subRun();
    return r.SecondaryMembersDesigned == -1 || r.FoundationDesigned == -1 ||
           r.GroundBeamsDesigned == -1 || r.SillsDesigned == -1;
}

// A section writer of the table runs only when its part was designed (and, printing, chosen).
void RunSection(int16_t flag, int item, const std::function<void()>& writer) {
    if (flag == 0) return;
    if (ReportToPrinter() && !PrintItemChosen(item)) return;
    writer();
}

// The sections in their fixed order.
void WriteSections() {
    WriteMemberSection();
    const SubRunState& r = subRun();
    const SubDesignSteps& steps = subDesignSteps();
    RunSection(r.FoundationDesigned, 1, steps.WriteFoundationSection);
    RunSection(r.GroundBeamsDesigned, 2, steps.WriteGroundBeamSection);
    RunSection(r.SillsDesigned, 3, steps.WriteSillSection);
    // Something of the ground side not designed and no section of the ground side written to
    // say so, or no section written at all: the notice stands on its own, after every part.
    if (r.GroundLeftOutNoticeDue && (r.GroundLeftOut || !AnySectionDesigned()) &&
        (!r.LeftOutMembers.empty() || r.FoundationWarningCount != 0)) {
        OutputReportPage();
        WriteReportFileLine(";Tstart-除外");
        WriteGroundLeftOutNotice();
        OutputReportPage();
        WriteReportFileLine(";Tend-除外");
    }
}

}  // namespace

void WriteReport() {
    if (!ReportToPrinter()) {
        OpenReportRun();
        WriteSections();
        FinishReportRun();
        AppendMessage("終了しました。");
        if (!subRun().LeftOutMembers.empty()) AppendMessage(LeftOutMembersLine());
        if (auto& scroll = subRunHooks().scrollMessagesToEnd) scroll();
        subShell().ReportRenewed = -1;
        subShell().ViewerResetPending = -1;
        return;
    }
    try {
        // A missing or failing printer fails here, inside the handler.
        platform::PrinterSurface* p = subReport().Printer;
        if (p == nullptr) throw core::RunError(482, "プリンタに問題があります。");
        const float x = p->CurrentX, y = p->CurrentY;
        p->Print("  ");
        p->CurrentX = x;
        p->CurrentY = y;
        OpenReportRun();
        WriteSections();
    } catch (const core::RunError& e) {
        if (!core::IsPrintCancel(e))
            platform::ui().MessageBox(e.text, kProgramTitle, platform::BoxButtons::Ok,
                                      platform::BoxIcon::Warning);
    }
    try {
        FinishReportRun();
    } catch (const core::RunError&) {
        // The document could not be ended: it is given up.
        if (subReport().Printer != nullptr) subReport().Printer->KillDoc();
    }
}

void OpenReportRun() {
    SubReportEngine& e = subReport();
    if (ReportToPrinter()) {
        e.CurrentPageNumber = core::app().FirstPageNumber[1];
        core::app().PrintRunActive = -1;
        SetupPrinterText();
        platform::PrinterSurface& p = *e.Printer;
        p.CurrentX = p.ScaleLeft();
        p.CurrentY += p.TextHeight("Ag");
    } else {
        SetPrintItemsEnabled(0);
        e.ReportText = datafile::FileChannel::ForWritingText();
        e.File = e.ReportText.get();
        WriteSubDataFile(*e.File);
        e.File->WriteLine("::");
        SubRunState& r = subRun();
        r.FigureNames.clear();
        r.FigureLines.clear();
        r.MetafileCount = 0;
        e.ReportLineNumber = 1;
        e.HeadingCount = 0;
    }
    subRun().GroundLeftOutNoticeDue = true;
    ResetReportLine();
}

std::string LeftOutMembersLine() {
    std::string line = "計算から除いた部材があります：";
    const std::vector<std::string>& members = subRun().LeftOutMembers;
    for (size_t i = 0; i < members.size(); ++i) line += (i == 0 ? " " : "、") + members[i];
    return line;
}

void WriteLeftOutNotice() {
    const std::vector<std::string>& members = subRun().LeftOutMembers;
    const bool groundStopped = subRun().FoundationWarningCount != 0;
    if (members.empty() && !groundStopped) return;
    ReportLine();
    if (groundStopped)
        ReportLine("~R一般事項の基礎の値が不正なため、基礎と地中梁は計算していません。~S");
    // The members under their reasons, each reason once, in the order first met.
    const std::vector<std::string>& reasons = subRun().LeftOutReasons;
    auto reasonOf = [&reasons](size_t i) {
        return i < reasons.size() ? reasons[i] : std::string(kLeftOutReason);
    };
    std::vector<std::string> told;
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string reason = reasonOf(i);
        if (std::find(told.begin(), told.end(), reason) != told.end()) continue;
        told.push_back(reason);
        ReportLine("~R" + reason + "、次の部材はこの計算書に含まれていません。~S");
        for (size_t j = i; j < members.size(); ++j)
            if (reasonOf(j) == reason) ReportLine("      " + members[j]);
    }
}

void WriteGroundLeftOutNotice() {
    if (!subRun().GroundLeftOutNoticeDue) return;
    subRun().GroundLeftOutNoticeDue = false;
    WriteLeftOutNotice();
}

void FinishReportRun() {
    if (ReportToPrinter()) {
        if (core::app().PrintRunActive == -1) {
            CheckPageBreak(1);
        } else if (subReport().Printer != nullptr) {
            subReport().Printer->KillDoc();
        }
        return;
    }
    SubReportEngine& e = subReport();
    if (e.File == nullptr)
        throw core::RunError(kReportWriteError, "報告ファイルが開かれていません。");
    OutputReportPage();
    datafile::FileChannel& out = *e.File;
    out.WriteLine(kUseSpeciesKey);
    for (int16_t used : subRun().SpeciesUsed) out.WriteShort(used);
    out.WriteLine();
    for (int i = 0; i < 3; ++i) out.WriteLine();
    const std::string text = out.TakeText();
    CloseReportChannel();
    std::string error;
    const std::string& report = subShell().ResultFilePath;
    if (!datafile::WriteFileReplacing(platform::ResolvePath(report).string(),
                                      core::Utf8ToCp932(text), error))
        throw ReportNotWritten(kReportWriteError,
                               "計算書ファイルに書き込めません（" + error + "）: " + report);

    if (AnySectionDesigned()) {
        if (auto& enable = subRunHooks().setResultCommandEnabled) enable(true);
        if (auto& messages = subRunHooks().enableMessageCommand) messages();
    } else {
        AppendMessage("計算するデータは在りません。");
    }
    if (!datafile::WriteFileReplacing(platform::ResolvePath(ViewerFilePath()).string(),
                                      core::Utf8ToCp932(ViewerText(text)), error))
        AppendMessage("    Warning!  " + error);
    SetPrintItemsEnabled(1);
}

void WriteMemberSection() {
    const SubRunState& r = subRun();
    if (r.SecondaryMembersDesigned == 0) return;
    if (ReportToPrinter() && !PrintItemChosen(0)) return;
    OutputReportPage();
    WriteReportFileLine(";Tstart-部材");
    ReportHeadingLine("3.4. たる木・母屋・根太・他の設計");
    WriteLeftOutNotice();
    ReportLine();
    if (r.SecondaryMembersPresent == -1) WriteWindPressureSection();
    WriteMemberDesigns();
    // Lines still held belong inside the section.
    OutputReportPage();
    WriteReportFileLine(";Tend-部材");
}

void WriteMemberDesigns() {
    if (ReportToPrinter()) {
        bool anyGroup = false;
        for (int k = 1; k <= 7; ++k) anyGroup = anyGroup || PrintMemberItemChosen(k);
        if (!PrintItemChosen(0) || !anyGroup) return;
    }
    ReportHeadingLine("3.4.2. 部材の設計");
    ReportLine();
    if (!ReportToPrinter()) AppendMessage("２次部材の計算を行います。");
    subDesignSteps().DesignMembersByKind(1);
}

void RecordFigureLine(const std::string& name, int16_t offset) {
    SubRunState& r = subRun();
    r.FigureNames.push_back(name);
    r.FigureLines.push_back(subReport().ReportLineNumber - offset);
}

void SetPrintItemsEnabled(int16_t enable) {
    SubPrintItems& p = subPrintItems();
    if (enable == 0) {
        p.CheckEnabled.fill(0);
        SyncPrintItems(0);
        return;
    }
    const SubRunState& r = subRun();
    const int16_t flags[4] = {r.SecondaryMembersDesigned, r.FoundationDesigned,
                              r.GroundBeamsDesigned, r.SillsDesigned};
    for (size_t k = 0; k < 4; ++k)
        if (flags[k] == -1) p.CheckEnabled[k] = -1;
    SyncPrintItems(1);
}

void SyncPrintItems(int16_t mode) {
    SubPrintItems& p = subPrintItems();
    p.MemberEnabled.fill(0);
    if (mode != 1) return;
    const SubRunState& r = subRun();
    if (r.SecondaryMembersPresent == -1) p.MemberEnabled[0] = -1;
    for (size_t k = 1; k <= 7; ++k)
        if (r.MemberGroupPresent[k - 1] == -1 && r.MemberGroupDesigned[k - 1] == -1)
            p.MemberEnabled[k] = -1;
}

}  // namespace sub
