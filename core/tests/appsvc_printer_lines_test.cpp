/*
 * Checks the drawing helpers for printed figures by reading back what they did. Line and text
 * tests draw on a RecordingSurface, whose commands are parsed back into coordinates and compared
 * in user units. The size grip draws into a fake box that logs its strokes, and the metafile tests
 * compare whole files byte by byte. Patterned lines start their dashes at the line's own end,
 * while styled lines take them from a fixed grid, and many expected values rest on that
 * difference.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/printer_lines.h"
#include "core/run_error.h"
#include "core/tests/appsvc_test_env.h"

namespace {

using platform::RecordingSurface;

struct Seg {
    double x0, y0, x1, y1;
};

std::vector<Seg> Lines(const RecordingSurface& s) {
    std::vector<Seg> out;
    // A recorded command reads "line x0 y0 x1 y1"; dropping the first 5 characters leaves the four
    // numbers.
    for (auto& c : s.Commands("line")) {
        std::istringstream in(c.substr(5));
        Seg g{};
        in >> g.x0 >> g.y0 >> g.x1 >> g.y1;
        out.push_back(g);
    }
    return out;
}

// A page of 254 mm square, scaled in millimetres: one user unit is one millimetre.
RecordingSurface MillimetrePage() {
    // 14400 twips are 10 inches, which is 254 mm, so the scale below makes pattern lengths
    // readable as plain numbers.
    RecordingSurface s(14400, 14400);
    s.SetScale(0, 0, 254, 254);
    // The recording has to start empty, since some tests expect that no command of any sort was
    // issued.
    s.ClearCommands();
    return s;
}

void ExpectSegs(const std::vector<Seg>& got, const std::vector<Seg>& want) {
    // A failed ASSERT leaves this helper at once, which keeps the loop from indexing past the
    // shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x0, want[i].x0, 1e-4) << i;
        EXPECT_NEAR(got[i].y0, want[i].y0, 1e-4) << i;
        EXPECT_NEAR(got[i].x1, want[i].x1, 1e-4) << i;
        EXPECT_NEAR(got[i].y1, want[i].y1, 1e-4) << i;
    }
}

TEST(PrinterLines, PenWidthFromPrinterIndependentUnits) {
    // 2.4 twips per pixel is 600 dpi, where width 1 gives 2 pixels. At 20 twips per pixel (72 dpi)
    // the same width would be 0.24 pixel, yet the pen stays 1 pixel wide.
    RecordingSurface p600(11906, 16838, 2.4f, 2.4f);
    core::SetPrinterLineWidth(p600, 1);
    EXPECT_EQ(p600.CurrentPen().width, 2);
    RecordingSurface p72(11906, 16838, 20, 20);
    core::SetPrinterLineWidth(p72, 1);
    EXPECT_EQ(p72.CurrentPen().width, 1);
    RecordingSurface mixed(11906, 16838, 4.8f, 2.4f);  // the finer direction counts
    core::SetPrinterLineWidth(mixed, 3);
    EXPECT_EQ(mixed.CurrentPen().width, 6);
}

TEST(PrinterLines, PatternedLineClipsTheLastDashAtTheEnd) {
    auto s = MillimetrePage();
    core::PrintPatternedLine(s, 10, 50, 15, 50, 1);
    // Kind 1 is a 3 mm dash and a 1 mm gap. The second dash would run from 14 to 17 and is cut at
    // 15.
    ExpectSegs(Lines(s), {{10, 50, 13, 50}, {14, 50, 15, 50}});
    // Drawn from the end with the smaller x whichever way it was given.
    auto r = MillimetrePage();
    core::PrintPatternedLine(r, 15, 50, 10, 50, 1);
    ExpectSegs(Lines(r), Lines(s));
}

TEST(PrinterLines, PatternedDashDotAlongAnObliqueLine) {
    auto s = MillimetrePage();
    // 3-4-5 triangle: 10 mm along (0.6, 0.8), y-major.
    core::PrintPatternedLine(s, 6, 8, 0, 0, 2);
    // Kind 2 repeats every 6 mm: dash 3, gap 1, dot 1, gap 1. Along the line the pieces are 0-3,
    // 4-5 and 6-9, and the dot at 10 has no length left. Each millimetre adds 0.6 to x and 0.8 to
    // y.
    ExpectSegs(Lines(s), {{0, 0, 1.8, 2.4},
                          {2.4, 3.2, 3.0, 4.0},
                          {3.6, 4.8, 5.4, 7.2},
                          {6.0, 8.0, 6.0, 8.0}});  // the next dot starts right at the end
}

TEST(PrinterLines, ZeroLengthLines) {
    for (int kind = 1; kind <= 2; ++kind) {
        auto s = MillimetrePage();
        // The patterned kinds issue no command at all for a line without length, whereas kind 0
        // below still leaves a point.
        core::PrintPatternedLine(s, 5, 5, 5, 5, static_cast<int16_t>(kind));
        core::PrintStyledLine(s, 5, 5, 5, 5, static_cast<int16_t>(kind));
        EXPECT_TRUE(s.Commands().empty()) << kind;
    }
    auto s = MillimetrePage();
    core::PrintPatternedLine(s, 5, 5, 5, 5, 0);
    core::PrintStyledLine(s, 5, 5, 5, 5, 0);
    ExpectSegs(Lines(s), {{5, 5, 5, 5}, {5, 5, 5, 5}});  // a point each
}

TEST(PrinterLines, StyledPiecesContinueOnePattern) {
    auto whole = MillimetrePage();
    core::PrintStyledLine(whole, 10, 30, 20, 30, 1);
    auto pieces = MillimetrePage();
    core::PrintStyledLine(pieces, 10, 30, 15, 30, 1);
    // The second piece is given from right to left. Its dots still fall on 16-17 and 18-19,
    // because they come from the 2 mm grid and not from the ends of the piece.
    core::PrintStyledLine(pieces, 20, 30, 15, 30, 1);
    std::vector<Seg> dots = {
        {10, 30, 11, 30}, {12, 30, 13, 30}, {14, 30, 15, 30}, {16, 30, 17, 30}, {18, 30, 19, 30}};
    ExpectSegs(Lines(whole), dots);
    ExpectSegs(Lines(pieces), dots);
}

TEST(PrinterLines, StyledLineMainAxisSwitchesJustAbove45Degrees) {
    auto x = MillimetrePage();
    // Dots are measured along the main axis, so an x-major dot is 1 mm in x and 1.04 mm in y. At a
    // slope of 1.06 the 1 mm is measured in y instead.
    core::PrintStyledLine(x, 0, 0, 10, 10.4f, 1);  // dy = 1.04 dx: x-major, 1 mm dots in x
    auto segs = Lines(x);
    ASSERT_FALSE(segs.empty());
    EXPECT_NEAR(segs[0].x1 - segs[0].x0, 1.0, 1e-4);
    EXPECT_NEAR(segs[0].y1 - segs[0].y0, 1.04, 1e-4);
    auto y = MillimetrePage();
    core::PrintStyledLine(y, 0, 0, 10, 10.6f, 1);  // dy = 1.06 dx: y-major
    segs = Lines(y);
    ASSERT_FALSE(segs.empty());
    EXPECT_NEAR(segs[0].y1 - segs[0].y0, 1.0, 1e-4);
}

TEST(PrinterLines, StyledLineWithNegativeCoordinatesStartsDrawnAtItsStart) {
    // The grid division truncates towards zero; the start must still be covered.
    auto s = MillimetrePage();
    // Truncation puts the first grid step to the right of -10.4, which would lose the 1.4 mm from
    // there to -9.
    core::PrintStyledLine(s, -10.4f, 0, -5, 0, 2);
    auto segs = Lines(s);
    ASSERT_FALSE(segs.empty());
    EXPECT_NEAR(segs[0].x0, -10.4, 1e-4);  // inside the dash [-12, -9]
    EXPECT_NEAR(segs[0].x1, -9, 1e-4);
}

TEST(PrinterLines, StyledLineInAScaleWithYUpwards) {
    RecordingSurface s(14400, 14400);
    s.SetScale(0, 254, 254, 0);  // y grows upwards
    core::PrintStyledLine(s, 3, 1, 3, 5, 1);
    // The stretch from 1 to 2 falls into a gap of the grid, so the first dot starts at 2 and not
    // at the line's start.
    ExpectSegs(Lines(s), {{3, 2, 3, 3}, {3, 4, 3, 5}});  // the grid of 2 mm from 0
    s.ClearCommands();
    core::PrintPatternedLine(s, 3, 5, 3, 1, 1);
    // With equal x the line is drawn from the smaller y, although it was given from 5 to 1. The
    // dash ends at 4, and after the gap the next one starts right at 5 without length.
    ExpectSegs(Lines(s), {{3, 1, 3, 4}, {3, 5, 3, 5}});
}

TEST(PrinterLines, CoarseScaleEndsInsteadOfLoopingForEver) {
    RecordingSurface s(14400, 14400);
    s.SetScale(0, 0, 0.001f, 0.001f);  // a millimetre is a tiny fraction of a unit
    // One millimetre is about 0.000004 units here, so a full pattern along 1e7 units would take
    // some 600 billion dashes. The drawing has to give up early but may not stay blank.
    core::PrintPatternedLine(s, 0, 0, 1e7f, 0, 1);
    core::PrintStyledLine(s, 0, 0, 1e7f, 0, 1);
    EXPECT_LT(s.Commands().size(), 100u);
    EXPECT_FALSE(s.Commands().empty());
}

// Logs the clear as "cls" and a stroke as its end points plus "hi" for the highlight colour or
// "sh" for another, so a test can check order, place and colour together.
struct FakeGrip : core::GripBox {
    void Clear() override { log.push_back("cls"); }
    float Width() const override { return w; }
    float Height() const override { return h; }
    void Resize(float nw, float nh) override {
        w = nw;
        h = nh;
    }
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color) override {
        log.push_back(std::to_string(x0) + "," + std::to_string(y0) + "-" + std::to_string(x1) +
                      "," + std::to_string(y1) +
                      (color == core::kHighlight3DColor ? " hi" : " sh"));
    }
    float w = 0, h = 0;
    std::vector<std::string> log;
};

class SizeGrip : public AppFixture {};

TEST_F(SizeGrip, DrawsNineStrokesInPixels) {
    FakeGrip box;
    box.w = 20;
    box.h = 16;
    core::DrawSizeGrip(box, 3);
    // Mode 3 takes the box in pixels. The log holds the clear and nine strokes; they start at x =
    // 19, one pixel inside the width of 20, and end at the height of 16.
    ASSERT_EQ(box.log.size(), 10u);
    EXPECT_EQ(box.log[0], "cls");
    EXPECT_EQ(box.log[1], "19,14-17,16 sh");
    EXPECT_EQ(box.log[3], "19,12-15,16 hi");
    EXPECT_EQ(box.log[9], "19,4-7,16 hi");
}

TEST_F(SizeGrip, TwipsAreRoundedToWholePixelsFirst) {
    FakeGrip box;
    box.w = 307;  // 20.47 pixels at 15 twips per pixel
    box.h = 233;  // 15.53 pixels
    core::DrawSizeGrip(box, 1);
    // 20.47 pixels become 20 and 15.53 become 16, so the box is resized to 300 by 240 twips. The
    // first stroke is then the same as in the 20 by 16 pixel box.
    EXPECT_FLOAT_EQ(box.w, 300);
    EXPECT_FLOAT_EQ(box.h, 240);
    EXPECT_EQ(box.log[1], "19,14-17,16 sh");
}

TEST_F(SizeGrip, UnknownModeShowsInternalErrorAndLeavesTheBoxCleared) {
    FakeGrip box;
    core::DrawSizeGrip(box, 2);
    EXPECT_EQ(box.log, (std::vector<std::string>{"cls"}));
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].text, "致命的エラー F212");
    EXPECT_FLOAT_EQ(core::ScrollBarSize(1, 3), 17);
    EXPECT_FLOAT_EQ(core::ScrollBarSize(0, 1), 255);
}

class Placeable : public AppFixture {};

TEST_F(Placeable, HeaderBytes) {
    const unsigned char expected[22] = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0xB8, 0x0B, 0xB8, 0x0B, 0xE8, 0x03,
                                        0x00, 0x00, 0x00, 0x00, 0xF9, 0x54};
    // The length is passed because the header contains zero bytes; read as a C string it would end
    // after 4 bytes.
    EXPECT_EQ(core::PlaceableHeader(), std::string(reinterpret_cast<const char*>(expected), 22));
}

TEST_F(Placeable, ConvertsCopiesAndDeletesTheInput) {
    std::string in = (dir_ / "fig.wmf").string(), out = (dir_ / "fig.apm").string();
    std::string body("\x01\x00\x09\x00\x00\x03", 6);
    body += std::string(300, '\xAB');
    std::ofstream(in, std::ios::binary) << body;
    core::MakePlaceableMetafile(in, out);
    std::ifstream f(out, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(f)), {});
    // The input follows the header unchanged, and only the converted file remains afterwards.
    EXPECT_EQ(all, core::PlaceableHeader() + body);
    EXPECT_FALSE(std::filesystem::exists(in));
}

TEST_F(Placeable, MissingInputIsARunErrorAndWritesNothing) {
    std::string out = (dir_ / "x.apm").string();
    EXPECT_THROW(core::MakePlaceableMetafile((dir_ / "none.wmf").string(), out), core::RunError);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(PrintRotatedText, TurnsTheTextAndKeepsTheFont) {
    platform::RecordingSurface s;  // 2.4 twips per pixel
    s.SetFont({"ＭＳ ゴシック", 9});
    s.ClearCommands();
    core::PrintRotatedText(s, 100, 200, "X1");
    const auto texts = s.Commands("text");
    ASSERT_EQ(texts.size(), 1u);
    float x = 0, y = 0;
    char text[8] = {};
    ASSERT_EQ(std::sscanf(texts[0].c_str(), "text %f %f %7s", &x, &y, text), 3);
    EXPECT_NEAR(x, 240, 0.01);  // device pixels back to twips
    EXPECT_NEAR(y, 480, 0.01);
    EXPECT_STREQ(text, "X1");
    const auto fonts = s.Commands("font");
    // The first font command turns the text and the second puts the old font back. The clear above
    // keeps the test's own SetFont out of this count.
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_NE(fonts[0].find("esc 900"), std::string::npos);
    EXPECT_EQ(s.CurrentFont(), (platform::Font{"ＭＳ ゴシック", 9}));
}

}  // namespace
