#pragma once
// Text cleaning applied to free texts before they go into the project data file, whose
// reader splits lines at commas and double quotes. Kept here until the shared byte-width
// text services offer the same functions.
#include <string>

namespace datafile {

// Removes every CR and LF.
std::string StripLineBreaks(const std::string& text);
// A leading ":" would open a section: it becomes the full-width "：".
std::string EscapeLeadingColon(const std::string& text);
// Every "," and every double quote becomes "'", then line breaks are removed, so the text
// reads back as one field of one line.
std::string QuoteForData(const std::string& text);
// 0 for an empty or all-blank text; else the CR LF pairs after one is appended when the
// text does not end with one.
int CountLines(const std::string& text);
// Trailing CR, LF, blanks and full-width blanks removed.
std::string TrimTextEnd(const std::string& text);
std::string TrimBlanks(const std::string& text);

// Old engineering-unit files: every number after the first ":" of a dead-load build-up text
// multiplied by f. A decimal number is scaled as one number ("1.5" x 10 gives "15"); the
// result is a whole number when it is one, else written in the data-file number form.
std::string ScaleNumbersInText(const std::string& text, double f);

}  // namespace datafile
