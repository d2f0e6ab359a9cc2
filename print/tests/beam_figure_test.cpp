/*
 * Draws the same beam cases two ways, through a figure file replayed on a recording surface and
 * directly on a paper surface, and checks both against one table of expected shapes. ReadFigure
 * turns the recorded commands of either way back into common figure units, so that a single Check
 * serves both. Further tests cover the paper anchor, a stopped print run, the bytes of the figure
 * files and a file that cannot be written. The cases lean on the fixture's regular grid and on the
 * load list, figure table and print-run flag, which are shared program state set anew before
 * drawing.
 */
#include "print/beam_figure.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calc/driver/tests/loads_fixture.h"
#include "calc/members/beam_block.h"
#include "core/app_state.h"
#include "core/levels.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "platform/printer_surface.h"
#include "print/metafile.h"

namespace {

// The printed figure's measures: a byte column of 96 twips and a line of 192 (9.6 points).
constexpr float kBeamCharWidth = 96;
constexpr float kBeamLineHeight = 192;
// Both positions have a fraction on purpose, so that rounding to whole units shows: x becomes 1000
// and y 6001.
constexpr float kBeamPrintX = 1000.4f;
constexpr float kBeamPrintY = 6000.6f;

// One entry of the load list; from and to are grid lines and go into Position1 and Position2.
struct BeamLoad {
    int16_t kind, from, to;
};

// The beam of the cases: along X on Y line 1 from X line 1 to X line 7, 546 cm on the
// 0.91 m grid, unless a case says otherwise.
struct BeamCase {
    const char* name;
    std::vector<BeamLoad> loads;
    // Grid line to flag. In the cases -1 gives an arrow and a P text, while 5 gives only a tick.
    std::map<int, int16_t> flags;
    int16_t kind = 1;
    // 0 runs along X, 1 along Y and 2 is oblique.
    int16_t direction = 0;
    int16_t outline = 0;
    // Expected, on both renderings unless said.
    std::vector<std::string> fileTexts;
    std::vector<std::string> paperTexts;  // empty: as in the file
    int humps = 0;
    // 0 stands for the beam's own end, so a full-length row needs neither value.
    int humpsFrom = 0, humpsTo = 0;  // grid lines the row of humps spans
    std::vector<int> ticks;          // grid lines with a tick
    int pins = 2;                    // support triangles
    int arrows = 0;
    float wallAt = -1;  // figure x of the fixed support's wall, -1 none
    bool upperLine = true;
    bool narrowPiece = false;  // X line 3 moved to 9.9 cm after X line 2
};

// A figure brought back to figure units (x 0..200 along the beam, y down from the axis).
struct FigureShape {
    // Each entry is one command's numbers laid flat, x at even and y at odd indexes, in drawing
    // order.
    std::vector<std::vector<float>> lines, polylines, arcs;
    struct Text {
        float x, y;  // centre, bottom
        std::string text;
    };
    std::vector<Text> texts;
};

// Stops at the first piece that is not a number or at the end of the command.
std::vector<float> BeamFigureNumbers(std::istringstream& in) {
    std::vector<float> v;
    float f;
    while (in >> f) v.push_back(f);
    return v;
}

// Reads the recorded commands; `fx`, `fy` take a surface position to figure units, `textAt`
// gives a text's centre-bottom point in surface units from its recorded point.
template <class FX, class FY, class TextAt>
FigureShape ReadFigure(const platform::RecordingSurface& s, FX fx, FY fy, TextAt textAt) {
    FigureShape f;
    for (const std::string& c : s.Commands()) {
        std::istringstream in(c);
        std::string kind;
        in >> kind;
        if (kind == "text") {
            float x, y;
            std::string text;
            in >> x >> y;
            // Reads to the end of the command after skipping blanks, so a text with blanks inside
            // stays whole.
            std::getline(in >> std::ws, text);
            const auto [cx, by] = textAt(x, y, text);
            f.texts.push_back({fx(cx), fy(by), text});
            continue;
        }
        // Other recorded commands are passed over; the order within each kept kind survives, and
        // Check relies on it for texts, ticks and the first and last hump.
        if (kind != "line" && kind != "polyline" && kind != "arc") continue;
        std::vector<float> v = BeamFigureNumbers(in);
        for (size_t i = 0; i < v.size(); ++i) v[i] = i % 2 == 0 ? fx(v[i]) : fy(v[i]);
        (kind == "line" ? f.lines : kind == "polyline" ? f.polylines : f.arcs).push_back(v);
    }
    return f;
}

// The tolerance is in figure units, where the whole beam is 200 long, so the default 1.5 is under
// one percent of the span and absorbs rounding to whole surface units.
bool Near(float a, float b, float tolerance = 1.5f) {
    return std::fabs(a - b) <= tolerance;
}

std::string ReadBeamFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class BeamFigure : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        dir_ =
            std::filesystem::temp_directory_path() / ("tml_beamfig_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        core::app().WorkFolder = dir_.string() + "/";
        // An empty table starts the numbering at 0, which is why the tests can expect hr0.WMF
        // first.
        print::beamFigureTable() = {};
        // Drawing on paper needs a running print; with 0 here it ends in a cancel error.
        core::app().PrintRunActive = -1;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static void SetLoads(const std::vector<BeamLoad>& loads) {
        auto& list = calc::currentBeamBlock().BeamLoadList;
        list.Dimension(static_cast<long>(loads.size()) + 2);  // spare entries beyond the count
        for (size_t i = 0; i < loads.size(); ++i) {
            list[static_cast<long>(i)].Kind = loads[i].kind;
            list[static_cast<long>(i)].Position1 = loads[i].from;
            list[static_cast<long>(i)].Position2 = loads[i].to;
        }
        // Kind 257 is also that of the full-length load in the cases, so code that read past the
        // given count could add humps and fail the hump count.
        list[static_cast<long>(loads.size())].Kind = 257;  // not the beam's: never drawn
    }
    static std::vector<int16_t> Flags(const std::map<int, int16_t>& flags) {
        std::vector<int16_t> v(static_cast<size_t>(core::plan().MaxGrid) + 1, 0);
        for (auto [i, f] : flags) v[static_cast<size_t>(i)] = f;
        return v;
    }
    // Grid line p in figure units for the 546 cm beam from X line 1 on Y line 1.
    static float GridX(int p) {
        return core::GridPointDistance(1, 1, static_cast<int16_t>(p), 1) * 100 / 546 * 200;
    }

    // The case through the figure file, replayed onto a recording surface.
    FigureShape FromFile(const BeamCase& c, int32_t reportLine = 10) {
        SetLoads(c.loads);
        // Read before the write, because writing takes the present count as the file's number and
        // then raises it.
        const int16_t n = print::beamFigureTable().BeamFigureCount;
        print::WriteBeamFigure(static_cast<int16_t>(c.loads.size()), c.kind, c.direction, 1, 1, 7,
                               546, Flags(c.flags), reportLine, c.outline);
        const std::string bytes = ReadBeamFile(dir_ / ("hr" + std::to_string(n) + ".WMF"));
        platform::RecordingSurface played(4320, 4320);
        print::PlayMetafile(bytes, played);
        // The replay already yields figure units and texts recorded at their centre and bottom, so
        // nothing is converted.
        const auto same = [](float v) { return v; };
        return ReadFigure(played, same, same, [](float x, float y, const std::string&) {
            return std::pair<float, float>{x, y};
        });
    }

    // The case on paper, anchored `linesUp` lines above the print position.
    FigureShape OnPaper(const BeamCase& c, int16_t linesUp = 0) {
        SetLoads(c.loads);
        platform::RecordingSurface& p = paper_;
        // The surface is shared by all drawings of a test, and a drawing leaves the position
        // rounded, so commands and position are both set afresh.
        p.ClearCommands();
        p.CurrentX = kBeamPrintX;
        p.CurrentY = kBeamPrintY;
        print::DrawBeamFigure(p, {kBeamCharWidth, kBeamLineHeight},
                              static_cast<int16_t>(c.loads.size()), c.kind, c.direction, 1, 1, 7,
                              546, Flags(c.flags), linesUp, c.outline);
        // The beam starts 10 columns plus 100 twips from the left, at 1060, and is 24 columns or
        // 2304 twips long, which equals 200 figure units.
        const float x0 = 10 * kBeamCharWidth + 100, w = 24 * kBeamCharWidth;
        // The axis is two lines below the anchor, counted from the rounded print position: 6001 +
        // 384 = 6385 when linesUp is 0.
        const float y0 =
            std::nearbyint(kBeamPrintY) - linesUp * kBeamLineHeight + 2 * kBeamLineHeight;
        // Vertically 200 figure units are 8 lines, or 1536 twips, so the two directions have
        // different scales on paper.
        const float h = 8 * kBeamLineHeight;
        return ReadFigure(
            p, [=](float x) { return (x - x0) * 200 / w; },
            [=](float y) { return (y - y0) * 200 / h; },
            [&p](float x, float y, const std::string& text) {
                // Paper texts are recorded at their left top corner; half the width and the full
                // height lead to the centre and bottom used by the file.
                return std::pair<float, float>{x + p.TextWidth(text) / 2, y + p.TextHeight(text)};
            });
    }

    // Recognises each part by its place alone, since the recording has no names for them. Texts
    // must match in drawing order, and the span is expected as the first.
    void Check(const BeamCase& c, const FigureShape& f, const std::vector<std::string>& texts) {
        std::vector<std::string> got;
        for (const auto& t : f.texts) got.push_back(t.text);
        EXPECT_EQ(got, texts);
        // The span stands centred under the lower dimension line's middle.
        ASSERT_FALSE(f.texts.empty());
        EXPECT_TRUE(Near(f.texts[0].x, 100) && Near(f.texts[0].y, 90))
            << f.texts[0].x << " " << f.texts[0].y;

        EXPECT_EQ(static_cast<int>(f.arcs.size()), c.humps);
        if (!f.arcs.empty()) {
            const float from = c.humpsFrom == 0 ? 0 : GridX(c.humpsFrom);
            const float to = c.humpsTo == 0 ? 200 : GridX(c.humpsTo);
            // Only the outer edges of the row are compared: the left of the first arc and the
            // right of the last.
            EXPECT_TRUE(Near(f.arcs.front()[0], from)) << f.arcs.front()[0] << " vs " << from;
            EXPECT_TRUE(Near(f.arcs.back()[2], to)) << f.arcs.back()[2] << " vs " << to;
            for (const auto& a : f.arcs) EXPECT_TRUE(Near(a[1] + a[3], 0)) << "centred on the axis";
        }

        std::vector<float> ticks;
        bool upper = false, wall = false;
        for (const auto& l : f.lines) {
            // A tick runs from y 30 to 60, the upper dimension line lies level at 50, and the wall
            // runs from -20 to 20. The narrow 0.6 tolerance keeps these apart.
            if (Near(l[1], 30, 0.6f) && Near(l[3], 60, 0.6f)) ticks.push_back(l[0]);
            if (Near(l[1], 50, 0.6f) && Near(l[3], 50, 0.6f)) upper = true;
            if (Near(l[1], -20, 0.6f) && Near(l[3], 20, 0.6f) && Near(l[0], c.wallAt, 0.6f))
                wall = true;
        }
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_TRUE(Near(ticks[i], GridX(c.ticks[i]))) << "tick " << i << " at " << ticks[i];
        EXPECT_EQ(upper, c.upperLine);
        EXPECT_EQ(wall, c.wallAt >= 0);

        int pins = 0, arrows = 0;
        // Four points, thus eight numbers, make a closed support triangle; a polyline of another
        // length counts as an arrow.
        for (const auto& pl : f.polylines) (pl.size() == 8 ? pins : arrows) += 1;
        EXPECT_EQ(pins, c.pins);
        EXPECT_EQ(arrows, c.arrows);
    }

    std::filesystem::path dir_;
    platform::RecordingSurface paper_;
};

// Builds the table once. Other tests pick cases by index (0, 1, 3 and 10), so new cases belong at
// the end. A case without a reset to {} inherits all fields of the one before it.
const std::vector<BeamCase>& BeamCases() {
    static const std::vector<BeamCase> cases = [] {
        std::vector<BeamCase> v;
        BeamCase c;
        c = {};
        c.name = "unloaded";
        c.fileTexts = {"546", "546"};
        c.ticks = {7};
        v.push_back(c);

        c = {};
        c.name = "full-length load hides the partial one, which keeps its ticks";
        c.loads = {{257, 1, 7}, {1024, 2, 4}};
        c.fileTexts = {"546", "91", "182", "273"};
        c.humps = 14;
        c.ticks = {2, 4, 7};
        v.push_back(c);

        c = {};
        c.name = "partial loads 2-4 and 4-6 merge into one row";
        c.loads = {{1024, 2, 4}, {2048, 4, 6}};
        c.fileTexts = {"546", "91", "182", "182", "91"};
        c.humps = 9;  // 364 / 546 of 14
        c.humpsFrom = 2;
        c.humpsTo = 6;
        c.ticks = {2, 4, 6, 7};
        v.push_back(c);

        c = {};
        c.name = "point loads P3 and P0 (no tick at the start)";
        c.loads = {{32, 4, 4}};  // a point load's own entry is not drawn from the list
        c.flags = {{4, -1}, {1, -1}};
        c.fileTexts = {"546", "P0", "P3", "273", "273"};
        c.arrows = 2;
        c.ticks = {4, 7};
        v.push_back(c);

        // Ticks are still checked with distances along X, which works because the grid spacing is
        // the same both ways.
        c.name = "the same along Y";
        c.direction = 1;
        v.push_back(c);

        c = {};
        c.name = "a 9.9 cm piece: no length in the file, 10 on paper";
        c.flags = {{2, -1}, {3, -1}};
        c.narrowPiece = true;
        // The last piece is 546 - 91 - 9.9 = 445.1, shown as 445.
        c.fileTexts = {"546", "P1", "P2", "91", "445"};
        c.paperTexts = {"546", "P1", "P2", "91", "10", "445"};
        c.arrows = 2;
        c.ticks = {2, 3, 7};
        v.push_back(c);

        c = {};
        c.name = "a break flag ticks without an arrow";
        c.flags = {{3, 5}};
        c.fileTexts = {"546", "182", "364"};
        c.ticks = {3, 7};
        v.push_back(c);

        c = {};
        c.name = "cantilever fixed at its start";
        c.kind = 272;
        c.fileTexts = {"546", "546"};
        c.ticks = {7};
        c.pins = 0;
        c.wallAt = 0;
        v.push_back(c);

        c.name = "cantilever fixed at its end";
        c.kind = 288;
        c.wallAt = 200;
        v.push_back(c);

        // Copies the unloaded case, so only the name and kind differ.
        c = v[0];
        c.name = "projecting beams stand on two pins";
        c.kind = 36;
        v.push_back(c);

        c = {};
        c.name = "wind beam: outline only, loads and flags ignored";
        c.loads = {{257, 1, 7}, {1024, 2, 4}};
        c.flags = {{3, -1}};
        c.outline = -1;
        c.fileTexts = {"546"};
        c.upperLine = false;
        v.push_back(c);

        c = {};
        // The partial load leaves no humps here, while the next case shows that a load over the
        // full length does.
        c.name = "oblique: full-length humps only, no point loads, ticks nor lengths";
        c.direction = 2;
        c.loads = {{1024, 2, 4}};
        c.flags = {{3, -1}};
        c.fileTexts = {"546"};
        v.push_back(c);

        c.name = "oblique with a full-length load";
        c.loads = {{2049, 1, 7}};
        c.humps = 14;
        v.push_back(c);
        return v;
    }();
    return cases;
}

TEST_F(BeamFigure, CasesOnBothRenderings) {
    ASSERT_GE(core::plan().MaxGrid, 8);
    for (const BeamCase& c : BeamCases()) {
        SCOPED_TRACE(c.name);
        if (c.narrowPiece) {
            auto& points = core::plan().GridPoints;
            const int32_t shift = points(2, 1).x + 9900 - points(3, 1).x;
            for (int16_t j = 0; j <= core::plan().MaxGrid; ++j) points(3, j).x += shift;
        }
        Check(c, FromFile(c), c.fileTexts);
        Check(c, OnPaper(c), c.paperTexts.empty() ? c.fileTexts : c.paperTexts);
        // Puts the regular grid back for the following cases. It runs even after a failed
        // assertion in Check, which leaves only Check.
        if (c.narrowPiece) SetSpacing(loadstest::kModule);
    }
}

TEST_F(BeamFigure, PaperFigureHangsBelowItsAnchorAndLeavesThePrintPosition) {
    // The axis lies 2 lines below the anchor: 4 lines below the print position for -2.
    for (int16_t up : {0, 3, -2}) {
        SCOPED_TRACE(up);
        OnPaper(BeamCases()[0], up);
        const std::string axis = paper_.Commands("line").at(0);
        // With the rounded 6001 and lines of 192, up 0 gives 6385, up 3 gives 5809 and up -2 gives
        // 6769.
        const float y = std::nearbyint(kBeamPrintY) + (2 - up) * kBeamLineHeight;
        EXPECT_EQ(axis, "line " + platform::FormatRecorded(10 * kBeamCharWidth + 100) + " " +
                            platform::FormatRecorded(y) + " " +
                            platform::FormatRecorded(34 * kBeamCharWidth + 100) + " " +
                            platform::FormatRecorded(y));
        // The figure leaves the position where it was, apart from rounding it to whole units.
        EXPECT_EQ(paper_.CurrentX, 1000.0f);
        EXPECT_EQ(paper_.CurrentY, 6001.0f);
    }
}

TEST_F(BeamFigure, StoppedPrintRunEndsThePaperFigure) {
    // Set after SetUp made the run active; the drawing must then throw instead of returning a
    // partial figure.
    core::app().PrintRunActive = 0;
    try {
        OnPaper(BeamCases()[1]);
        FAIL() << "a stopped run must end the figure";
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, core::errors::kPrintCancelled);
    }
}

// The records of a metafile after its headers: function and parameters.
std::vector<std::pair<uint16_t, std::vector<int16_t>>> BeamFileRecords(const std::string& b,
                                                                       size_t at) {
    // Words are stored low byte first; going through unsigned char stops a byte of 0x80 or more
    // from spreading its sign into the high byte.
    const auto word = [&](size_t i) {
        return static_cast<uint16_t>(static_cast<unsigned char>(b[i]) |
                                     (static_cast<unsigned char>(b[i + 1]) << 8));
    };
    std::vector<std::pair<uint16_t, std::vector<int16_t>>> records;
    // Skips the 18-byte standard header. The caller passes the offset past the 22-byte placeable
    // header.
    at += 18;
    while (at + 6 <= b.size()) {
        // The size counts 16-bit words and includes the three of size and function, so parameters
        // start at word 3 and the next record is size * 2 bytes on.
        const uint32_t size = word(at) | (static_cast<uint32_t>(word(at + 2)) << 16);
        std::vector<int16_t> params;
        for (uint32_t i = 3; i < size; ++i)
            params.push_back(static_cast<int16_t>(word(at + 2 * i)));
        records.emplace_back(word(at + 4), params);
        // Function 0 is the end record; a size below 3 could not hold a record's own head and
        // might keep the loop from advancing.
        if (size < 3 || word(at + 4) == 0) break;
        at += size * 2;
    }
    return records;
}

TEST_F(BeamFigure, FigureFilesAreNumberedPlaceableAndCarryNoPenNorFont) {
    // Makes room for the report line of each of the two figures, since SetUp left the table empty.
    print::beamFigureTable().BeamFigureLines.assign(2, 0);
    FromFile(BeamCases()[3], 41);
    FromFile(BeamCases()[10], 77);
    EXPECT_EQ(print::beamFigureTable().BeamFigureCount, 2);
    EXPECT_EQ(print::beamFigureTable().BeamFigureLines, (std::vector<int32_t>{41, 77}));
    for (const char* name : {"hr0.WMF", "hr1.WMF"}) {
        SCOPED_TRACE(name);
        // No file with the $ prefix may remain once the figure is complete.
        EXPECT_FALSE(std::filesystem::exists(dir_ / (std::string("$") + name)));
        const std::string bytes = ReadBeamFile(dir_ / name);
        ASSERT_GT(bytes.size(), 40u);
        EXPECT_EQ(bytes.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
        // Right, bottom and units per inch of the placeable header: 3000 / 1000 makes a figure 3
        // inches square, or 4320 twips.
        EXPECT_EQ(bytes.substr(10, 6),
                  std::string("\xB8\x0B\xB8\x0B\xE8\x03", 6));  // 3000, 3000, 1000
        std::vector<int16_t> origin, extent;
        bool penOrFont = false;
        for (const auto& [function, params] : BeamFileRecords(bytes, 22)) {
            // These are the window origin and extent; the two functions below create a pen and a
            // font. Origin and extent together cover x from -20 to 220 and y from -120 to 120,
            // leaving a margin round the beam.
            if (function == 0x020B) origin = params;
            if (function == 0x020C) extent = params;
            if (function == 0x02FA || function == 0x02FB) penOrFont = true;
        }
        EXPECT_EQ(origin, (std::vector<int16_t>{-120, -20}));  // y, x
        EXPECT_EQ(extent, (std::vector<int16_t>{240, 240}));
        EXPECT_FALSE(penOrFont);
    }
}

TEST_F(BeamFigure, FigureNotWrittenLeavesAWarningAndNoFile) {
    // The placeable file cannot be made where a folder of its name stands.
    std::filesystem::create_directories(dir_ / "hr0.WMF" / "in");
    SetLoads({});
    EXPECT_NO_THROW(print::WriteBeamFigure(0, 1, 0, 1, 1, 7, 546, Flags({}), 5, 0));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "$hr0.WMF"));
    // The failed figure still uses up its number, so the next one becomes hr1 rather than trying
    // hr0 again.
    EXPECT_EQ(print::beamFigureTable().BeamFigureCount, 1);
    const auto lines = MessageLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("    Warning!  ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("hr0.WMF"), std::string::npos) << lines.back();

    // The next figure is written as usual.
    print::WriteBeamFigure(0, 1, 0, 1, 1, 7, 546, Flags({}), 9, 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "hr1.WMF"));
}

}  // namespace
