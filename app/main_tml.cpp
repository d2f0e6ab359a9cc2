#include <iostream>
#include <string_view>

#include "app/main_program_qt.h"
#include "app/version.h"

int main(int argc, char** argv) {
    // Only as the one argument: any other word may be a file name.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << app::VersionLine() << "\n";
        return 0;
    }
    return app::RunMainProgram(argc, argv);
}
