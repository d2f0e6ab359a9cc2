// Feeds arbitrary bytes to the JW_CAD link-file import as the file's content. Whatever the
// bytes, the import must end (refused, or the plan built as far as it fits); a crash, a
// sanitizer report or a leak is a fault. Build and run with tools/fuzz.sh jwwlink.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/levels.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "datafile/tests/file_test_util.h"
#include "exchange/jww_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        filetest::InstallHeadless();
        filetest::ResetModel();
        return true;
    }();
    (void)ready;
    platform::headless()->Clear();
    // What an import can change that a later input would see: members, storeys. The grid lines
    // an input names are set anew by it; a whole project reset per input would be far slower.
    datafile::ClearMemberCounts();
    core::plan().StoreyCount = 1;
    core::SetStoreyNames(false);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    exchange::ReadJwwLinkBytes("tmldata.txt", bytes);
    return 0;
}
