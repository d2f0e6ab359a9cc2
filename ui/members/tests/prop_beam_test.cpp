// The beam, line-load and strut dialogs without a display.
#include <gtest/gtest.h>

#include "core/plan.h"
#include "ui/members/prop_beam.h"
#include "ui/members/tests/prop_fixture.h"

namespace {

using namespace ui::members;
using proptest::PropModelTest;

// The tests put beams into the global plan, build a dialog model on a selection of entries,
// activate it, edit fields and accept, then read the plan back.
class BeamProps : public PropModelTest {
  protected:
    // The reference points into the plan's table, so a test can hold it and look at the record
    // after the dialog has written to it.
    static core::BeamRecord& AddBeam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                     int16_t kind = 1) {
        auto& p = core::plan();
        core::BeamRecord& b = p.BeamTable[level][p.BeamCount[level]++];
        b = core::BeamRecord{};
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2, b.Kind = kind;
        // Code -1 is the "Auto" entry of the hardware list, so a new beam starts with a choice the
        // dialog can show.
        b.StartHardware = b.EndHardware = -1;
        b.WindForceCoefficient = 1;
        return b;
    }
    // Setting the text alone is not enough: Edit() tells the model that the field was changed, and
    // it has to come after the text it reads.
    static void Type(PropDialogModel& m, int code, const std::string& text) {
        m.Field(code).Text = text;
        m.Edit(code);
    }
};

// The list joins three runs of codes: -1 to 6 are items 0 to 7, 11 to 16 are items 8 to 13 and 20
// to 24 are items 14 to 18, 19 in all. Codes in the gaps have no item and give -1.
TEST_F(BeamProps, EndHardwareItemsAndCodes) {
    const struct {
        int16_t code;
        int item;
    } cases[] = {{-2, -1}, {-1, 0},  {0, 1},   {6, 7},   {7, -1},  {10, -1},
                 {11, 8},  {16, 13}, {17, -1}, {20, 14}, {24, 18}, {25, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(BeamHardwareItem(c.code), c.item) << c.code;
        if (c.item >= 0) {
            // Checked for real items only. The way back is not unique for the gaps: 7, 10 and 17
            // all give item -1, which returns as code -2.
            EXPECT_EQ(BeamHardwareCode(c.item), c.code);
        }
    }
    EXPECT_EQ(BeamHardwareCode(-1), -2);
    const auto items = BeamHardwareItems();
    ASSERT_EQ(items.size(), 19u);
    EXPECT_EQ(items[0], "Auto");
    EXPECT_EQ(items[1], "なし");
    EXPECT_EQ(items[8], "柱梁あ");
    EXPECT_EQ(items[14], "継手Ａ");
}

TEST_F(BeamProps, WidthTextsAsOkStoresThem) {
    // A width its 16-bit field of mm cannot hold, a negative width and a text that is no number
    // are refused (the width stays); "A", "Auto" and 0 are the design's own width.
    const struct {
        const char* text;
        int16_t stored;
        bool refused;
    } cases[] = {{"10.25", 102, false}, {"10.75", 108, false}, {"999.9", 9999, false},
                 {"1500", 120, true},   {"A", 0, false},       {"Auto", 0, false},
                 {"", 0, false},        {"１２", 120, false},  {"12O", 120, true},
                 {"-10.5", 120, true},  {"-0.1", 120, true},   {"0", 0, false}};
    for (const auto& c : cases) {
        // Emptying the level makes the new beam entry 0 again, the one that Select() names.
        core::plan().BeamCount[2] = 0;
        AddBeam(2, 1, 1, 3, 1).Width = 120;
        BeamPropModel m(Select(2, {0}));
        m.Activate();
        Type(m, beam_field::kWidth, c.text);
        EXPECT_EQ(m.Accept(), !c.refused) << c.text;
        // RefusedField names the field that stopped the dialog and is -1 when nothing was refused.
        EXPECT_EQ(m.RefusedField, c.refused ? beam_field::kWidth : -1) << c.text;
        EXPECT_EQ(core::plan().BeamTable[2][0].Width, c.stored) << c.text;
        // The refusal says what the width takes, the range the file's reader holds it to.
        if (c.refused) {
            EXPECT_EQ(m.Messages, std::vector<std::string>{"入力値が不正です。\n梁幅：0 から "
                                                           "999.9 までの数"})
                << c.text;
        }
    }
}

TEST_F(BeamProps, TwoWidthsAreMixedUntilTyped) {
    AddBeam(2, 1, 1, 3, 1).Width = 120;
    AddBeam(2, 1, 3, 3, 3).Width = 105;
    BeamPropModel m(Select(2, {0, 1}));
    m.Activate();
    // Widths of 120 and 105 have no common value, so there is nothing to copy. Typing one value
    // settles the field for both beams, and OK then writes 120 to each.
    EXPECT_TRUE(m.Field(beam_field::kWidth).Mixed);
    EXPECT_FALSE(m.CopyEnabled);
    EXPECT_EQ(m.InfoLine1, " 2本の梁を選択");
    Type(m, beam_field::kWidth, "12.0");
    EXPECT_TRUE(m.CopyEnabled);
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(core::plan().BeamTable[2][0].Width, 120);
    EXPECT_EQ(core::plan().BeamTable[2][1].Width, 120);
}

TEST_F(BeamProps, LogsKeepNoDepth) {
    AddBeam(2, 1, 1, 3, 1, core::beam_kind::kLog);
    AddBeam(2, 1, 3, 3, 3).Depth = 240;
    {
        BeamPropModel m(Select(2, {0, 1}));
        m.Activate();
        EXPECT_TRUE(m.Field(beam_field::kDepth).Enabled);
        // The log has no depth of its own, so it is left out of the comparison and the field shows
        // the other beam's 240 mm as 24.0 instead of being mixed.
        EXPECT_EQ(m.Field(beam_field::kDepth).Text, "24.0");
        Type(m, beam_field::kDepth, "30");
        ASSERT_TRUE(m.Ok());
    }
    // The typed 30 cm reaches the ordinary beam as 300 mm and passes over the log, although both
    // were selected.
    EXPECT_EQ(core::plan().BeamTable[2][0].Depth, 0);
    EXPECT_EQ(core::plan().BeamTable[2][1].Depth, 300);
    propClipboard().Beam.Depth = 270;
    propClipboard().Kind = clipboard_kind::kBeam;
    BeamPropModel logs(Select(2, {0}));
    logs.Activate();
    EXPECT_FALSE(logs.Field(beam_field::kDepth).Enabled);
    EXPECT_EQ(logs.Field(beam_field::kDepth).Text, "Auto");
    // The clipboard holds a depth of 270 mm, but with logs alone selected the paste puts "A" into
    // the field and not 27.0.
    logs.Paste();
    EXPECT_EQ(logs.Field(beam_field::kDepth).Text, "A");
}

TEST_F(BeamProps, FreeEndsAndObliqueBeamsHaveNoEndHardware) {
    AddBeam(6, 1, 1, 2, 2, 2);  // oblique on the roof framing
    AddBeam(6, 1, 3, 3, 3);
    {
        // One oblique beam in the selection is enough to lock both hardware fields, even though
        // the other beam is an ordinary one.
        BeamPropModel m(Select(6, {0, 1}));
        m.Activate();
        EXPECT_FALSE(m.Field(beam_field::kStartHardware).Enabled);
        EXPECT_FALSE(m.Field(beam_field::kEndHardware).Enabled);
    }
    AddBeam(2, 1, 1, 3, 1, core::beam_kind::kProjectingFreeEnd).EndHardware = 3;
    BeamPropModel m(Select(2, {0}));
    m.Activate();
    EXPECT_FALSE(m.Field(beam_field::kEndHardware).Enabled);
    EXPECT_EQ(m.Field(beam_field::kEndHardware).Index, 1);  // "なし"
    EXPECT_TRUE(m.Field(beam_field::kStartHardware).Enabled);
    ASSERT_TRUE(m.Ok());
    // The free end had code 3. The dialog shows it as none, and OK stores -2, the code without a
    // list item, while the other end keeps its -1.
    EXPECT_EQ(core::plan().BeamTable[2][0].EndHardware, -2);
    EXPECT_EQ(core::plan().BeamTable[2][0].StartHardware, -1);
}

TEST_F(BeamProps, OkWithoutEditsResetsTheWindValuesOfOrdinaryBeamsOnly) {
    core::BeamRecord& plain = AddBeam(2, 1, 1, 3, 1);
    plain.WindSpan = 300, plain.WindForceCoefficient = 0.7f;
    core::BeamRecord& wind = AddBeam(2, 1, 3, 3, 3);
    wind.WindBeam = -1, wind.WindSpan = 450, wind.WindHeight = 120;
    BeamPropModel m(Select(2, {0, 1}));
    m.Activate();
    // Index 2 is the third state of the box, for a selection that disagrees. Left untouched, it
    // lets each beam keep its own setting: the ordinary one has its span and coefficient put back
    // to 0 and 1, the wind beam keeps 450 and 120.
    EXPECT_EQ(m.Field(beam_field::kWindBox).Index, 2) << "grey: one of two";
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(plain.WindBeam, 0);
    EXPECT_EQ(plain.WindSpan, 0);
    EXPECT_EQ(plain.WindForceCoefficient, 1.0f);
    EXPECT_EQ(wind.WindBeam, -1);
    EXPECT_EQ(wind.WindSpan, 450);
    EXPECT_EQ(wind.WindHeight, 120);
}

TEST_F(BeamProps, AReTickedBoxNeedsTheMixedWindValues) {
    AddBeam(2, 1, 1, 3, 1).WindBeam = -1;
    core::BeamRecord& b = AddBeam(2, 1, 3, 3, 3);
    b.WindBeam = -1, b.WindSpan = 300;
    BeamPropModel m(Select(2, {0, 1}));
    m.Activate();
    EXPECT_TRUE(m.Field(beam_field::kWindSpan).Mixed);
    EXPECT_FALSE(m.CopyEnabled);
    // Off and on again ends where it began, yet the box now counts as edited. OK then has to write
    // the wind values to both beams, and the spans 0 and 300 offer no common one, so it refuses
    // until a span is typed.
    for (int state : {0, 1}) {
        m.Field(beam_field::kWindBox).Index = state;
        m.Edit(beam_field::kWindBox);
    }
    EXPECT_FALSE(m.CopyEnabled) << "the box alone makes no value known";
    EXPECT_FALSE(m.Ok());
    EXPECT_EQ(m.Messages,
              (std::vector<std::string>{
                  "耐風梁のチェックをONにした場合\r\n  ｽﾊﾟﾝ(cm)0:梁長\r\nの入力が必要です。"}));
    EXPECT_EQ(core::app().DataModified, 0) << "nothing written";
    Type(m, beam_field::kWindSpan, "400");
    EXPECT_TRUE(m.CopyEnabled);
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(b.WindSpan, 400);
    EXPECT_EQ(core::plan().BeamTable[2][0].WindForceCoefficient, 1.0f)
        << "the box edited writes all four";
}

TEST_F(BeamProps, CopyClampsTheSizes) {
    AddBeam(2, 1, 1, 3, 1);
    BeamPropModel m(Select(2, {0}));
    m.Activate();
    // 4000 cm would be 40000 mm. Copy() cuts the value to the largest width, 9999, where accepting
    // the dialog refuses a width out of range.
    Type(m, beam_field::kWidth, "4000");
    m.Copy();
    EXPECT_EQ(propClipboard().Beam.Width, 9999);
    EXPECT_EQ(propClipboard().Kind, clipboard_kind::kBeam);
}

using LineLoadProps = PropModelTest;

TEST_F(LineLoadProps, LoadsWithinATenThousandthAgreeNamesExactly) {
    auto& p = core::plan();
    p.LineLoadCount = 2;
    p.LineLoadTable[0] = {2, 1, 1, 1, 3, 1000, "a", ""};
    // The nearest float lies about 0.00006 above 1000, within the tolerance, so the loads count as
    // equal. The names differ only in case, and that is enough to make them mixed.
    p.LineLoadTable[1] = {2, 2, 2, 1, 3, 1000.00005f, "A", ""};
    LineLoadPropModel m(Select(2, {0, 1}));
    m.Activate();
    EXPECT_TRUE(m.Known(line_load_field::kLoad));
    EXPECT_EQ(m.Field(line_load_field::kLoad).Text, "1000");
    EXPECT_TRUE(m.Field(line_load_field::kName).Mixed);
    EXPECT_FALSE(m.CopyEnabled);
    m.Field(line_load_field::kLoad).Text = "0";
    m.Edit(line_load_field::kLoad);
    EXPECT_TRUE(m.CopyEnabled) << "whatever the name";
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(p.LineLoadTable[0].Load, 0);
    // The name was mixed and never edited, so each record keeps its own.
    EXPECT_EQ(p.LineLoadTable[1].Name, "A");
}

TEST_F(LineLoadProps, NamesAreStoredTrimmedWithoutLineBreaks) {
    auto& p = core::plan();
    p.LineLoadCount = 1;
    p.LineLoadTable[0] = {1, 1, 1, 1, 3, 1500, "A", ""};
    LineLoadPropModel m(Select(1, {0}));
    m.Activate();
    EXPECT_EQ(m.InfoLine1, GridName(0, 1) + "通り  " + GridName(1, 1) + " - " + GridName(1, 3));
    // Outer spaces are cut and the line break inside is dropped without leaving a space, so the
    // two characters close up.
    m.Field(line_load_field::kName).Text = "  外\r\n壁 ";
    m.Edit(line_load_field::kName);
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(p.LineLoadTable[0].Name, "外壁");
    EXPECT_EQ(p.LineLoadTable[0].Load, 1500);
}

TEST_F(LineLoadProps, PasteShowsTheShortestNumber) {
    propClipboard().LineLoad.Load = 2.5f;
    propClipboard().LineLoad.Name = "x";
    // Paste is offered only for matching contents, so the kind is set before the model is
    // activated and PasteEnabled is read.
    propClipboard().Kind = clipboard_kind::kLineLoad;
    auto& p = core::plan();
    p.LineLoadCount = 1;
    p.LineLoadTable[0] = {1, 1, 1, 1, 3, 1500, "A", ""};
    LineLoadPropModel m(Select(1, {0}));
    m.Activate();
    EXPECT_TRUE(m.PasteEnabled);
    m.Paste();
    EXPECT_EQ(m.Field(line_load_field::kLoad).Text, "2.5");
    // A pasted value counts as an edit, just as if it had been typed.
    EXPECT_TRUE(m.Edited(line_load_field::kLoad));
}

using StrutProps = PropModelTest;

// A strut's added loads take what the file's reader takes: no load below 0. One typed so is
// refused, saying so, and the strut keeps its own.
TEST_F(StrutProps, ANegativeAddedLoadIsRefusedSayingWhatItTakes) {
    auto& p = core::plan();
    // Struts are kept in the column table, on level 5, so they share the column record and its
    // added loads.
    core::ColumnRecord& a = p.ColumnTable[5][p.ColumnCount[5]++];
    a = core::ColumnRecord{};
    a.X = 1, a.Y = 1, a.AddLoadS = 300;
    StrutPropModel m(Select(5, {0}));
    m.Activate();
    m.Field(17).Text = "-500";
    m.Edit(17);
    EXPECT_FALSE(m.Accept());
    EXPECT_EQ(m.RefusedField, 17);
    EXPECT_EQ(m.Messages, std::vector<std::string>{"入力値が不正です。\n　　　　　　 Ｓ (N)：0 "
                                                   "以上の数、10 文字まで"});
    EXPECT_FLOAT_EQ(a.AddLoadS, 300);
    // A refusal leaves the dialog usable: the same model accepts once the field has a valid value.
    m.Field(17).Text = "500";
    m.Edit(17);
    ASSERT_TRUE(m.Accept());
    EXPECT_FLOAT_EQ(a.AddLoadS, 500);
}

TEST_F(StrutProps, TinyLoadsCountAsNone) {
    auto& p = core::plan();
    core::ColumnRecord& a = p.ColumnTable[5][p.ColumnCount[5]++];
    a = core::ColumnRecord{};
    a.X = 1, a.Y = 1, a.AddLoadG = 0.00005f, a.LoadName = "小屋";
    core::ColumnRecord& b = p.ColumnTable[5][p.ColumnCount[5]++];
    b = core::ColumnRecord{};
    b.X = 2, b.Y = 1;
    StrutPropModel m(Select(5, {0, 1}));
    m.Activate();
    EXPECT_FALSE(m.HasCopyPaste());
    // Loads of 0.00005 and 0 agree, since both count as no load; the field is therefore known and
    // not mixed.
    EXPECT_TRUE(m.Known(strut_field::kLoadG));
    EXPECT_EQ(m.InfoLine0, p.StoreyNames[1]);
    EXPECT_EQ(m.InfoLine1, " 2本の束を選択");
    m.Field(strut_field::kThrough).Index = 1;
    m.Edit(strut_field::kThrough);
    // OK also tidies what was not edited: a load name without a load behind it is removed, while
    // the ticked box is written to both struts.
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(a.LoadName, "") << "a load of 0.00005 is none";
    EXPECT_EQ(a.Through, 1);
    EXPECT_EQ(b.Through, 1);
}

}  // namespace
