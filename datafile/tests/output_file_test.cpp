#include "datafile/output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"
#include "core/run_error.h"
#include "datafile/open_save.h"
#include "datafile/write_file.h"
#include "platform/replacing_write.h"

namespace {

class OutputFile : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;
    OutputFile() {
        datafile::ClearOutputResults();
        samples::BuildTwoStoreyHouse();
    }
    ~OutputFile() override { datafile::ClearOutputResults(); }
};

// The lines of a section, from its header line to the next line beginning with ":".
std::vector<std::string> Section(const std::string& text, const std::string& name) {
    std::vector<std::string> lines;
    std::size_t pos = text.find("\r\n" + name + "\r\n");
    if (pos == std::string::npos) return lines;
    pos += name.size() + 4;
    while (pos < text.size() && text[pos] != ':') {
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

TEST_F(OutputFile, DataPartThenResults) {
    const std::string data =
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    const std::string out = datafile::ResultDataText();
    ASSERT_EQ(out.substr(0, data.size()), data);
    EXPECT_EQ(out.substr(data.size(), 4), "::\r\n");
    const char* order[] = {":KANAMONO1", ":KANAMONO4", ":OHARI0",    ":OHARI13", ":EXT1", ":VHARI0",
                           ":VHARI13",   ":VHASHIRA0", ":VHASHIRA4", ":TSUGITE", ":ZONE"};
    std::size_t last = data.size();
    for (const char* name : order) {
        const std::size_t at = out.find(std::string("\r\n") + name + "\r\n", last - 2);
        ASSERT_NE(at, std::string::npos) << name;
        last = at + 2;
    }
    EXPECT_EQ(datafile::ResultDataPath("C:\\my.data\\house"), "C:\\my.data\\house.JDO");
    EXPECT_EQ(datafile::ResultDataPath("C:\\data\\house.Jdt"), "C:\\data\\house.JDO");
}

// The zoning section lists the ratios the calculation hands over, a row per storey 1-4; a file
// written without them holds zeros.
TEST_F(OutputFile, ZoneSectionHoldsTheRatiosHandedOver) {
    datafile::ZoneRatioRows zone{};
    zone[0] = {0.5f, 0.25f, 0.75f, 1.5f};
    zone[1] = {0.125f, 2.0f, 0.0f, 3.25f};
    const auto rows = Section(datafile::ResultDataText(zone), ":ZONE");
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t s = 0; s < 4; ++s) {
        std::istringstream in(rows[s]);
        for (std::size_t k = 0; k < 4; ++k) {
            float v = -1;
            ASSERT_TRUE(in >> v) << rows[s];
            EXPECT_EQ(v, zone[s][k]) << "storey " << s + 1 << ": " << rows[s];
        }
    }
    for (const auto& row : Section(datafile::ResultDataText(), ":ZONE")) {
        std::istringstream in(row);
        float v = -1;
        while (in >> v) EXPECT_EQ(v, 0.0f) << row;
    }
}

// ":EXT1" holds the snow loads the calculation hands over, in their order after the two
// weights; a file written without them holds zeros there.
TEST_F(OutputFile, Ext1HoldsTheSnowLoadsHandedOver) {
    const datafile::SnowLoadValues snow{
        .Load = 538, .Seismic = 190, .LongTerm = 380, .ShortTerm = 270};
    EXPECT_EQ(Section(datafile::ResultDataText({}, snow), ":EXT1"),
              (std::vector<std::string>{" 0 ", " 0 ", " 538 ", " 190 ", " 380 ", " 270 ", " 0 ",
                                        " 0 ", " 0 ", " 0 "}));
    EXPECT_EQ(Section(datafile::ResultDataText(), ":EXT1")[2], " 0 ");
}

TEST_F(OutputFile, HardwarePerColumn) {
    auto& r = datafile::outputResults();
    r.hardwareCode = [](int16_t, int16_t x, int16_t, int16_t, int16_t end) -> int16_t {
        return x == 3 ? -3 : static_cast<int16_t>(end + 4);
    };
    r.hardwareOverloaded = [](int16_t, int16_t x, int16_t y, int16_t, int16_t) {
        return x == 1 && y == 1;
    };
    r.upliftForce = [](int16_t, int16_t, int16_t, int16_t, int16_t end) {
        return end == 1 ? 12345.67f : 0.0f;
    };
    const std::string out = datafile::ResultDataText();
    EXPECT_EQ(Section(out, ":KANAMONO3"), std::vector<std::string>{" 0 "});
    EXPECT_EQ(Section(out, ":KANAMONO4"), std::vector<std::string>{" 0 "});
    const auto storey1 = Section(out, ":KANAMONO1");
    ASSERT_EQ(storey1.size(), static_cast<std::size_t>(core::plan().ColumnCount[1]) + 1);
    EXPECT_EQ(storey1[0], " " + std::to_string(core::plan().ColumnCount[1]) + " ");
    // Columns in table order; the first is the overloaded corner, end 1 before end 0.
    EXPECT_EQ(storey1[1], " 1  1 -2 12345.7 0 -2 0.0 0 ");
    bool sawSpecial = false;
    for (const auto& line : storey1)
        if (line.rfind(" 3 ", 0) == 0) sawSpecial = line.find(" 999 ") != std::string::npos;
    EXPECT_TRUE(sawSpecial);
}

// ":OHARI" and ":VHARI" list the spans and design beams the calculation hands over, per beam
// level, leaving out deleted ones: a span's section in cm (a log's depth as 0), its perimeter
// flag, 1 when sized automatically and its two joint codes; a design beam's ends, then per case
// 0, 1, 2, 4, 5, 6 the moment in kN*m, the shears in kN, the deflection in mm and four ratios.
TEST_F(OutputFile, SpansAndDesignBeams) {
    datafile::MemberResultRows members;
    members.Spans[1] = {{1, 1, 3, 1, 1, 2, 105, 240, 1, -1, 110, 12, 0},
                        {1, 3, 3, 3, 8, 4, 150, 150, 0, 0, 0, 0, 0},
                        {9, 9, 9, 9, 1, 1, 1, 1, 0, 0, 0, 0, -1}};
    datafile::DesignBeamResult b;
    b.StartX = 1, b.StartY = 1, b.EndX = 3, b.EndY = 1;
    for (auto& a : b.Values) a.fill(1.0f);
    b.Values[0][0] = 250000.0f;
    b.Values[3][0] = 0.25f;
    b.Values[4][3] = 9.0f;  // case 3 is not written
    b.Values[4][4] = 0.75f;
    datafile::DesignBeamResult excluded = b;
    excluded.Deleted = -1;
    members.DesignBeams[5] = {b, excluded};
    const std::string out = datafile::ResultDataText({}, {}, members);
    EXPECT_EQ(Section(out, ":OHARI1"),
              (std::vector<std::string>{" 2 ", " 1  1  3  1  1  2  10.5  24  1  1  110  12 ",
                                        " 1  3  3  3  8  4  15  0  0  0  0  0 "}));
    EXPECT_EQ(Section(out, ":OHARI0"), std::vector<std::string>{" 0 "});
    const auto v = Section(out, ":VHARI11");
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0], " 1 ");
    EXPECT_EQ(v[1], " 1  1  3  1 ");
    EXPECT_EQ(v[2], " 2.5  0.001  0.001  2.5  1.0  1.0  1.0  1.0 ");
    EXPECT_EQ(v[5], " 0.00001  0.001  0.001  10.0  0.75  1.0  1.0  1.0 ");
    // Written without them, every level holds none.
    EXPECT_EQ(Section(datafile::ResultDataText(), ":OHARI1"), std::vector<std::string>{" 0 "});
    EXPECT_EQ(Section(datafile::ResultDataText(), ":VHARI11"), std::vector<std::string>{" 0 "});
}

TEST_F(OutputFile, JointsFollowTheRouteAndAreBounded) {
    auto& r = datafile::outputResults();
    for (int k = 0; k < 400; ++k)
        r.Joints.push_back(
            {1, 0, static_cast<int16_t>(k), static_cast<int16_t>(k + 1), 2, 1500.5f});
    core::general().Routes.AllowableStressRoute = 0;
    EXPECT_EQ(Section(datafile::ResultDataText(), ":TSUGITE"), std::vector<std::string>{" 0 "});
    core::general().Routes.AllowableStressRoute = 1;
    const auto joints = Section(datafile::ResultDataText(), ":TSUGITE");
    ASSERT_EQ(joints.size(), 302u);
    EXPECT_EQ(joints[0], " 301 ");
    EXPECT_EQ(joints[1], " 1  0  0  1  2  1500.5 ");
}

TEST_F(OutputFile, ColumnResultsAndWorkFiles) {
    filetest::TempFolder folder("jdo");
    std::ofstream(folder / "PRINTU.TMP", std::ios::binary)
        << core::Utf8ToCp932(":WHARI1\r\n梁の結果\r\n");
    auto& r = datafile::outputResults();
    r.ReportFileT = folder / "PRINTT.TMP";  // does not exist
    r.ReportFileU = folder / "PRINTU.TMP";
    auto& c = core::plan().ColumnTable[1][0];
    c.AxialForceMidLong = 12500;
    c.AxialRatioShort = 0.5f;
    datafile::MemberResultRows members;
    members.LowestLevel = 0;
    const std::string out = datafile::ResultDataText({}, {}, members);
    const auto v = Section(out, ":VHASHIRA1");
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(v[2], " 12.5  0.0  0.0  0.5  0.0  0.0  0.0 ");
    EXPECT_EQ(Section(out, ":VHASHIRA3"), std::vector<std::string>{" 0 "});
    // The struts of level 0 are counted when the calculation took that level, not otherwise.
    ASSERT_GT(core::plan().ColumnCount[0], 0);
    EXPECT_EQ(Section(out, ":VHASHIRA0")[0],
              " " + std::to_string(core::plan().ColumnCount[0]) + " ");
    EXPECT_EQ(Section(datafile::ResultDataText(), ":VHASHIRA0"), std::vector<std::string>{" 0 "});
    EXPECT_EQ(Section(out, ":WHARI1"), std::vector<std::string>{"梁の結果"});

    // A work file's lines end as its first line end has them: in a CR LF file a lone CR or LF
    // is a character of its line; a last line without a line end is copied too.
    std::ofstream(folder / "PRINTU.TMP", std::ios::binary | std::ios::trunc)
        << core::Utf8ToCp932(":WHARI1\r\na\nb\r\n梁\rd\r\r\n\n\r\nlast");
    EXPECT_EQ(Section(datafile::ResultDataText(), ":WHARI1"),
              (std::vector<std::string>{"a\nb", "梁\rd\r", "\n", "last"}));
    std::ofstream(folder / "PRINTU.TMP", std::ios::binary | std::ios::trunc)
        << core::Utf8ToCp932(":WHARI1\na\nb\r\n梁\rd\n\nlast");
    EXPECT_EQ(Section(datafile::ResultDataText(), ":WHARI1"),
              (std::vector<std::string>{"a", "b", "梁\rd", "", "last"}));
}

TEST_F(OutputFile, WrittenThroughATemporaryFile) {
    filetest::TempFolder folder("jdo_write");
    const std::string path = folder / "house.JDO";
    std::ofstream(path, std::ios::binary) << "previous";
    ASSERT_TRUE(datafile::WriteResultData(path));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 10), "Z02I100SD3");
    platform::headless()->Clear();
    platform::headless()->QueueAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(datafile::WriteResultData(folder / "missing/house.JDO"));
    EXPECT_EQ(filetest::BoxTexts().size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// An output file that cannot be written (a folder in its place, a folder that does not exist,
// a write that fails midway) keeps what stood there. In the window the box names the file and
// offers Retry / Cancel; a box nobody answers is not retried. In a run nobody watches nothing
// is asked: the run fails with the file and the reason.
TEST_F(OutputFile, AnOutputThatCannotBeWrittenIsToldAndNeverRetriedUnanswered) {
    filetest::TempFolder folder("jdo_unwritable");
    std::filesystem::create_directories(folder.path() / "folder.JDO" / "inside");
    std::ofstream(folder / "full.JDO", std::ios::binary) << "previous";
    platform::replaceFaultHook() = [&](platform::ReplaceStep step, const std::string& target) {
        return target == folder / "full.JDO" && step == platform::ReplaceStep::Write ? ENOSPC : 0;
    };
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {{folder / "folder.JDO", std::strerror(EISDIR)},
                          {folder / "missing/house.JDO", std::strerror(ENOENT)},
                          {folder / "full.JDO", std::strerror(ENOSPC)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The window: Retry tries again, Cancel ends; unanswered, the box is not retried.
        platform::headless()->Clear();
        platform::headless()->QueueAnswer(platform::BoxAnswer::Retry);
        EXPECT_FALSE(datafile::WriteResultData(c.path));
        const auto& shown = platform::headless()->Shown();
        ASSERT_EQ(shown.size(), 2u);
        for (const auto& box : shown) {
            EXPECT_EQ(box.text, datafile::NamedReason(c.reason, c.path));
            EXPECT_EQ(box.buttons, platform::BoxButtons::RetryCancel);
        }
        EXPECT_EQ(shown[1].answer, platform::BoxAnswer::Cancel);

        // A run nobody watches: no box, a failure naming the file and the reason.
        platform::headless()->Clear();
        platform::SetUnattended(true);
        try {
            datafile::WriteResultData(c.path);
            ADD_FAILURE() << "no failure";
        } catch (const core::RunError& e) {
            EXPECT_EQ(e.text, "計算結果ファイルに書き込めません（" + c.reason + "）: " + c.path);
        }
        platform::SetUnattended(false);
        EXPECT_TRUE(platform::headless()->Shown().empty());
    }
    platform::replaceFaultHook() = nullptr;
    EXPECT_EQ(filetest::ReadAll(folder / "full.JDO"), "previous");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "folder.JDO" / "inside"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

}  // namespace
