// tmlsub: the sub program. "--version" answers the main program's about box.
#include <cstdio>
#include <cstring>

#include "sub/shell/sub_main_form.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", sub::SubVersionLine().c_str());
        return 0;
    }
    // The main window is not built yet; say so rather than start half a program.
    std::fprintf(stderr, "tmlsub: not implemented: the main window (use tools/sub_calculate to calculate)\n");
    return 2;
}
