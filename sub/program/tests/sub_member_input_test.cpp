// The member window of the sub program without widgets: the list of a kind, the editor's
// fields and what each control stores, and the list operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app_state.h"
#include "sub/program/sub_member_input.h"
#include "sub/program/tests/sub_test_util.h"

namespace {

using sub::MemberControl;
using sub::MemberInputForm;

// Drives the form as the window's controls would and checks the shared record table behind it.
// Tests put members straight into that table, then ChooseKind builds the rows of one kind,
// ClickRow loads a member into the editor, and the Type, Click and Choose calls store into its
// record and set DataModified to -1. Because Add goes past the form, ChooseKind has to follow it
// before new members show. Rows are numbered from 1 with "新規" after the last member, while Rows()
// and Members are indexed from 0.
class SubMemberInput : public subtest::SubFixture {
  protected:
    void SetUp() override {
        SubFixture::SetUp();
        // Zeroed before the form opens, so that a later -1 comes from what the test did with the
        // form.
        core::app().DataModified = 0;
        form.Open();
    }
    // A member of `kind` appended to the data, titled `name`.
    static int16_t Add(int16_t kind, const std::string& name, float v0 = 0) {
        // The record is filled without the form, so DataModified stays 0. The index returned
        // counts members of all kinds together and differs from the row number in the list.
        const int16_t m = sub::AddMember();
        auto& r = sub::subData().Members[m];
        r.Kind = kind;
        r.Name = name;
        // Showing a member with species 0 changes it to 1 in the record. Starting at 1 keeps a
        // mere look at the member from altering the data that tests compare.
        r.Species = 1;
        r.Values[0] = v0;
        return m;
    }
    static int16_t Position(const std::vector<std::string>& items, const std::string& text) {
        // A text that is not in the list gives items.size(), one past the last valid index.
        return static_cast<int16_t>(std::find(items.begin(), items.end(), text) - items.begin());
    }
    MemberInputForm form;
};

TEST_F(SubMemberInput, AKindWithoutMembersListsNewOnlyAndNewCreatesRowOne) {
    form.ChooseKind(1);
    ASSERT_EQ(form.RowCount(), 1);
    EXPECT_EQ(form.Rows()[0].label, "新規");
    EXPECT_FALSE(form.EditorVisible());
    form.NewMember();
    ASSERT_EQ(form.RowCount(), 2);
    EXPECT_EQ(form.Rows()[0].label, "たる木一般 1");
    EXPECT_EQ(form.SelectedRow(), 1);
    EXPECT_TRUE(form.EditorVisible());
    EXPECT_EQ(form.Heading(), "たる木一般 1");
    const auto& r = sub::subData().Members[0];
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.Species, 1);  // a blank member's species 0 shows as 1, which the record keeps
    // For this kind Values[7] holds the factor, and a new member starts with 1.15 there.
    EXPECT_FLOAT_EQ(r.Values[7], 1.15f);
    EXPECT_EQ(form.FactorText(), "1.15");
    EXPECT_EQ(form.Fields()[0].text, "0");
    EXPECT_EQ(form.FactorSlot(), 8);  // after fields 0..6 and 9 ("勾配")
    EXPECT_EQ(form.FigureName(), "TARUKI0.WMF");
    EXPECT_TRUE(form.SpeciesFrameVisible());
    EXPECT_EQ(core::app().DataModified, -1);
    EXPECT_EQ(sub::subShell().MemberWindowOpen, -1);
}

TEST_F(SubMemberInput, GroundBeamFieldsFollowTheSupport) {
    // Expected state per support: the width is field 0 and the second span is field 4. Support 0
    // enables both, 1 only the span, 2 neither.
    struct Case {
        int16_t support;
        bool width, span2;
    } cases[] = {{0, true, true}, {1, false, true}, {2, false, false}};
    for (const Case& c : cases)
        sub::subData().Members[Add(23, "G" + std::to_string(c.support))].GroundBeamType = c.support;
    form.ChooseKind(23);
    for (const Case& c : cases) {
        // The members were added in support order to an empty table, so support 0 is on row 1, and
        // so on. Figure names count from 1 in the same way: support 0 shows CHICYU1.WMF.
        form.ClickRow(static_cast<int16_t>(c.support + 1));
        EXPECT_EQ(form.SupportOption(), c.support);
        EXPECT_EQ(form.Fields()[0].enabled, c.width) << c.support;
        EXPECT_EQ(form.Fields()[4].enabled, c.span2) << c.support;
        EXPECT_EQ(form.FigureName(), "CHICYU" + std::to_string(c.support + 1) + ".WMF");
    }
    // A click on a support stores it and enables at once.
    form.ClickRow(1);
    // Row 1 has support 0 with both fields enabled, so their being disabled below is the work of
    // this click.
    form.ClickSupport(2);
    EXPECT_EQ(sub::subData().Members[0].GroundBeamType, 2);
    EXPECT_FALSE(form.Fields()[0].enabled);
    EXPECT_FALSE(form.Fields()[4].enabled);
    EXPECT_EQ(form.FigureName(), "CHICYU3.WMF");
    EXPECT_TRUE(form.SupportFrameVisible());
    EXPECT_FALSE(form.SpeciesFrameVisible());
}

// Fields 1 and 2 are stored in swapped places: the width typed into field 1 goes to Values[2], the
// depth typed into field 2 to Values[1]. Code that reads the record must keep to this order.
TEST_F(SubMemberInput, GroundBeamWidthAndDepthAreCrosswise) {
    for (int16_t kind : {22, 23}) {
        sub::ResetSubData();
        Add(kind, "G");
        // The table was emptied under the form, so it is opened again before the next kind is
        // listed.
        form.Open();
        form.ChooseKind(kind);
        form.ClickRow(1);
        EXPECT_EQ(form.Fields()[1].caption, "梁幅         ｂ (cm)");
        form.TypeField(1, "30");
        form.TypeField(2, "60");
        const auto& r = sub::subData().Members[0];
        EXPECT_FLOAT_EQ(r.Values[2], 30);
        EXPECT_FLOAT_EQ(r.Values[1], 60);
        // Row 2 is "新規". Going there and back loads the fields from the record again, which checks
        // the swap on reading as well as on storing.
        form.ClickRow(2);
        form.ClickRow(1);
        EXPECT_EQ(form.Fields()[1].text, "30");
        EXPECT_EQ(form.Fields()[2].text, "60");
    }
}

// A bar choice is stored as a number made from its notation. Stirrups are diameter times 1000 plus
// spacing, so D13＠200 gives 13200; main bars are count times 100 plus diameter, so 3-D16 gives
// 316. List 0, 1 or 2 stores in Values[7], [8] or [9], and for this kind Values[7] is therefore no
// factor.
TEST_F(SubMemberInput, BarListsStoreTheirCodes) {
    Add(22, "G1");
    form.ChooseKind(22);
    EXPECT_EQ(form.BarsSlot(0), 5);
    EXPECT_EQ(form.BarsSlot(2), 7);
    struct Case {
        int16_t list;
        const char* item;
        size_t value;
        float code;
    } cases[] = {
        {2, "D13＠200", 9, 13200}, {2, "－", 9, 0}, {0, "3-D16", 7, 316}, {1, "6-D19", 8, 619}};
    // The order of cases matters for "－": it comes after D13＠200, so its 0 replaces 13200 and is
    // not just the initial value.
    for (const Case& c : cases) {
        const auto& items =
            c.list == 2 ? MemberInputForm::StirrupItems() : MemberInputForm::MainBarItems();
        form.ChooseBars(c.list, Position(items, c.item));
        EXPECT_FLOAT_EQ(sub::subData().Members[0].Values[c.value], c.code) << c.item;
    }
    // Shown again, the lists select the stored notations.
    sub::subData().Members[0].Values[9] = 10150;
    // 10150 was written past the form, so the list can show D10＠150 only by decoding the record
    // when the row is clicked.
    form.ClickRow(1);
    EXPECT_EQ(MemberInputForm::StirrupItems()[static_cast<size_t>(form.BarsIndex(2))], "D10＠150");
    EXPECT_EQ(MemberInputForm::MainBarItems()[static_cast<size_t>(form.BarsIndex(0))], "3-D16");
}

TEST_F(SubMemberInput, DeletingSelectsTheSameRowOrTheOneAbove) {
    for (const char* name : {"A", "B", "C"}) Add(3, name);
    // A member of another kind, to show that deleting in the list of kind 3 leaves it in place.
    Add(5, "other");
    form.ChooseKind(3);
    // No: nothing changes.
    form.ClickRow(2);
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    form.DeleteSelectedMember();
    // MemberCount[0] counts all kinds: three of kind 3 and the one of kind 5.
    EXPECT_EQ(sub::subData().MemberCount[0], 4);
    EXPECT_EQ(core::app().DataModified, 0);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "母屋一般 2\r\n[ B ]\r\n\r\nを削除します。");
    EXPECT_EQ(platform::headless()->Shown().back().title, "データ削除");
    // The last member row: the row above.
    form.ClickRow(3);
    // No answer is queued from here on; the headless box's default lets the deletion go through. C
    // was on row 3, which becomes "新規", so the selection goes up to B on row 2.
    form.DeleteSelectedMember();
    EXPECT_EQ(form.SelectedRow(), 2);
    EXPECT_EQ(form.Title(), "B");
    EXPECT_EQ(core::app().DataModified, -1);
    // The first: the same row, now the next member.
    form.ClickRow(1);
    // A leaves row 1 and B moves up into it, so the row number stays while the title changes.
    form.DeleteSelectedMember();
    EXPECT_EQ(form.SelectedRow(), 1);
    EXPECT_EQ(form.Title(), "B");
    // The only one: "新規" selected, the editor hidden.
    form.DeleteSelectedMember();
    EXPECT_EQ(form.RowCount(), 1);
    EXPECT_EQ(form.SelectedRow(), 1);
    EXPECT_FALSE(form.EditorVisible());
    ASSERT_EQ(sub::subData().MemberCount[0], 1);
    EXPECT_EQ(sub::subData().Members[0].Name, "other");
    // On "新規" the delete does nothing.
    ClearBoxes();
    form.DeleteSelectedMember();
    EXPECT_TRUE(Boxes().empty());
}

// MoveMember(0) moves the selected member up and MoveMember(1) down, among members of its own
// kind.
TEST_F(SubMemberInput, MovesAtTheEndsDoNothing) {
    Add(10, "B1");
    Add(3, "other");
    Add(10, "B2");
    form.ChooseKind(10);
    const std::string before = subtest::Dump(sub::subData());
    form.ClickRow(1);
    form.MoveMember(0);
    form.ClickRow(2);
    form.MoveMember(1);
    EXPECT_EQ(subtest::Dump(sub::subData()), before);
    EXPECT_EQ(core::app().DataModified, 0);
    // B2 changes places with B1 across the record between them: records 0 and 2 are exchanged and
    // "other" stays at 1. The selection goes with the moved member to row 1.
    form.MoveMember(0);
    EXPECT_EQ(form.SelectedRow(), 1);
    EXPECT_EQ(form.Title(), "B2");
    EXPECT_EQ(sub::subData().Members[0].Name, "B2");
    EXPECT_EQ(sub::subData().Members[1].Name, "other");
    EXPECT_EQ(sub::subData().Members[2].Name, "B1");
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(SubMemberInput, PreviousAndNextStopAtTheMemberRows) {
    Add(7, "S1");
    Add(7, "S2");
    form.ChooseKind(7);
    // No row has been clicked yet; choosing the kind has already selected row 1.
    EXPECT_FALSE(form.PreviousEnabled());
    EXPECT_TRUE(form.NextEnabled());
    form.NextMember();
    EXPECT_EQ(form.SelectedRow(), 2);
    EXPECT_TRUE(form.PreviousEnabled());
    EXPECT_FALSE(form.NextEnabled());
    form.NextMember();  // "新規" follows: nothing
    EXPECT_EQ(form.SelectedRow(), 2);
    form.PreviousMember();
    // The second step back starts on row 1 and must leave the selection there.
    form.PreviousMember();
    EXPECT_EQ(form.SelectedRow(), 1);
    EXPECT_EQ(form.Heading(), "間柱 1");
}

TEST_F(SubMemberInput, CopyTakesTheRowBelowTheLastMember) {
    Add(9, "C1", 12);
    Add(9, "C2");
    form.ChooseKind(9);
    form.ClickRow(1);
    form.CopyMember();
    // Two members, the copy and "新規" make four rows. The copy is appended as record 2 with the
    // values of its source, and only its title gets the prefix "copy ".
    ASSERT_EQ(form.RowCount(), 4);
    EXPECT_EQ(form.SelectedRow(), 3);
    EXPECT_EQ(form.Title(), "copy C1");
    EXPECT_EQ(form.Rows()[2].title, "copy C1");
    EXPECT_FLOAT_EQ(sub::subData().Members[2].Values[0], 12);
    EXPECT_EQ(sub::subData().Members[0].Name, "C1");
}

// The limit is counted per kind: 98 of kind 4 and one of kind 5 are in the table, and both New and
// Copy are refused for kind 4. Each refusal shows its own box and leaves DataModified at 0.
TEST_F(SubMemberInput, AddingStopsAtNinetyEightMembersOfAKind) {
    for (int i = 0; i < 98; ++i) Add(4, "E" + std::to_string(i));
    Add(5, "R");
    form.ChooseKind(4);
    form.NewMember();
    form.ClickRow(1);
    form.CopyMember();
    EXPECT_EQ(sub::subData().MemberCount[0], 99);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], "部材数が多すぎます。");
    EXPECT_EQ(core::app().DataModified, 0);
    // A kind with more members than that, as a file may hold, is listed whole.
    for (int i = 0; i < 25; ++i) Add(5, "R" + std::to_string(i));
    form.ChooseKind(5);
    // One member and 25 more make 26, and "新規" is row 27. With 80 more there are 106 members and
    // 107 rows, so the last member is at index 105 of Rows().
    EXPECT_EQ(form.RowCount(), 27);
    form.ClickRow(26);
    EXPECT_EQ(form.Title(), "R24");
    EXPECT_EQ(form.Heading(), "棟木 26");
    for (int i = 0; i < 80; ++i) Add(5, "S" + std::to_string(i));
    form.ChooseKind(5);
    EXPECT_EQ(form.RowCount(), 107);
    EXPECT_EQ(form.Rows()[105].title, "S79");
}

TEST_F(SubMemberInput, ControlsThatDoNotFitTheKindShowTheirCodeAndMarkChanged) {
    Add(17, "F1");
    Add(1, "R1");
    Add(3, "P1");
    // Each case names a control or index that its kind does not take, such as field 2 of kind 17,
    // which shows only fields 0, 1 and 6. An index of -1 stands where the control has none.
    struct Case {
        int16_t kind;
        MemberControl control;
        int16_t index;
        int16_t code;
    } cases[] = {{3, MemberControl::Species, 13, 1200}, {17, MemberControl::Field, 2, 1202},
                 {1, MemberControl::Field, 7, 1204},    {17, MemberControl::Field, 9, 1206},
                 {3, MemberControl::Field, 10, 1208},   {3, MemberControl::SlabBars, -1, 1210},
                 {3, MemberControl::Bars, 0, 1211},     {3, MemberControl::Factor, -1, 1212},
                 {3, MemberControl::Fixity, 0, 1214},   {17, MemberControl::Fixity, 3, 1216},
                 {3, MemberControl::Support, 0, 1217},  {3, MemberControl::Other, 0, 1218}};
    for (const Case& c : cases) {
        form.ChooseKind(c.kind);
        form.ClickRow(1);
        // Taken after the row is shown, so that only what StoreMemberItem does can make the two
        // dumps differ.
        const std::string before = subtest::Dump(sub::subData());
        ClearBoxes();
        core::app().DataModified = 0;
        form.StoreMemberItem(c.control, c.index);
        ASSERT_EQ(Boxes().size(), 1u) << c.code;
        EXPECT_EQ(Boxes()[0], "致命的エラー F" + std::to_string(c.code));
        // The changed flag is set although the record stays as it was.
        EXPECT_EQ(core::app().DataModified, -1) << c.code;
        EXPECT_EQ(subtest::Dump(sub::subData()), before) << c.code;
    }
}

TEST_F(SubMemberInput, SlabFieldsBarsAndFigureFollowTheFixity) {
    Add(17, "F1");
    form.ChooseKind(17);
    std::vector<int> shown;
    for (int f = 0; f < 10; ++f)
        if (form.Fields()[static_cast<size_t>(f)].visible) shown.push_back(f);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 6}));
    // Slots number the visible fields without gaps: fields 0, 1 and 6 take slots 0, 1 and 2, and
    // the slab bar list takes the next, 3.
    EXPECT_EQ(form.Fields()[6].slot, 2);
    EXPECT_EQ(form.SlabBarsSlot(), 3);
    EXPECT_TRUE(form.FixityFrameVisible());
    EXPECT_EQ(form.FixityOption(), 0);
    EXPECT_EQ(form.FigureName(), "BETA0.WMF");
    form.ClickFixity(4);
    EXPECT_EQ(form.FigureName(), "BETA4.WMF");
    // The fixity is kept in Values[9] as the option's own number.
    EXPECT_FLOAT_EQ(sub::subData().Members[0].Values[9], 4);
    form.ChooseSlabBars(2);
    // Unlike the beam bar lists, this one stores the chosen index itself.
    EXPECT_FLOAT_EQ(sub::subData().Members[0].Values[2], 2);
    // A fixity the options do not have selects none and keeps the figure.
    sub::subData().Members[0].Values[9] = 3;
    // The 3 was written past the form. Showing the row finds no option for it, so the figure from
    // the earlier click on 4 stays.
    form.ClickRow(1);
    EXPECT_EQ(form.FixityOption(), -1);
    EXPECT_EQ(form.FigureName(), "BETA4.WMF");
}

TEST_F(SubMemberInput, TitleSpeciesAndValuesGoIntoTheRecord) {
    Add(6, "J1");
    form.ChooseKind(6);
    // Titles are kept on one line: the line break is dropped and the parts join without a space.
    form.TypeTitle("根太\r\nA");
    form.ClickSpecies(12);
    // Full-width digits are read like plain ones, so this stores 4.5. Text that is no number, as
    // in the next call, leaves 0 in the record.
    form.TypeField(0, "４.５");
    form.TypeField(9, "x");
    form.TypeFactor("1.25");
    const auto& r = sub::subData().Members[0];
    EXPECT_EQ(r.Name, "根太A");
    EXPECT_EQ(form.Rows()[0].title, "根太A");
    EXPECT_EQ(r.Species, 12);
    EXPECT_FLOAT_EQ(r.Values[0], 4.5f);
    EXPECT_FLOAT_EQ(r.Values[9], 0);
    EXPECT_FLOAT_EQ(r.Values[7], 1.25f);
    EXPECT_EQ(form.FactorSlot(), form.Fields()[5].slot + 1);
    // The row last shown is kept per kind while the window is open.
    Add(6, "J2");
    // Choosing the kind again rebuilds the rows, as J2 was added past the form.
    form.ChooseKind(6);
    form.ClickRow(2);
    // Leaving for a kind without members and coming back must restore row 2, not start again at
    // row 1.
    form.ChooseKind(3);
    form.ChooseKind(6);
    EXPECT_EQ(form.SelectedRow(), 2);
}

}  // namespace
