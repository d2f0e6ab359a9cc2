#include "print/sub_files.h"

#include "core/run_error.h"

namespace print {

std::string SubFilePath(int16_t, const std::string&, const std::string&) {
    core::NotImplemented("SubFilePath");
}

int16_t SubFileStatus(int16_t, const std::string&) { core::NotImplemented("SubFileStatus"); }

}  // namespace print
