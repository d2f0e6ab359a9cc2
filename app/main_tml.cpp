/*
 * Tells by the argument count and the first argument whether to print a text and end with status
 * 0, or to run the window program; the printing cases return before RunMainProgram, so they need
 * no application object.
 */
#include <iostream>
#include <string_view>

#include "app/main_program_qt.h"
#include "shell/version.h"

namespace {

const char* const kUsage =
    "usage: tml [data file]          open the window, with the data file (*.Jdt, *.Jtl, *.DAT)\n"
    "       tml /R+ <data file>      calculate the file (calculate all, with its report) with the\n"
    "                                window on screen, then end\n"
    "       tml /R- <data file>      the same without any window\n"
    "       tml /ALTA0 <data file>   open it without the notice of an older data version\n"
    "       tml --version | --help\n"
    "A run with /R+ or /R- ends by writing \"AutoCal.end\" into the working folder: \" 0 \" after\n"
    "a calculation, \" 1 \" when none was made or its results could not be written, \" 2 \" when\n"
    "it was made without members it had to remove or past an internal error (each named in the\n"
    "message log). Its exit status is 0 only when the calculation reached its end whole; the\n"
    "message log goes to the error output. A second start hands its data file to the window\n"
    "already open, which opens it but calculates nothing.\n";

}  // namespace

int main(int argc, char** argv) {
    // Only as the one argument: any other word may be a file name.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << app::VersionLine() << "\n";
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    // The two words come here too when they are not alone: "tml --help a.Jdt" has argc 3, so both
    // tests fail and the arguments go on unchanged. The exit status the usage text speaks of is
    // this return value.
    return app::RunMainProgram(argc, argv);
}
