#include "datafile/section_order.h"

#include <algorithm>

#include "core/choice_lists.h"
#include "core/general_items.h"
#include "datafile/floor_sections.h"
#include "datafile/member_sections.h"
#include "datafile/outside_sections.h"
#include "datafile/strength_sections.h"
#include "datafile/text_block.h"
#include "datafile/tests/section_test_support.h"

namespace datafile::test {
namespace {

using SectionOrderTest = SectionTest;

std::vector<std::string> OrderTexts() {
    std::vector<std::string> out;
    for (const auto& e : sections().SectionOrder) out.push_back(e.Text);
    return out;
}

void SetOrder(const std::vector<std::string>& texts) {
    sections().SectionOrder.clear();
    for (const auto& t : texts) sections().SectionOrder.push_back({t, -1});
}

TEST(SplitTrailingNumber, NameAndNumber) {
    struct Case {
        const char* text;
        const char* name;
        int32_t number;
    } cases[] = {{":GENERAL27", ":GENERAL", 27},
                 {":GAIYOU01060", ":GAIYOU", 1060},
                 {"123", "", -1},
                 {"", "", -1},
                 {":HARI", ":HARI", 0},
                 {"%HIUCHI3", "%HIUCHI", 3},
                 {":HARI99999999999", ":HARI", 2147483647}};
    for (const auto& c : cases) {
        std::string name = "?";
        int32_t number = -7;
        SplitTrailingNumber(c.text, name, number);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
}

TEST_F(SectionOrderTest, InsertAfter) {
    SetOrder({":GENERAL23", ":GENERAL25", ":ORYOKUDO"});
    InsertSectionAfter(":GENERAL23", ":GENERAL25");
    EXPECT_EQ(OrderTexts(), (std::vector<std::string>{":GENERAL23", ":GENERAL25", ":ORYOKUDO"}));
    InsertSectionAfter(":GENERAL25", ":GENERAL26");
    InsertSectionAfter(":MISSING", ":X");
    EXPECT_EQ(OrderTexts(),
              (std::vector<std::string>{":GENERAL23", ":GENERAL25", ":GENERAL26", ":ORYOKUDO"}));
}

TEST_F(SectionOrderTest, NormaliseAppendsTheMissingSectionsBeforeTheTail) {
    const auto& canonical = core::choiceLists().SectionNameList;
    ASSERT_EQ(canonical.size(), 77u);
    std::vector<std::string> file;
    for (const auto& n : canonical)
        if (n != ":PNEDA" && n != ":TMLRUN" && n != ":SUBFILE" && n != ":VIEW") file.push_back(n);
    std::vector<std::string> expected = file;
    file.push_back(":SUBFILE");
    file.push_back(":VIEW");
    SetOrder(file);
    NormaliseSectionOrder();
    for (const char* n : {":PNEDA", ":SUBFILE", ":VIEW", ":TMLRUN"}) expected.push_back(n);
    EXPECT_EQ(OrderTexts(), expected);

    // ":VIEW" before a last ":SUBFILE" stays where it is.
    file.pop_back();
    file.pop_back();
    file.push_back(":VIEW");
    file.push_back(":PNEDA");
    file.push_back(":TMLRUN");
    file.push_back(":SUBFILE");
    SetOrder(file);
    NormaliseSectionOrder();
    auto texts = OrderTexts();
    EXPECT_EQ(texts.back(), ":SUBFILE");
    EXPECT_EQ(texts[texts.size() - 4], ":VIEW");
    EXPECT_EQ(texts.size(), 77u);
}

TEST_F(SectionOrderTest, UnknownSectionsAreWrittenBackInPlace) {
    const std::string file = Lines(":HARI0| 0 |:MYSECTION|line 1||  line 3 |:GAISYUU| 0 ");
    {
        DataRead ch(FileChannel::ForReadingText(file));
        ReadDataSections(ch);
    }
    EXPECT_EQ(OrderTexts(), (std::vector<std::string>{":HARI0", ":MYSECTION", ":GAISYUU"}));
    EXPECT_EQ(sections().SectionOrder[1].StoreIndex, 0);
    EXPECT_EQ(Written([](FileChannel& ch) { WriteDataSectionsInOrder(ch, false); }), file);
    // A file older than 7.00 is saved in canonical order: the unknown section is dropped.
    ResetSectionOrder();
    EXPECT_EQ(
        Written([](FileChannel& ch) { WriteDataSectionsInOrder(ch, false); }).find(":MYSECTION"),
        std::string::npos);
}

// Lines before the first section and those of a section of no table are passed over; the
// line after a section read whole is the next header.
TEST_F(SectionOrderTest, DataPartEndsAtDoubleColonAndLinesOfNoTableArePassedOver) {
    {
        DataRead ch(FileChannel::ForReadingText(
            Lines("stray|:GAISYUU| 1 | 1  1  1  1  2 |:KHARI|junk||::|:HARI0| 1 ")));
        ReadDataSections(ch);
    }
    EXPECT_EQ(OrderTexts(), (std::vector<std::string>{":GAISYUU", ":KHARI"}));
    EXPECT_EQ(core::plan().FloorSegmentCount, 1);
    EXPECT_EQ(core::plan().BeamCount[0], 0);
}

// A header without its number is read as number 0, as it always was; it is kept under the
// header its writer claims, so that a save writes its data where they stood, with no internal
// error, and the message log names the header as written.
TEST_F(SectionOrderTest, BeamSectionWithoutNumberIsReadAsLevelZeroAndWrittenWhereItStood) {
    {
        DataRead ch(FileChannel::ForReadingText(
            Lines(":HARI| 1 | 1  1  1  4  1  0  0  0  0  0 -1 -1  0  0  0  0  1  0 |")));
        ReadDataSections(ch);
    }
    EXPECT_EQ(core::plan().BeamCount[0], 1);
    EXPECT_EQ(OrderTexts(), (std::vector<std::string>{":HARI0"}));
    EXPECT_EQ(
        sections().ReadWarnings,
        (std::vector<std::string>{"1 行目のセクション「:HARI」を「:HARI0」として読みました。"}));
    NormaliseSectionOrder();
    Ui().Clear();
    const std::string text = Written([](FileChannel& ch) { WriteSectionEntry(ch, 0, false); });
    EXPECT_EQ(text.rfind(":HARI0\r\n 1 \r\n", 0), 0u) << text;
    EXPECT_TRUE(Ui().Shown().empty());
    const auto texts = OrderTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), ":HARI0"), texts.end());
}

TEST_F(SectionOrderTest, OlderFilesAreSavedInCanonicalOrder) {
    SetOrder({":VIEW", ":GAISYUU", ":GENERAL23", ":ODD"});
    sections().SectionOrder[3].StoreIndex = 0;
    sections().UnrecognisedSectionStore = {"x\r\n"};
    state().LoadedVersionText = "Version 6.50";
    CompleteSectionsAfterRead();
    EXPECT_EQ(OrderTexts(), core::choiceLists().SectionNameList);

    SetOrder({":VIEW", ":GAISYUU", ":GENERAL23", ":GENERAL27"});
    state().LoadedVersionText = "Version 8.10";
    CompleteSectionsAfterRead();
    const auto texts = OrderTexts();
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6),
              (std::vector<std::string>{":VIEW", ":GAISYUU", ":GENERAL23", ":GENERAL25",
                                        ":GENERAL26", ":GENERAL27"}));
    EXPECT_EQ(texts.size(), 77u);
}

TEST_F(SectionOrderTest, TemplatesHoldNoMemberSection) {
    SetOrder({":HARI0", ":UNKNOWN"});
    const std::string text = Written([](FileChannel& ch) { WriteDataSectionsInOrder(ch, true); });
    EXPECT_EQ(text.find(":HARI0"), std::string::npos);
    EXPECT_EQ(text.find(":UNKNOWN"), std::string::npos);
    EXPECT_NE(text.find(":ORYOKUDO\r\n"), std::string::npos);
    EXPECT_NE(text.find(":VIEW\r\n"), std::string::npos);
    EXPECT_NE(text.find(":SUBFILE\r\n"), std::string::npos);
    EXPECT_EQ(sections().SectionOrder.size(), 77u);
}

// A model with something in every section these files own.
void FillModel() {
    auto& plan = core::plan();
    for (int16_t level = 0; level <= 7; ++level) {
        core::BeamRecord b;
        b.StartX = 1;
        b.StartY = static_cast<int16_t>(level + 1);
        b.EndX = 6;
        b.EndY = static_cast<int16_t>(level + 1);
        b.Kind = 1;
        b.StartHardware = -1;
        b.EndHardware = 3;
        b.WindForceCoefficient = 1;
        b.ExchangeRef = "b" + std::to_string(level);
        plan.BeamTable[level][0] = b;
        plan.BeamCount[level] = 1;
        core::ColumnRecord c;
        c.X = 2;
        c.Y = static_cast<int16_t>(level + 2);
        c.AddLoadG = 100.25f;
        c.Size = 120;
        c.LoadName = "荷重";
        plan.ColumnTable[level][0] = c;
        plan.ColumnCount[level] = 1;
        auto& cell = plan.JoistPanelGrid(level, 3, 3);
        cell.FloorCode = static_cast<int16_t>(core::floor_kind::Special(level + 5) + 1);
        cell.ShearStrength = 1.25f;
        cell.Note = "n";
    }
    for (int16_t storey = 1; storey <= 4; ++storey) {
        core::BearingWallRecord w;
        w.X1 = 1;
        w.Y1 = storey;
        w.X2 = 4;
        w.Y2 = storey;
        w.SheathingMultiplier = 2.5f;
        w.BracingCode = 3;
        plan.BearingWallTable[storey][0] = w;
        plan.BearingWallCount[storey - 1] = 1;
        plan.WallTable[storey][0] = {1, 5, storey, storey, 1, 0, "壁", 0};
        plan.WallCount[storey - 1] = 1;
    }
    plan.LineLoadTable[0] = {7, 1, 3, 1, 3, 1200, "L1", "note"};
    plan.LineLoadCount = 1;
    plan.FloorSegmentTable[0] = {5, 1, 1, 1, 9};
    plan.FloorSegmentCount = 1;
    core::FloorPanelRecord p;
    p.Level = 6;
    p.FloorKind = core::floor_kind::Special(13);
    p.JoistDirection = 2;
    p.ShearStrength = -1;
    p.VertexCount = 4;
    p.VertexX = {1, 4, 4, 1, 0};
    p.VertexY = {1, 1, 4, 4, 0};
    plan.FloorPanelTable[0] = p;
    plan.FloorPanelCount = 1;
    core::CheckBeamRecord r;
    r.Level = 7;
    r.StartX = 1;
    r.EndX = 6;
    r.StartY = 8;
    r.EndY = 8;
    r.SpanNotchKind = 3;
    r.EndNotchKind = 3;
    plan.CheckBeamList[0] = r;
    plan.CheckBeamCount = 1;
    sections().SubProgramFiles = {"a.J2D", "", "other.Jdt", ""};
    core::app().GridDisplayPitch = {910, 455, 303, 303, 303};
    core::app().PrinterFigureLine = {1, 2};
    core::general().TimberStrengthTable[12].DepthLimits = {120, 600};
}

// Every section these files own, in canonical order.
std::string OwnSections() {
    std::string out;
    for (const auto& name : core::choiceLists().SectionNameList) {
        if (name.rfind(":GENERAL", 0) == 0 || name.rfind(":GAIYOU", 0) == 0 || name == ":COMMENT" ||
            name == ":JIKUBEND")
            continue;
        sections().SectionOrder = {{name, -1}};
        out += WrittenText([&](FileChannel& ch) { WriteSectionEntry(ch, 0, false); });
    }
    out += WrittenText([&](FileChannel& ch) { WriteTmlrunSection(ch); });
    return out;
}

TEST_F(SectionOrderTest, EverySectionRoundTrips) {
    FillModel();
    sections().TmlrunLines = {"%HIUCHI2", "1", "3 4 1", "other"};
    ParseAngleBraces();
    const std::string text = OwnSections();
    for (const char* name :
         {":HARI13", ":TSUKA12", ":HASHIRA4", ":NEDA_DIRECTION11", ":PNEDA", ":CHARI", ":TMLRUN"})
        EXPECT_NE(text.find(std::string(name) + "\r\n"), std::string::npos) << name;
    const auto angleBraces = sections().AngleBraceTable;

    core::AllocateDataModel();
    ResetGeneralDefaults();
    ClearSectionState();
    sections().SubProgramFiles = {};
    core::app() = core::AppState{};
    {
        DataRead ch(FileChannel::ForReadingText(text));
        ReadDataSections(ch);
    }
    ConvertFloorCodesToNew();
    EXPECT_EQ(sections().AngleBraceTable, angleBraces);
    EXPECT_EQ(core::plan().JoistPanelGrid(7, 3, 3).FloorCode, core::floor_kind::Special(12) + 1);
    EXPECT_EQ(OwnSections(), text);
}

// ---- refused sections ----

struct BadCase {
    const char* what;
    const char* version;
    std::string text;
    int error = kBadFormatError;  // kTableFullError: sound, but beyond a table of the program
};

std::vector<BadCase> BadCases() {
    return {
        {"beams end inside a record", kCurrentVersion, Lines(":HARI0| 2 | 1  2  1  5  1 ")},
        {"negative beam count", kCurrentVersion, Lines(":HARI0|-1 ")},
        {"beam count beyond the table", kCurrentVersion, Lines(":HARI0| 99999 "), kTableFullError},
        {"beam end beyond the grid", kCurrentVersion,
         Lines(":HARI0| 1 | 1  2  500  5  1  0  0  0  0  0 -1 -1  0  0  0  0  1  0 |")},
        {"garbled beam number", kCurrentVersion,
         Lines(":HARI3| 1 | 1  2  x  5  1  0  0  0  0  0 -1 -1  0  0  0  0  1  0 |")},
        {"beam kind beyond 16 bits", kCurrentVersion,
         Lines(":HARI0| 1 | 1  2  1  5  70000  0  0  0  0  0 -1 -1  0  0  0  0  1  0 |")},
        {"garbled column line", kCurrentVersion, Lines(":HASHIRA1| 1 | 1  2  abc|||")},
        {"column beyond the grid", kCurrentVersion, Lines(":HASHIRA2| 1 | 1  999  10.5 |||")},
        {"column size beyond 16 bits", kCurrentVersion, Lines(":HASHIRA2| 1 | 1  9  99999 |||")},
        {"struts end early", kCurrentVersion, Lines(":TSUKA0| 1 ")},
        {"bracing code beyond 16 bits", "Version 4.831",
         Lines(":TAIRYOKU_KABE1| 1 | 1  1  1  5  2 -200 ")},
        {"walls end early", kCurrentVersion, Lines(":KABE2| 3 | 1  1  1  2  0  0  0  0 |")},
        {"line load on level 9", kCurrentVersion, Lines(":SHARI| 1 | 9  1  1  1  2  100 |n|n")},
        {"line loads beyond 16 bits", kCurrentVersion, Lines(":SHARI| 40000 "), kTableFullError},
        {"outline on level 14", kCurrentVersion, Lines(":GAISYUU| 1 | 20  1  1  1  1 ")},
        {"floor code beyond 16 bits", kCurrentVersion,
         Lines(":NEDA_DIRECTION0| 1 | 2  2  40000  1  0  0 |")},
        {"unknown special floor", kCurrentVersion,
         Lines(":NEDA_DIRECTION0| 1 | 2  2  32  1  0  0 |")},
        {"more cells than the grid", kCurrentVersion, Lines(":NEDA_DIRECTION4| 40000 ")},
        {"dense cells of level 14", "Version 3.1", Lines(":NETA_DIRECTION20| 0 ")},
        {"dense cells end early", "Version 3.1", Lines(":NETA_DIRECTION1| 0  0  0 ")},
        {"panel with six vertices", kCurrentVersion,
         Lines(":PNEDA| 1 | 0  1024  1  0  0  6  1  1  2  2  3  3  4  4  5  5  6  6 ")},
        {"panel with negative vertices", kCurrentVersion,
         Lines(":PNEDA| 1 | 0  1024  1  0  0 -1 ")},
        {"panel vertex beyond the grid", kCurrentVersion,
         Lines(":PNEDA| 1 | 0  1024  1  0  0  3  1  1  2  2  3  300 ")},
        {"old checked beams above 101", "Version 4.0", Lines(":CHARI| 102 ")},
        {"checked beam on level 14", kCurrentVersion,
         Lines(":CHARI| 1 | 20  0  1  1  1  5  0  0  3  0  0  0  0  0  0  0  0  3  0  0  0 ")},
        {"timber strengths end early", kCurrentVersion, Lines(":ORYOKUDO|name| 1  2 ")},
        {"view ends early", kCurrentVersion, Lines(":VIEW| 1  2 ")},
        {"sub-program files end early", kCurrentVersion, Lines(":SUBFILE|a")},
        {"brace count beyond 16 bits", kCurrentVersion, Lines(":TMLRUN|%HIUCHI1| 99999 ")},
        {"brace beyond the grid", kCurrentVersion, Lines(":TMLRUN|%HIUCHI1| 1 | 999 1 1 ")},
        {"brace kind beyond a byte", kCurrentVersion, Lines(":TMLRUN|%HIUCHI1| 1 | 9 1 300 ")},
        // Grid index 0 and MaxGrid are the sentinels around the lines 1-180.
        {"beam end on line 0", kCurrentVersion,
         Lines(":HARI0| 1 | 1  2  0  5  1  0  0  0  0  0 -1 -1  0  0  0  0  1  0 |")},
        {"column on line 181", kCurrentVersion, Lines(":HASHIRA2| 1 | 181  9  10.5 |||")},
        {"panel corner on line 0", kCurrentVersion,
         Lines(":PNEDA| 1 | 0  1024  1  0  0  3  1  1  2  2  3  0 ")},
        {"text count below its text", kCurrentVersion,
         Lines(":GAIYOU01060| 0 |a text|more text|:GAIYOU01070| 0 ")},
    };
}

TEST_F(SectionOrderTest, BadSectionsRefuseTheFileAndChangeNothing) {
    const std::string fresh = OwnSections();
    for (const auto& c : BadCases()) {
        state().LoadedVersionText = c.version;
        {
            DataRead ch(FileChannel::ForReadingText(c.text));
            try {
                ReadDataSections(ch);
                ADD_FAILURE() << c.what << ": read";
            } catch (const core::RunError& e) {
                EXPECT_EQ(e.number, c.error) << c.what << ": " << e.text;
            }
        }
        state().LoadedVersionText = kCurrentVersion;
        EXPECT_EQ(OwnSections(), fresh) << c.what;
    }
}

// A refused file is named by the line on which the read that failed began.
TEST_F(SectionOrderTest, ARefusalNamesItsLine) {
    const struct {
        const char* what;
        std::string text;
        std::size_t line;
    } cases[] = {
        {"a beam end on line 181",
         Lines(":GAISYUU| 0 |:HARI1| 2 | 1  2  1  5  1  0  0  0  0  0 -1 -1  0  0  0  0  1  0 |"
               "ref| 1  2  181  5  1  0  0  0  0  0 -1 -1  0  0  0  0  1  0 |ref"),
         7},
        {"a column on line 0, with its two text lines",
         Lines(":HASHIRA1| 2 | 1  2  10.5 |load|ref| 0  3  10.5 |load|ref"), 6},
        {"a word for a number", Lines(":HARI3| 1 | 1  2  x  5 "), 3},
        {"a brace beyond the grid", Lines(":TMLRUN|%HIUCHI1| 2 | 3 4 1 | 999 1 1 |other"), 5},
        // Refused once the whole file is read (the editor's order takes the grid positions the
        // file gives), so not among the refusals above that leave the model as it was.
        {"the second panel crosses itself",
         Lines(":PNEDA| 2 | 1  1024  1  0  0  3  1  1  3  1  2  3 "
               "| 1  1024  1  0  0  4  1  1  3  3  3  1  1  3 "),
         4},
    };
    for (const auto& c : cases) {
        {
            DataRead ch(FileChannel::ForReadingText(c.text));
            try {
                ReadDataSections(ch);
                ADD_FAILURE() << c.what << ": read";
            } catch (const SectionReadError& e) {
                EXPECT_EQ(e.line, c.line) << c.what << ": " << e.text;
            } catch (const std::exception& e) {
                ADD_FAILURE() << c.what << ": " << e.what();
            }
        }
    }
}

// The counted lines of a text are text, whatever they hold. The scan for headers that the
// other readers of a project file use takes the same lines for headers as the reader does.
TEST_F(SectionOrderTest, CountedLinesAreTextAndTheHeaderScanAgrees) {
    auto& g = core::general();
    const struct {
        const char* what;
        std::string file;
        const std::string* text;
        const char* read;
    } cases[] = {
        {"a section's name", Lines(":GENERAL21| 3 |a text|:HASHIRA1| 0 |:GAISYUU| 0 "),
         &g.ReferenceBookTexts[0], "a text\r\n:HASHIRA1\r\n 0 "},
        {"the data part's end", Lines(":GAIYOU01060| 2 |a text|::|:GAISYUU| 0 "),
         &g.StructuralFeaturesText, "a text\r\n::"},
        {"blank lines before the count", Lines(":GAIYOU01070||  | 2 |::|:VIEW|:GAISYUU| 0 "),
         &g.CalculationPolicyText, "::\r\n:VIEW"},
        {"the first line after the count on its line",
         Lines(":GENERAL23| 2 ,::|:VIEW|:GAISYUU| 0 "), &g.ReferenceBookTexts[1], "::\r\n:VIEW"},
        {"a counted section's name inside", Lines(":GENERAL21| 2 |:GAIYOU01060| 5 |:GAISYUU| 0 "),
         &g.ReferenceBookTexts[0], ":GAIYOU01060\r\n 5 "},
        {"a count of zero", Lines(":GAIYOU01120| 0 |:GAISYUU| 0 |::|:TMLRUN"), &g.FoundationText,
         ""},
        {"a number form of the header", Lines(":GAIYOU1060| 1 |:VIEW|:GAISYUU| 0 "),
         &g.StructuralFeaturesText, ":VIEW"},
    };
    for (const auto& c : cases) {
        {
            DataRead ch(FileChannel::ForReadingText(c.file));
            ReadDataSections(ch);
        }
        EXPECT_EQ(*c.text, c.read) << c.what;
        std::vector<std::string> headers;
        {
            DataRead ch(FileChannel::ForReadingText(c.file));
            SectionLineScanner scanner;
            while (!ch.AtEnd()) {
                const std::string line = ch.ReadLine();
                if (!scanner.IsHeader(line)) continue;
                if (line.rfind("::", 0) == 0) break;
                headers.push_back(line);
            }
        }
        // A header read under another is kept under the one its writer claims.
        std::vector<std::string> order = OrderTexts();
        std::replace(order.begin(), order.end(), std::string(":GAIYOU01060"),
                     std::string(c.file.find(":GAIYOU1060") != std::string::npos ? ":GAIYOU1060"
                                                                                 : ":GAIYOU01060"));
        EXPECT_EQ(headers, order) << c.what;
    }
}

// A line of a text that begins with ":" but names no section is text, as the count says.
TEST_F(SectionOrderTest, ATextLineBeginningWithAColonIsText) {
    {
        DataRead ch(
            FileChannel::ForReadingText(Lines(":GENERAL21| 2 |:note|: and more|:GAISYUU| 0 ")));
        ReadDataSections(ch);
    }
    EXPECT_EQ(core::general().ReferenceBookTexts[0], ":note\r\n: and more");
    EXPECT_EQ(OrderTexts(), (std::vector<std::string>{":GENERAL21", ":GAISYUU"}));
}

// The editor keeps a panel's corners counter-clockwise from the lowest one; a file may list
// them in any order and direction, and the panel is read as the editor would have it.
TEST_F(SectionOrderTest, PanelCornersAreReadInTheEditorsOrder) {
    const auto read = [](const std::string& corners) {
        {
            DataRead ch(
                FileChannel::ForReadingText(Lines(":PNEDA| 1 | 1  1024  1  0  0 " + corners)));
            ReadDataSections(ch);
        }
        const core::FloorPanelRecord& p = core::plan().FloorPanelTable[0];
        std::string out;
        for (int k = 0; k < p.VertexCount; ++k)
            out += "(" + std::to_string(p.VertexX[k]) + "," + std::to_string(p.VertexY[k]) + ")";
        return out;
    };
    const struct {
        const char* corners;
        const char* read;
    } cases[] = {
        // A rectangle: as the editor writes it, clockwise, and from another corner.
        {" 4  1  1  4  1  4  5  1  5 ", "(1,1)(4,1)(4,5)(1,5)"},
        {" 4  1  1  1  5  4  5  4  1 ", "(1,1)(4,1)(4,5)(1,5)"},
        {" 4  4  5  1  5  1  1  4  1 ", "(1,1)(4,1)(4,5)(1,5)"},
        {" 4  1  5  4  5  4  1  1  1 ", "(1,1)(4,1)(4,5)(1,5)"},
        // Triangles: the lowest corner is the one of the smallest Y, then the smallest X.
        {" 3  7  1  1  5  1  1 ", "(1,1)(7,1)(1,5)"},
        {" 3  7  5  1  5  7  1 ", "(7,1)(7,5)(1,5)"},
        {" 3  2  1  5  4  1  3 ", "(2,1)(5,4)(1,3)"},
        {" 3  1  3  5  4  2  1 ", "(2,1)(5,4)(1,3)"},
        // A dart (not convex) listed clockwise is a proper outline too.
        {" 4  2  6  5  1  2  3  1  1 ", "(1,1)(2,3)(5,1)(2,6)"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.corners), c.read) << c.corners;
}

TEST_F(SectionOrderTest, TooManySectionsRefuseTheFile) {
    std::string unknown;
    for (int k = 0; k < 32; ++k) unknown += ":OTHER" + std::to_string(k) + "\r\nx\r\n";
    std::string many;
    for (int k = 0; k < 202; ++k) many += ":KHARI\r\n";
    for (const std::string& text : {unknown, many}) {
        {
            DataRead ch(FileChannel::ForReadingText(text));
            try {
                ReadDataSections(ch);
                ADD_FAILURE();
            } catch (const core::RunError& e) {
                EXPECT_EQ(e.number, kBadFormatError) << e.text;
            }
        }
    }
}

TEST_F(SectionOrderTest, CellsOutsideTheGridAreNotStored) {
    // Checked before they are stored: an index far beyond the tables is passed over.
    DataRead ch(FileChannel::ForReadingText(
        Lines(":NEDA_DIRECTION0| 2 | 999999  2  1024  1  0  0 |a|-5  3  1024  1  0  0 |b")));
    ReadDataSections(ch);
    EXPECT_EQ(OwnSections().find(":NEDA_DIRECTION0\r\n 0 \r\n"),
              OwnSections().find(":NEDA_DIRECTION0"));
}

}  // namespace
}  // namespace datafile::test
