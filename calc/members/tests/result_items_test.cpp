// The real items of the calculation output file's records, as every record writer writes them
// (a blank, the value with one to seven decimals, a blank) and as every reader in the project
// reads them back: the data-file channel, the number reader of the file's layout, and the
// result-item reader of the beam and column CSV lists. A value beyond any capacity (a ratio over
// a zero capacity is 1e30) is written as its number, never as stars or with an exponent, and
// reads back as the same value, not as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>

#include "core/numbers.h"
#include "core/plan.h"
#include "datafile/file_channel.h"
#include "datafile/new_project.h"
#include "datafile/number_form.h"
#include "datafile/output_file.h"
#include "geometry/outlines.h"

namespace {

TEST(ResultItems, EveryWriterFormReadsBackByEveryReader) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float value;
        const char* written;  // between the blanks
        float read;
    } cases[] = {
        {"zero", 0.0f, "0.0", 0.0f},
        {"a whole number", 12.0f, "12.0", 12.0f},
        {"seven decimals", 0.1234567f, "0.1234567", 0.1234567f},
        {"a negative value", -2.25f, "-2.25", -2.25f},
        {"below the last decimal", 1e-9f, "0.0", 0.0f},
        {"seven significant digits", 123456.7f, "123456.7", 123456.7f},
        {"a ratio over a zero capacity", 1e30f, "1000000000000000000000000000000.0", 1e30f},
        {"its negative", -1e30f, "-1000000000000000000000000000000.0", -1e30f},
        {"the largest single, read within the cap", 3.4028235e38f,
         "340282300000000000000000000000000000000.0", 1e30f},
        {"an infinity", inf, "1000000000000000000000000000000.0", 1e30f},
        {"a negative infinity", -inf, "-1000000000000000000000000000000.0", -1e30f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(),
         "1000000000000000000000000000000.0", 1e30f},
    };
    const std::regex layout(" -?[0-9]+\\.[0-9]{1,7} ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string item = geometry::FormatSingleSpaced(c.value);
        EXPECT_EQ(item, std::string(" ") + c.written + " ");
        EXPECT_TRUE(std::regex_match(item, layout)) << item;
        EXPECT_EQ(core::FormatUpToDecimalsInFull(c.value, 1).find('*'), std::string::npos);

        // The CSV lists' reader.
        EXPECT_EQ(core::ParseResultItem(item), c.read);
        // A reader of the file's layout.
        const auto parsed = datafile::ParseDataNumber(item);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(core::CappedSingle(*parsed), c.read);
        // The data-file channel, as the sub program reads the output file.
        auto in = datafile::FileChannel::ForReadingText(item + "\r\n");
        EXPECT_EQ(in->ReadSingle(), c.read);
    }
    // Stars, as earlier releases wrote a value too long for its form, read as beyond any
    // capacity.
    EXPECT_EQ(core::ParseResultItem("*****"), 1e30f);
    EXPECT_EQ(core::ParseResultItem(" ***** "), 1e30f);
}

// The output file's own items (the design beams here) hold no stars either.
TEST(ResultItems, TheOutputFileWritesNoStars) {
    if (core::plan().MaxGrid == 0) core::AllocateDataModel();
    datafile::ResetToDefaults();
    datafile::MemberResultRows members;
    datafile::DesignBeamResult beam;
    beam.StartX = 1;
    beam.StartY = 1;
    beam.EndX = 5;
    beam.EndY = 1;
    for (auto& array : beam.Values) array.fill(1e30f);
    members.DesignBeams[1].push_back(beam);
    const std::string text = datafile::ResultDataText({}, {}, members);
    EXPECT_EQ(text.find("*****"), std::string::npos);
    EXPECT_NE(text.find(" 1000000000000000000000000000000.0 "), std::string::npos);
}

}  // namespace
