#include "app/batch_folder_qt.h"

#include <filesystem>
#include <memory>

#include "app/box_watch.h"
#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "shell/startup.h"
#include "calc/driver/run_sequence.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "platform/output_folder.h"
#include "report/report_run.h"

namespace fs = std::filesystem;

namespace app {

namespace {

// What the reader said of a file it refused: the warnings and errors among its boxes.
std::string RefusalOf(const std::vector<WatchedBox>& boxes, size_t from, size_t to) {
    std::string refusal;
    for (size_t i = from; i < to; ++i) {
        if (!IsFailureBox(boxes[i])) continue;
        if (!refusal.empty()) refusal += "\r\n";
        refusal += boxes[i].text;
    }
    return refusal.empty() ? "the file was not read" : refusal;
}

}  // namespace

std::string RefusalMessageLog(const std::string& refusal) {
    std::string log;
    size_t start = 0;
    while (start <= refusal.size()) {
        size_t end = refusal.find('\n', start);
        if (end == std::string::npos) end = refusal.size();
        std::string line = refusal.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        log += "  |" + line + "\r\n";
        start = end + 1;
    }
    return core::Utf8ToCp932(log);
}

FolderRun CalculateFolder(const std::string& folder, const std::string& programFolder,
                          const std::function<void()>& beforeBatch) {
    FolderRun run;
    // The services the window installs point at it; they go back to what they were once the
    // program has ended, so that nothing calls into the window after it is gone.
    const core::MainWindowHooks mainWindow = core::mainWindowHooks();
    const core::WorkWindowHooks workWindows = core::workWindowHooks();
    const auto resultCommands = report::resultCommandHooks().EnableResultCommands;
    const calc::BatchWorkFileHooks batchHooks = calc::batchWorkFileHooks();
    {
        const BoxWatch watch;
        // Where the boxes of each file begin; the file is calculated once its run has ended.
        std::vector<size_t> firstBox;
        std::vector<bool> ran;
        // The files the batch read that were not the user's own: passed over, outputs kept.
        std::vector<bool> passed;
        size_t startBoxes = 0;
        {
            StartOptions options;
            options.appFolder = WithTrailingSlash(programFolder);
            options.workFolder = WithTrailingSlash(folder);
            StartOutcome started = StartMainProgram(options);
            startBoxes = watch.Boxes().size();
            if (started.goOn) {
                calc::batchWorkFileHooks().batchFileStarts = [&](const std::string& path) {
                    run.files.push_back({path, BatchOutcome::Refused, {}, {}});
                    firstBox.push_back(watch.Boxes().size());
                    ran.push_back(false);
                    passed.push_back(false);
                };
                calc::batchWorkFileHooks().batchFileEnds = [&](bool outputsPlaced, bool logPlaced) {
                    if (run.files.empty()) return;
                    if (!outputsPlaced) run.files.back().outcome = BatchOutcome::Stopped;
                    run.files.back().logWritten = logPlaced;
                };
                calc::batchWorkFileHooks().batchFilePassedOver = [&](const std::string& why) {
                    // Told as an entry the batch did not take up; its outputs stay.
                    if (run.files.empty()) return;
                    run.passedOver.push_back({fs::path(run.files.back().path).filename().string(),
                                              platform::DataEntryKind::ForeignFile, why});
                    passed.back() = true;
                };
                calc::batchWorkFileHooks().outputFolderRefused = [&](const std::string& path,
                                                                     const std::string& why) {
                    run.outputFolder = path;
                    run.outputFault = why;
                };
                auto& ended = core::mainWindowHooks().CalculationEnded;
                ended = [&run, &ran, before = ended] {
                    before();
                    if (run.files.empty()) return;
                    ran.back() = true;
                    const calc::RunOutcome outcome = calc::LastRunOutcome();
                    run.files.back().outcome =
                        outcome == calc::RunOutcome::Stopped          ? BatchOutcome::Stopped
                        : outcome == calc::RunOutcome::MembersLeftOut ? BatchOutcome::MembersLeftOut
                                                                      : BatchOutcome::Calculated;
                };
                // What the batch's own listing passes over, each with its reason.
                platform::DataFolderListing listing = platform::ListDataFolder(folder, ".Jdt");
                run.listingFault = listing.fault;
                for (platform::DataEntry& entry : listing.entries)
                    if (entry.kind != platform::DataEntryKind::DataFile)
                        run.passedOver.push_back(std::move(entry));
                if (beforeBatch) beforeBatch();
                // The test menu's "calc All": calculates the folder and closes the window.
                started.program.form->RunCommand({"callItem", 0});
            } else {
                run.startStatus = started.exitCode != 0 ? started.exitCode : 1;
            }
        }
        const std::vector<WatchedBox>& boxes = watch.Boxes();
        for (size_t i = 0; i < startBoxes; ++i) run.said.push_back(boxes[i].text);
        // The refusals' message logs go through the output folder as the batch used it.
        std::unique_ptr<platform::OutputFolder> outdata;
        for (size_t f = 0; f < run.files.size(); ++f) {
            BatchFile& file = run.files[f];
            const size_t to = f + 1 < run.files.size() ? firstBox[f + 1] : boxes.size();
            for (size_t i = firstBox[f]; i < to; ++i) file.said.push_back(boxes[i].text);
            if (ran[f] || passed[f]) continue;
            file.refusal = RefusalOf(boxes, firstBox[f], to);
            // The refusal's message file replaces an earlier one only when written whole.
            if (!outdata) outdata = std::make_unique<platform::OutputFolder>(folder, "outdata");
            const std::string name = fs::path(file.path).stem().string() + ".mes";
            std::string reason;
            file.logWritten = outdata->WriteEntry(name, RefusalMessageLog(file.refusal), reason);
            if (!file.logWritten) file.said.push_back(reason + ": " + outdata->Path() + name);
        }
        if (run.files.empty()) {
            for (size_t i = startBoxes; i < boxes.size(); ++i) run.said.push_back(boxes[i].text);
        }
        std::vector<BatchFile> taken;
        for (size_t f = 0; f < run.files.size(); ++f)
            if (!passed[f]) taken.push_back(std::move(run.files[f]));
        run.files = std::move(taken);
    }
    core::mainWindowHooks() = mainWindow;
    core::workWindowHooks() = workWindows;
    report::resultCommandHooks().EnableResultCommands = resultCommands;
    calc::batchWorkFileHooks() = batchHooks;
    return run;
}

}  // namespace app
