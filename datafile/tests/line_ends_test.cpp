// A project file's lines end where its line ends are. In a file whose lines end in CR LF (every
// file the programs write) a CR or LF alone is a character of its line: a one-line text (the
// project's name, site and owner, the comment lines, a timber kind's name) loses it as a window
// loses a typed line break, and a counted text keeps it as a line end of its own; every field
// stays in its place through an open, a save and an open. A file written with LF alone reads as
// the same project.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/general_items.h"
#include "core/line_ends.h"
#include "datafile/file_channel.h"
#include "datafile/open_save.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/text_block.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"

namespace lineendstest {

using filetest::ReadAll;

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The texts of the model the cases look at, each as a reference the test sets and reads.
struct Field {
    const char* what;
    std::string& (*text)();
    bool counted;  // a counted text: a line break in it stays one
};

const Field kFields[] = {
    {"project name", []() -> std::string& { return core::general().ProjectTexts[0]; }, false},
    {"site", []() -> std::string& { return core::general().ProjectTexts[1]; }, false},
    {"owner", []() -> std::string& { return core::general().ProjectTexts[2]; }, false},
    {"first comment line", []() -> std::string& { return core::general().ProjectTexts[7]; }, false},
    {"second comment line", []() -> std::string& { return core::general().ProjectTexts[4]; },
     false},
    {"last comment line", []() -> std::string& { return core::general().ProjectTexts[11]; }, false},
    {"timber kind name",
     []() -> std::string& { return core::general().TimberStrengthTable[2].Name; }, false},
    {"hardware name", []() -> std::string& { return core::general().TieDownHardwareKinds[3].Name; },
     false},
    {"structural features", []() -> std::string& { return core::general().StructuralFeaturesText; },
     true},
    {"calculation policy", []() -> std::string& { return core::general().CalculationPolicyText; },
     true},
    {"foundation", []() -> std::string& { return core::general().FoundationText; }, true},
};

std::string Before(std::size_t k) {
    return "f" + std::to_string(k) + "-before";
}
std::string After(std::size_t k) {
    return "f" + std::to_string(k) + "-after";
}

class LineEnds : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;
    filetest::TempFolder folder{"lineends"};
    LineEnds() { core::app().WorkFolder = folder / ""; }

    // A saved project whose fields hold their own texts, as the file's bytes.
    std::string SavedProject() {
        filetest::ResetModel();
        for (std::size_t k = 0; k < std::size(kFields); ++k)
            kFields[k].text() = Before(k) + After(k);
        std::string path = folder / "plain.Jdt";
        datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        EXPECT_EQ(datafile::projectFile().SaveSucceeded, -1);
        return ReadAll(path);
    }

    // Opens `bytes` as a file; false (with the boxes shown) when it is refused.
    ::testing::AssertionResult Opens(const std::string& name, const std::string& bytes) {
        const std::string path = folder / name;
        WriteAll(path, bytes);
        platform::headless()->Clear();
        filetest::ResetModel();
        if (datafile::ResetAndReadDataFile(path) == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << ::testing::PrintToString(filetest::BoxTexts());
    }

    // Saves the open project and opens it again.
    ::testing::AssertionResult SavesAndOpens(const std::string& name) {
        std::string path = folder / name;
        datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        if (datafile::projectFile().SaveSucceeded != -1)
            return ::testing::AssertionFailure() << "not saved";
        return Opens(name, ReadAll(path));
    }
};

// A lone CR or LF put into each field of a CR LF file: the field loses it (a one-line text) or
// takes it as a line end (a counted text), and every other field stays as it was; so after a
// save and an open.
TEST_F(LineEnds, ALoneLineEndInAFieldOfACrLfFileMovesNoField) {
    const std::string plain = SavedProject();
    for (const char* lone : {"\r", "\n"}) {
        for (std::size_t k = 0; k < std::size(kFields); ++k) {
            const Field& f = kFields[k];
            SCOPED_TRACE(std::string(f.what) + (lone[0] == '\r' ? " CR" : " LF"));
            const std::string typed = Before(k) + After(k);
            ASSERT_NE(plain.find(typed), std::string::npos);
            const std::string bytes = Replaced(plain, typed, Before(k) + lone + After(k));
            const std::string expected = f.counted ? Before(k) + "\r\n" + After(k) : typed;
            for (const char* step : {"opened", "saved and opened"}) {
                SCOPED_TRACE(step);
                if (std::string(step) == "opened") {
                    ASSERT_TRUE(Opens("lone.Jdt", bytes));
                } else {
                    ASSERT_TRUE(SavesAndOpens("again.Jdt"));
                }
                for (std::size_t j = 0; j < std::size(kFields); ++j)
                    EXPECT_EQ(kFields[j].text(), j == k ? expected : Before(j) + After(j))
                        << kFields[j].what;
            }
        }
    }
}

// The same project written with LF alone reads as the CR LF file does: saved again, the two
// give the same bytes. A lone CR in a one-line text of it is a character, lost as in a CR LF
// file.
TEST_F(LineEnds, AnLfFileReadsAsItsCrLfTwin) {
    const std::string plain = SavedProject();
    ASSERT_TRUE(Opens("crlf.Jdt", plain));
    std::string crlfSaved = folder / "crlf_saved.Jdt";
    datafile::SaveDataToPath(crlfSaved, datafile::kDataKind, datafile::kCurrentVersion, false, 0);

    const std::string lf = Replaced(plain, "\r\n", "\n");
    ASSERT_TRUE(Opens("lf.Jdt", Replaced(lf, Before(0) + After(0), Before(0) + "\r" + After(0))));
    for (std::size_t j = 0; j < std::size(kFields); ++j)
        EXPECT_EQ(kFields[j].text(), Before(j) + After(j)) << kFields[j].what;
    std::string lfSaved = folder / "lf_saved.Jdt";
    datafile::SaveDataToPath(lfSaved, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(ReadAll(lfSaved), ReadAll(crlfSaved));
}

// A section that cannot be read names its line and why; a counted text's lone CR is no such
// line.
TEST_F(LineEnds, ARefusalNamesTheLineAndTheReason) {
    const std::string plain = SavedProject();
    // The counted text of ":GENERAL21" given one line fewer than it holds.
    const std::string text = Before(8) + After(8);
    const std::size_t at = plain.find(text);
    ASSERT_NE(at, std::string::npos);
    std::string bytes = plain;
    bytes.replace(at, text.size(), Before(8) + "\r\n" + After(8));
    ASSERT_FALSE(Opens("short.Jdt", bytes));
    const std::vector<std::string> boxes = filetest::BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    const std::size_t line =
        1 +
        static_cast<std::size_t>(
            std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
        1;
    EXPECT_NE(boxes[0].find(std::to_string(line) + " 行目を読み込めません。\r\n"),
              std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("「" + After(8) + "」"), std::string::npos) << boxes[0];
}

// Where a line ends, by the file's first line end.
TEST(LineEndForms, TheFirstLineEndDecides) {
    struct Case {
        const char* text;
        core::LineEndForm form;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\r\nb\rc\nd\r\n", core::LineEndForm::CrLf, {"a", "b\rc\nd"}},
        {"a\nb\rc\r\nd", core::LineEndForm::Lf, {"a", "b\rc", "d"}},
        {"a\rb\nc\r\nd\r", core::LineEndForm::Cr, {"a", "b\nc", "d"}},
        {"no line end", core::LineEndForm::CrLf, {"no line end"}},
        {"\r\n\r\n", core::LineEndForm::CrLf, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(core::LineEndFormOf(c.text), c.form);
        auto channel = datafile::FileChannel::ForReadingText(c.text);
        std::vector<std::string> lines;
        while (!channel->AtEnd()) lines.push_back(channel->ReadLine());
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace lineendstest

namespace lineendstest {

// The line of a position is counted on from where the last count stopped: going on, going back
// and straddling a CR LF, it agrees with the line ends counted one by one from the start.
TEST(LineCounts, CountingOnFromAMarkAgreesWithCountingEachLineEnd) {
    const std::string texts[] = {"a\r\nbc\r\n\r\nd\re\nf\r\n", "a\nbc\r\n\nd\re\n\n",
                                 "a\rbc\r\n\rd\ne\r\r", "no line end", "\r\n\r\n"};
    for (const std::string& text : texts) {
        const core::LineEndForm form = core::LineEndFormOf(text);
        // Every line end one by one: the positions just after one.
        auto counted = [&](std::size_t end) {
            std::size_t n = 0;
            for (std::size_t p = 1; p <= std::min(end, text.size()); ++p)
                if (core::LineBeginsAt(text, p, form)) ++n;
            return n;
        };
        std::vector<std::size_t> order;
        for (std::size_t p = 0; p <= text.size() + 1; ++p) order.push_back(p);
        for (std::size_t p = text.size() + 1; p-- > 0;) order.push_back(p);
        for (std::size_t p = 0; p <= text.size(); p += 3) order.push_back(text.size() - p);
        core::LineMark mark;
        for (std::size_t end : order) {
            SCOPED_TRACE(testing::Message() << text.size() << " bytes, to " << end);
            EXPECT_EQ(core::LineEndsBefore(text, end, form, mark), counted(end));
            EXPECT_EQ(core::LineEndsBefore(text, end, form), counted(end));
        }
    }
}

}  // namespace lineendstest
