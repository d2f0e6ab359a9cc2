/*
 * Checks the text rows of the information panels for columns, beams, walls, floor cells and line
 * loads. The fixture gives the plan known bay widths, and the tests fill a record, build its rows
 * and compare single rows by number. Records are passed in directly, but the current level of the
 * plan window also decides which rows have text, and floor cells are read from the plan at that
 * level. Across the panels "A" stands for an automatic value and "-" for one that is absent or
 * outside its table.
 */
#include <gtest/gtest.h>

#include "core/general_items.h"
#include "core/text.h"
#include "ui/planview/plan_texts.h"
#include "ui/planview/tests/plan_fixture.h"

namespace {

using planview_test::PlanViewTest;

class PanelTexts : public PlanViewTest {
  protected:
    // Spacings are in hundredths of a millimetre, so 182000 is 1820 mm. Positions and names must
    // be rebuilt after the spacings change, or the rows would be built from the base fixture's
    // grid.
    void SetUp() override {
        PlanViewTest::SetUp();
        auto& plan = core::plan();
        // X bays of 1820, 1820 and 455.5 mm, so that lengths of 3640 and 455.5 mm occur.
        plan.GridSpacingTable(0, 1) = 182000;
        plan.GridSpacingTable(0, 2) = 182000;
        plan.GridSpacingTable(0, 3) = 45550;
        geometry::BuildGridPositions();
        core::GridNameText();
    }
    // A plain column at (2, 3) whose values give ordinary texts; each case below changes a fresh
    // copy, so no case sees another's change.
    static core::ColumnRecord Column() {
        core::ColumnRecord c;
        c.X = 2, c.Y = 3, c.Size = 105, c.Grade = 1, c.SillGrade = 1;
        return c;
    }
    static const std::string& Row(const std::vector<std::string>& rows, int row) {
        return rows[static_cast<size_t>(row)];
    }
};

TEST_F(PanelTexts, EveryLabelIsEightBytesAndAColon) {
    const auto labels = ui::PanelLabels();
    int filled = 0;
    for (const auto& label : labels) {
        if (label.empty()) continue;
        ++filled;
        // Byte length counts a full-width character as two, so 通し柱 with its full-width space makes
        // 8, and the colon and space make 10. This keeps the values aligned below each other.
        EXPECT_EQ(core::ByteLength(label), 10) << label;
        EXPECT_EQ(label.substr(label.size() - 2), ": ") << label;
    }
    // The sum has one term per panel. The column panel has 21 rows, but row 13 has no label, which
    // leaves 20.
    EXPECT_EQ(filled, 20 + 9 + 15 + 10 + 5 + 4 + 6);
    // The table is laid out row by row with nine entries in each, so this is row 15 of panel 1,
    // the columns.
    EXPECT_EQ(labels[15 * 9 + 1], "通し柱　: ");
    const auto counts = ui::PanelRowCounts();
    EXPECT_EQ(counts[1], 21);
    EXPECT_EQ(counts[4], 10);
}

TEST_F(PanelTexts, ColumnRows) {
    // Taken from the table so that the expected text follows the configured name. The stored code
    // is one lower than the number shown: BaseHardware 2 reads "3=" and the name.
    const std::string kind3 = core::general().TieDownHardwareKinds[3].Name;
    struct Case {
        const char* what;
        void (*change)(core::ColumnRecord&);
        int row;
        std::string text;
    };
    // Covers the edges of each field: -1 is automatic and -2 none for hardware, codes past a table
    // give "-", an unknown joint side gives asterisks, and an unknown corner leaves the row empty
    // without its label. Sizes are stored in millimetres and shown in centimetres, so 105 becomes
    // 10.5. Flags count as set for any of the non-zero values tried, such as 7.
    const Case cases[] = {
        {"joint left B", [](core::ColumnRecord& c) { c.JointSide = 4, c.JointKind = 2; }, 3,
         "継ぎ手　: 左（Ｂ）"},
        {"no joint", [](core::ColumnRecord& c) { c.JointSide = 0; }, 3, "継ぎ手　: -"},
        {"joint kind past the letters",
         [](core::ColumnRecord& c) { c.JointSide = 1, c.JointKind = 11; }, 3, "継ぎ手　: -"},
        {"joint side unknown", [](core::ColumnRecord& c) { c.JointSide = 3, c.JointKind = 1; }, 3,
         "継ぎ手　: ******"},
        {"base 2", [](core::ColumnRecord& c) { c.BaseHardware = 2; }, 4, "柱脚金物: 3=" + kind3},
        {"base auto", [](core::ColumnRecord& c) { c.BaseHardware = -1; }, 4, "柱脚金物: A"},
        {"base none", [](core::ColumnRecord& c) { c.BaseHardware = -2; }, 4, "柱脚金物: なし"},
        {"head past the table", [](core::ColumnRecord& c) { c.HeadHardware = 11; }, 5,
         "柱頭金物: -"},
        {"size 105", [](core::ColumnRecord& c) { c.Size = 105; }, 18, "寸法　　: 10.5"},
        {"size 120", [](core::ColumnRecord& c) { c.Size = 120; }, 18, "寸法　　: 12.0"},
        {"tenon 0", [](core::ColumnRecord& c) { c.TenonDepth = 0; }, 16, "ほぞ　　: 0.0"},
        {"tenon auto", [](core::ColumnRecord& c) { c.TenonWidth = -10; }, 17, "ほぞ　　: A"},
        {"through: no sill grade", [](core::ColumnRecord& c) { c.Through = -1, c.SillGrade = 3; },
         8, "土台材種: -"},
        {"tiny load", [](core::ColumnRecord& c) { c.AddLoadG = 0.00005f; }, 14, "追加荷重: -"},
        {"load 1500", [](core::ColumnRecord& c) { c.AddLoadG = 1500; }, 14, "追加荷重: 1500.0"},
        {"grade past the table", [](core::ColumnRecord& c) { c.Grade = 13; }, 19, "材種　　: -"},
        {"output flag 1", [](core::ColumnRecord& c) { c.OutputResult = 1; }, 1, "結果出力: ON"},
        {"output off", [](core::ColumnRecord& c) { c.OutputResult = 0; }, 1, "結果出力: OFF"},
        {"corner unknown", [](core::ColumnRecord& c) { c.ExternalCorner = 5; }, 2, ""},
        {"through flag", [](core::ColumnRecord& c) { c.Through = 7; }, 15, "通し柱　: ON"},
        {"no load name", [](core::ColumnRecord&) {}, 12, "荷重名称: -"},
    };
    for (const Case& k : cases) {
        core::ColumnRecord c = Column();
        k.change(c);
        EXPECT_EQ(Row(ui::ColumnPanelRows(c), k.row), k.text) << k.what;
    }
    const auto rows = ui::ColumnPanelRows(Column());
    EXPECT_EQ(Row(rows, 20), "符号　　: " + core::plan().GridNamesLeft(0, 2) + " " +
                                 core::plan().GridNamesLeft(1, 3) + " (2,3)");
    EXPECT_EQ(Row(rows, 13), "");
}

TEST_F(PanelTexts, StrutRows) {
    core::ColumnRecord c = Column();
    c.LoadName = "荷重A";
    c.AddLoadG = 100;
    // Lists the numbers of the rows with text. Rows that do not apply become empty strings and are
    // not removed, so row 20 keeps its number on each level.
    const auto filled = [](const std::vector<std::string>& rows) {
        std::vector<int> out;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].empty()) out.push_back(static_cast<int>(i));
        return out;
    };
    ui::planWindow().CurrentLevel = 5;  // roof framing
    const auto roof = ui::ColumnPanelRows(c);
    EXPECT_EQ(filled(roof), (std::vector<int>{0, 12, 14, 15, 20}));
    // The same row 15 that reads 通し柱 for a column is labelled 通し束 on the roof level.
    EXPECT_EQ(Row(roof, 15), "通し束　: OFF");
    EXPECT_EQ(Row(roof, 12), "荷重名称: 荷重A");
    ui::planWindow().CurrentLevel = 0;  // below the lowest timber storey
    EXPECT_EQ(filled(ui::ColumnPanelRows(c)), (std::vector<int>{0, 20}));
}

TEST_F(PanelTexts, BeamRows) {
    core::BeamRecord b;
    b.StartX = 1, b.StartY = 2, b.EndX = 3, b.EndY = 2, b.Kind = core::beam_kind::kLog;
    b.Depth = 240;
    b.StartHardware = -1, b.EndHardware = 40;
    auto rows = ui::BeamPanelRows(b);
    EXPECT_EQ(Row(rows, 1), "長さ　　: 3640");
    // The depth of 240 is set, yet a log beam shows none; the same value appears as 24.0 once the
    // kind is general.
    EXPECT_EQ(Row(rows, 11), "梁せい　: -");
    for (int r = 2; r <= 5; ++r)
        EXPECT_EQ(Row(rows, r).substr(Row(rows, r).size() - 3), ": -") << r;
    EXPECT_EQ(Row(rows, 6), "耐風梁  : OFF");
    // The start of the beam is the left end and the end the right one, so the unknown code 40
    // shows in row 8 and the automatic -1 in row 9.
    EXPECT_EQ(Row(rows, 8), "右端金物: -");
    EXPECT_EQ(Row(rows, 9), "左端金物: A");
    EXPECT_EQ(Row(rows, 10), "材種　　: A");
    b.WindBeam = -1;
    b.WindSpan = 0;
    b.Kind = core::beam_kind::kGeneral;
    b.StartX = 3, b.EndX = 4;
    rows = ui::BeamPanelRows(b);
    EXPECT_EQ(Row(rows, 5), "スパン  : A");
    EXPECT_EQ(Row(rows, 6), "耐風梁  : ON");
    EXPECT_EQ(Row(rows, 11), "梁せい　: 24.0");
    EXPECT_EQ(Row(rows, 1), "長さ　　: 455.5");
    const auto& plan = core::plan();
    // For a beam along X, row 14 names the Y line it lies on and row 13 the two X lines where it
    // ends.
    EXPECT_EQ(Row(rows, 14), "通り　　: " + plan.GridNamesLeft(1, 2) + "       (2)");
    EXPECT_EQ(Row(rows, 13),
              "符号　　: " + plan.GridNamesLeft(0, 3) + " " + plan.GridNamesLeft(0, 4) + " (3,4)");
}

TEST_F(PanelTexts, BearingWallRows) {
    core::BearingWallRecord w;
    w.X1 = 2, w.Y1 = 1, w.X2 = 2, w.Y2 = 3;
    w.StiffnessFactor = 120;
    // Two values are packed into one number, 256 times the first plus the second; 3 and 3 make
    // 771.
    w.BracingCode = 3 * 256 + 3;
    auto rows = ui::BearingWallPanelRows(w);
    EXPECT_EQ(Row(rows, 4), "剛性　　: Ｐ × 120");
    EXPECT_EQ(Row(rows, 5), "スジカイ: X - C");
    EXPECT_EQ(Row(rows, 2), "壁種類　: 大壁");
    EXPECT_EQ(Row(rows, 3), "高さ　　: A");
    // The label takes 14 bytes in UTF-8: four characters of three bytes, then the colon and space.
    EXPECT_EQ(Row(rows, 8).substr(0, 14), "通り　　: ");
    EXPECT_EQ(Row(rows, 9), "");
    w.BracingCode = 6;  // no such brace kind: no letter
    EXPECT_EQ(Row(ui::BearingWallPanelRows(w), 5), "スジカイ: -");
    w.StiffnessFactor = 0;
    // With this system set, rows 5 and 6 hold the two multipliers, stored in tenths (15 is 1.5),
    // in place of the single brace row. The line name therefore moves from row 8 to row 9.
    w.BracingSystem = 1;
    w.ProprietaryLowMultiplier = 15;
    w.ProprietaryHighMultiplier = 25;
    rows = ui::BearingWallPanelRows(w);
    EXPECT_EQ(Row(rows, 4), "剛性　　: A");
    EXPECT_EQ(Row(rows, 5), "低倍率　: 1.5");
    EXPECT_EQ(Row(rows, 6), "高倍率　: 2.5");
    EXPECT_EQ(Row(rows, 9).substr(0, 14), "通り　　: ");
    // An oblique bearing wall shows its two ends as an oblique wall does.
    w.X2 = 3;
    const auto& plan = core::plan();
    rows = ui::BearingWallPanelRows(w);
    EXPECT_EQ(Row(rows, 9),
              "通り　　: " + plan.GridNamesLeft(0, 2) + " " + plan.GridNamesLeft(1, 1) + " (2,1)");
    EXPECT_EQ(Row(rows, 8),
              "符号　　: " + plan.GridNamesLeft(0, 3) + " " + plan.GridNamesLeft(1, 3) + " (3,3)");
}

TEST_F(PanelTexts, FloorCellWallAndLineLoadRows) {
    auto& plan = core::plan();
    auto& cell = plan.JoistPanelGrid(1, 2, 3);
    // The lowest bits carry the joist direction beside the floor kind, so the 3 added here must
    // not disturb the kind that is shown.
    cell.FloorCode = static_cast<int16_t>(core::floor_kind::Special(10) | 3);
    cell.ShearStrength = 1960;
    auto rows = ui::FloorCellPanelRows(2, 3);
    EXPECT_EQ(Row(rows, 2), "床の種類: その他10");
    EXPECT_EQ(Row(rows, 3), "根太向　: 無");
    EXPECT_EQ(Row(rows, 1), "せん断力: 1.96");
    EXPECT_EQ(Row(rows, 4), "符号　　: " + core::Trim(plan.GridNames(0, 2)) + "," +
                                core::Trim(plan.GridNames(1, 3)) + " (2,3)");
    cell.FloorCode = core::floor_kind::Special(3);
    cell.ShearStrength = -1;
    rows = ui::FloorCellPanelRows(2, 3);
    EXPECT_EQ(Row(rows, 1), "せん断力: A");
    EXPECT_EQ(Row(rows, 2), "床の種類: その他３");
    // The same cell with the same -1 gives "A" on the storey but "-" here, so the level is looked
    // at before the value.
    ui::planWindow().CurrentLevel = 6;
    plan.JoistPanelGrid(6, 2, 3) = cell;
    EXPECT_EQ(Row(ui::FloorCellPanelRows(2, 3), 1), "せん断力: -");

    core::WallRecord wall;
    wall.X1 = 1, wall.Y1 = 1, wall.X2 = 3, wall.Y2 = 1;
    // The note holds two backslashes in a row, and the panel shows just the part after them.
    wall.Note = "外壁\\\\北側";
    rows = ui::WallPanelRows(wall);
    EXPECT_EQ(Row(rows, 0), "情報　　: 北側");
    EXPECT_EQ(Row(rows, 1), "長さ　　: 3640");

    core::LineLoadRecord load;
    load.X1 = 1, load.X2 = 1, load.Y1 = 1, load.Y2 = 2;
    load.Load = 980.5f;
    rows = ui::LineLoadPanelRows(load);
    EXPECT_EQ(Row(rows, 2), "荷重名称: -");
    EXPECT_EQ(Row(rows, 3), "荷重  　: 980.5");
    EXPECT_EQ(Row(rows, 0), "情報　　: ");
}

TEST_F(PanelTexts, SmallLabelTables) {
    // Single digits are full-width and 10 to 20 are plain, so the texts are two columns wide
    // either way; past 20 the text is empty.
    EXPECT_EQ(ui::NumberText(0), "０");
    EXPECT_EQ(ui::NumberText(9), "９");
    EXPECT_EQ(ui::NumberText(10), "10");
    EXPECT_EQ(ui::NumberText(20), "20");
    EXPECT_EQ(ui::NumberText(21), "");
    EXPECT_EQ(ui::SpliceHardwareLetter(1), "Ａ");
    EXPECT_EQ(ui::SpliceHardwareLetter(10), "Ｊ");
    EXPECT_EQ(ui::SpliceHardwareLetter(0), "");
    EXPECT_EQ(ui::SpliceHardwareLetter(11), "");
    EXPECT_EQ(ui::FloorKindLabel(4096), "1");
    // Special kinds start at 4096 and lie eight codes apart: 4200 - 4096 = 104 = 13 * 8, the
    // fourteenth. The next one, 4208, has no label. Code 0 gives a space, not an empty text.
    EXPECT_EQ(ui::FloorKindLabel(4200), "14");
    EXPECT_EQ(ui::FloorKindLabel(4208), "");
    EXPECT_EQ(ui::FloorKindLabel(0), " ");
    EXPECT_EQ(ui::FloorKindLabel(768), "C");
}

}  // namespace
