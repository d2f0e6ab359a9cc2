#pragma once
// Splitting a line into fields, as the drawing-command files, the result file's records and
// the exchange formats are read.
#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Tabs become blanks and leading blanks go; an empty result gives 0 and leaves `fields` and
// `rest` untouched. Otherwise the text up to the next blank is the next field (from index 0),
// the blanks behind it are dropped, and so on; runs of blanks separate like one, and a line
// ending in a blank gives an empty last field. When field number `maxCount` ends at a blank,
// the text behind that blank (untrimmed) goes to `rest` and `maxCount` is returned; when fewer
// fields exist, `rest` is left as it was. `fields` grows as needed and is never shrunk.
int16_t SplitFields(const std::string& line, std::vector<std::string>& fields, int32_t maxCount,
                    std::string& rest);
// The same with a one-character separator in place of the blank (tabs still become blanks
// first, and leading blanks are dropped after each separator).
int16_t SplitFieldsAll(const std::string& line, std::vector<std::string>& fields, int32_t maxCount,
                       std::string& rest, char separator);
// Each tab replaced by one blank.
std::string TabsToBlanks(const std::string& text);
// Each tab replaced by n blanks (no tab stops); n below 1 counts as 1.
std::string ExpandTabs(const std::string& text, int32_t n);

}  // namespace core
