#pragma once
// The sample texts of the summary sheet: the files in the folder "text" below the program
// folder (CP932, one line a line), their preview broken to the viewer's width, and putting
// them in place beside a program.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class PrinterSurface;
}

namespace uisummary {

// The sample `file` of the folder "text" below `programFolder` (ends in "/"), both names
// found without regard to letter case: every line followed by CR LF. A missing file, or one
// that cannot be read or is no CP932 text, is told in a box with its path; nothing then.
std::optional<std::string> ReadSampleText(const std::string& programFolder,
                                          const std::string& file);

// The lines the viewer prints for `text`: blanks (U+0020) at its start and end dropped, split
// at each CR LF (the stretch after the last one too), and each stretch as wide as `measure` makes
// it or wider than `innerWidth` broken between characters into the longest leading parts
// narrower than it. Where not even one character is narrower, that character is a line.
std::vector<std::string> BreakSampleLines(const std::string& text, double innerWidth,
                                          const std::function<double(const std::string&)>& measure);

// Prints the lines of `text` from the top-left corner of `surface` (its user units), in the
// viewer's font; gives the lines printed.
std::vector<std::string> PrintSampleText(platform::PrinterSurface& surface, const std::string& text,
                                         double innerWidth);

// Writes the four samples (UTF-8 files named as the buttons' files in `sourceFolder`) as CP932
// with CR LF into "text" below `programFolder`. Throws std::runtime_error naming the file that
// could not be read or written.
void InstallSampleTexts(const std::string& sourceFolder, const std::string& programFolder);

}  // namespace uisummary
