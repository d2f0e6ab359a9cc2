#include <cstring>
#include <iostream>

#include "app/main_program_qt.h"
#include "app/version.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << app::kProgramName << " " << app::kDataVersionText << "\n";
            return 0;
        }
    }
    return app::RunMainProgram(argc, argv);
}
