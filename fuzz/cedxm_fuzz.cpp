// Feeds arbitrary bytes to the CEDXM import as the file's content. Whatever the bytes, the import
// must end (refused, or imported as far as the plan allows); a crash, a sanitizer report or a
// leak is a fault. Build and run with tools/fuzz.sh cedxm.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/levels.h"
#include "datafile/new_project.h"
#include "datafile/tests/file_test_util.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        filetest::InstallHeadless();
        filetest::ResetModel();
        core::FillChoiceLists();
        // The import log goes to a folder of this process.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("tml_cedxm_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        core::app().WorkFolder = folder.string() + "/";
        return true;
    }();
    (void)ready;
    platform::headless()->Clear();
    datafile::ResetToDefaults();
    core::SetStoreyNames(false);
    exchange::cedxmSettings() = exchange::CedxmSettings{};
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // An input of odd length also asks for the timber kinds to be emptied once it is accepted.
    exchange::ImportCedxmBytes("fuzz.XML", bytes, size % 2 == 1);
    return 0;
}
