/*
 * Runs the outside diagram program alongside a print run and talks to it through files in the
 * program folder. StartTmlrun writes the settings, removes old results and launches the program;
 * WaitTmlrun later polls for the result file until it appears, time runs out or the user cancels.
 * StopTmlrun is the common exit for the failures and the cancel of that wait. The process handle
 * and the waiting state live in one shared DiagramLink, so the start has to come before the wait.
 */
#include "report_engine/diagram_link.h"

#include <cmath>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/file_channel.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace report::engine {

namespace {

constexpr int kDeleteTries = 10;
constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kMinimumLimitSeconds = 40;

std::string LinkPath(const char* name) {
    return core::app().AppFolder + name;
}

// The error_code overload keeps a failing query from throwing; such a path counts as missing.
bool LinkFileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(platform::ResolvePath(path), ec);
}

// Up to ten tests in a row: the first nine deletions ignore errors, the tenth tells a failure.
void DeleteLinkFile(const std::string& path) {
    for (int attempt = 1; attempt <= kDeleteTries && LinkFileExists(path); ++attempt) {
        if (attempt < kDeleteTries) {
            std::error_code ec;
            std::filesystem::remove(platform::ResolvePath(path), ec);
        } else {
            core::DeleteFileChecked(path);
        }
    }
}

void ShowLinkBox(const std::string& text, platform::BoxIcon icon) {
    platform::ui().MessageBox(text, core::app().ProductName, platform::BoxButtons::Ok, icon);
}

// The print run goes on without diagrams.
void DropDiagramRequest() {
    PrintChoices& c = printChoices();
    c.DiagramsRequested = 0;
    c.DiagramSections.fill(0);
}

// Half a second for the writer to finish, with the window kept alive.
void PauseForWriter(DiagramLink& link) {
    for (int i = 0; i < 5; ++i) {
        link.Sleep(100);
        platform::ui().ProcessEvents();
    }
}

// Used for the first link and for each reset, so a clock or pause that a test replaced is put back
// to the real one.
DiagramLink FreshLink() {
    DiagramLink link;
    link.ClockSecondsNow = [] { return core::ToLong(core::ClockSeconds()); };
    link.Sleep = platform::SleepMilliseconds;
    return link;
}

}  // namespace

DiagramLink& diagramLink() {
    static DiagramLink link = FreshLink();
    return link;
}

void ResetDiagramLink() {
    DiagramLink& link = diagramLink();
    // The kill has to precede the assignment below, which discards the handle needed for it.
    if (link.DiagramProcess.Id() != 0 && link.DiagramProcess.Running()) link.DiagramProcess.Kill();
    link = FreshLink();
}

int32_t DiagramTimeLimit(int32_t extentX, int32_t extentY) {
    // Extents of 90 and 60 give 150 / 3 + 10 = 60 seconds; a sum of 60 gives 30, which is raised
    // to 40.
    const int32_t limit = core::ToLong(static_cast<double>(extentX + extentY) / 3.0 + 10.0);
    return limit < kMinimumLimitSeconds ? kMinimumLimitSeconds : limit;
}

// The range test is negated so that a NaN fails it as well and yields 2147483647. Every
// out-of-range value thus stays non-zero, which WaitTmlrun takes as a failure.
int32_t DiagramResultCode(const std::string& firstLine) {
    const double v = core::ParseNumberOf(firstLine);
    // A code beyond the integer range still says that the program failed.
    if (!(std::fabs(v) < 2147483647.0)) return v < 0 ? -2147483647 : 2147483647;
    return core::ToLong(v);
}

std::string DiagramSettingsText(const std::string& dataPath, float pageWidthTwips,
                                float pageHeightTwips, float scaleWidth, float scaleHeight) {
    auto text = datafile::FileChannel::ForWritingText();
    text->WriteLine(dataPath);
    // Six flags of 1 are followed by four of 0, on a line of their own.
    for (int i = 0; i < 10; ++i) text->WriteShort(i < 6 ? 1 : 0);
    text->WriteLine();
    text->WriteLong(core::ToLong(pageWidthTwips));
    text->WriteLong(core::ToLong(pageHeightTwips));
    text->WriteSingle(scaleWidth);
    text->WriteSingle(scaleHeight);
    text->WriteLine();
    return text->TakeText();
}

bool DiagramProgramPresent() {
    return LinkFileExists(LinkPath(kDiagramProgramName));
}

void StartTmlrun() {
    DiagramLink& link = diagramLink();
    const std::string settingsPath = LinkPath(kDiagramSettingsFile);
    DeleteLinkFile(settingsPath);

    const platform::PrinterSurface* printer = lineEngine().Printer;
    try {
        // Thrown inside the try block so that a missing printer ends like a failed write: a box,
        // and the report goes on without diagrams.
        if (printer == nullptr) throw core::RunError(482, "プリンタに問題があります。");
        auto file = datafile::FileChannel::ForWriting(platform::ResolvePath(settingsPath).string());
        file->Write(DiagramSettingsText(core::app().CurrentDataPath, printer->PageWidthTwips(),
                                        printer->PageHeightTwips(), printer->ScaleWidth(),
                                        printer->ScaleHeight()));
        file->Close();
    } catch (const core::RunError&) {
        ShowLinkBox("\"" + settingsPath + "\" の作成に失敗しました。", platform::BoxIcon::None);
        DropDiagramRequest();
        return;
    }

    // WaitTmlrun takes the mere existence of the result file as the end of the work, so one left
    // from an earlier run must be gone before the program starts.
    for (const char* name :
         {kDiagramResultFile, "_print_.txt", "_print2_.txt", "_print3_.txt", kDiagramWorkFile})
        DeleteLinkFile(LinkPath(name));

    // A program of an earlier print run that is still running keeps running on its own.
    link.DiagramProcess = platform::Process();
    const std::string program = LinkPath(kDiagramProgramName);
    if (!link.DiagramProcess.Start(program, {"-s"}, core::app().AppFolder)) {
        ShowLinkBox("応力図・検定比図 の印刷は失敗しました。\r\n\"" + program +
                        "\" を起動できませんでした。" + link.DiagramProcess.Error(),
                    platform::BoxIcon::Critical);
        // An empty handle leaves a later StopTmlrun with nothing to kill.
        link.DiagramProcess = platform::Process();
        link.DiagramProcessId = 0;
        DropDiagramRequest();
        return;
    }
    link.DiagramProcessId = link.DiagramProcess.Id();
    link.DiagramProgramRunning = -1;
}

int32_t WaitTmlrun() {
    DiagramLink& link = diagramLink();
    const core::Plan& plan = core::plan();
    const int32_t limit = DiagramTimeLimit(plan.UsedGridExtent[0], plan.UsedGridExtent[1]);
    // Cleared on entry, so whatever the outcome, the flag no longer asks for a wait.
    link.DiagramProgramRunning = 0;
    link.DiagramWaitStart = link.ClockSecondsNow();
    const std::string resultPath = LinkPath(kDiagramResultFile);
    for (;;) {
        int32_t now = link.ClockSecondsNow();
        // The file is looked for before the time limit is tested, so a result found on the last
        // round still counts.
        if (LinkFileExists(resultPath)) {
            // The file can exist before its first line is complete, hence the pause before
            // reading.
            PauseForWriter(link);
            std::string firstLine;
            try {
                auto file =
                    datafile::FileChannel::ForReading(platform::ResolvePath(resultPath).string());
                firstLine = file->ReadLine();
            } catch (const core::RunError&) {
                ShowLinkBox(resultPath + "が開けませんでした。", platform::BoxIcon::None);
                // Called with show 0 because the box above has already told the failure.
                StopTmlrun(0, 0, 0);
                return 0;
            }
            const int32_t code = DiagramResultCode(firstLine);
            if (code != 0) {
                StopTmlrun(1, code, 0);
                return code;
            }
            return 0;  // the program is left to end by itself
        }
        // With a start at 86390 and a limit of 40, a clock of 25 becomes 86415 and the wait goes
        // on; at 31 it becomes 86431, beyond 86430, and the wait ends.
        if (now < link.DiagramWaitStart) now += kSecondsPerDay;  // midnight passed
        if (link.DiagramWaitStart + limit < now) {
            StopTmlrun(1, 0, limit);
            return 0;
        }
        // The result file is looked for about once a second, but a cancel is noticed after each
        // tenth, right after the events that may have brought it.
        for (int i = 0; i < 10; ++i) {
            link.Sleep(100);
            platform::ui().ProcessEvents();
            if (core::app().PrintRunActive == 0) {
                StopTmlrun(0, 0, 0);
                return 0;
            }
        }
    }
}

void StopTmlrun(int16_t show, int32_t errorCode, int32_t seconds) {
    DiagramLink& link = diagramLink();
    // Replacing the handle makes a second call harmless: its Id is 0 then, and there is nothing to
    // end.
    if (link.DiagramProcess.Id() != 0) {
        if (link.DiagramProcess.Running()) link.DiagramProcess.Kill();
        link.DiagramProcess = platform::Process();
    }
    if (show != 1) return;
    std::string text = "応力図・検定比図 の印刷は失敗しました。\r\n";
    // A non-zero code takes precedence; the seconds are told only without one.
    if (errorCode != 0)
        text += "TML-run からエラーが返りました。(ErrorCode = " + std::to_string(errorCode) + ")";
    else
        text += "TML-run を " + std::to_string(seconds) + " (sec) で打ち切りました。";
    ShowLinkBox(text, platform::BoxIcon::Critical);
}

}  // namespace report::engine
