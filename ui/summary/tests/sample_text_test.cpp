// The sample viewer's printed lines and the samples put beside the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/cp932.h"
#include "platform/printer_surface.h"
#include "ui/summary/sample_text.h"
#include "ui/summary/summary_form.h"

namespace fs = std::filesystem;

namespace {

// Every character one unit wide.
double Units(const std::string& s) {
    double n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

TEST(SampleLines, BreaksFallBetweenCharactersAtTheWindowsWidth) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        double width;
        Lines lines;
    } cases[] = {
        // Blanks at the very start and end go; ideographic blanks and inner breaks stay.
        {"  ab\r\ncd  ", 10, {"ab", "cd"}},
        {"　ab\r\n\r\ncd", 10, {"　ab", "", "cd"}},
        // A text ending in CR LF ends with an empty line.
        {"ab\r\n", 10, {"ab", ""}},
        {"", 10, {""}},
        // A line as wide as the window is broken too: parts narrower than it.
        {"abcdefg", 3, {"ab", "cd", "ef", "g"}},
        {"abcdef", 4, {"abc", "def"}},
        {"漢字かな交じり", 4, {"漢字か", "な交じ", "り"}},
        // Not even one character is narrower: one character a line, and the printing ends.
        {"abc", 1, {"a", "b", "c"}},
        {"abc\r\nd", 0, {"a", "b", "c", "d"}},
        {"ab", -5, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
        EXPECT_EQ(uisummary::BreakSampleLines(c.text, c.width, Units), c.lines);
    }
    // A wider window breaks fewer lines.
    const std::string longLine(40, 'x');
    EXPECT_GT(uisummary::BreakSampleLines(longLine, 10, Units).size(),
              uisummary::BreakSampleLines(longLine, 25, Units).size());
}

// An 800 KB text of one line breaks in time linear in its length: the viewer breaks it again
// at every resize. The measure counts what it is asked to measure and gives up far beyond a
// linear amount, so a break that measures the rest of the text for every line fails at once.
TEST(SampleLines, AVeryLongLineBreaksInLinearTime) {
    std::string text;
    for (int k = 0; text.size() < 800000; ++k) text += k % 7 == 0 ? "木造" : "abc ";
    text += "end";
    const size_t budget = 64 * text.size();
    size_t measured = 0;
    const auto counting = [&](const std::string& s) {
        measured += s.size();
        if (measured > budget)
            throw std::runtime_error("the break measured more than 64 times the text");
        return Units(s);
    };
    const auto lines = uisummary::BreakSampleLines(text, 80, counting);
    std::string joined;
    for (const std::string& line : lines) {
        ASSERT_LT(Units(line), 80);
        joined += line;
    }
    EXPECT_EQ(joined, text);
    // Every line but the last is as long as the window takes.
    EXPECT_EQ(Units(lines.front()), 79);
    EXPECT_EQ(Units(lines[lines.size() / 2]), 79);
}

TEST(SampleLines, PrintedFromTheTopLeftInTheViewersFont) {
    // Half-width characters 120 twips wide at 12 points on the recording surface.
    platform::RecordingSurface surface;
    surface.CurrentX = 500;
    surface.CurrentY = 700;
    const auto lines = uisummary::PrintSampleText(surface, " 木造の説明abc\r\nx", 600);
    EXPECT_EQ(lines, (std::vector<std::string>{"木造", "の説", "明ab", "c", "x"}));
    EXPECT_EQ(surface.CurrentFont().name, "ＭＳ 明朝");
    EXPECT_FLOAT_EQ(surface.CurrentFont().size, 12);
    const auto texts = surface.Commands("text");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "text 0 0 木造");
    EXPECT_EQ(texts[1], "text 0 240 の説");
    EXPECT_EQ(texts[4], "text 0 960 x");
}

TEST(SampleTexts, InstalledAsCp932LinesEndedByCrLf) {
    const fs::path folder =
        fs::temp_directory_path() / ("summary_install_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    uisummary::InstallSampleTexts(std::string(TML_SOURCE_DIR) + "/ui/summary/sample_texts",
                                  folder.string());
    for (const auto& button : uisummary::SampleButtons()) {
        SCOPED_TRACE(button.file);
        std::ifstream in(folder / "text" / button.file, std::ios::binary);
        ASSERT_TRUE(in);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const auto text = core::Cp932ToUtf8Exact(bytes);
        ASSERT_TRUE(text.has_value());
        EXPECT_GT(text->size(), 40u);
        EXPECT_EQ(text->substr(text->size() - 2), "\r\n");
        // No line break but CR LF.
        for (std::size_t i = 0; i < text->size(); ++i) {
            if ((*text)[i] == '\n') {
                EXPECT_TRUE(i > 0 && (*text)[i - 1] == '\r');
            }
            if ((*text)[i] == '\r') {
                EXPECT_TRUE(i + 1 < text->size() && (*text)[i + 1] == '\n');
            }
        }
    }
    EXPECT_THROW(uisummary::InstallSampleTexts((folder / "none").string(), folder.string()),
                 std::runtime_error);
    fs::remove_all(folder);
}

}  // namespace
