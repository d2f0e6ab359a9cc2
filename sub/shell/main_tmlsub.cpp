// tmlsub: the sub program. "--version" answers the main program's about box and report
// without a window, settings or socket.
#include <cstdio>
#include <cstring>

#include "sub/shell/sub_main_form.h"
#include "sub/shell/sub_program_qt.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", sub::SubVersionLine().c_str());
        return 0;
    }
    return sub::RunSubProgram(argc, argv);
}
