#include <cstring>
#include <iostream>

#include "app/version.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << app::kProgramName << " " << app::kDataVersionText << "\n";
            return 0;
        }
    }
    std::cerr << "tml: only --version is available in this build\n";
    return 2;
}
