#include "calc/driver/batch_runs.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "platform/data_folder.h"

namespace fs = std::filesystem;

namespace calc {

namespace {

// The output folder, created when missing and emptied of its files; neither step stops the
// batch when it fails.
std::string PrepareOutputFolder(const std::string& workFolder) {
    const std::string out = workFolder + "outdata/";
    std::error_code ec;
    fs::create_directory(out, ec);
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code removeError;
        if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
    }
    return out;
}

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

void DeleteFigureFiles(const std::string& workFolder) {
    std::error_code ec;
    for (fs::directory_iterator it(workFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string ext = it->path().extension().string();
        for (char& c : ext)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (name.size() >= 2 && (name[0] == 'H' || name[0] == 'h') &&
            (name[1] == 'R' || name[1] == 'r') && ext == ".WMF") {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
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
    const std::string out = PrepareOutputFolder(workFolder);
    // The project reset before each file starts the driver afresh; the mode stays the batch's.
    const int16_t mode = d.CalcMode;
    for (const std::string& file : ShuffledDataFiles(workFolder)) {
        batchWorkFileHooks().batchFileStarts(workFolder + file);
        const bool read = datafile::ResetAndReadDataFile(workFolder + file) == 0;
        const std::string base = out + WithoutExtension(file);
        const std::string messagePath = base + ".mes";
        workFiles.useWorkFilePaths(base + ".out", messagePath);
        d.CalcMode = mode;
        d.ResultDataPath = base + ".JDO";
        d.NValueResultPath = base + ".JDN";
        if (!read) continue;
        core::ClearCalcMessages();
        RunBatchFileCalculation();
        core::WriteMessageLogFile(messagePath, core::app().MessageText);
        core::workWindowHooks().UnloadWindow(core::WorkWindow::MessageForm);
    }
    DeleteFigureFiles(workFolder);
}

void BatchExportCedxm() {
    BatchScope scope;
    const std::string workFolder = core::app().WorkFolder;
    const std::string out = PrepareOutputFolder(workFolder);
    for (const std::string& file : ShuffledDataFiles(workFolder)) {
        batchWorkFileHooks().batchFileStarts(workFolder + file);
        const std::string target = out + WithoutExtension(file) + ".XML";
        batchWorkFileHooks().useWorkFilePaths(target, "");
        if (datafile::ResetAndReadDataFile(workFolder + file) != 0) continue;
        cedxmExportHooks().exportCedxm(target);
    }
}

}  // namespace calc
