// The export run on small plans built here: exported levels, origin offsets, identifiers and
// the member steps.
#include "exchange/cedxm_export.h"

#include <gtest/gtest.h>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/write_file.h"
#include "exchange/tests/cedxm_fixture.h"
#include "plan_geometry/grid_positions.h"

namespace {

using exchange::CEDXM;

// Each test fills the global plan through the Add helpers, runs one or more export steps and
// checks the result. Written, behind Columns, Beams and Braces, saves a document and reads it
// back, so those tests depend on writer and reader together. The grid test compares the saved text
// instead.
class CedxmExport : public cedxmtest::ExchangeFixture {
  protected:
    // The base call comes first because it resets the state and allocates the data model that
    // everything below writes into. Later steps build a two-storey house on a regular grid.
    void SetUp() override {
        ExchangeFixture::SetUp();
        Storeys(2);
        auto& plan = core::plan();
        // Column indices start at 0, so -1 is what marks a node without a column.
        plan.ColumnNodeMap.Fill(-1);
        for (int d = 0; d <= 1; ++d) {
            for (int j = 1; j <= plan.MaxGrid; ++j) plan.GridSpacingTable(d, j) = 91000;
            plan.UsedGridExtent[static_cast<size_t>(d)] = 5;
        }
        for (int k = 1; k < plan.MaxGrid; ++k) {
            plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
            plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
        }
        plan.GridModule = 91000;
        // Positions come from the spacings and label texts from the typed names, so both calls
        // follow the loops that set them. A test that changes a typed name has to call
        // GridNameText again.
        geometry::BuildGridPositions();
        core::GridNameText();
        auto& levels = calc::driver().StoreyLevelsLessFloor;
        // Levels in metres, exported as millimetres. Entry s is the bottom of storey s and entry s
        // + 1 its top: storey 1 runs from 500.00 to 3300.00 and storey 3 ends at 8900.00.
        const float values[6] = {0, 0.5f, 3.3f, 6.1f, 8.9f, 11.7f};
        for (int i = 0; i <= 5; ++i) levels[i] = values[i];
        // Only kinds 1 and 3 get a name, so a species text in a result tells which kind was taken.
        // AddColumn uses kind 1 unless the test changes the grade.
        core::general().TimberStrengthTable[1].Name = "杉";
        core::general().TimberStrengthTable[3].Name = "桧";
    }
    // May be called again in the middle of a test: members already added stay, and the next export
    // works out its levels from the new count and kind. A structureKind of 2 is the concrete
    // ground storey.
    static void Storeys(int16_t count, int16_t structureKind = 1) {
        auto& plan = core::plan();
        plan.StoreyCount = count;
        plan.StructureKind = structureKind;
        core::SetStoreyNames(false);
    }
    // Appends to the level and returns the stored record, so that a test can still change it.
    // Levels 1 to 3 are storeys, 0 holds floor struts and 4 + s the roof struts above storey s. A
    // through of -1 marks the upper part of a through column.
    static core::ColumnRecord& AddColumn(int level, int16_t x, int16_t y, int16_t through = 0) {
        auto& plan = core::plan();
        const int16_t k = plan.ColumnCount[level]++;
        auto& c = plan.ColumnTable[level][k];
        c = core::ColumnRecord{};
        c.X = x, c.Y = y, c.Size = 105, c.Grade = 1, c.Through = through;
        // The map is keyed by quarter-grid coordinates, so the grid line numbers are converted
        // first. A second column at the same place on a level would take over the entry.
        plan.ColumnNodeMap(level, calc::GridToQuarter(x), calc::GridToQuarter(y)) = k;
        return c;
    }
    static core::BearingWallRecord& AddBearingWall(int storey, int16_t x1, int16_t y1, int16_t x2,
                                                   int16_t y2) {
        auto& plan = core::plan();
        // The table is indexed by the storey itself but the count by storey - 1. Mixing the two
        // would file the wall under a neighbouring storey.
        auto& w = plan.BearingWallTable[storey][plan.BearingWallCount[storey - 1]++];
        w = core::BearingWallRecord{};
        w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2;
        return w;
    }
    // A beam of the level with a span record of its own.
    static calc::BeamSpanRecord& AddBeam(int level, int16_t kind, int16_t width, int16_t depth) {
        auto& plan = core::plan();
        const int16_t b = plan.BeamCount[level]++;
        auto& beam = plan.BeamTable[level][b];
        beam = core::BeamRecord{};
        // Every beam made here runs along Y1 from X1 to X3, 1820 mm long; the tests tell them
        // apart by section, kind and level.
        beam.StartX = 1, beam.StartY = 1, beam.EndX = 3, beam.EndY = 1;
        beam.Kind = kind, beam.Width = width, beam.Depth = depth;
        const int16_t e = calc::AppendSpanRecord(static_cast<int16_t>(level));
        auto& span = calc::beamDesign().BeamSpanTable[level][e];
        // Table and index tie the span to its beam. The span is returned instead of the beam
        // because the designed section and timber kind are set on it.
        span.SourceTable = calc::span_source::kBeam;
        span.SourceIndex = b;
        return span;
    }
    // Runs one export step on a fresh document and reads the saved bytes back with a second CEDXM
    // object, so nothing held in the writer's memory can reach the result. The reader is a member
    // function pointer, which lets one helper serve all three record types.
    template <class Record, class Step, class Reader>
    static std::vector<Record> Written(Step step, Reader reader, const char* section) {
        CEDXM doc;
        doc.WriteInit();
        step(doc, exchange::ExportedLevels());
        CEDXM back;
        exchange::CedxmReadError error;
        // EXPECT and not ASSERT, since the fatal form returns without a value and does not compile
        // in a function that returns records.
        EXPECT_TRUE(back.ReadBytes(doc.SavedBytes(), error));
        std::vector<Record> records;
        (back.*reader)(section, records);
        return records;
    }
    static std::vector<exchange::CedxmColumnRecord> Columns() {
        return Written<exchange::CedxmColumnRecord>(exchange::ExportColumns, &CEDXM::getColumns,
                                                    "/CADIF/構造材情報");
    }
    // Beams share their section with the columns, and the reader function picks out the kind;
    // braces have a section of their own.
    static std::vector<exchange::CedxmBeamRecord> Beams() {
        return Written<exchange::CedxmBeamRecord>(exchange::ExportHorizontalMembers,
                                                  &CEDXM::getBeams, "/CADIF/構造材情報");
    }
    static std::vector<exchange::CedxmBraceRecord> Braces() {
        return Written<exchange::CedxmBraceRecord>(exchange::ExportBraces, &CEDXM::getBraces,
                                                   "/CADIF/補助部材情報");
    }
};

// With n storeys the levels are 0 to n and 5 to 4 + n, so two storeys give 0, 1, 2, 5 and 6. A
// concrete ground storey drops 0 and 5 from that list.
TEST_F(CedxmExport, ExportedLevelsFollowTheStoreysAndTheGroundStorey) {
    struct Case {
        int16_t storeys, structureKind;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {3, 1, {0, 1, 2, 3, 5, 6, 7}},
        {2, 1, {0, 1, 2, 5, 6}},
        {1, 1, {0, 1, 5}},
        // A concrete ground storey: level 1 is exported as the foundation of storey 2, not 0.
        {2, 2, {1, 2, 6}},
    };
    for (const Case& c : cases) {
        Storeys(c.storeys, c.structureKind);
        const auto levels = exchange::ExportedLevels();
        std::vector<int> on;
        for (int L = 0; L <= 8; ++L)
            if (levels[static_cast<size_t>(L)]) on.push_back(L);
        EXPECT_EQ(on, c.levels) << c.storeys << " storeys, kind " << c.structureKind;
    }
}

TEST_F(CedxmExport, OriginOffsetsPlaceTheNamedLineAtTheCoordinate) {
    auto& origin = core::general().ExchangeOrigin;
    origin[0] = {"X1", 1000};
    exchange::ComputeOriginOffsets();
    EXPECT_FLOAT_EQ(exchange::cedxmExport().Offset[0], 1000.0f);
    EXPECT_FLOAT_EQ(exchange::cedxmExport().Offset[1], 0.0f);
    // Line X2 lies at 910 and the offset adds 1000; Y has no named origin and stays at 0.
    EXPECT_EQ(exchange::ExportPointText(2, 1), "1910.00,0.00");
    CEDXM doc;
    doc.WriteInit();
    exchange::ExportGridLines(doc);
    EXPECT_NE(cedxmtest::TextOf(doc).find(
                  "<座標 点=\"1000.00,0.00\"/><番付間距離 Y=\"910.00\" X=\"910.00\"/>"
                  "<X番付><座標 符号=\"X1\">1000.00</座標><座標 符号=\"X2\">1910.00</座標>"),
              std::string::npos)
        << cedxmtest::TextOf(doc);

    // Two lines with the origin's label: the one with the higher index decides.
    core::plan().GridNamesTyped(0, 3) = "X1";
    core::GridNameText();
    exchange::ComputeOriginOffsets();
    EXPECT_FLOAT_EQ(exchange::cedxmExport().Offset[0], 1000.0f - 1820.0f);

    // Coordinates without names move nothing, yet the origin point is written as given.
    origin[0] = {"", 500};
    origin[1] = {"", 700};
    exchange::ComputeOriginOffsets();
    EXPECT_EQ(exchange::ExportPointText(2, 2), "910.00,910.00");
    CEDXM unnamed;
    unnamed.WriteInit();
    exchange::ExportGridLines(unnamed);
    EXPECT_NE(cedxmtest::TextOf(unnamed).find("<座標 点=\"500.00,700.00\"/>"), std::string::npos);
}

TEST_F(CedxmExport, UnnamedGridLinesAreNotListed) {
    core::plan().GridNamesTyped(0, 2) = "";
    core::GridNameText();
    CEDXM doc;
    doc.WriteInit();
    exchange::ExportGridLines(doc);
    const std::string text = cedxmtest::TextOf(doc);
    // X lines are written before Y lines, so if the first 910.00 in the text is the one labelled
    // Y2, no entry for X2 was written.
    EXPECT_EQ(text.find("910.00</座標>"),
              text.find("符号=\"Y2\">910.00</座標>") + std::string("符号=\"Y2\">").size());
}

// The two upper parts merge into the element that starts on storey 1, giving kind 3 from 500.00 to
// 8900.00. Five records therefore leave two elements.
TEST_F(CedxmExport, ThroughColumnIsOneElementOverItsStoreys) {
    Storeys(3);
    AddColumn(1, 2, 2);
    AddColumn(2, 2, 2, -1);
    AddColumn(3, 2, 2, -1);
    AddColumn(2, 4, 4, -1);  // upper part with nothing below: no element
    AddColumn(2, 3, 3);      // an ordinary column of storey 2
    const auto columns = Columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].KindCode, "3");
    EXPECT_EQ(columns[0].Layer, "1");
    EXPECT_EQ(columns[0].BottomZ, "500.00");
    EXPECT_EQ(columns[0].TopZ, "8900.00");  // height 4
    EXPECT_EQ(columns[0].Species, "杉");
    EXPECT_EQ(columns[0].Size1 + "x" + columns[0].Size2, "105x105");
    EXPECT_EQ(columns[0].Position, "910.00,910.00");
    EXPECT_EQ(columns[1].KindCode, "1");
    EXPECT_EQ(columns[1].TopZ, "6100.00");
}

TEST_F(CedxmExport, StrutsTakeTheOptionsAndOnlyWhenAsked) {
    AddColumn(6, 1, 1).Grade = 3;  // roof strut above storey 2
    AddColumn(0, 2, 1);            // floor strut
    EXPECT_TRUE(Columns().empty());
    auto& opt = exchange::cedxmExport().Options;
    // Besides switching struts on, the options give 90 as the strut size and 300 as the length
    // added to its bottom level: 0 becomes 300 and 6100 becomes 6400.
    opt = {1, 105, 1, 90, 3, 300};
    const auto columns = Columns();
    ASSERT_EQ(columns.size(), 2u);
    // Elements come out by level, not in the order added, so the floor strut is first. The roof
    // strut above storey 2 is on layer 3.
    EXPECT_EQ(columns[0].Layer + "/" + columns[0].KindCode, "0/14");
    EXPECT_EQ(columns[0].BottomZ + " " + columns[0].TopZ, "0.00 300");
    EXPECT_EQ(columns[1].Layer + "/" + columns[1].KindCode, "3/16");
    EXPECT_EQ(columns[1].BottomZ + " " + columns[1].TopZ, "6100.00 6400");
    EXPECT_EQ(columns[1].Size1 + " " + columns[1].Species, "90 桧");
    // No floor struts under a concrete ground storey.
    Storeys(2, 2);
    for (const auto& c : Columns()) EXPECT_NE(c.KindCode, "14");
}

// Only the sum loses its trailing zeros: 5812.30 plus 300 gives 6112.3, and 5800.00 plus 300 gives
// 6100 with no decimal point. A negative bottom works the same way, -100.50 plus 50 giving -50.5.
TEST_F(CedxmExport, StrutTopAddsTheLengthWithoutTrailingZeros) {
    const std::tuple<const char*, int16_t, const char*> cases[] = {{"5800.00", 300, "6100"},
                                                                   {"5812.34", 300, "6112.34"},
                                                                   {"5812.30", 300, "6112.3"},
                                                                   {"0.00", 300, "300"},
                                                                   {"-100.50", 50, "-50.5"}};
    for (const auto& [bottom, length, top] : cases)
        EXPECT_EQ(exchange::StrutTopText(bottom, length), top) << bottom;
}

TEST_F(CedxmExport, HorizontalMembersTakeTheLargerSectionAndLogsTheirDiameter) {
    AddBeam(1, core::beam_kind::kLog, 150, 0);
    auto& designed = AddBeam(1, core::beam_kind::kGeneral, 120, 0);
    // Width and depth are compared separately: the entered 120 beats the designed 105, while the
    // designed 240 beats the entered 0, giving 120 by 240.
    designed.Width = 105, designed.Depth = 240, designed.TimberKind = 3;
    auto& automatic = AddBeam(1, core::beam_kind::kGeneral, 0, 0);
    automatic.Width = 105;
    AddBeam(5, core::beam_kind::kGeneral, 105, 180);  // roof framing above storey 1
    const auto beams = Beams();
    ASSERT_EQ(beams.size(), 4u);
    EXPECT_EQ(beams[0].ShapeCode + " " + beams[0].Size1 + " " + beams[0].Size2, "2 150 150");
    EXPECT_EQ(beams[0].Layer + " " + beams[0].KindCode, "2 4");
    EXPECT_EQ(beams[0].StartPoint, "0.00,0.00,3300.00");
    EXPECT_EQ(beams[1].Size1 + " " + beams[1].Size2 + " " + beams[1].Species, "120 240 桧");
    // Neither beam nor span has a depth or a named timber kind here, and these come out as empty
    // texts, not as 0.
    EXPECT_EQ(beams[2].Size1 + "/" + beams[2].Size2 + "/" + beams[2].Species, "105//");
    // Roof framing above storey 1 shares layer 2 with the beams of level 1, so only the kind code,
    // 7 against 4, separates them.
    EXPECT_EQ(beams[3].Layer + " " + beams[3].KindCode, "2 7");
}

TEST_F(CedxmExport, SillsComeWithTheOptionsAndDummyRoofBeamsNever) {
    auto& plan = core::plan();
    // The sill is added by hand, without a span record, so its section can only come from the
    // options: 120 for both sides.
    auto& sill = plan.BeamTable[0][plan.BeamCount[0]++];
    sill.Kind = core::beam_kind::kSill;
    sill.StartX = 1, sill.StartY = 1, sill.EndX = 1, sill.EndY = 4;
    sill.Grade = 3;
    AddBeam(6, core::beam_kind::kDummyRoof, 105, 105);
    EXPECT_TRUE(Beams().empty());
    exchange::cedxmExport().Options = {1, 120, 0, 105, 1, 300};
    const auto beams = Beams();
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0].KindCode + " " + beams[0].Layer, "1 1");
    // A sill species of 0 falls back on the sill's own timber kind.
    EXPECT_EQ(beams[0].Size1 + " " + beams[0].Size2 + " " + beams[0].Species, "120 120 桧");
}

// The first argument of EncodeBracingCode is the N brace and the second the Z brace, each with its
// own class. Class 3 on both gives two elements 45 thick, and class 1 as Z one of 15. The steel
// rod and the proprietary system give none, leaving three.
TEST_F(CedxmExport, BracesOfTimberKindsGiveOneElementPerBrace) {
    AddBearingWall(1, 1, 1, 3, 1).BracingCode = core::EncodeBracingCode(3, 3);  // X brace of C
    AddBearingWall(1, 1, 2, 3, 2).BracingCode = core::EncodeBracingCode(5, 0);  // steel rod: none
    auto& proprietary = AddBearingWall(1, 1, 3, 3, 3);
    proprietary.BracingCode = core::EncodeBracingCode(1, 0);
    proprietary.BracingSystem = 1;
    AddBearingWall(2, 1, 1, 1, 2).BracingCode = core::EncodeBracingCode(0, 1);  // Z of A
    const auto braces = Braces();
    ASSERT_EQ(braces.size(), 3u);
    EXPECT_EQ(braces[0].Size1 + "x" + braces[0].Size2, "90x45");
    EXPECT_EQ(braces[1].Size1 + "x" + braces[1].Size2, "90x45");
    // The N brace rises from the second end, the Z brace from the first.
    EXPECT_EQ(braces[0].StartPoint + " " + braces[0].EndPoint,
              "1820.00,0.00,500.00 0.00,0.00,3300.00");
    EXPECT_EQ(braces[1].StartPoint + " " + braces[1].EndPoint,
              "0.00,0.00,500.00 1820.00,0.00,3300.00");
    EXPECT_EQ(braces[2].Layer + " " + braces[2].Size2 + " " + braces[2].BraceTopPoint, "2 15 -1");
}

// All three steps write into one document. Both storeys give a wall, but the brace of storey 1 is
// left out, and the only bearing element is the sheathing of storey 2.
TEST_F(CedxmExport, ConcreteGroundStoreyHasWallsButNoBearingElements) {
    Storeys(2, 2);
    AddBearingWall(1, 1, 1, 3, 1).BracingCode = core::EncodeBracingCode(2, 0);
    AddBearingWall(2, 1, 1, 3, 1).SheathingMultiplier = 2.5f;
    CEDXM doc;
    doc.WriteInit();
    const auto levels = exchange::ExportedLevels();
    exchange::ExportWalls(doc, levels);
    exchange::ExportBraces(doc, levels);
    exchange::ExportBearingWalls(doc, levels);
    CEDXM back;
    exchange::CedxmReadError error;
    ASSERT_TRUE(back.ReadBytes(doc.SavedBytes(), error));
    std::vector<exchange::CedxmWallRecord> walls;
    std::vector<exchange::CedxmBraceRecord> braces;
    std::vector<exchange::CedxmBearingWallRecord> bearing;
    EXPECT_EQ(back.getWalls("/CADIF/壁情報", walls), 2);
    EXPECT_EQ(back.getBraces("/CADIF/補助部材情報", braces), 0);
    ASSERT_EQ(back.getBearingWalls("/CADIF/耐力要素情報", bearing), 1);
    EXPECT_EQ(bearing[0].Layer + " " + bearing[0].WallMultiplier, "2 2.50");
}

TEST_F(CedxmExport, IdentifiersAreGuidsOrTheCheckModeWord) {
    std::array<uint8_t, 16> bytes{};
    bytes[2] = 0xAB, bytes[3] = 0xCD, bytes[8] = 0x0F;
    // Bytes are printed in array order in groups of 4, 2, 2, 2 and 6, with no swapping within a
    // group: bytes 2 and 3 end the first group and byte 8 opens the fourth.
    EXPECT_EQ(exchange::GuidText(bytes), "0000ABCD-0000-0000-0F00-000000000000");
    const std::string made = exchange::NewGuidText();
    ASSERT_EQ(made.size(), 36u);
    EXPECT_NE(made, exchange::NewGuidText());
    for (char c : made)
        EXPECT_TRUE(c == '-' || std::isdigit(static_cast<unsigned char>(c)) ||
                    (c >= 'A' && c <= 'F'));
    datafile::checkMode() = true;
    EXPECT_EQ(exchange::NewGuidText(), "GUID");
    // The flag is global and would turn every later identifier into the fixed word, including the
    // one made next with a failing generator, which has to give an empty text.
    datafile::checkMode() = false;
    exchange::cedxmExport().NewGuid = [](std::array<uint8_t, 16>&) { return false; };
    EXPECT_EQ(exchange::NewGuidText(), "");
}

// The year is padded to four digits and month, day, minute and second to two, but the hour is not
// padded: 9:08 gives "9" and "08".
TEST_F(CedxmExport, DateFieldsComeFromTheClockFields) {
    EXPECT_EQ(exchange::StampTexts({2026, 12, 5, 9, 8, 51}),
              (std::array<std::string, 6>{"2026", "12", "05", "9", "08", "51"}));
    EXPECT_EQ(exchange::StampTexts({987, 1, 31, 23, 0, 0}),
              (std::array<std::string, 6>{"0987", "01", "31", "23", "00", "00"}));
}

}  // namespace
