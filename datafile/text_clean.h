#pragma once
// Text services of the data-file sections: the cleaning of free texts before they go into the
// file, whose reader splits lines at commas and double quotes, and the scaling of the numbers
// of dead-load texts in old engineering-unit files.
#include <string>

#include "core/text.h"

namespace datafile {

// The shared text services clean free texts for the file; they are used from here under the
// names the section code reads.
using core::CountLines;
using core::EscapeLeadingColon;
using core::QuoteForData;
using core::StripLineBreaks;

// Trailing CR, LF, blanks and full-width blanks removed.
std::string TrimTextEnd(const std::string& text);
inline std::string TrimBlanks(const std::string& text) {
    return core::Trim(text);
}

// Old engineering-unit files: every number after the first ":" of a dead-load build-up text
// multiplied by f. A decimal number is scaled as one number ("1.5" x 10 gives "15"); the
// result is a whole number when it is one, else written in the data-file number form.
std::string ScaleNumbersInText(const std::string& text, double f);

}  // namespace datafile
