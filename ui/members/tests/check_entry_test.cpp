// The entry dialogs of the registration window without Qt: the column dialog's labels, the
// beam dialog's loading, validation and writing of CheckBeamList entries, and the copy dialog's
// boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/table_growth.h"
#include "calc/driver/tests/loads_fixture.h"
#include "core/typed_numbers.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"
#include "platform/ui.h"
#include "ui/members/check_entry.h"
#include "ui/members/member_check.h"

namespace {

using ui::members::BeamEntryDialog;
using ui::members::CheckMode;
using ui::members::ColumnEntryDialog;
using ui::members::MemberCheckView;

// Gives each test a 6 by 6 grid and a registration view on level 1 that draws to a recording
// surface. Tests add design beams and registered entries to the global tables, open a dialog on a
// selection and check its texts or the stored entries.
class CheckEntry : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        NameGridLines();
        auto& plan = core::plan();
        plan.UsedGridExtent = {6, 6};
        plan.GridCount = {6, 6};
        core::app().GridDisplayPitch[3] = 500;
        canvas = std::make_unique<platform::RecordingSurface>(12000.0f, 8000.0f, 15.0f, 15.0f);
        view = std::make_unique<MemberCheckView>(*canvas);
        view->Load(12000, 8000);
        view->Registration().Level = 1;
    }
    // The returned index is the one ChangeSelection takes. The record is reset first, because a
    // slot can be reused after a test sets the beam count back to 0.
    static int AddBeam(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind = 1) {
        const int16_t i = calc::AppendDesignBeam(1);
        auto& b = calc::beamDesign().DesignBeamTable[1][i];
        b = calc::DesignBeamRecord{};
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2, b.Kind = kind;
        return i;
    }
    // The table is grown before the slot past the count is used. Resetting the record leaves
    // default values in every field except the level, the span ends and what the test sets through
    // the returned reference.
    static core::CheckBeamRecord& AddEntry(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        calc::GrowTableC(plan.CheckBeamCount);
        auto& r = plan.CheckBeamList[plan.CheckBeamCount++];
        r = core::CheckBeamRecord{};
        r.Level = 1, r.StartX = x1, r.StartY = y1, r.EndX = x2, r.EndY = y2;
        return r;
    }
    // Every field of an entry in declaration order.
    static std::vector<float> Fields(const core::CheckBeamRecord& r) {
        // Turning the record into one list of floats lets a single comparison cover all its
        // fields. Both X values come before both Y values, unlike the argument order of AddBeam
        // and AddEntry.
        return {float(r.Level),
                float(r.StartX),
                float(r.EndX),
                float(r.StartY),
                float(r.EndY),
                float(r.SpanNotchKind),
                float(r.SpanNotchHeight),
                r.AddedLineLoad,
                r.AddedPointLoad,
                float(r.DetailedCheck),
                float(r.OutputResults),
                float(r.StartHangerHardware),
                float(r.EndHangerHardware),
                float(r.EndNotchKind),
                r.EndNotchNetArea,
                float(r.NotchSpecified)};
    }
    // Selects the beams by index and activates a new dialog on them. The previous dialog is
    // destroyed, so a reference from an earlier call must not be used afterwards. Tests that want
    // a fresh selection call ClearSelection first.
    BeamEntryDialog& Beams(std::initializer_list<int> selected) {
        view->SetMode(CheckMode::kBeams);
        view->Registration().Level = 1;
        for (int i : selected) view->ChangeSelection(i, 1);
        dialog = std::make_unique<BeamEntryDialog>(*view);
        dialog->Activate();
        return *dialog;
    }
    // The declaration order matters: members are destroyed in reverse, so the dialog goes before
    // the view it was built on, and the view before its canvas.
    std::unique_ptr<platform::RecordingSurface> canvas;
    std::unique_ptr<MemberCheckView> view;
    std::unique_ptr<BeamEntryDialog> dialog;
};

TEST_F(CheckEntry, ColumnDialogNamesTheOneColumnOrCountsThemAndKeepsItsTextWithNone) {
    auto& plan = core::plan();
    for (int16_t x : {2, 3, 4}) {
        auto& c = plan.ColumnTable[1][plan.ColumnCount[1]++];
        c = core::ColumnRecord{};
        c.X = x, c.Y = 5;
    }
    ColumnEntryDialog d(*view);
    // Index 1 is the second column added, the one at X 3.
    view->ChangeSelection(1, 1);
    d.Activate();
    EXPECT_EQ(d.Info[0], " 1階");
    EXPECT_EQ(d.Info[1], "X3 - Y5");
    view->ChangeSelection(0, 1), view->ChangeSelection(2, 1);
    d.Activate();
    EXPECT_EQ(d.Info[1], " 3本の柱を選択");
    // No box has appeared so far, so the one expected at the end comes from activating with an
    // empty selection.
    EXPECT_TRUE(BoxTexts().empty());
    view->ClearSelection();
    d.Activate();
    EXPECT_EQ(d.Info[1], " 3本の柱を選択");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F1420"});
}

TEST_F(CheckEntry, ANewEntryWithTheDefaults) {
    const int b = AddBeam(2, 3, 5, 3);
    auto& d = Beams({b});
    EXPECT_EQ(d.C.Info[1], "Y3通り  X2 - X5");
    EXPECT_TRUE(d.C.NotchEnabled);
    EXPECT_FALSE(d.C.PointLoadEnabled);
    // Nothing is marked as edited: a beam without an entry is stored with the values the dialog
    // shows.
    ASSERT_TRUE(d.Add());
    const auto& plan = core::plan();
    ASSERT_EQ(plan.CheckBeamCount, 1);
    const auto& r = plan.CheckBeamList[0];
    // The defaults are 1 for both notch kinds, detailed calculation and output, and 0 for the
    // notch flag, the sizes and the added loads.
    EXPECT_EQ((std::vector<float>{float(r.NotchSpecified), float(r.SpanNotchKind),
                                  float(r.SpanNotchHeight), float(r.EndNotchKind),
                                  r.EndNotchNetArea, r.AddedLineLoad, r.AddedPointLoad,
                                  float(r.DetailedCheck), float(r.OutputResults)}),
              (std::vector<float>{0, 1, 0, 1, 0, 0, 0, 1, 1}));
    EXPECT_EQ((std::vector<int16_t>{r.Level, r.StartX, r.StartY, r.EndX, r.EndY}),
              (std::vector<int16_t>{1, 2, 3, 5, 3}));
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(CheckEntry, NotchHeightIsCheckedAndStoredInMillimetres) {
    // Below 1 cm the height counts as not given; beyond what the field holds (9999 mm) it is
    // refused as a wrong value, never held at the limit.
    struct Case {
        const char* typed;
        bool accepted;
        int16_t stored;
        const char* message = "「切り欠き高さ」\n\n    を入力して下さい。";
    };
    // The box takes centimetres: 1 is stored as 10 and 999.9 as 9999, the largest value that fits,
    // while 1234.5 would be 12345. The first three cases use the default message of the struct;
    // the last replaces it.
    for (const Case& c : {Case{"0.5", false, 0}, Case{"1", true, 10}, Case{"999.9", true, 9999},
                          Case{"1234.5", false, 0, core::kInvalidValueText}}) {
        SCOPED_TRACE(c.typed);
        // Each case starts from empty lists. Otherwise the entry accepted for 999.9 would still be
        // counted when the refused 1234.5 expects none.
        core::plan().CheckBeamCount = 0;
        calc::beamDesign().DesignBeamCount[1] = 0;
        const int b = AddBeam(2, 3, 5, 3);
        auto& d = Beams({b});
        d.C.Notch = 1;
        d.MarkEdited(14);
        // The height box is enabled by this call once the notch is switched on, so it has to come
        // before the check below and the typed height.
        d.UpdateNotchControls();
        ASSERT_TRUE(d.C.HeightEnabled);
        d.C.NotchHeight = c.typed;
        d.MarkEdited(5);
        d.C.NetArea = "12.5";
        d.MarkEdited(13);
        EXPECT_EQ(d.Add(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(d.Message, c.message);
            EXPECT_EQ(core::plan().CheckBeamCount, 0);
            continue;
        }
        const auto& r = core::plan().CheckBeamList[0];
        EXPECT_EQ(r.NotchSpecified, 1);
        EXPECT_EQ(r.SpanNotchHeight, c.stored);
        EXPECT_FLOAT_EQ(r.EndNotchNetArea, 12.5f);
    }
}

// Kind 8 switches the notch off. The stored notch kinds are then 3, not the 1 an ordinary beam
// gets by default, and each of the two selected beams receives its own entry.
TEST_F(CheckEntry, LogsHaveNoNotchAndNoDepth) {
    const int a = AddBeam(2, 3, 5, 3, 8), b = AddBeam(2, 4, 5, 4, 8);
    auto& d = Beams({a, b});
    EXPECT_FALSE(d.C.NotchEnabled);
    EXPECT_EQ(d.C.Notch, 0);
    EXPECT_EQ(d.C.Section[1], "-");
    EXPECT_EQ(d.C.Info[1], " 2本の梁を選択");
    ASSERT_TRUE(d.Add());
    for (int i = 0; i < 2; ++i) {
        const auto& r = core::plan().CheckBeamList[i];
        EXPECT_EQ((std::vector<float>{float(r.NotchSpecified), float(r.SpanNotchKind),
                                      float(r.EndNotchKind), float(r.SpanNotchHeight),
                                      r.EndNotchNetArea}),
                  (std::vector<float>{0, 3, 3, 0, 0}));
    }
}

TEST_F(CheckEntry, OnlyCantileversAndProjectingBeamsKeepThePointLoad) {
    const int ordinary = AddBeam(2, 3, 5, 3, 1), projecting = AddBeam(2, 4, 5, 4, 20),
              cantilever = AddBeam(2, 5, 5, 5, 272);
    auto& d = Beams({ordinary, projecting});
    EXPECT_FALSE(d.C.PointLoadEnabled);  // a projecting beam alone does not enable the box
    // The text is set although the box is disabled. Add decides beam by beam: the ordinary beam is
    // stored with 0 and the projecting one, kind 20, with 1500.
    d.C.PointLoad = "1500";
    ASSERT_TRUE(d.Add());
    EXPECT_FLOAT_EQ(core::plan().CheckBeamList[0].AddedPointLoad, 0);
    EXPECT_FLOAT_EQ(core::plan().CheckBeamList[1].AddedPointLoad, 1500);
    // Without this the first two beams could stay selected beside the cantilever, and the enabled
    // box would no longer be shown for a cantilever alone.
    view->ClearSelection();
    auto& e = Beams({cantilever});
    EXPECT_TRUE(e.C.PointLoadEnabled);
    EXPECT_EQ(e.C.Section[1], "A");  // depth 0 of a cantilever
}

TEST_F(CheckEntry, MixedDetailedFlagIsRefusedOnlyWithAnUnregisteredBeam) {
    const int a = AddBeam(2, 3, 5, 3), b = AddBeam(2, 4, 5, 4), c = AddBeam(2, 5, 5, 5);
    AddEntry(2, 3, 5, 3).DetailedCheck = 1;
    AddEntry(2, 4, 5, 4).DetailedCheck = 0;
    auto& d = Beams({a, b, c});
    // 2 is the mixed state: the entries of the first two beams hold 1 and 0. The third beam has no
    // entry and needs a definite value, so Add refuses.
    EXPECT_EQ(d.C.Detailed, 2);
    EXPECT_FALSE(d.Add());
    EXPECT_EQ(d.Message, "「詳細に計算する」\n\n    を入力して下さい。");
    // The count is still 2, so the refusal left no entry for the third beam.
    EXPECT_EQ(core::plan().CheckBeamCount, 2);
    // Takes the unregistered beam out of the selection. The remaining two have entries, so the
    // mixed flag is accepted and each keeps its own value.
    view->ChangeSelection(c, 2);
    d.Activate();
    ASSERT_TRUE(d.Add());
    EXPECT_EQ(core::plan().CheckBeamList[0].DetailedCheck, 1);
    EXPECT_EQ(core::plan().CheckBeamList[1].DetailedCheck, 0);
}

TEST_F(CheckEntry, EditingOnlyTheUniformLoadChangesOnlyThatField) {
    const int a = AddBeam(2, 3, 5, 3), b = AddBeam(2, 4, 5, 4);
    auto& ra = AddEntry(2, 3, 5, 3);
    ra.SpanNotchKind = 2, ra.SpanNotchHeight = 30, ra.NotchSpecified = 1, ra.AddedLineLoad = 5;
    ra.DetailedCheck = 1, ra.StartHangerHardware = 4;
    auto& rb = AddEntry(2, 4, 5, 4);
    rb.SpanNotchKind = 1, rb.AddedLineLoad = 7, rb.OutputResults = 1, rb.EndNotchNetArea = 3;
    // Copies taken before the dialog opens; the later comparisons need the values from before any
    // Add.
    const core::CheckBeamRecord beforeA = ra, beforeB = rb;
    auto& d = Beams({a, b});
    EXPECT_EQ(d.C.UniformLoad, "");  // mixed
    EXPECT_TRUE(d.C.Grey[0]);
    // A load that is no number is refused and nothing is written.
    d.C.UniformLoad = "25O.5";
    d.MarkEdited(6);
    // The text just set has the letter O in place of a zero. It must be refused as a whole, not
    // read as 25.
    EXPECT_FALSE(d.Add());
    EXPECT_EQ(d.Message, "入力値が不正です。");
    // Index 0 stands for the uniform load here, as it does in Grey.
    EXPECT_EQ(d.RefusedText, 0);
    EXPECT_EQ(Fields(core::plan().CheckBeamList[0]), Fields(beforeA));
    d.C.UniformLoad = "250.5";
    d.MarkEdited(6);
    EXPECT_FALSE(d.C.Grey[0]);
    ASSERT_TRUE(d.Add());
    for (int i = 0; i < 2; ++i) {
        // The expected record is the old one with the load replaced, so a change to a notch, a
        // hanger or any other field would fail the comparison.
        core::CheckBeamRecord expected = i == 0 ? beforeA : beforeB;
        expected.AddedLineLoad = 250.5f;
        EXPECT_EQ(Fields(core::plan().CheckBeamList[i]), Fields(expected));
    }
}

TEST_F(CheckEntry, RemovalKeepsTheOrderAndANewEntryStartsClean) {
    const int a = AddBeam(2, 3, 5, 3), b = AddBeam(2, 4, 5, 4), c = AddBeam(2, 5, 5, 5);
    AddEntry(2, 3, 5, 3).AddedLineLoad = 1;
    AddEntry(2, 4, 5, 4).AddedLineLoad = 2;
    auto& last = AddEntry(2, 5, 5, 5);
    last.AddedLineLoad = 3, last.StartHangerHardware = 6, last.EndHangerHardware = 7;
    last.NotchSpecified = 1, last.SpanNotchHeight = 40, last.AddedPointLoad = 9;
    // Removes the first and third entries; the one between them moves to index 0 with its load of
    // 2.
    Beams({a, c}).Del();
    auto& plan = core::plan();
    ASSERT_EQ(plan.CheckBeamCount, 1);
    EXPECT_FLOAT_EQ(plan.CheckBeamList[0].AddedLineLoad, 2);
    // A new entry goes to a slot past the count, which still holds a removed record.
    view->ClearSelection();
    // One beam with an entry and one without. Kind 20 can carry a point load, so a 9 left from the
    // removed record would show up in the new entry.
    auto& n = Beams({b, AddBeam(3, 1, 3, 2, 20)});
    ASSERT_TRUE(n.Add());
    ASSERT_EQ(plan.CheckBeamCount, 2);
    EXPECT_FLOAT_EQ(plan.CheckBeamList[0].AddedLineLoad, 2);  // b's entry: only written fields
    // The new entry takes the dialog's values, loaded from b's entry, and zero hangers.
    EXPECT_EQ(Fields(plan.CheckBeamList[1]),
              (std::vector<float>{1, 3, 3, 1, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CheckEntry, SectionAndHangerLabelsBlankWhenTheSelectionDiffers) {
    core::general().TimberStrengthTable[2].Name = "べいまつ";
    const int a = AddBeam(2, 3, 5, 3), b = AddBeam(2, 4, 5, 4);
    auto& tab = calc::beamDesign().DesignBeamTable[1];
    // Sizes show as a tenth of the stored number: 105 gives "10.5" and 240 gives "24.0". Hardware
    // -1 shows as "Auto" and -2 as "-".
    tab[a].Width = 105, tab[a].Depth = 240, tab[a].TimberKind = 2, tab[a].StartHardware = -1,
    tab[a].EndHardware = -2;
    tab[b].Width = 105, tab[b].Depth = 300, tab[b].TimberKind = 2, tab[b].StartHardware = 3,
    tab[b].EndHardware = -2;
    auto& d = Beams({a});
    EXPECT_EQ(d.C.Section, (std::array<std::string, 3>{"10.5", "24.0", "べいまつ"}));
    EXPECT_EQ(d.C.Hanger[0], "Auto");
    EXPECT_EQ(d.C.Hanger[1], "-");
    // Adds the second beam to the selection. Width and timber agree and stay, while the depths 240
    // and 300 and the start hardware -1 and 3 differ and turn blank.
    view->ChangeSelection(b, 1);
    d.Activate();
    EXPECT_EQ(d.C.Section, (std::array<std::string, 3>{"10.5", "", "べいまつ"}));
    EXPECT_EQ(d.C.Hanger[0], "");
}

TEST_F(CheckEntry, MarkEditedRefusesFieldsThatCannotBeEdited) {
    // Opening with nothing selected shows no box of its own, since the list below holds just the
    // three from MarkEdited: F1433 for 2, F1434 for 10 and 15.
    auto& d = Beams({});
    for (int k : {2, 10, 15}) d.MarkEdited(k);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"致命的エラー F1433", "致命的エラー F1434",
                                                    "致命的エラー F1434"}));
}

TEST_F(CheckEntry, WithNothingSelectedTheBeamDialogKeepsItsTextsAndWritesNothing) {
    const int b = AddBeam(2, 3, 5, 3);
    auto& d = Beams({b});
    view->ClearSelection();
    // Reset so that the -1 at the end can come from the calls below alone. Add succeeds and marks
    // the data as modified even though it stores no entry.
    core::app().DataModified = 0;
    d.Activate();
    EXPECT_EQ(d.C.Info[1], "Y3通り  X2 - X5");
    EXPECT_FALSE(d.C.NotchEnabled);
    EXPECT_FALSE(d.C.PointLoadEnabled);
    EXPECT_TRUE(d.Add());
    EXPECT_EQ(core::plan().CheckBeamCount, 0);
    EXPECT_EQ(core::app().DataModified, -1);
}

}  // namespace
