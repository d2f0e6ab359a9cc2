// Feeds arbitrary bytes to the sub program's data-file reader. Every input must end in 0 (read)
// or -1 (refused with a box, the data reset); anything else - a crash, a sanitizer report, a
// leak - is a fault. Build and run with tools/fuzz.sh sub.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "datafile/file_channel.h"
#include "platform/ui.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        sub::InitSubTables();
        return true;
    }();
    (void)ready;
    platform::headless()->Clear();
    sub::ResetSubData();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int16_t result = sub::ReadSubDataBytes(bytes, "fuzz.J2d");
    if (result != 0 && result != -1) __builtin_trap();
    // What was read must write out again.
    if (result == 0) {
        auto out = datafile::FileChannel::ForWritingText();
        sub::WriteSubDataFile(*out);
    }
    return 0;
}
