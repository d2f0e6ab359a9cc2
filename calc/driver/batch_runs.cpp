#include "calc/driver/batch_runs.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <random>
#include <system_error>

#include <unistd.h>

#include "calc/driver/driver_state.h"
#include "calc/driver/general_check.h"
#include "calc/driver/run_sequence.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/output_folder.h"
#include "platform/private_folder.h"

namespace fs = std::filesystem;

namespace calc {

namespace {

// The shuffled list of data files of the folder.
std::vector<std::string> ShuffledDataFiles(const std::string& workFolder) {
    std::vector<std::string> files = ListDataFiles(workFolder);
    if (!files.empty()) {
        std::mt19937_64 generator(
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        ShuffleFileList(files, [&] { return uniform(generator); });
    }
    return files;
}

std::string WithoutExtension(const std::string& name) {
    return fs::path(name).stem().string();
}

// Where the outputs of a file are made before they take their place in the output folder: a
// private folder of the batch's, in the program's own work folder (or the temporary folder
// for a part of the program run without a start), which goes when the batch ends.
// The outputs are made there under one fixed stem, whatever the data file is called: a name
// of the folder listing may hold any character but "/" (a "\\" among them), and reaches the
// output folder only through its open folder, never as part of a path.
struct OutputStage {
    platform::PrivateFolder folder{"batch-", core::app().OwnWorkFolder};
    std::string Path(const std::string& extension) const {
        return folder.Path() + "/" + Name(extension);
    }
    static std::string Name(const std::string& extension) { return "file" + extension; }
};

// The output folder opened for the batch, or nothing after the refusal was told (a link, a
// folder of another user's or one others may write: the batch then writes nothing).
std::unique_ptr<platform::OutputFolder> OpenOutputFolder(const std::string& workFolder) {
    auto out = std::make_unique<platform::OutputFolder>(workFolder, "outdata");
    if (out->IsOpen()) return out;
    const std::string path = out->Path().substr(0, out->Path().size() - 1);
    batchWorkFileHooks().outputFolderRefused(path, out->Why());
    return nullptr;
}

// Whether the stage was made; when not, the batch writes nothing, as for a refused folder.
bool StageMade(const OutputStage& stage, const platform::OutputFolder& out) {
    if (!stage.folder.Path().empty()) return true;
    batchWorkFileHooks().outputFolderRefused(
        out.Path().substr(0, out.Path().size() - 1),
        "no folder to make the outputs in can be made (" + stage.folder.Why() + ")");
    return false;
}

// Puts the outputs a file's run made (those of the `extensions` found in the stage) into the
// output folder as `stem` + extension; each that cannot be placed is an Error line of the
// file's message log. False when one could not be placed.
bool PlaceOutputs(platform::OutputFolder& out, const OutputStage& stage, const std::string& stem,
                  std::initializer_list<const char*> extensions) {
    bool placed = true;
    for (const char* extension : extensions) {
        std::error_code ec;
        if (!fs::is_regular_file(stage.Path(extension), ec)) continue;
        const std::string name = stem + extension;
        std::string error;
        if (out.CopyIn(stage.Path(extension), name, error)) continue;
        placed = false;
        core::AddMessageLine(std::string(kErrorPrefix) + "計算結果ファイルに書き込めません（" +
                             error + "）: " + out.Path() + name);
    }
    return placed;
}

// The earlier outputs of `stem` that this file's run did not make (none of the `extensions`
// in the stage) go once its run is over: an output it made replaced the earlier one in one
// step as it took its place, so that a run on the same folder at the same time never finds a
// file's outputs missing.
void RemoveUnwritten(platform::OutputFolder& out, const OutputStage& stage, const std::string& stem,
                     std::initializer_list<const char*> extensions) {
    for (const char* extension : extensions) {
        std::error_code ec;
        if (!fs::is_regular_file(stage.Path(extension), ec)) out.RemoveEntry(stem + extension);
    }
}

// The stage emptied for the next file.
void ClearStage(const OutputStage& stage, std::initializer_list<const char*> extensions) {
    for (const char* extension : extensions) stage.folder.RemoveEntry(OutputStage::Name(extension));
}

// Why the batch leaves the outputs of the data file `path` as they are: the file its read
// opened was not the user's own (another user may have put it in the place of the one listed,
// in a folder both may write), or none was opened; empty when it was the user's.
std::string NotOwnRead(const std::string& path) {
    const platform::FileRead read = platform::LastReadOf(path);
    if (!read.opened) return "could not be opened as it was read: its outputs are left as they are";
    if (read.owner == ::geteuid()) return {};
    return "was another user's (uid " + std::to_string(read.owner) +
           ") as it was read: its outputs are left as they are";
}

// The busy pointer and the data writer's check mode for the length of a batch.
struct BatchScope {
    BatchScope() {
        core::AdjustBusy(1);
        datafile::checkMode() = true;
    }
    ~BatchScope() {
        datafile::checkMode() = false;
        core::AdjustBusy(-1);
    }
};

}  // namespace

std::vector<std::string> ListDataFiles(const std::string& folder) {
    return platform::DataFileNames(platform::ListDataFolder(folder, ".Jdt"));
}

void ShuffleFileList(std::vector<std::string>& files, const std::function<double()>& random) {
    const int32_t n = static_cast<int32_t>(files.size());
    if (n == 0) return;
    for (int swap = 0; swap <= 100; ++swap) {
        int32_t a = core::ToLong(random() * n);
        int32_t b = core::ToLong(random() * n);
        if (a == n) a = n - 1;
        if (b == n) b = n - 1;
        std::swap(files[static_cast<size_t>(a)], files[static_cast<size_t>(b)]);
    }
}

void BatchCalculate() {
    auto& workFiles = batchWorkFileHooks();
    auto& d = driver();
    BatchScope scope;
    const std::string workFolder = core::app().WorkFolder;
    const std::unique_ptr<platform::OutputFolder> out = OpenOutputFolder(workFolder);
    if (!out) return;
    const OutputStage stage;
    if (!StageMade(stage, *out)) return;
    // The project reset before each file starts the driver afresh; the mode stays the batch's.
    const int16_t mode = d.CalcMode;
    std::string last;
    for (const std::string& file : ShuffledDataFiles(workFolder)) {
        workFiles.batchFileStarts(workFolder + file);
        const std::string stem = WithoutExtension(file);
        last = stem;
        const bool read = datafile::ResetAndReadDataFile(workFolder + file) == 0;
        // A kept output is removed or replaced only for a file of the user's own.
        if (const std::string why = NotOwnRead(workFolder + file); !why.empty()) {
            workFiles.batchFilePassedOver(why);
            ClearStage(stage, {".out", ".mes", ".JDO", ".JDN"});
            continue;
        }
        const std::string messagePath = stage.Path(".mes");
        workFiles.useWorkFilePaths(stage.Path(".out"), messagePath);
        d.CalcMode = mode;
        d.ResultDataPath = stage.Path(".JDO");
        d.NValueResultPath = stage.Path(".JDN");
        if (!read) {
            // Its message log, holding the refusal, takes the place of the earlier one.
            RemoveUnwritten(*out, stage, stem, {".out", ".JDO", ".JDN"});
            continue;
        }
        core::ClearCalcMessages();
        RunBatchFileCalculation();
        const bool placed = PlaceOutputs(*out, stage, stem, {".out", ".JDO", ".JDN"});
        core::WriteMessageLogFile(messagePath, core::app().MessageText);
        core::workWindowHooks().UnloadWindow(core::WorkWindow::MessageForm);
        const bool logPlaced = PlaceOutputs(*out, stage, stem, {".mes"});
        RemoveUnwritten(*out, stage, stem, {".out", ".mes", ".JDO", ".JDN"});
        workFiles.batchFileEnds(placed, logPlaced);
        ClearStage(stage, {".out", ".mes", ".JDO", ".JDN"});
    }
    // The paths are left on the last file's outputs in the output folder.
    if (!last.empty()) {
        workFiles.useWorkFilePaths(out->Path() + last + ".out", out->Path() + last + ".mes");
        d.ResultDataPath = out->Path() + last + ".JDO";
        d.NValueResultPath = out->Path() + last + ".JDN";
    }
}

void BatchExportCedxm() {
    BatchScope scope;
    const std::string workFolder = core::app().WorkFolder;
    const std::unique_ptr<platform::OutputFolder> out = OpenOutputFolder(workFolder);
    if (!out) return;
    const OutputStage stage;
    if (!StageMade(stage, *out)) return;
    for (const std::string& file : ShuffledDataFiles(workFolder)) {
        batchWorkFileHooks().batchFileStarts(workFolder + file);
        const std::string stem = WithoutExtension(file);
        const std::string target = stage.Path(".XML");
        batchWorkFileHooks().useWorkFilePaths(target, "");
        const bool read = datafile::ResetAndReadDataFile(workFolder + file) == 0;
        if (const std::string why = NotOwnRead(workFolder + file); !why.empty()) {
            batchWorkFileHooks().batchFilePassedOver(why);
            ClearStage(stage, {".XML"});
            continue;
        }
        if (!read) {
            RemoveUnwritten(*out, stage, stem, {".XML"});
            continue;
        }
        cedxmExportHooks().exportCedxm(target);
        const bool placed = PlaceOutputs(*out, stage, stem, {".XML"});
        RemoveUnwritten(*out, stage, stem, {".XML"});
        batchWorkFileHooks().batchFileEnds(placed, true);
        ClearStage(stage, {".XML"});
    }
}

}  // namespace calc
