// What the number boxes of the sub program's two input windows take, driven as the user types
// and pastes into them: a line break, a text beyond the box's ten characters and a value its
// field cannot have are refused (the box wrong, the data as before), each refusal naming the
// field and what it takes; what the field takes is stored.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/typed_numbers.h"
#include "sub/program/sub_box_rules.h"
#include "sub/program/sub_general_items.h"
#include "sub/program/sub_member_input.h"
#include "sub/program/tests/sub_test_util.h"

namespace {

namespace gi = sub::general_item;

class SubBoxRules : public subtest::SubFixture {};

TEST_F(SubBoxRules, GeneralItemBoxesTakeWhatTheirFieldCanBe) {
    struct Box {
        int16_t item, index;
        std::function<float()> value;
        const char* good;  // a value of its range, typed first and last
        const char* message;
    } boxes[] = {
        {gi::kBuilding, 0, [] { return sub::subData().BuildingWeight; }, "125",
         "入力値が不正です。\n建物総重量(kN)：0.1 から 90000 までの数（0 は未入力）、10 文字まで"},
        {gi::kSnowLoads, 0, [] { return sub::subData().SnowLoadLong; }, "600",
         "入力値が不正です。\n長期積雪荷重 lWs(N/m2)：0 以上の数、10 文字まで"},
        {gi::kSnowLoads, 1, [] { return sub::subData().SnowLoadShort; }, "700",
         "入力値が不正です。\n短期積雪荷重 sWs(N/m2)：0 以上の数、10 文字まで"},
        {gi::kStrip, 1, [] { return sub::subData().StripEmbedment; }, "24",
         "入力値が不正です。\n根入れ深さ Ｈ１(cm)：0.1 から 200 までの数（0 は未入力）、10 "
         "文字まで"},
        {gi::kRebar, 1, [] { return sub::subData().RebarTensionShort[0]; }, "235",
         "入力値が不正です。\n短期引張応力度(N/mm2) SR235：0 以上の数、10 文字まで"},
        {gi::kDeflection, 1, [] { return sub::subData().DeflectionLimitLong[0]; }, "2",
         "入力値が不正です。\nたわみ制限 たる木、母屋 長期 (cm)：0 以上の数、10 文字まで"},
    };
    sub::GeneralItemsForm form;
    form.Load();
    for (const Box& b : boxes) {
        const float good = std::stof(b.good);
        form.TypeText(b.item, b.index, b.good);
        ASSERT_FLOAT_EQ(b.value(), good) << b.message;
        EXPECT_EQ(core::InvalidValueMessage(sub::GeneralItemsForm::Rule(b.item, b.index)),
                  b.message);
        // A pasted line break, a text beyond the ten characters (cut at the limit it was a
        // different number), a negative value, an empty box (0), a value of the range.
        const struct {
            std::string typed;
            bool taken;
        } inputs[] = {
            {"12\n5", false}, {"3000\r\n500", false}, {"12345678901234", false}, {"-5", false},
            {"", true},       {b.good, true}};
        float held = good;
        for (const auto& in : inputs) {
            SCOPED_TRACE(std::string(b.message) + " <- '" + in.typed + "'");
            form.TypeText(b.item, b.index, in.typed);
            if (in.taken) held = in.typed.empty() ? 0 : good;
            EXPECT_EQ(form.Wrong(b.item, b.index), !in.taken);
            EXPECT_FLOAT_EQ(b.value(), held);
        }
    }
}

TEST_F(SubBoxRules, MemberValueBoxesTakeWhatTheirFieldCanBe) {
    struct Box {
        int16_t kind, field;
        const char* good;
        const char* typed;
        bool taken;
    } cases[] = {
        // 梁: 長期集中荷重 (no range of its own: never negative), 材幅 2..50, スパン 2..999
        {10, 6, "3000", "3000\n500", false},
        {10, 6, "3000", "-3000", false},
        {10, 6, "3000", "12345678901", false},
        {10, 6, "3000", "1234567890", true},
        {10, 0, "12", "60", false},
        {10, 0, "12", "1", false},
        {10, 0, "12", "0", true},
        {10, 0, "12", "50", true},
        // たる木一般: 風力係数 −2..2 takes a sign, 勾配 a box of five characters
        {1, 6, "1", "-2", true},
        {1, 6, "1", "-2.5", false},
        {1, 9, "4", "12345", false},
        {1, 9, "4", "123456", false},
        {1, 9, "4", "45", true},
        // 地中梁(短期): 引き抜き力 Ｖt 0.0001..10000 in box 5
        {23, 5, "20", "-20", false},
        {23, 5, "20", "10001", false},
    };
    sub::MemberInputForm form;
    form.Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.field) + " <- '" + c.typed +
                     "'");
        form.ChooseKind(c.kind);
        if (!form.EditorVisible()) form.NewMember();
        const int32_t m = form.MemberOfRow(form.CurrentRow());
        ASSERT_GE(m, 0);
        const auto value = [&] {
            const size_t f = static_cast<size_t>(c.field);
            return sub::subData().Members[m].Values[c.kind >= 22 && f == 1 ? 2 : f];
        };
        form.TypeField(c.field, c.good);
        ASSERT_FALSE(form.Fields()[static_cast<size_t>(c.field)].wrong);
        form.TypeField(c.field, c.typed);
        EXPECT_EQ(form.Fields()[static_cast<size_t>(c.field)].wrong, !c.taken);
        EXPECT_FLOAT_EQ(value(), c.taken ? std::stof(c.typed) : std::stof(c.good));
    }
    EXPECT_EQ(core::InvalidValueMessage(sub::MemberFieldRule(10, 6)),
              "入力値が不正です。\n長期集中荷重 Pl(N)：0 以上の数、10 文字まで");
    EXPECT_EQ(core::InvalidValueMessage(sub::MemberFieldRule(1, 9)),
              "入力値が不正です。\n勾配：0 から 90 までの数、5 文字まで");
}

// A kind the window offers that no calculation designs says so as its member is made, once;
// the member is made and kept (its file opens without any internal error).
TEST_F(SubBoxRules, AMemberOfAKindNotDesignedIsSaidSoWhenMade) {
    sub::MemberInputForm form;
    form.Open();
    for (int16_t kind : {18, 19, 20}) {
        ClearBoxes();
        form.ChooseKind(kind);
        form.NewMember();
        ASSERT_TRUE(form.EditorVisible());
        EXPECT_EQ(Boxes(), std::vector<std::string>{sub::UndesignedKindText(form.KindName())});
    }
    EXPECT_NE(
        sub::UndesignedKindText("べた基礎３").find("種類「べた基礎３」の部材は設計しません。"),
        std::string::npos);
    ClearBoxes();
    form.ChooseKind(17);
    form.NewMember();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(sub::subData().MemberCount[0], 4);
}

}  // namespace
