#include "datafile/text_block.h"

#include "datafile/file_channel.h"
#include "datafile/section_order.h"
#include "datafile/section_state.h"
#include "datafile/text_clean.h"

namespace datafile {

void WriteTextBlock(const std::string& key, const std::string& text) {
    FileChannel& ch = Channel();
    std::string trimmed = TrimTextEnd(text);
    int n = CountLines(trimmed);
    ch.WriteLine(key);
    ch.WriteLine(std::to_string(n));  // the digits alone
    if (n > 0) ch.WriteLine(trimmed);
}

std::string ReadTextBlock() {
    FileChannel& ch = Channel();
    int32_t n = ch.ReadLong();
    std::string text;
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) text += "\r\n";
        std::string line = ch.ReadLine();
        // A count larger than its text would take the sections after it for text, and they
        // would be lost without a word.
        if (IsKnownSectionHeader(line))
            BadFormat("a text of " + std::to_string(n) + " lines runs into section " +
                      ShownLine(line));
        text += line;
    }
    // A count smaller than its text would leave the rest of the text to the reader's passing
    // over of lines between sections: lost without a word. Blank lines lose nothing.
    while (!ch.AtEnd()) {
        const std::size_t at = ch.Tell();
        const std::string line = ch.ReadLine();
        if (!line.empty() && line[0] == ':') {
            ch.Seek(at);
            break;
        }
        if (line.find_first_not_of(" \t") != std::string::npos)
            BadFormat("a text of " + std::to_string(n < 0 ? 0 : n) +
                      " lines is followed by more of its text: " + ShownLine(line));
    }
    return text;
}

}  // namespace datafile
