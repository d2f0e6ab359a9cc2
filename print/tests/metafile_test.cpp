#include "print/metafile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/printer_lines.h"
#include "core/run_error.h"
#include "print/figures_state.h"

namespace {

using platform::Font;
using platform::Pen;
using platform::PenStyle;
using platform::RecordingSurface;

// A figure as the figure drawers make one: scale, pens, fonts with escapement, aligned
// text, lines, a polyline, boxes, a hollow and a filled circle, an arc and a dot, in whole
// units.
void DrawFigure(platform::PrinterSurface& s) {
    s.SetScale(0, 0, 3000, 3000);
    s.SetPen({2, 0x0000FF, PenStyle::Solid});
    s.Line(100, 100, 2900, 100);
    s.Line(100, 100, 100, 2900);
    s.SetPen({1, 0x808080, PenStyle::Dash});
    s.Polyline({{200, 200}, {800, 300}, {1200, 900}});
    s.Box(300, 1500, 1300, 2500, false, 0);
    s.Box(1400, 1500, 1900, 2000, true, 0x00FF00);
    s.Circle(2200, 2200, 400);
    s.SetFill(0xFF0000, 0);  // a filled dot, then hollow circles again
    s.Circle(2500, 2600, 100);
    s.SetFill(0, 1);
    s.Arc(1800, 400, 2600, 1200, 2600, 800, 2200, 400);
    s.Dot(50, 50);
    s.SetFont({"ＭＳ ゴシック", 9, false, false, false, 0});
    s.SetTextColor(0x000080);
    s.SetTextAlign(platform::text_align::kCenter | platform::text_align::kBaseline);
    s.TextOut(1500, 1300, "梁 B-1 105×240");
    s.SetFont({"ＭＳ 明朝", 12, true, false, true, 900});
    s.SetTextAlign(0);
    s.TextOut(2800, 2800, "ｶﾅ text");
}

TEST(Metafile, WrittenFigurePlaysBackToTheSameCommands) {
    RecordingSurface direct(4320, 4320);
    DrawFigure(direct);

    print::WmfWriter writer(4320, 4320);
    DrawFigure(writer);
    RecordingSurface played(4320, 4320);
    print::PlayMetafile(writer.Bytes(), played);
    EXPECT_EQ(played.Commands(), direct.Commands());
}

TEST(Metafile, HeaderDescribesTheRecords) {
    print::WmfWriter writer;
    DrawFigure(writer);
    std::string b = writer.Bytes();
    auto word = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(b[at]) |
                                     (static_cast<unsigned char>(b[at + 1]) << 8));
    };
    EXPECT_EQ(word(0), 1u);       // in memory
    EXPECT_EQ(word(2), 9u);       // header words
    EXPECT_EQ(word(4), 0x0300u);  // version
    EXPECT_EQ(word(6) | (word(8) << 16), b.size() / 2);
    // Object slots: the hollow brush, a pen and a font, plus one more because a new pen or
    // font is created before the one it replaces is deleted.
    EXPECT_EQ(word(10), 4u);
    // The last record is the end record.
    EXPECT_EQ(b.substr(b.size() - 6), std::string("\x03\x00\x00\x00\x00\x00", 6));
}

TEST(Metafile, PlaysIntoARectangleOfTheTarget) {
    print::WmfWriter writer(4320, 4320);
    writer.SetScale(0, 0, 1000, 1000);
    writer.SetFont({"ＭＳ ゴシック", 9, false, false, false, 0});
    writer.Line(0, 0, 1000, 500);
    RecordingSurface target(11906, 16838);  // twips
    print::PlayMetafile(writer.Bytes(), target, print::PlayRect{1000, 2000, 2000, 4000});
    EXPECT_EQ(target.Commands("line"), (std::vector<std::string>{"line 1000 2000 3000 4000"}));
    EXPECT_TRUE(target.Commands("scale").empty());
    // 9 pt over 4320 twips of 1000 units, drawn 4000 twips high: 9 × 4000 / 4320 ≈ 8.33 pt
    // (the height went through 42 whole units, so 8.4).
    EXPECT_NEAR(target.CurrentFont().size, 9.0 * 4000 / 4320, 0.1);
}

TEST(Metafile, MalformedInputIsARunError) {
    print::WmfWriter writer;
    writer.Line(0, 0, 10, 10);
    std::string good = writer.Bytes();
    RecordingSurface s;
    const std::string cases[] = {
        "",
        good.substr(0, 10),
        good.substr(0, good.size() - 6),  // no end record
        [&] {                             // a record claiming to run past the end
            std::string b = good;
            b[18] = '\xFF';
            b[19] = '\x7F';
            return b;
        }(),
        [&] {  // selecting an object that does not exist
            print::WmfWriter w;
            std::string b = w.Bytes();
            // the first select record holds slot 0: point it at slot 9
            size_t at = b.find(std::string("\x04\x00\x00\x00\x2D\x01", 6));
            b[at + 6] = 9;
            return b;
        }(),
    };
    for (auto& bytes : cases) EXPECT_THROW(print::PlayMetafile(bytes, s), core::RunError);
}

// Damaged files never crash the player: each one plays or ends in a RunError.
TEST(Metafile, DamagedBytesEndInARunErrorOrPlay) {
    print::WmfWriter writer;
    DrawFigure(writer);
    const std::string good = writer.Bytes();
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 2000; ++round) {
        std::string b = good;
        int flips = 1 + static_cast<int>(next() % 4);
        for (int i = 0; i < flips; ++i) b[next() % b.size()] = static_cast<char>(next() >> 16);
        if (round % 7 == 0) b.resize(next() % b.size());
        RecordingSurface s;
        try {
            print::PlayMetafile(b, s);
        } catch (const core::RunError& e) {
            EXPECT_EQ(e.number, 321);
        }
    }
}

class MetafileFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tml_wmf_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        print::ResetFigureState();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(MetafileFiles, ConvertedFigureCarriesThePlaceableHeaderAndPlaysBack) {
    print::WmfWriter writer;
    DrawFigure(writer);
    std::string plain = (dir_ / "fig.wmf").string(), placeable = (dir_ / "fig.apm").string();
    writer.Save(plain);
    core::MakePlaceableMetafile(plain, placeable);
    std::ifstream in(placeable, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_EQ(bytes.substr(0, 22), std::string("\xD7\xCD\xC6\x9A\x00\x00\x00\x00\x00\x00\xB8\x0B"
                                               "\xB8\x0B\xE8\x03\x00\x00\x00\x00\xF9\x54",
                                               22));
    EXPECT_EQ(bytes.substr(22), writer.Bytes());
    RecordingSurface direct(4320, 4320), played(4320, 4320);
    DrawFigure(direct);
    print::PlayMetafile(bytes, played);
    EXPECT_EQ(played.Commands(), direct.Commands());
}

// Another program reads our metafile as a picture: ImageMagick's converter, when
// installed (its Debian name; a plain "convert" on the path may be something else).
TEST_F(MetafileFiles, OpensAsAPictureInImageMagick) {
    const char* tool = nullptr;
    for (const char* candidate : {"/usr/bin/convert-im6.q16", "/usr/bin/convert-im6"})
        if (std::filesystem::exists(candidate)) {
            tool = candidate;
            break;
        }
    if (!tool) GTEST_SKIP() << "ImageMagick is not installed";
    print::WmfWriter writer;
    DrawFigure(writer);
    std::string plain = (dir_ / "fig.wmf").string(), placeable = (dir_ / "fig_p.wmf").string();
    std::string png = (dir_ / "fig.png").string();
    writer.Save(plain);
    core::MakePlaceableMetafile(plain, placeable);
    std::string command = std::string(tool) + " '" + placeable + "' '" + png + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(png, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    EXPECT_EQ(head, std::string("\x89PNG\r\n\x1A\n", 8));
    // The picture is not blank: it has more than one colour.
    std::string count = (dir_ / "colors.txt").string();
    std::string identify = std::string(tool) + " '" + png + "' -format %k info: > '" + count + "'";
    ASSERT_EQ(std::system(identify.c_str()), 0);
    std::ifstream c(count);
    int colours = 0;
    c >> colours;
    EXPECT_GT(colours, 1);
}

}  // namespace
