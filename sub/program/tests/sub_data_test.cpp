#include "sub/program/sub_data.h"

#include <gtest/gtest.h>

#include "core/run_error.h"
#include "sub/program/member_kinds.h"
#include "sub/program/tests/sub_test_util.h"

namespace {

using SubDataTest = subtest::SubFixture;

TEST_F(SubDataTest, FullTableGrowsByAHundredKeepingEveryMember) {
    auto& d = sub::subData();
    EXPECT_EQ(d.MemberCount[1], 200);
    for (int i = 0; i < 200; ++i) {
        const int16_t at = sub::AddMember();
        ASSERT_EQ(at, i);
        d.Members[at].Kind = 10;
        d.Members[at].Name = "梁" + std::to_string(i);
        d.Members[at].Values[2] = static_cast<float>(i);
    }
    EXPECT_EQ(d.MemberCount[1], 200);
    EXPECT_EQ(sub::AddMember(), 200);
    EXPECT_EQ(d.MemberCount[0], 201);
    EXPECT_EQ(d.MemberCount[1], 300);
    EXPECT_EQ(d.Members.Capacity(), 300);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(d.Members[i].Name, "梁" + std::to_string(i));
        EXPECT_EQ(d.Members[i].Values[2], static_cast<float>(i));
    }
    // The new member is a blank record: the template, never given values.
    const sub::MemberRecord& m = d.Members[200];
    EXPECT_EQ(m.Kind, 0);
    EXPECT_EQ(m.Name, "");
    EXPECT_EQ(m.Species, 0);
    for (float v : m.Values) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(m.GroundBeamType, 0);
    EXPECT_THROW(d.Members[301], core::RunError);
    EXPECT_THROW(d.Members[-2], core::RunError);
}

TEST_F(SubDataTest, KindNamesCodesAndCaptions) {
    auto caption = [](int kind, int field) {
        return std::string(sub::memberKind(kind).captions[static_cast<size_t>(field)]);
    };
    EXPECT_EQ(sub::memberKind(1).name, "たる木一般");
    EXPECT_EQ(sub::memberKind(23).name, "地中梁(短期)");
    for (int gap : {0, 8, 14, 21}) {
        EXPECT_EQ(sub::memberKind(gap).name, "");
        EXPECT_EQ(sub::memberKind(gap).code, 0);
    }
    for (int kind = 1; kind < sub::kKindCount; ++kind) {
        if (sub::memberKind(kind).code == 0) continue;
        EXPECT_EQ(sub::KindOfCode(sub::memberKind(kind).code), kind);
    }
    EXPECT_EQ(sub::KindOfCode(999), 0);
    // Ground beams: the width is typed in box 1 and kept in Values[2], the depth the other way.
    for (int kind : {22, 23}) {
        EXPECT_EQ(caption(kind, 1), "梁幅         ｂ (cm)");
        EXPECT_EQ(caption(kind, 2), "梁せい       Ｄ (cm)");
    }
    EXPECT_EQ(caption(1, 9), "勾配");
    EXPECT_EQ(caption(3, 9), "");  // purlins have no slope
    EXPECT_EQ(caption(7, 5), "");
    EXPECT_EQ(caption(2, 2), "軒出               ｌ(cm)");
    for (int kind : {18, 19, 20})
        for (int f = 0; f < sub::kFieldCount; ++f) EXPECT_EQ(caption(kind, f), "");
}

TEST_F(SubDataTest, SpeciesDefaultsAreTheStoredFormDividedOnce) {
    const auto& t = sub::subTables();
    EXPECT_EQ(t.DefaultSpeciesValues[1][0], 2220.0f / 100.0f);
    EXPECT_EQ(t.DefaultSpeciesValues[1][5], 10000.0f);
    EXPECT_EQ(t.DefaultSpeciesValues[6][8], 11000.0f);
    EXPECT_EQ(t.DefaultSpeciesValues[8][0], 2340.0f / 100.0f);
    for (int c = 1; c < sub::kSpeciesColumns; ++c) EXPECT_EQ(t.DefaultSpeciesValues[9][c], 0.0f);
    for (int s = 10; s <= 12; ++s) {
        EXPECT_EQ(t.DefaultSpeciesNames[s], "");
        for (float v : t.DefaultSpeciesValues[s]) EXPECT_EQ(v, 0.0f);
    }
    EXPECT_EQ(sub::subData().SpeciesNames[7], "CA栂E120KD");
}

TEST_F(SubDataTest, ResetKeepsTheImportedPathAndStartsUntitled) {
    auto& d = sub::subData();
    d.ImportedMainFile = "house.Jdt";
    d.WindGrade = 2;
    sub::AddMember();
    core::app().DataModified = -1;
    sub::subShell().LoadedVersionText = "Version 5.00";
    int changed = 0;
    sub::subWindowHooks().dataPathChanged = [&] { ++changed; };
    sub::ResetSubData();
    EXPECT_EQ(d.ImportedMainFile, "house.Jdt");
    EXPECT_EQ(d.WindGrade, 1);
    EXPECT_EQ(d.MemberCount[0], 0);
    EXPECT_EQ(d.MemberCount[1], 200);
    EXPECT_EQ(d.RebarTensionShort[2], 345.0f);
    EXPECT_EQ(d.ConcreteShearShort[4], 1.185f);
    EXPECT_EQ(core::app().CurrentDataPath, "無題");
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_EQ(sub::subShell().LoadedVersionText, "Version 6.10");
    EXPECT_EQ(sub::IsOldFormatLoaded(), 0);
    EXPECT_EQ(changed, 1);
}

}  // namespace
