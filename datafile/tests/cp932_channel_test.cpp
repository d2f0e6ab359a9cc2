// A read channel over CP932 bytes reads what a channel over their UTF-8 conversion reads, read
// by read, so that the data-file reader may keep the file in its own form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/run_error.h"
#include "datafile/file_channel.h"

namespace cp932_channel {

using datafile::FileChannel;

// One read and what it gave: its text, or the error's text.
std::string ReadOutcome(const std::function<std::string()>& read) {
    try {
        return read();
    } catch (const core::RunError& e) {
        return "error " + std::to_string(e.number) + ": " + e.text;
    }
}

// The reads of a sequence of reads, in turn, until the text is read.
std::vector<std::string> ReadInTurn(FileChannel& ch) {
    const std::vector<std::function<std::string()>> reads = {
        [&] { return ch.ReadField(); },
        [&] { return ch.ReadChars(2); },
        [&] { return ch.ReadLine(); },
        [&] { return std::to_string(ch.ReadNumber()); },
        [&] { return ch.ReadField(); },
        [&] {
            ch.SkipRestOfLine();
            return std::string("skipped");
        },
        [&] { return ch.ReadChars(5); },
        [&] {
            std::string line;
            return ch.ReadSectionLine(line) ? line : std::string("section ends");
        },
    };
    std::vector<std::string> out;
    for (std::size_t k = 0; !ch.AtEnd() && out.size() < 10000; ++k)
        out.push_back(ReadOutcome(reads[k % reads.size()]));
    return out;
}

TEST(Cp932Channel, ReadsAsTheChannelOverTheConvertedText) {
    // Every lead byte before every byte, with separators between, so that pieces are cut next
    // to lead bytes, refused pairs and half-width katakana.
    std::string pairs;
    for (int first = 0x80; first <= 0xFF; ++first) {
        for (int second = 0x00; second <= 0xFF; second += 3) {
            pairs.push_back(static_cast<char>(first));
            pairs.push_back(static_cast<char>(second));
            pairs += second % 2 == 0 ? "," : " ";
        }
        pairs += first % 3 == 0 ? "\r\n" : "\n";
    }
    const std::vector<std::string> texts = {
        "\xB1\xB2,\"\xB3 \x82\xA0\" 12 , 3.5\r\n\x82\r\n:SEC\r\n\xB1\xB1\xB1\xB1\xB1\xB1 end\n",
        "\x81,\x81 \x81\r\n\xFD\xFE, 7\r\n\"\x81\"\x81,\x82\r\n 1.5 \x81\r\n",
        core::Utf8ToCp932("名前,\"値 ｱｲｳ\" ,  -3 \r\n:HARI1\r\n １２３ ,ｶﾅ\r\n"),
        pairs,
    };
    for (const std::string& bytes : texts) {
        SCOPED_TRACE(bytes.substr(0, 20));
        auto utf8 = FileChannel::ForReadingText(core::Cp932ToUtf8(bytes));
        auto cp932 = FileChannel::ForReadingCp932(bytes);
        EXPECT_EQ(ReadInTurn(*cp932), ReadInTurn(*utf8));
    }
}

}  // namespace cp932_channel
