// tmlsub: the sub program. "--version" answers the main program's about box and report
// without a window, settings or socket; "--help" prints the usage, as alone.
#include <cstdio>
#include <cstring>

#include "sub/program/sub_main_form.h"
#include "sub/program/sub_program_qt.h"

namespace {

const char* const kUsage =
    "usage: tmlsub [data file]      open the window, with the data file (*.J2d, or an older\n"
    "                               *.SUB); a bare name is taken in the working folder\n"
    "       tmlsub --version | --help\n"
    "A second start hands its data file to the window already open.\n";

}  // namespace

int main(int argc, char** argv) {
    // Only as the one argument: any other word may be a file name.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", sub::SubVersionLine().c_str());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return sub::RunSubProgram(argc, argv);
}
