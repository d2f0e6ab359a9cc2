/*
 * Produces the calculation report, on the printer or as a file, depending on PrintMode.
 * WriteReport opens the run, writes the sections in a fixed order and finishes it, and these
 * stages share the report engine and the run state held in DesignRun. In file mode the text
 * gathers in a channel and reaches the disk when the run is finished, together with a reduced copy
 * for the viewer. The print item flags are cleared when a file run opens and set again from the
 * design results when it ends.
 */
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
#include "sub/design/design_run.h"
#include "sub/design/design_steps.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/design/wind_pressure.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"

namespace sub {

namespace {

// Used both when no report channel is open and when the result file cannot be written.
constexpr int kReportWriteError = 75;

// Asked afresh at each stage, so PrintMode must not change between OpenReportRun and
// FinishReportRun, or a run opened one way would be finished the other way.
bool ReportToPrinter() {
    return core::app().PrintMode != 0;
}

// File points into the channel that ReportText owns, so both are dropped together and no dangling
// pointer stays behind.
void CloseReportChannel(DesignRun& run) {
    run.report.File = nullptr;
    run.report.ReportText.reset();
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
        // A last line without a line break runs to the end of the text, and `next` then equals the
        // size, which ends the loop.
        const size_t next = end == std::string::npos ? report.size() : end + 2;
        if (end == std::string::npos) end = report.size();
        const std::string line = report.substr(at, end - at);
        // The "::" line sets the flag but is not copied itself. For example, the lines "a", "::",
        // ";F", "b" give just "b".
        if (inReport) {
            if (line.empty() || line[0] != ';') out += line + "\r\n";
        } else if (line.rfind("::", 0) == 0) {
            inReport = true;
        }
        at = next;
    }
    return out;
}

// A part counts as designed here when its flag is exactly -1.
bool AnySectionDesigned(DesignRun& run) {
    const SubRunState& r = run.state;
    return r.SecondaryMembersDesigned == -1 || r.FoundationDesigned == -1 ||
           r.GroundBeamsDesigned == -1 || r.SillsDesigned == -1;
}

// A section writer of the table runs only when its part was designed (and, printing, chosen).
void RunSection(DesignRun& run, int16_t flag, int item,
                const std::function<void(DesignRun&)>& writer) {
    if (flag == 0) return;
    if (ReportToPrinter() && !PrintItemChosen(item)) return;
    writer(run);
}

// The sections in their fixed order.
void WriteSections(DesignRun& run) {
    WriteMemberSection(run);
    // Held by reference, so the tests below see what the section writers change, such as the
    // notice flag that WriteGroundLeftOutNotice clears.
    const SubRunState& r = run.state;
    const SubDesignSteps& steps = run.services.steps;
    RunSection(run, r.FoundationDesigned, 1, steps.WriteFoundationSection);
    RunSection(run, r.GroundBeamsDesigned, 2, steps.WriteGroundBeamSection);
    RunSection(run, r.SillsDesigned, 3, steps.WriteSillSection);
    // Something of the ground side not designed and no section of the ground side written to
    // say so, or no section written at all: the notice stands on its own, after every part.
    if (r.GroundLeftOutNoticeDue && (r.GroundLeftOut || !AnySectionDesigned(run)) &&
        (!r.LeftOutMembers.empty() || r.FoundationWarningCount != 0)) {
        // Held lines go out before the start marker, and the second call sends the notice out
        // before the end marker. Otherwise lines would land on the wrong side of the markers.
        OutputReportPage(run);
        WriteReportFileLine(run, ";Tstart-除外");
        WriteGroundLeftOutNotice(run);
        OutputReportPage(run);
        WriteReportFileLine(run, ";Tend-除外");
    }
}

}  // namespace

// In file mode errors pass on to the caller, while in print mode a RunError is handled here.
void WriteReport(DesignRun& run) {
    if (!ReportToPrinter()) {
        OpenReportRun(run);
        WriteSections(run);
        FinishReportRun(run);
        AppendMessage("終了しました。");
        if (!run.state.LeftOutMembers.empty()) AppendMessage(LeftOutMembersLine(run));
        if (auto& scroll = run.services.hooks.scrollMessagesToEnd) scroll();
        // Reached after FinishReportRun has returned, so a report that could not be written leaves
        // both flags as they were.
        subShell().ReportRenewed = -1;
        subShell().ViewerResetPending = -1;
        return;
    }
    try {
        // A missing or failing printer fails here, inside the handler.
        platform::PrinterSurface* p = run.report.Printer;
        if (p == nullptr) throw core::RunError(482, "プリンタに問題があります。");
        // The trial output of two blanks brings out a printer error before the run is opened.
        // Restoring the position keeps it from shifting the report.
        const float x = p->CurrentX, y = p->CurrentY;
        p->Print("  ");
        p->CurrentX = x;
        p->CurrentY = y;
        OpenReportRun(run);
        WriteSections(run);
    } catch (const core::RunError& e) {
        // A print cancelled by the user ends without a message box.
        if (!core::IsPrintCancel(e))
            platform::ui().MessageBox(e.text, kProgramTitle, platform::BoxButtons::Ok,
                                      platform::BoxIcon::Warning);
    }
    // Runs even when the writing above failed, so that the document is still ended or given up. It
    // has its own handler because ending it can fail as well.
    try {
        FinishReportRun(run);
    } catch (const core::RunError&) {
        // The document could not be ended: it is given up.
        if (run.report.Printer != nullptr) run.report.Printer->KillDoc();
    }
}

void OpenReportRun(DesignRun& run) {
    SubReportEngine& e = run.report;
    if (ReportToPrinter()) {
        e.CurrentPageNumber = core::app().FirstPageNumber[1];
        // FinishReportRun tests this value to decide between finishing the document and killing
        // it.
        core::app().PrintRunActive = -1;
        SetupPrinterText(run);
        platform::PrinterSurface& p = *e.Printer;
        p.CurrentX = p.ScaleLeft();
        p.CurrentY += p.TextHeight("Ag");
    } else {
        DisablePrintItems();
        e.ReportText = datafile::FileChannel::ForWritingText();
        e.File = e.ReportText.get();
        // The input data comes first and the "::" line closes it. ViewerText relies on that line
        // to find where the report begins.
        WriteSubDataFile(*e.File);
        e.File->WriteLine("::");
        SubRunState& r = run.state;
        // Figure records belong to one run. They are emptied together with the line counter that
        // RecordFigureLine takes its positions from.
        r.FigureNames.clear();
        r.FigureLines.clear();
        r.MetafileCount = 0;
        e.ReportLineNumber = 1;
        e.HeadingCount = 0;
    }
    // Set anew for each run, and cleared by the first WriteGroundLeftOutNotice, so the ground side
    // tells the notice once at most.
    run.state.GroundLeftOutNoticeDue = true;
    ClearReportLines(run);
}

std::string LeftOutMembersLine(DesignRun& run) {
    std::string line = "計算から除いた部材があります：";
    const std::vector<std::string>& members = run.state.LeftOutMembers;
    // A blank precedes the first name and "、" the later ones, so A and B end the line as " A、B".
    for (size_t i = 0; i < members.size(); ++i) line += (i == 0 ? " " : "、") + members[i];
    return line;
}

void WriteLeftOutNotice(DesignRun& run) {
    const std::vector<std::string>& members = run.state.LeftOutMembers;
    const bool groundStopped = run.state.FoundationWarningCount != 0;
    if (members.empty() && !groundStopped) return;
    ReportLine(run);
    if (groundStopped)
        ReportLine(run, "~R一般事項の基礎の値が不正なため、基礎と地中梁は計算していません。~S");
    // The members under their reasons, each reason once, in the order first met.
    const std::vector<std::string>& reasons = run.state.LeftOutReasons;
    // The reasons list may be shorter than the members list; a member without an entry gets the
    // general reason.
    auto reasonOf = [&reasons](size_t i) {
        return i < reasons.size() ? reasons[i] : std::string(kLeftOutReason);
    };
    std::vector<std::string> told;
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string reason = reasonOf(i);
        if (std::find(told.begin(), told.end(), reason) != told.end()) continue;
        told.push_back(reason);
        ReportLine(run, "~R" + reason + "、次の部材はこの計算書に含まれていません。~S");
        // Starting at i is enough, since an earlier member with this reason would already have put
        // it in `told`. With reasons X, Y, X, the first pass lists members 0 and 2, the second
        // lists member 1, and the third is skipped.
        for (size_t j = i; j < members.size(); ++j)
            if (reasonOf(j) == reason) ReportLine(run, "      " + members[j]);
    }
}

void WriteGroundLeftOutNotice(DesignRun& run) {
    if (!run.state.GroundLeftOutNoticeDue) return;
    // Cleared before writing, so later calls in the same run return at once.
    run.state.GroundLeftOutNoticeDue = false;
    WriteLeftOutNotice(run);
}

void FinishReportRun(DesignRun& run) {
    if (ReportToPrinter()) {
        if (core::app().PrintRunActive == -1) {
            CheckPageBreak(run, 1);
        } else if (run.report.Printer != nullptr) {
            run.report.Printer->KillDoc();
        }
        return;
    }
    SubReportEngine& e = run.report;
    if (e.File == nullptr)
        throw core::RunError(kReportWriteError, "報告ファイルが開かれていません。");
    // Lines still held must enter the text before the species trailer that follows.
    OutputReportPage(run);
    datafile::FileChannel& out = *e.File;
    out.WriteLine(kUseSpeciesKey);
    for (int16_t used : run.state.SpeciesUsed) out.WriteShort(used);
    out.WriteLine();
    for (int i = 0; i < 3; ++i) out.WriteLine();
    // The text has to be taken before the channel is closed, because closing destroys the object
    // `out` refers to.
    const std::string text = out.TakeText();
    CloseReportChannel(run);
    std::string error;
    const std::string& report = subShell().ResultFilePath;
    // A failure here throws, so the result command, the viewer copy and the print items below are
    // not reached.
    if (!datafile::WriteFileReplacing(platform::ResolvePath(report).string(),
                                      core::Utf8ToCp932(text), error))
        throw ReportNotWritten(kReportWriteError,
                               "計算書ファイルに書き込めません（" + error + "）: " + report);

    if (AnySectionDesigned(run)) {
        if (auto& enable = run.services.hooks.setResultCommandEnabled) enable(true);
        if (auto& messages = run.services.hooks.enableMessageCommand) messages();
    } else {
        AppendMessage("計算するデータは在りません。");
    }
    // The viewer copy is secondary: failing to write it gives a warning message and the run
    // carries on.
    if (!datafile::WriteFileReplacing(platform::ResolvePath(ViewerFilePath()).string(),
                                      core::Utf8ToCp932(ViewerText(text)), error))
        AppendMessage("    Warning!  " + error);
    EnablePrintItems(run);
}

void WriteMemberSection(DesignRun& run) {
    const SubRunState& r = run.state;
    if (r.SecondaryMembersDesigned == 0) return;
    if (ReportToPrinter() && !PrintItemChosen(0)) return;
    // Sends out lines held from before, so that they stay ahead of the section's start marker.
    OutputReportPage(run);
    WriteReportFileLine(run, ";Tstart-部材");
    ReportHeadingLine(run, "3.4. たる木・母屋・根太・他の設計");
    WriteLeftOutNotice(run);
    ReportLine(run);
    if (r.SecondaryMembersPresent == -1) WriteWindPressureSection(run);
    WriteMemberDesigns(run);
    // Lines still held belong inside the section.
    OutputReportPage(run);
    WriteReportFileLine(run, ";Tend-部材");
}

void WriteMemberDesigns(DesignRun& run) {
    if (ReportToPrinter()) {
        bool anyGroup = false;
        // When printing, the heading is left out too unless at least one of the member groups 1 to
        // 7 is chosen. A file run does not ask.
        for (int k = 1; k <= 7; ++k) anyGroup = anyGroup || PrintMemberItemChosen(k);
        if (!PrintItemChosen(0) || !anyGroup) return;
    }
    ReportHeadingLine(run, "3.4.2. 部材の設計");
    ReportLine(run);
    if (!ReportToPrinter()) AppendMessage("２次部材の計算を行います。");
    run.services.steps.DesignMembersByKind(run, 1);
}

void RecordFigureLine(DesignRun& run, const std::string& name, int16_t offset) {
    SubRunState& r = run.state;
    r.FigureNames.push_back(name);
    r.FigureLines.push_back(run.report.ReportLineNumber - offset);
}

void DisablePrintItems() {
    subPrintItems().CheckEnabled.fill(0);
    // Without a run this clears the member items as well.
    SyncPrintItems(nullptr, 0);
}

void EnablePrintItems(const DesignRun& run) {
    SubPrintItems& p = subPrintItems();
    const SubRunState& r = run.state;
    const int16_t flags[4] = {r.SecondaryMembersDesigned, r.FoundationDesigned,
                              r.GroundBeamsDesigned, r.SillsDesigned};
    // Switches items on but never off, so it relies on DisablePrintItems having cleared them when
    // the run opened.
    for (size_t k = 0; k < 4; ++k)
        if (flags[k] == -1) p.CheckEnabled[k] = -1;
    SyncPrintItems(&run, 1);
}

void SyncPrintItems(const DesignRun* run, int16_t mode) {
    SubPrintItems& p = subPrintItems();
    // Clearing comes first, so a call with another mode or without a run leaves all member items
    // disabled.
    p.MemberEnabled.fill(0);
    if (mode != 1 || run == nullptr) return;
    const SubRunState& r = run->state;
    if (r.SecondaryMembersPresent == -1) p.MemberEnabled[0] = -1;
    // Item k belongs to group k - 1, because item 0 stands for the members as a whole. A group
    // must be both present and designed to be offered.
    for (size_t k = 1; k <= 7; ++k)
        if (r.MemberGroupPresent[k - 1] == -1 && r.MemberGroupDesigned[k - 1] == -1)
            p.MemberEnabled[k] = -1;
}

}  // namespace sub
