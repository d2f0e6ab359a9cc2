// Puts the summary sheet's sample texts into the folder "text" below the folder given second
// on the command line, as the program reads them (CP932, CR LF), from the UTF-8 files of the
// folder given first. Run by the build, so that the samples stand beside the program.
#include <exception>
#include <iostream>

#include "ui/summary/sample_text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_sample_texts <source folder> <program folder>\n";
        return 2;
    }
    try {
        uisummary::InstallSampleTexts(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "make_sample_texts: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
