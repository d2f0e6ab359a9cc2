// The import settings file: defaults, keys with their index digits anywhere, rounding, and the
// silent end of the reading at the first line out of range.
#include "exchange/cedxm_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/cp932.h"
#include "exchange/tests/cedxm_fixture.h"
#include "exchange/tests/fifo_writer.h"

namespace {

// Each test writes a small settings text or names a path, runs the reader and checks the shared
// settings object that the reader fills. Most go through ReadLines, which leaves its file in the
// fixture's folder; the others pass a path straight to the reader. Since that object outlives a
// single read, some tests first set a mode to a non-default value, so that a default found
// afterwards must come from the read itself.
class CedxmSettingsFile : public cedxmtest::ExchangeFixture {
  protected:
    // The text is stored as CP932, and the temporary stream closes at the end of its statement, so
    // the bytes are on disk before the read. The result refers to the shared settings: the next
    // read changes what an earlier reference shows.
    const exchange::CedxmSettings& ReadLines(const std::string& text) {
        const std::string path = Path("CEDXMr.TDF");
        std::ofstream(path, std::ios::binary) << core::Utf8ToCp932(text);
        exchange::ReadCedxmSettingsFrom(path);
        return exchange::cedxmSettings();
    }
};

TEST_F(CedxmSettingsFile, WithoutTheFileTheDefaultsApply) {
    exchange::cedxmSettings().BraceMode = 0;
    exchange::ReadCedxmSettingsFrom(Path("none.TDF"));
    const auto& s = exchange::cedxmSettings();
    EXPECT_EQ((std::array<int16_t, 5>{s.BraceMode, s.ColumnMode, s.BeamMode, s.WallMode,
                                      s.BearingWallMode}),
              (std::array<int16_t, 5>{2, 2, 2, 1, 1}));
    for (int16_t f : s.ColumnKindFilter) EXPECT_EQ(f, 1);
    for (int16_t f : s.BeamKindFilter) EXPECT_EQ(f, 1);
    EXPECT_EQ(s.StrutLevelTolerance, 10);
}

TEST_F(CedxmSettingsFile, LinesSetTheirSetting) {
    struct Case {
        const char* line;
        std::function<int16_t(const exchange::CedxmSettings&)> field;
        int16_t value;
    };
    // Digits anywhere in the key join into the index, so "1 6" gives 16, and no digits give 0.
    // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4. The cases expecting 1 show a
    // line that leaves the default alone.
    const Case cases[] = {
        {"柱材.種類.コード 1 6 = 0", [](const auto& s) { return s.ColumnKindFilter[16]; }, 0},
        {"柱材.種類3.コード\t= 0", [](const auto& s) { return s.ColumnKindFilter[3]; }, 0},
        {"柱材.種類.コード = 0", [](const auto& s) { return s.ColumnKindFilter[0]; }, 0},
        {"柱材3 = 0", [](const auto& s) { return s.ColumnMode; }, 0},
        {"筋かい = 2.5", [](const auto& s) { return s.BraceMode; }, 2},
        {"筋かい = 3.5", [](const auto& s) { return s.BraceMode; }, 4},
        {"横架材 = 1 = 2", [](const auto& s) { return s.BeamMode; }, 1},
        {"壁 = なし", [](const auto& s) { return s.WallMode; }, 0},
        {"耐力壁=0 // 読まない", [](const auto& s) { return s.BearingWallMode; }, 0},
        {"柱材.小屋束レベル差 = 25", [](const auto& s) { return s.StrutLevelTolerance; }, 25},
        {"横架材.種類.コード14 = 0", [](const auto& s) { return s.BeamKindFilter[14]; }, 0},
        {"// 壁 = 0", [](const auto& s) { return s.WallMode; }, 1},
        {"未知のキー = 5", [](const auto& s) { return s.WallMode; }, 1},
        {"壁 0", [](const auto& s) { return s.WallMode; }, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.field(ReadLines(c.line)), c.value) << c.line;
}

TEST_F(CedxmSettingsFile, ALineOutOfRangeEndsTheReadingThere) {
    // Indices 17 and 15 lie just past the last ones accepted above, 16 and 14; 40000 and 99999
    // exceed the int16_t maximum of 32767.
    const char* stoppers[] = {"柱材.種類.コード17 = 0", "横架材.種類.コード15 = 0",
                              "筋かい = 40000", "壁99999 = 0"};
    for (const char* stopper : stoppers) {
        // The stopper sits between two valid lines: the first keeps its 0, while the last is not
        // reached and its mode stays at the default 2.
        const auto& s = ReadLines(std::string("筋かい = 0\r\n") + stopper + "\r\n柱材 = 0\r\n");
        EXPECT_EQ(s.BraceMode, 0) << stopper;
        EXPECT_EQ(s.ColumnMode, 2) << stopper;
    }
}

// A FIFO, a folder, a device or a file far too large in the settings file's place is passed
// over at once: the defaults apply, and one box names the file and the reason.
TEST_F(CedxmSettingsFile, AFileThatIsNoSettingsFileIsPassedOverAtOnce) {
    // 2u << 20 is 2,097,152 bytes, the size asked for the overlong file.
    const exchangetest::SpecialFiles files(dir_, ".TDF", 2u << 20);
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {files.folder, "通常のファイルではありません"},
        {files.pipe, "通常のファイルではありません"},
        {files.zero, "通常のファイルではありません"},
        {files.longFile, "ファイルが大きすぎます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Boxes from the previous case must go, or the count of one below would fail.
        ui_->Clear();
        exchange::cedxmSettings().BraceMode = 0;
        // The counter is a running total, so only the difference belongs to this read.
        const std::uint64_t before = exchangetest::BytesReadSoFar();
        exchange::ReadCedxmSettingsFrom(c.path);
        EXPECT_LT(exchangetest::BytesReadSoFar() - before, exchangetest::kRefusalReadBytes);
        EXPECT_EQ(files.PipeReadersLetGo(), 0) << "the FIFO was opened to be read";
        EXPECT_EQ(exchange::cedxmSettings().BraceMode, 2);
        ASSERT_EQ(ui_->Shown().size(), 1u);
        const std::string& text = ui_->Shown()[0].text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with("(" + c.path + ")")) << text;
    }
}

}  // namespace
