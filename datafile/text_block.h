#pragma once
// Counted text blocks of the data file: a key line, a line with the line count n, then the
// n lines of the text. Used for the multi-line free texts of the project.
#include <string>

namespace datafile {

// Writes the key line and the block of the text onto the current channel. Trailing CR, LF,
// blanks and full-width blanks are left out; the caller's text is not changed.
void WriteTextBlock(const std::string& key, const std::string& text);
// Reads the count and that many lines (after the key line) and joins them with CR LF,
// without a line end after the last. A count of 0 or less gives the empty text. A count that
// runs into the next section (a header this reader knows, or "::") refuses the file, and so
// does one smaller than its text: a line other than a blank one between the block and the next
// section. The channel is left at the next section's header.
std::string ReadTextBlock();

}  // namespace datafile
